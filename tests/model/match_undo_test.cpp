/*
 * Checks that undo restores a match group by group. Each change stores the value from before it
 * together with a group number, and ExecuteUndoStep takes back the newest group, returning its
 * steps newest first, or no value when the history is empty. The tests cover how a step is
 * encoded, groups made by one tap or a longer gesture, and a square recorded twice in one group.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"

namespace bivo {
namespace {

using L = BivoLinkDirectionType;
using S = BivoSquareState;

const std::vector<std::string> kAnswer = {
    ".#...",
    ".T...",
    "...T#",
    ".....",
};

TEST(MatchUndoTest, StepEncoding) {
    const auto square = BivoUndoStep::BuildUndoPlayState(2, 3, S::TENT, 7);
    EXPECT_EQ(square.stateBeforeActionInt, 3);
    // Squares and links share one integer field but use separate ranges, so the number alone tells
    // which kind a step is. A tent is 3 and an unknown square 1, while an unlinked tree is 12 and
    // a left link 16. These are not the digits of the save format, where a tent is 2.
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
    // The fixture's own marking tap is in the history, so it is undone as well. The loop ends only
    // because an empty history gives no value; an empty list would keep it running forever.
    while (match->ExecuteUndoStep()) {
    }
    const auto before = test::DrawMatch(*match);
    EXPECT_FALSE(match->ExecuteUndoStep().has_value());
    EXPECT_EQ(test::DrawMatch(*match), before);
    EXPECT_EQ(before[0], ".....");
}

TEST(MatchUndoTest, TapOnLinkedTentUndoesWithItsLink) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".#...", ".T...", "...T.", "....."});
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    match->HandleToggleSquare(0, 1);  // TENT -> UNKNOWN, link removed
    ASSERT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
    const auto undone = match->ExecuteUndoStep();
    ASSERT_TRUE(undone.has_value());
    ASSERT_EQ(undone->size(), 2u);
    // The tap recorded the square first and the link second, so the link is restored while (0,1)
    // is still unknown. Undo therefore cannot demand that a tent is already there.
    EXPECT_TRUE((*undone)[0].IsLink());  // newest first
    EXPECT_TRUE((*undone)[1].IsSquareState());
    EXPECT_EQ(match->GetSquareState(0, 1), S::TENT);
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    EXPECT_EQ(match->GetCountOfPlacedTents(), 1);
}

TEST(MatchUndoTest, AGestureUndoesAtOnce) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".....", ".T...", "...T.", "....."});
    // SetOpenSquareIfClosed does not open a group by itself. Without this call the three squares
    // would join the group of whatever came before.
    match->StartNewUndoGroup();
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(match->SetOpenSquareIfClosed(3, c));
    }
    EXPECT_EQ(test::DrawMatch(*match)[3], "GGG..");
    const auto undone = match->ExecuteUndoStep();
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(undone->size(), 3u);
    EXPECT_EQ(test::DrawMatch(*match)[3], ".....");
    EXPECT_EQ(match->GetUnknownSquaresOfLineOrCol(true, 3), 5);
}

TEST(MatchUndoTest, RelinkUndoesToTheFirstTent) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".#...", "#T...", "...T.", "....."});
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    match->ToggleSquareLink(1, 1, L::LINK_LEFT);
    // Moving the link to the left tent must free the upper one, or it could not be linked to
    // another tree.
    EXPECT_FALSE(match->IsTentLinkedToAnyTree(0, 1));
    match->ExecuteUndoStep();
    EXPECT_EQ(match->GetTreeLink(1, 1), L::LINK_UP);
    match->ExecuteUndoStep();
    EXPECT_EQ(match->GetTreeLink(1, 1), L::TREE_NOT_LINKED);
}

TEST(MatchUndoTest, ASquareChangedTwiceInAGroupEndsAtItsOldestValue) {
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, kAnswer, {".....", ".T...", "...T.", "....#"});
    const int tents = match->GetCountOfPlacedTents();
    // One group records two values of (3, 4): the tent it was, then the grass it became. Undo
    // replays newest first, so the square ends at the value before the group (the tent); played
    // oldest first it would end on the grass.
    match->StartNewUndoGroup();
    match->AddUndoStepPlayState(3, 4, S::TENT);
    // The forced opening changes the square without recording a step, which lets the test write
    // both steps of the group by hand.
    match->SetSquareStateOpenForcedTutorial(3, 4);  // GRASS
    match->AddUndoStepPlayState(3, 4, S::GRASS);
    ASSERT_EQ(match->GetSquareState(3, 4), S::GRASS);
    const auto undone = match->ExecuteUndoStep();
    ASSERT_TRUE(undone.has_value());
    ASSERT_EQ(undone->size(), 2u);
    EXPECT_EQ((*undone)[0].GetSquareState(), S::GRASS) << "newest first";
    EXPECT_EQ((*undone)[1].GetSquareState(), S::TENT);
    EXPECT_EQ(match->GetSquareState(3, 4), S::TENT);
    // The tent count has to follow both the forced opening and the undo, not just the squares.
    EXPECT_EQ(match->GetCountOfPlacedTents(), tents);
}

}  // namespace
}  // namespace bivo
