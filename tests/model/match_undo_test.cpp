/*
 * Checks how a match takes moves back, plays them again and keeps that history while its board is
 * left and reopened. Each change of a square or link is recorded as a step holding the earlier
 * state, and steps with the same group number are undone together. Undo moves a group over to the
 * redo side, redo brings it back under a new group number, and a new move that changes something
 * drops what could be redone. A kept history is handed to a rebuilt match only if that match shows
 * the marking the history belongs to, so the save has to be loaded before the history is restored.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "match_fixture.h"

namespace bivo {
namespace {

using L = BivoLinkDirectionType;
using S = BivoSquareState;

// The solved position: tree (1,1) owns the tent (0,1) and tree (2,3) owns (2,4). The tests pass it
// for the board itself and give the marking to start from separately.
const std::vector<std::string> kAnswer = {
    ".#...",
    ".T...",
    "...T#",
    ".....",
};

TEST(MatchUndoTest, StepEncoding) {
    const auto square = BivoUndoStep::BuildUndoPlayState(2, 3, S::TENT, 7);
    // One integer carries both the kind of step and the old state. Squares are stored as their
    // save digit plus 1, so a tent is 2 + 1 = 3 and unknown is 1. Links are stored as their digit
    // plus 12, so no link is 12 and left is 4 + 12 = 16. The two ranges must stay apart, or a step
    // could be read as the wrong kind.
    EXPECT_EQ(square.stateBeforeActionInt, 3);
    EXPECT_TRUE(square.IsSquareState());
    EXPECT_FALSE(square.IsLink());
    EXPECT_EQ(square.GetSquareState(), S::TENT);
    const auto link = BivoUndoStep::BuildUndoTreeLink(2, 3, L::TREE_NOT_LINKED, 7);
    EXPECT_EQ(link.stateBeforeActionInt, 12);
    EXPECT_TRUE(link.IsLink());
    EXPECT_EQ(BivoUndoStep::BuildUndoTreeLink(0, 0, L::LINK_LEFT, 1).stateBeforeActionInt, 16);
    EXPECT_EQ(BivoUndoStep::BuildUndoPlayState(0, 0, S::UNKNOWN, 1).stateBeforeActionInt, 1);
    EXPECT_EQ(link.GetTreeLink(), L::TREE_NOT_LINKED);
}

TEST(MatchUndoTest, EmptyHistoryUndoesNothing) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {"G....", ".T...", "...T.", "....."});
    // The fixture's own marks are in the history too, here the grass on (0,0). They are undone
    // first so that the next undo really finds nothing.
    while (match->HasUndoSteps()) {
        match->UndoLastMove();
    }
    const auto before = test::DrawMatch(*match);
    EXPECT_FALSE(match->UndoLastMove().HasChanged());
    EXPECT_EQ(test::DrawMatch(*match), before);
    EXPECT_EQ(before[0], ".....");
}

TEST(MatchUndoTest, TapOnLinkedTentUndoesWithItsLink) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".#...", ".T...", "...T.", "....."});
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    match->HandleToggleSquare(0, 1);  // TENT -> UNKNOWN, link removed
    ASSERT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
    // The tap changed a square and a tree, and both steps share one group. A single undo therefore
    // has to restore the tent and its link; bringing back just one would leave a link without a
    // tent, or a tent that lost its tree.
    const BivoMoveResult undone = match->UndoLastMove();
    EXPECT_EQ(undone.squares, (std::vector<SquarePos>{{0, 1}}));
    EXPECT_EQ(undone.trees, (std::vector<SquarePos>{{1, 1}}));
    EXPECT_EQ(match->GetSquareState(0, 1), S::TENT);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    EXPECT_EQ(match->GetCountOfPlacedTents(), 1);
}

TEST(MatchUndoTest, AGestureUndoesAtOnce) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".....", ".T...", "...T.", "....."});
    // One drag passes three squares, one move per square.
    for (int c = 0; c < 3; ++c) {
        // The 4 identifies the drag. Moves carrying the same number join one undo group although
        // each is applied on its own, so one undo below takes back all three squares.
        EXPECT_TRUE(match->ApplyMove(BivoMove::OpenSquares({{3, c}}, 4)).HasChanged());
    }
    EXPECT_EQ(test::DrawMatch(*match)[3], "GGG..");
    EXPECT_EQ(match->UndoLastMove().squares.size(), 3u);
    EXPECT_EQ(test::DrawMatch(*match)[3], ".....");
    EXPECT_EQ(match->GetUnknownSquaresOfLineOrCol(true, 3), 5);
}

TEST(MatchUndoTest, RelinkUndoesToTheFirstTent) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".#...", "#T...", "...T.", "....."});
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    match->ToggleSquareLink(1, 1, L::LINK_LEFT);
    EXPECT_FALSE(match->IsTentLinkedToAnyTree(0, 1));
    // Relinking is one step holding the old direction, so this undo goes straight from left to up,
    // without an unlinked state in between. The link to the first tent was a move of its own and
    // needs the second undo.
    match->UndoLastMove();
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    match->UndoLastMove();
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
}

TEST(MatchUndoTest, ASquareChangedTwiceInAGroupEndsAtItsOldestValue) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".....", ".T...", "...T.", "....#"});
    const int tents = match->GetCountOfPlacedTents();
    // One move names (3, 4) twice, so its group records two values: the tent it was, then the
    // grass it became. Undo replays newest first, so the square ends at the value before the
    // group (the tent); played oldest first it would end on the grass.
    match->ApplyMove(BivoMove::SetSquares({{3, 4}, {3, 4}}, {S::GRASS, S::UNKNOWN}));
    ASSERT_EQ(match->GetSquareState(3, 4), S::UNKNOWN);
    const auto& steps = match->undoSteps;
    // Guards the index size() - 2 used next.
    ASSERT_GE(steps.size(), 2u);
    ASSERT_EQ(steps[steps.size() - 2].undoGroup, steps.back().undoGroup) << "one group";
    // Two steps are replayed, but the result names the square once.
    EXPECT_EQ(match->UndoLastMove().squares, (std::vector<SquarePos>{{3, 4}}));
    EXPECT_EQ(match->GetSquareState(3, 4), S::TENT);
    EXPECT_EQ(match->GetCountOfPlacedTents(), tents);
}

// One step of a redo case: a tap, a link drag, a drag opening three squares of the last row, an
// undo or a redo.
struct Op {
    // TAP and LINK read line and col, and LINK also reads link. The other kinds ignore these
    // fields, which is why the cases can write just the kind for them.
    enum Kind { TAP, LINK, OPEN_LAST_ROW, UNDO, REDO, RESTART } kind;
    int line = 0;
    int col = 0;
    L link = L::TREE_NOT_LINKED;
};

void Play(BivoCurrentMatch& match, const Op& op) {
    switch (op.kind) {
        case Op::TAP:
            // A tap on a tree is a different move from a tap on a square. A square goes from
            // unknown to grass, then to a tent, then back to unknown, so one TAP on an empty
            // square shows as G.
            match.ApplyMove(match.HasTreeAt(op.line, op.col)
                                ? BivoMove::TapTree(op.line, op.col)
                                : BivoMove::ToggleSquare(op.line, op.col));
            break;
        case Op::LINK:
            match.ToggleSquareLink(op.line, op.col, op.link);
            break;
        case Op::OPEN_LAST_ROW:
            match.ApplyMove(BivoMove::OpenSquares({{3, 0}, {3, 1}, {3, 2}}, 7));
            break;
        case Op::UNDO:
            match.UndoLastMove();
            break;
        case Op::REDO:
            match.RedoLastMove();
            break;
        case Op::RESTART:
            match.RestartMatch();
            break;
    }
}

struct RedoCase {
    const char* name;
    std::vector<std::string> start;
    std::vector<Op> ops;
    std::vector<std::string> expected;
    // The link of tree (1,1) after the last operation.
    L expectedLinkOfFirstTree;
    // Whether something can still be redone after the last operation.
    bool redoLeft;
};

TEST(MatchUndoTest, Redo) {
    const Op undo{Op::UNDO};
    const Op redo{Op::REDO};
    const std::vector<std::string> empty = {".....", ".T...", "...T.", "....."};
    const std::vector<std::string> tent = {".#...", ".T...", "...T.", "....."};
    // Redo takes the group undone last. With taps on (3,0) and (3,4) and two undos, (3,0) was
    // undone last, so one redo gives G.... and a second gives G...G. A tap on tree (1,1) with no
    // tent beside it changes nothing, so it must not clear the redo, while a tap on (3,4) does.
    const RedoCase cases[] = {
        {"redo puts an undone tap back",
         empty,
         {{Op::TAP, 3, 0}, undo, redo},
         {".....", ".T...", "...T.", "G...."},
         L::TREE_NOT_LINKED,
         false},
        {"two undos are redone oldest first, one per redo",
         empty,
         {{Op::TAP, 3, 0}, {Op::TAP, 3, 4}, undo, undo, redo},
         {".....", ".T...", "...T.", "G...."},
         L::TREE_NOT_LINKED,
         true},
        {"redo after redo reaches the newest move",
         empty,
         {{Op::TAP, 3, 0}, {Op::TAP, 3, 4}, undo, undo, redo, redo},
         {".....", ".T...", "...T.", "G...G"},
         L::TREE_NOT_LINKED,
         false},
        {"a new move forgets what could be redone",
         empty,
         {{Op::TAP, 3, 0}, undo, {Op::TAP, 3, 4}, redo},
         {".....", ".T...", "...T.", "....G"},
         L::TREE_NOT_LINKED,
         false},
        {"a move that changes nothing keeps the redo",
         empty,
         {{Op::TAP, 3, 0}, undo, {Op::TAP, 1, 1}, redo},
         {".....", ".T...", "...T.", "G...."},
         L::TREE_NOT_LINKED,
         false},
        {"redoing a tap on a linked tent takes its link away again",
         tent,
         {{Op::LINK, 1, 1, L::LINK_UP}, {Op::TAP, 0, 1}, undo, redo},
         empty,
         L::TREE_NOT_LINKED,
         false},
        {"undoing that redo gives the tent and its link back",
         tent,
         {{Op::LINK, 1, 1, L::LINK_UP}, {Op::TAP, 0, 1}, undo, redo, undo},
         tent,
         L::LINK_UP,
         true},
        {"a link is redone",
         tent,
         {{Op::LINK, 1, 1, L::LINK_UP}, undo, redo},
         tent,
         L::LINK_UP,
         false},
        {"a drag is redone at once",
         empty,
         {{Op::OPEN_LAST_ROW}, undo, redo},
         {".....", ".T...", "...T.", "GGG.."},
         L::TREE_NOT_LINKED,
         false},
        {"redo with nothing undone does nothing",
         empty,
         {{Op::TAP, 3, 0}, redo},
         {".....", ".T...", "...T.", "G...."},
         L::TREE_NOT_LINKED,
         false},
        {"a restart forgets the redo",
         empty,
         {{Op::TAP, 3, 0}, undo, {Op::RESTART}, redo},
         empty,
         L::TREE_NOT_LINKED,
         false},
    };
    for (const RedoCase& c : cases) {
        test::TestEnvironment env;
        auto match = test::MatchWithState(env, kAnswer, c.start);
        for (const Op& op : c.ops) {
            Play(*match, op);
        }
        EXPECT_EQ(test::DrawMatch(*match), c.expected) << c.name;
        EXPECT_EQ(match->GetTreeLink(1, 1), c.expectedLinkOfFirstTree) << c.name;
        EXPECT_EQ(match->HasRedoSteps(), c.redoLeft) << c.name;
        // Counting the first row is enough because (0,1) is the one place where these cases expect
        // a tent. A case with a tent elsewhere would need the other rows counted as well.
        EXPECT_EQ(match->GetCountOfPlacedTents(),
                  static_cast<int>(std::count(c.expected[0].begin(), c.expected[0].end(), '#')))
            << c.name << ": the counts follow the redo";
    }
}

TEST(MatchUndoTest, RedoReportsWhatChangedAndStartsAGroup) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".....", ".T...", "...T.", "....."});
    match->ApplyMove(BivoMove::OpenSquares({{3, 0}, {3, 1}}, 3));
    // Read before the undo, so that the numbers below can be compared with the group of the
    // original drag.
    const std::int32_t group = match->GetCurrentUndoGroupIndex();
    ASSERT_TRUE(match->UndoLastMove().HasChanged());
    const BivoMoveResult redone = match->RedoLastMove();
    EXPECT_EQ(redone.squares, (std::vector<SquarePos>{{3, 0}, {3, 1}}));
    EXPECT_EQ(redone.lines, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(match->undoSteps.back().undoGroup, group + 1) << "group numbers only grow";
    // The drag goes on: its next square starts a group of its own, not the redone one.
    match->ApplyMove(BivoMove::OpenSquares({{3, 2}}, 3));
    // The drag number is still 3, yet the redo has closed the old group. If this square joined the
    // redone group, one undo would take back all three squares.
    EXPECT_EQ(match->undoSteps.back().undoGroup, group + 2);
    EXPECT_FALSE(match->RedoLastMove().HasChanged());
}

TEST(MatchUndoTest, RedoOfTheLastTentFinishesTheBoard) {
    test::TestEnvironment env;
    // The last tent placed and undone: its board stays finished, its redo holds the tent.
    auto left = test::MatchWithState(env, kAnswer, {"G#GGG", "GTGGG", "GGGT.", "GGGGG"});
    // Without enough playing time a marked board gives no record, and the load further down would
    // have nothing to show.
    left->AddPlayedSeconds(30.0f);
    // The record is taken before the last tent because a finished match gives none. Undoing that
    // tent does not help, since the match stays finished.
    const auto oneTentShort = left->BuildOngoingSaveData();
    left->ApplyMove(BivoMove::SetSquare(2, 4, S::TENT));
    ASSERT_TRUE(left->hasFinished);
    left->UndoLastMove();
    // A match that shows the marking before the tent takes the history over; its redo runs the
    // victory check of a move.
    auto match = BivoCurrentMatch::BuildFromStatic(left->boardRaw, 0, env.Build());
    match->LoadMatchStateFromSave(oneTentShort);
    // Adopting works because both matches show the same marking: the loaded record and the undone
    // position both lack just the tent on (2,4). The new match has not finished, so its redo can
    // report the victory.
    ASSERT_TRUE(match->AdoptUndoHistory(left->TakeUndoHistory()));
    ASSERT_FALSE(match->hasFinished);
    EXPECT_TRUE(match->RedoLastMove().hasFinishedMatch);
    EXPECT_TRUE(match->hasFinished);
}

// Leaving a board and coming back: the match goes, a new one is built from the save.
std::unique_ptr<BivoCurrentMatch> ComeBack(test::TestEnvironment& env, const BivoCurrentMatch& left,
                                           BivoKeptUndoHistories& kept, bool saveKept = true) {
    // Builds from the same board data, so the old match must still be alive during this call.
    auto match = BivoCurrentMatch::BuildFromStatic(left.boardRaw, 0, env.Build());
    if (saveKept) {
        // Skipping this stands for a lost save: the new board stays unmarked and Restore finds a
        // marking that does not fit the history.
        match->LoadMatchStateFromSave(left.BuildOngoingSaveData());
    }
    kept.Restore(*match);
    return match;
}

TEST(MatchUndoTest, KeptHistory) {
    struct Case {
        const char* name;
        std::vector<Op> ops;
        bool saveKept;
        bool undoesBack;  // after coming back, undo takes the tap back
        bool redoLeft;
    };
    const Case cases[] = {
        {"leaving keeps the undo", {{Op::TAP, 3, 0}}, true, true, false},
        {"leaving keeps the redo",
         {{Op::TAP, 3, 0}, {Op::TAP, 3, 4}, {Op::UNDO}},
         true,
         true,
         true},
        {"a lost save shows another marking: the history is not kept",
         {{Op::TAP, 3, 0}},
         false,
         false,
         false},
        {"a restart before leaving leaves nothing to keep",
         {{Op::TAP, 3, 0}, {Op::RESTART}},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        test::TestEnvironment env;
        BivoKeptUndoHistories kept;
        auto match = test::MatchWithState(env, kAnswer, {".....", ".T...", "...T.", "....."});
        // Added before the moves, since a marked board needs more than 5 seconds to be saved.
        match->AddPlayedSeconds(30.0f);  // long enough to be saved
        for (const Op& op : c.ops) {
            Play(*match, op);
        }
        const auto before = test::DrawMatch(*match);
        kept.Keep(*match);
        auto back = ComeBack(env, *match, kept, c.saveKept);
        // Dropping the old match before the checks shows that the restored history does not depend
        // on it.
        match.reset();
        EXPECT_EQ(kept.Count(), 0u) << c.name << ": handed back or forgotten";
        if (c.saveKept) {
            EXPECT_EQ(test::DrawMatch(*back), before) << c.name;
        }
        // Asked before the undo below, because that undo would itself leave something to redo.
        EXPECT_EQ(back->HasRedoSteps(), c.redoLeft) << c.name;
        EXPECT_EQ(back->UndoLastMove().HasChanged(), c.undoesBack) << c.name;
        if (c.undoesBack) {
            EXPECT_EQ(test::DrawMatch(*back)[3], ".....") << c.name;
        }
    }
}

TEST(MatchUndoTest, AFinishedBoardForgetsItsKeptHistory) {
    test::TestEnvironment env;
    BivoKeptUndoHistories kept;
    auto match = test::MatchWithState(env, kAnswer, {"G#GGG", "GTGGG", "GGGT.", "GGGGG"});
    match->AddPlayedSeconds(30.0f);
    kept.Keep(*match);
    ASSERT_EQ(kept.Count(), 1u);
    auto back = ComeBack(env, *match, kept);
    back->ApplyMove(BivoMove::SetSquare(2, 4, S::TENT));
    ASSERT_TRUE(back->hasFinished);
    // ComeBack has already taken the history out of the store, so this call is what could put one
    // in. A finished board is not kept, and the count stays at 0.
    kept.Keep(*back);
    EXPECT_EQ(kept.Count(), 0u);
}

}  // namespace
}  // namespace bivo
