/*
 * Checks which line or column a match offers as a hint. BuildNewHint first looks for wrong squares
 * and links, then for undecided squares on lines and columns that need tents, and last for
 * undecided squares on zero-count ones too; one candidate of the first stage that has some is
 * drawn at random. The tests set up a position from an answer drawing and a marks drawing. The
 * test environment scripts the random draw and records the ranges asked for and the events sent.
 */
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "platform/core/log_capture.h"

namespace bivo {
namespace {

using H = BivoHintType;
using L = BivoLinkDirectionType;

// The tents (0,0), (3,2) and (4,4) belong to the trees (0,1), (2,2) and (3,4).
const std::vector<std::string> kAnswer = {
    "#T...", ".....", "..T..", "..#.T", "....#",
};

// Every non-tree square marked as the answer has it ('.' -> grass).
std::vector<std::string> Solved(std::vector<std::string> rows) {
    for (auto& row : rows) {
        for (auto& ch : row) {
            ch = ch == '.' ? 'G' : ch;
        }
    }
    return rows;
}

TEST(HintTest, AWrongSquareWinsAndTheChoiceIsUniform) {
    auto marks = Solved(kAnswer);
    marks[3][2] = 'G';  // the answer has a tent here
    marks[1][1] = '.';  // progress elsewhere does not compete with a wrong square
    for (int pick = 0; pick < 2; ++pick) {
        // A fresh environment for each pick, so the recorded ranges hold this round's draw alone.
        test::TestEnvironment env;
        env.random.script = {pick};
        auto match = test::MatchWithState(env, kAnswer, marks);
        const auto candidates = match->BuildNewHintWrongLineOrCol();
        ASSERT_EQ(candidates.size(), 2u);
        const auto hint = match->BuildNewHint();
        ASSERT_TRUE(hint.has_value());
        // The upper bound is the number of candidates, so scripted picks 0 and 1 reach both.
        EXPECT_EQ(env.random.ranges, (std::vector<std::pair<int, int>>{{0, 2}}));
        const BivoHintData expected = pick == 0 ? BivoHintData{H::HINT_OPEN_HORIZ_BLOCK, 3}
                                                : BivoHintData{H::HINT_OPEN_VERT_BLOCK, 2};
        EXPECT_EQ(*hint, expected);
    }
}

TEST(HintTest, ALinkTowardsAnotherTreesTentMarksItsOwnAnswerTent) {
    // Tree (1,0) owns tent (1,1); tree (1,2) owns tent (1,3), but the player links it left.
    const std::vector<std::string> answer = {"....", "T#T#", "...."};
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, answer, Solved(answer));
    match->ToggleSquareLink(1, 2, L::LINK_LEFT);
    // Capture starts after the link is set, so the message found below comes from the hint search.
    LogCapture log;
    EXPECT_EQ(
        match->BuildNewHintWrongLineOrCol(),
        (std::vector<BivoHintData>{{H::HINT_OPEN_HORIZ_BLOCK, 1}, {H::HINT_OPEN_VERT_BLOCK, 3}}));
    EXPECT_TRUE(
        log.Contains("Has wrong link - Tent: 1/3  Existing[LINK_LEFT]  Answer[LINK_RIGHT]"));
    EXPECT_FALSE(match->HintAssistHasTentWithWrongLinkOnCol(1));  // its tree (1,0) is unlinked
    // No square is wrong, so the link alone produced the candidates.
    EXPECT_FALSE(match->HintAssistHasWrongSquareOnLine(1));
}

TEST(HintTest, ASolvedBoardHasNoHint) {
    const std::vector<std::string> answer = {"....", "T#T#", "...."};
    test::TestEnvironment env;
    auto match = test::MatchWithState(env, answer, Solved(answer));
    match->ToggleSquareLink(1, 2, L::LINK_RIGHT);  // a correct link changes nothing
    // With no candidates the result is empty, an event is sent, and no random number is drawn from
    // an empty range.
    EXPECT_FALSE(match->BuildNewHint().has_value());
    EXPECT_EQ(env.events, std::vector<std::string>{"BUG_FAILED_TO_CREATE_HINT"});
    EXPECT_TRUE(env.random.ranges.empty());
}

TEST(HintTest, ProgressStagesPreferLinesThatNeedTents) {
    const std::vector<std::string> answer = {"....", "T#T#", "...."};
    struct Case {
        const char* name;
        std::vector<std::string> marks;
        // stage2 is expected with the flag false, stage3 with it true, which also lets in lines
        // and columns whose count is zero.
        std::vector<BivoHintData> stage2, stage3;
    };
    const Case cases[] = {
        {"only zero-count squares left",
         {".GGG", "T#T#", ".GGG"},
         {},
         {{H::HINT_OPEN_HORIZ_BLOCK, 0},
          {H::HINT_OPEN_HORIZ_BLOCK, 2},
          {H::HINT_OPEN_VERT_BLOCK, 0}}},
        {"an undecided square on a line with tents",
         {"GGGG", "T.T#", "GGGG"},
         {{H::HINT_OPEN_HORIZ_BLOCK, 1}, {H::HINT_OPEN_VERT_BLOCK, 1}},
         {{H::HINT_OPEN_HORIZ_BLOCK, 1}, {H::HINT_OPEN_VERT_BLOCK, 1}}},
    };
    for (const auto& c : cases) {
        test::TestEnvironment env;
        auto match = test::MatchWithState(env, answer, c.marks);
        EXPECT_TRUE(match->BuildNewHintWrongLineOrCol().empty()) << c.name;
        EXPECT_EQ(match->BuildNewHintPartiallyEmptyLineOrCol(false), c.stage2) << c.name;
        EXPECT_EQ(match->BuildNewHintPartiallyEmptyLineOrCol(true), c.stage3) << c.name;
        // The deciding stage is the first with candidates; pick its last one.
        const auto& deciding = c.stage2.empty() ? c.stage3 : c.stage2;
        env.random.script = {static_cast<int>(deciding.size()) - 1};
        LogCapture log;
        const auto hint = match->BuildNewHint();
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(*hint, deciding.back()) << c.name;
        EXPECT_EQ(env.random.ranges.back(), std::make_pair(0, static_cast<int>(deciding.size())));
        // The text "Hint C" must be logged exactly when the last stage decides.
        EXPECT_EQ(log.Contains("Hint C"), c.stage2.empty()) << c.name;
    }
}

TEST(HintTest, CentreSquareAndPrice) {
    const BivoHintData col{H::HINT_OPEN_VERT_BLOCK, 6};
    EXPECT_EQ(col.GetCenterLine(9, 12), 4);
    EXPECT_EQ(col.GetCenterCol(9, 12), 6);
    const BivoHintData line{H::HINT_OPEN_HORIZ_BLOCK, 2};
    EXPECT_EQ(line.GetCenterLine(9, 12), 2);
    EXPECT_EQ(line.GetCenterCol(9, 12), 6);

    test::TestEnvironment env;
    std::vector<std::string> rows(10, std::string(12, '.'));
    rows[0][0] = 'T';
    std::vector<int> lines(10, 0), cols(12, 0);
    lines[0] = 1;
    cols[1] = 1;
    // The drawing has a tree but no tent, which BoardFromRows would refuse, so the counts are
    // passed in directly.
    auto hard = BivoCurrentMatch::BuildFromStatic(
        test::BoardWithCounts(rows, lines, cols, BivoDifficultyType::HARD), 0, env.Build());
    EXPECT_EQ(hard->GetHintPriceInCoins(), 12);
}

}  // namespace
}  // namespace bivo
