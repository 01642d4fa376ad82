/*
 * Plays moves on small matches and checks the marking, the tree links, the undo history and the
 * report that a move returns. A fixture builds a match from a drawn answer and a drawn state,
 * reached by ordinary taps, so undo steps already exist when a test begins and counts are compared
 * with a value taken beforehand. Moves pass through ApplyMove or through named helpers, and
 * changes that belong together share an undo group, which UndoLastMove takes back as a whole.
 * Further tests cover building a match, line status, coordinates and the guard that counts changes
 * made outside a scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "match_fixture.h"
#include "platform/core/game_error.h"

namespace bivo {
namespace {

using L = BivoLinkDirectionType;
using S = BivoSquareState;
using test::DrawMatch;
using test::MatchWithState;

// Answer board used by most move tests: trees at (1,1) and (3,3).
const std::vector<std::string> kAnswer = {
    ".#...", ".T...", ".....", "...T#", ".....",
};

// Taps take a square from unknown to grass to tent and back to unknown. The result names the
// square with its line and column, which tells the caller what to redraw or recount.
TEST(MatchMovesTest, TapsCycleTheSquareAndEachReportsWhatChanged) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".....", ".T...", ".....", "...T.", "....."});
    const S expected[] = {S::GRASS, S::TENT, S::UNKNOWN};
    for (const S s : expected) {
        const std::size_t steps = match->undoSteps.size();
        const BivoMoveResult result = match->ApplyMove(BivoMove::ToggleSquare(0, 1));
        EXPECT_EQ(match->GetSquareState(0, 1), s);
        EXPECT_EQ(result.squares, (std::vector<SquarePos>{{0, 1}}));
        EXPECT_TRUE(result.trees.empty());
        EXPECT_EQ(result.lines, (std::vector<std::int32_t>{0}));
        EXPECT_EQ(result.cols, (std::vector<std::int32_t>{1}));
        EXPECT_EQ(match->undoSteps.size(), steps + 1) << "one undo step";
    }
    // The helper returns whether the square changed, which is why the tree and the two squares off
    // the board further down give false.
    EXPECT_TRUE(match->HandleToggleSquare(0, 1)) << "the name of the move";
    EXPECT_EQ(match->GetSquareState(0, 1), S::GRASS);

    // Trees and squares outside the board are not toggled.
    EXPECT_FALSE(match->HandleToggleSquare(1, 1));
    EXPECT_FALSE(match->HandleToggleSquare(-1, 0));
    EXPECT_FALSE(match->HandleToggleSquare(0, 5));
    // Reading outside the board differs by method: the square state throws, while the tree link
    // answers with a special value.
    EXPECT_THROW(match->GetSquareState(5, 0), std::invalid_argument);
    EXPECT_EQ(match->GetTreeLink(5, 0), L::INVALID_POS);
    EXPECT_EQ(match->GetTreeLink(0, 0), L::INVALID_NOT_TREE);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
}

TEST(MatchMovesTest, ThirdTapOnALinkedTentRemovesTheLink) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".#...", ".T...", ".....", "...T.", "....."});
    // The position is the tree's and the direction leads from the tree to its tent: up from (1,1)
    // is (0,1).
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    ASSERT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    EXPECT_TRUE(match->IsTentLinkedToAnyTree(0, 1));
    // The square is already a tent, so this tap is the last of the cycle and leaves it unknown.
    // The link has to go too, or tree (1,1) would point at a square without a tent.
    const BivoMoveResult result = match->ApplyMove(BivoMove::ToggleSquare(0, 1));
    EXPECT_EQ(match->GetSquareState(0, 1), S::UNKNOWN);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
    // The move reports the tent and the tree that lost its link, as one undo group.
    EXPECT_EQ(result.squares, (std::vector<SquarePos>{{0, 1}}));
    EXPECT_EQ(result.trees, (std::vector<SquarePos>{{1, 1}}));
    ASSERT_GE(match->undoSteps.size(), 2u);
    // Two steps were recorded, one for the square and one for the link. Their shared group is what
    // lets the single undo below restore both.
    EXPECT_EQ(match->undoSteps.back().undoGroup,
              match->undoSteps[match->undoSteps.size() - 2].undoGroup);
    // An undo reports the squares and trees it touched in the same form as a move, so a caller can
    // refresh from either.
    const BivoMoveResult undone = match->UndoLastMove();
    EXPECT_EQ(match->GetSquareState(0, 1), S::TENT);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    EXPECT_EQ(undone.squares, (std::vector<SquarePos>{{0, 1}}));
    EXPECT_EQ(undone.trees, (std::vector<SquarePos>{{1, 1}}));
}

// SetSquare names the state it wants instead of stepping through the cycle, so repeating it has no
// effect, where a second tap would move the square on.
TEST(MatchMovesTest, SettingASquareIsOneUndoStepAndALinkedTentLosesItsLink) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".#...", ".T...", ".....", "...T.", "....."});
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    const std::size_t groups = static_cast<std::size_t>(match->GetCurrentUndoGroupIndex());
    // Tent to grass in one step (two taps would take two), the link going with it.
    BivoMoveResult result = match->ApplyMove(BivoMove::SetSquare(0, 1, S::GRASS));
    EXPECT_EQ(match->GetSquareState(0, 1), S::GRASS);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
    EXPECT_EQ(result.squares, (std::vector<SquarePos>{{0, 1}}));
    EXPECT_EQ(result.trees, (std::vector<SquarePos>{{1, 1}}));
    EXPECT_EQ(static_cast<std::size_t>(match->GetCurrentUndoGroupIndex()), groups + 1);
    // The same state again, a tree or a square off the board: nothing changes, no group opens.
    for (const BivoMove& move :
         {BivoMove::SetSquare(0, 1, S::GRASS), BivoMove::SetSquare(1, 1, S::TENT),
          BivoMove::SetSquare(-1, 2, S::TENT)}) {
        // An empty move must not open a group, or the player's next undo would appear to do
        // nothing.
        EXPECT_FALSE(match->ApplyMove(move).HasChanged());
    }
    EXPECT_EQ(static_cast<std::size_t>(match->GetCurrentUndoGroupIndex()), groups + 1);
    EXPECT_TRUE(match->HasTreeAt(1, 1)) << "a tree stays a tree";
    // Undo brings back the tent and its link together.
    match->UndoLastMove();
    EXPECT_EQ(match->GetSquareState(0, 1), S::TENT);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    // A set that completes the board ends it, as a tap would.
    result = match->ApplyMove(BivoMove::SetSquare(3, 4, S::TENT));
    // Tents at (0,1) and (3,4) are the whole answer. The match ends although the remaining squares
    // are still unknown and were not marked as grass.
    EXPECT_TRUE(result.hasFinishedMatch);
    EXPECT_TRUE(match->hasFinished);
}

// SetSquares takes squares and states as two lists matched by position, then a tree and the
// direction of its link. It sets the link rather than toggling it, unlike ToggleSquareLink, where
// the same direction a second time clears it.
TEST(MatchMovesTest, SettingSeveralSquaresIsOneGroupWithTheTreesLink) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".G...", ".T...", ".....", "...T.", "....."});
    const std::int32_t groupBefore = match->GetCurrentUndoGroupIndex();
    // A tent above the tree, linked to it, with grass beside it; (0, 1) was grass already.
    const BivoMoveResult result = match->ApplyMove(BivoMove::SetSquares(
        {{0, 0}, {0, 1}, {0, 2}}, {S::GRASS, S::TENT, S::GRASS}, {1, 1}, L::LINK_UP));
    EXPECT_EQ(match->GetSquareState(0, 0), S::GRASS);
    EXPECT_EQ(match->GetSquareState(0, 1), S::TENT);
    EXPECT_EQ(match->GetSquareState(0, 2), S::GRASS);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    // Square (0,1) is in the report because it went from grass to tent; being marked before does
    // not leave it out.
    EXPECT_EQ(result.squares, (std::vector<SquarePos>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(result.trees, (std::vector<SquarePos>{{1, 1}}));
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), groupBefore + 1) << "one group";
    // The same move again changes nothing: the link stays (it is not toggled off).
    EXPECT_FALSE(match->ApplyMove(BivoMove::SetSquares({{0, 1}}, {S::TENT}, {1, 1}, L::LINK_UP))
                     .HasChanged());
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    // One undo takes all of it back.
    match->UndoLastMove();
    EXPECT_EQ(match->GetSquareState(0, 0), S::UNKNOWN);
    // Undo goes back to the state before the move, which was grass here, while the two neighbours
    // return to unknown.
    EXPECT_EQ(match->GetSquareState(0, 1), S::GRASS);
    EXPECT_EQ(match->GetSquareState(0, 2), S::UNKNOWN);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
}

TEST(MatchMovesTest, TreeTapsWalkClockwiseThroughFreeTents) {
    test::TestEnvironment env;
    // Tree (1,1) with tents above and to the left; tent (2,1) below is taken by tree (3,1).
    auto match = MatchWithState(env, {".#...", ".T...", ".#...", ".T...", "...T#"},
                                {".#...", "#T...", ".#...", ".T...", "...T."});
    // Takes tent (2,1) for tree (3,1), so that tree (1,1) finds a tent below it that it may not
    // use.
    match->ToggleSquareLink(3, 1, L::LINK_UP);
    // From tree (1,1) the order is up, right, down, left. Right has no tent and the one below is
    // taken, so the taps give up, then left, then no link.
    const L expected[] = {L::LINK_UP, L::LINK_LEFT, L::TREE_NOT_LINKED};
    for (const L link : expected) {
        EXPECT_TRUE(match->HandleToggleLinkAtTree(1, 1));
        EXPECT_EQ(match->GetTreeLink(1, 1), link);
    }
    EXPECT_EQ(match->GetTreeLink(3, 1), L::LINK_UP);  // the taken tent was skipped
    // A tree without free tents and without link: nothing changes.
    EXPECT_FALSE(match->HandleToggleLinkAtTree(3, 3));
    EXPECT_FALSE(match->HandleToggleLinkAtTree(0, 0));  // not a tree
}

// ToggleSquareLink, unlike a tap on the tree, may take a tent from another tree. Tent (2,1) lies
// above tree (3,1) and below tree (1,1), and a tent serves one tree at a time, so the old link is
// cleared in the same move.
TEST(MatchMovesTest, LinkingATakenTentMovesTheLinkInOneGroup) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, {".#...", ".T...", ".#...", ".T...", "...T#"},
                                {".....", ".T...", ".#...", ".T...", "...T."});
    match->ToggleSquareLink(3, 1, L::LINK_UP);
    const int groupBefore = match->GetCurrentUndoGroupIndex();
    match->ToggleSquareLink(1, 1, L::LINK_DOWN);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_DOWN);
    EXPECT_EQ(match->GetTreeLink(3, 1), L::TREE_NOT_LINKED);
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), groupBefore + 1);
    // Guards the index below: with fewer than two steps, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(match->undoSteps.size(), 2u);
    const auto& last = match->undoSteps.back();
    const auto& prev = match->undoSteps[match->undoSteps.size() - 2];
    EXPECT_EQ(last.undoGroup, prev.undoGroup);
    // Same direction again clears the link; a link to a non-tent square does nothing.
    match->ToggleSquareLink(1, 1, L::LINK_DOWN);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
    const auto steps = match->undoSteps.size();
    // Right of the tree is no tent, and TREE_NOT_LINKED is no direction. Neither call may leave a
    // step behind, which the unchanged step count shows.
    match->ToggleSquareLink(1, 1, L::LINK_RIGHT);
    match->ToggleSquareLink(1, 1, L::TREE_NOT_LINKED);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
    EXPECT_EQ(match->undoSteps.size(), steps);
}

TEST(MatchMovesTest, OpeningSquaresAndTheTutorialForcedGrass) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {"#G...", ".T...", ".....", "...T.", "....."});
    // Opening works on unknown squares and turns them to grass. The return value says whether that
    // happened, so the repeat on (2,2) gives false, as do the tent, the tree and the square off
    // the board.
    EXPECT_TRUE(match->SetOpenSquareIfClosed(2, 2));
    EXPECT_FALSE(match->SetOpenSquareIfClosed(2, 2));
    EXPECT_FALSE(match->SetOpenSquareIfClosed(0, 0));  // a tent stays
    EXPECT_FALSE(match->SetOpenSquareIfClosed(1, 1));  // a tree
    EXPECT_FALSE(match->SetOpenSquareIfClosed(9, 9));
    // A whole fill is one move: the unknown squares of the list open, the rest stay.
    const int group = match->GetCurrentUndoGroupIndex();
    const BivoMoveResult fill =
        match->ApplyMove(BivoMove::OpenSquares({{2, 0}, {2, 1}, {2, 2}, {1, 1}, {2, 3}}));
    EXPECT_EQ(fill.squares, (std::vector<SquarePos>{{2, 0}, {2, 1}, {2, 3}}));
    EXPECT_EQ(fill.lines, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), group + 1);
    EXPECT_EQ(match->undoSteps.back().undoGroup, group + 1);
    EXPECT_TRUE(match->ApplyMove(BivoMove::OpenSquares({{2, 0}})).squares.empty());
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), group + 1) << "a move that changes nothing";

    const auto steps = match->undoSteps.size();
    // The forced version turns even a tent into grass and records no undo step, so an undo cannot
    // bring that tent back.
    match->SetSquareStateOpenForcedTutorial(0, 0);
    EXPECT_EQ(match->GetSquareState(0, 0), S::GRASS);
    EXPECT_EQ(match->undoSteps.size(), steps);
}

TEST(MatchMovesTest, RestartClearsTheBoardButKeepsTimeAndFinish) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".#...", "GT...", ".....", "...T#", "....."});
    match->ToggleSquareLink(3, 3, L::LINK_RIGHT);
    // The two tents of the answer are placed, so the match is finished before the restart, and the
    // check after it shows that the flag survives.
    ASSERT_TRUE(match->hasFinished);
    match->AddPlayedSeconds(42.0f);
    match->RestartMatch();
    EXPECT_EQ(DrawMatch(*match),
              (std::vector<std::string>{".....", ".T...", ".....", "...T.", "....."}));
    EXPECT_EQ(match->GetTreeLink(3, 3), L::TREE_NOT_LINKED);
    EXPECT_TRUE(match->undoSteps.empty());
    EXPECT_EQ(match->GetCountOfPlacedTents(), 0);
    EXPECT_EQ(match->GetUnknownSquaresOfLineOrCol(true, 1), 4);
    EXPECT_TRUE(match->hasFinished);
    EXPECT_EQ(match->totalMatchSeconds, 42.0f);
    match->HandleToggleSquare(0, 0);
    // Group numbers start afresh: the first move after the restart is in group 2 and does not
    // continue from the moves of the setup.
    EXPECT_EQ(match->undoSteps.back().undoGroup, 2);
}

TEST(MatchMovesTest, GeometryRoundsHalvesToEven) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".....", ".T...", ".....", "...T.", "....."});
    struct Case {
        float x;
        int col;
    };
    // World x 0 is the middle of the board, so with 5 columns the column is x + 2, rounded. Halves
    // go to the even neighbour: 0.5 gives 2.5 and column 2, 1.5 gives 3.5 and column 4. Results
    // are not clamped, so -1 and 5 stand for places beside the board and callers have to check the
    // range.
    const Case cases[] = {{0.0f, 2}, {-2.6f, -1}, {-2.0f, 0}, {2.0f, 4},
                          {2.6f, 5}, {0.5f, 2},   {1.5f, 4},  {-0.5f, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(match->ConvertWorldXToSquareCol(c.x), c.col) << c.x;
    }
    EXPECT_EQ(match->ConvertSquareColToWorldX(0), -2.0f);
    EXPECT_EQ(match->ConvertSquareLineToWorldY(0), 2.0f);
    EXPECT_EQ(match->ConvertWorldYToSquareLine(2.0f), 0);
    EXPECT_EQ(match->ConvertWorldYToSquareLine(-2.6f), 5);
    // Line times columns plus column: 3 * 5 + 4 = 19.
    EXPECT_EQ(match->GetArrayIndex(3, 4), 19);
    EXPECT_EQ(match->GetLineFromArrayIndex(19), 3);
    EXPECT_EQ(match->GetColFromArrayIndex(19), 4);
}

TEST(MatchMovesTest, LineAndColumnStatus) {
    using R = BivoRowCompletionStatus;
    test::TestEnvironment env;
    // Line counts: line 0 needs 2.
    auto board = test::BoardWithCounts({".T...", ".....", "....."}, {2, 0, 0}, {1, 0, 1, 0, 0});
    auto match = BivoCurrentMatch::BuildFromStatic(board, 0, env.Build());
    // Greedy bound: (0,0), (0,2), (0,4).
    EXPECT_EQ(match->GetMaxNumberOfPlaceableTentsOfLineOrCol(true, 0), 3);
    EXPECT_EQ(match->GetRowOrColCorrectIncorrectStatus(true, 0), R::NEUTRAL);
    struct Case {
        std::string line0;
        R status;
    };
    const Case cases[] = {
        {"#T#..", R::NEUTRAL},   {"#T#GG", R::CORRECT},   {"#T#G#", R::INCORRECT},
        {"GTGGG", R::INCORRECT}, {"GTG.G", R::INCORRECT},  // at most one more tent fits
        {"GT.G.", R::NEUTRAL},
    };
    for (const auto& c : cases) {
        // The match is reused from case to case, so the marking has to bring every square to the
        // drawn state, whatever the case before left there.
        test::MarkSquares(*match, {c.line0, ".....", "....."});
        EXPECT_EQ(match->GetRowOrColCorrectIncorrectStatus(true, 0), c.status) << c.line0;
    }
    EXPECT_TRUE(match->IsZoomAndDragAllowed());
    EXPECT_TRUE(match->isLinkEnabled);
    auto easy = BivoCurrentMatch::BuildFromStatic(
        test::BoardWithCounts({"T."}, {1}, {0, 1}, BivoDifficultyType::EASY, 2), 0, env.Build());
    // On this EASY board links and zooming are off, while the MEDIUM board above has both.
    EXPECT_FALSE(easy->isLinkEnabled);
    EXPECT_FALSE(easy->IsZoomAndDragAllowed());
    EXPECT_EQ(easy->GetHintPriceInCoins(), 1);
}

// The squares one drag opens are one undo group while nothing else moves in between.
TEST(MatchMovesTest, TheSquaresOfOneDragAreOneGroupUntilAnotherMoveComesBetween) {
    test::TestEnvironment env;
    auto match = MatchWithState(env, kAnswer, {".....", ".T...", ".....", "...T.", "....."});
    const int group = match->GetCurrentUndoGroupIndex();
    for (int c = 0; c < 3; ++c) {
        // The second argument, 7, marks the squares as parts of one drag: three separate moves
        // share it and open a single group.
        EXPECT_EQ(match->ApplyMove(BivoMove::OpenSquares({{4, c}}, 7)).squares.size(), 1u);
    }
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), group + 1);
    match->ApplyMove(BivoMove::OpenSquares({{2, 0}}, 8));  // the next drag
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), group + 2);
    match->ApplyMove(BivoMove::ToggleSquare(0, 4));
    // The number 8 was used before, but the tap in between closed that drag's group. Joining it
    // again would make one undo reach back past the tap.
    match->ApplyMove(BivoMove::OpenSquares({{2, 1}}, 8));  // after a tap: a group of its own
    EXPECT_EQ(match->GetCurrentUndoGroupIndex(), group + 4);
    match->UndoLastMove();
    match->UndoLastMove();
    match->UndoLastMove();
    EXPECT_EQ(DrawMatch(*match),
              (std::vector<std::string>{".....", ".T...", ".....", "...T.", "GGG.."}));
}

TEST(MatchMovesTest, ATutorialManagerComesFromTheEnvironment) {
    test::TestEnvironment env;
    int built = 0;
    auto environment = env.Build();
    // Called while the match is being built, and IsTutorialMatch already has to answer by then.
    // Returning a null manager is accepted.
    environment.buildTutorialManager = [&](BivoCurrentMatch& m) {
        EXPECT_TRUE(m.IsTutorialMatch());
        ++built;
        return std::shared_ptr<BivoTutorialManager>();
    };
    auto tutorial = BivoCurrentMatch::BuildFromStatic(
        test::BoardFromRows({"T#"}, BivoDifficultyType::EASY, 1), 0, environment);
    auto other = BivoCurrentMatch::BuildFromStatic(
        test::BoardFromRows({"T#"}, BivoDifficultyType::EASY, 2), 0, environment);
    // Both boards are EASY, but board 1 is the tutorial and board 2 is not, so one call is
    // expected for the two matches.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(other->tutorialManager, nullptr);
}

}  // namespace
}  // namespace bivo

namespace bivo {
namespace {

TEST(MatchBuildTest, BoardsNoGridCanHoldAreRefused) {
    // The first has no lines, the second would need 10,000,000,000 squares, more than a 32-bit
    // index can number, and the third puts a tree on square 9 of a board whose squares run from 0
    // to 3.
    const char* lines[] = {
        "2;1;0;5;0;;;0,0,0,0,0;;;;", "2;1;100000;100000;0;;;;;;;",
        "2;1;2;2;1;9;1,0;1,0;0;;;",  // a tree outside the board
    };
    for (const char* line : lines) {
        test::TestEnvironment env;
        EXPECT_THROW(BivoCurrentMatch::BuildFromStatic(
                         BivoStaticBoardRaw::BuildFromTextLine(line, false), 0, env.Build()),
                     GameError)
            << line;
    }
}

// The change guard the match screen's tests lean on: every way of changing the match counts when
// it runs outside a ChangeScope, none counts inside one, and a look or a move that changes
// nothing counts nothing.
TEST(MatchMovesTest, TheChangeGuardCountsEveryChangeMadeOutsideAScope) {
    struct Case {
        const char* what;
        std::function<void(BivoCurrentMatch&)> act;
        bool changes;
    };
    // Pairs an action with whether it counts as a change. A validation pass counts as well as a
    // move does, since it alters the match; building a hint and asking for an error balloon do
    // not.
    const Case cases[] = {
        {"a tap", [](BivoCurrentMatch& m) { m.ApplyMove(BivoMove::ToggleSquare(0, 0)); }, true},
        {"a link", [](BivoCurrentMatch& m) { m.ToggleSquareLink(1, 1, L::LINK_UP); }, true},
        {"an undo", [](BivoCurrentMatch& m) { m.UndoLastMove(); }, true},
        {"a redo",
         [](BivoCurrentMatch& m) {
             {
                 BivoCurrentMatch::ChangeScope setUp(m);
                 // The undo that makes a redo possible sits in a scope of its own, so that the
                 // redo alone is counted. In the first run this scope lies inside the outer one,
                 // and closing it must not end the outer one.
                 m.UndoLastMove();
             }
             m.RedoLastMove();
         },
         true},
        {"a restart", [](BivoCurrentMatch& m) { m.RestartMatch(); }, true},
        {"a validation pass", [](BivoCurrentMatch& m) { m.RunSquareValidationsHelper(0, 1, true); },
         true},
        {"the debug finish", [](BivoCurrentMatch& m) { m.FinishForDebug(); }, true},
        {"a tap on a tree's square that is no tree's move",
         [](BivoCurrentMatch& m) { m.ApplyMove(BivoMove::ToggleSquare(1, 1)); }, false},
        {"looks",
         [](BivoCurrentMatch& m) {
             m.BuildNewHint();
             m.GetErrorBalloonOfSquare(0, 1);
         },
         false},
    };
    for (const Case& c : cases) {
        test::TestEnvironment env;
        auto match = MatchWithState(env, kAnswer, {".#...", ".T...", ".....", "...T.", "....."});
        // Switched on after the setup, whose taps are changes too and would otherwise be counted.
        match->CountChangesOutsideScopes(true);
        {
            BivoCurrentMatch::ChangeScope scope(*match);
            c.act(*match);
        }
        EXPECT_EQ(match->GetChangesOutsideScopes(), 0) << c.what << ", inside a scope";
        // The same again outside any scope, on a fresh match.
        auto fresh = MatchWithState(env, kAnswer, {".#...", ".T...", ".....", "...T.", "....."});
        fresh->CountChangesOutsideScopes(true);
        c.act(*fresh);
        // Compares whether the action counts, not how often, so an action may add more than one.
        EXPECT_EQ(fresh->GetChangesOutsideScopes() > 0, c.changes) << c.what;
    }
}

}  // namespace
}  // namespace bivo
