// The next step from a marking: one case per rule (a small board, a marking, the rule, the squares
// it decides and what proves it), the wrong-mark check, and the answers it must not read.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "model/grid.h"
#include "platform/core/game_error.h"
#include "solver/deduction_finder.h"
#include "solver/tent_layout.h"

namespace bivo {
namespace {

using Rule = BivoDeductionRuleType;
constexpr BivoSquareState GRASS = BivoSquareState::GRASS;
constexpr BivoSquareState TENT = BivoSquareState::TENT;

// In these counts a run is a stretch of undecided squares not broken by a tree or a mark, and room
// is the most tents the runs can hold. Tents may not touch, so a run of n squares holds (n + 1) /
// 2. The tutorial board's column 1 has a run of 3 above the tree at (3, 1) and a run of 1 below
// it, which gives room 2 + 1 = 3 and runs 2.
BivoDeductionLineCount Row(std::int32_t index, std::int32_t needed, std::int32_t placed,
                           std::int32_t room, std::int32_t runs) {
    return {true, index, needed, placed, room, runs};
}
// Only the leading bool tells a column from a row; the index counts from 0 in both.
BivoDeductionLineCount Col(std::int32_t index, std::int32_t needed, std::int32_t placed,
                           std::int32_t room, std::int32_t runs) {
    return {false, index, needed, placed, room, runs};
}

// A marking drawn as text: '.' undecided, 'G' grass, '#' tent, 'T' the board's trees.
BivoGrid<BivoSquareState> ReadMarking(const BivoStaticBoardRaw& board,
                                      const std::vector<std::string>& rows) {
    BivoGrid<BivoSquareState> marking(board.lines, board.cols, BivoSquareState::UNKNOWN);
    BivoGrid<bool> tree(board.lines, board.cols, false);
    for (const std::int32_t k : *board.treesIndexes) {
        tree(k / board.cols, k % board.cols) = true;
    }
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(board.lines));
    for (std::int32_t line = 0; line < board.lines; ++line) {
        for (std::int32_t col = 0; col < board.cols; ++col) {
            const char mark = rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)];
            // The drawing must show a tree exactly where the board has one, so a misdrawn case
            // fails here and not later as a puzzling step.
            EXPECT_EQ(mark == 'T', tree(line, col)) << "tree mismatch at " << line << "," << col;
            // Both 'T' and '.' leave the square UNKNOWN. The marking therefore never tells a tree
            // from an undecided square; that comes from the board alone.
            marking(line, col) = mark == 'G' ? GRASS : mark == '#' ? TENT : marking(line, col);
        }
    }
    return marking;
}

// One board, one marking and the single step expected from it. The marking has to leave the rule
// under test as the first one that applies, because only one step comes back.
struct RuleCase {
    const char* name;
    // From the third field on: lines, columns, number of trees, tree indexes, tents per row, tents
    // per column and the answer's tent indexes. An empty answer field gives a board without an
    // answer.
    const char* boardLine;
    // One string per board line, each as long as the board is wide, since ReadMarking indexes them
    // by line and column.
    std::vector<std::string> marking;
    Rule rule;
    std::vector<BivoDecidedSquare> decided;
    // A look-ahead rule also lists a closed side that the supposed tent would not reach. In
    // TentWouldTakeTwoTrees, a tent on (1, 5) touches (2, 4) and (2, 6), but (3, 5) is two lines
    // away, so its grass is part of the proof. The grass on (0, 4) is left out, because the tent
    // would touch that square anyway.
    std::vector<SquarePos> premiseSquares;
    // For the starving rule the counts are those after the supposed tent: column 2 still has (1,
    // 2) and (3, 2) undecided, yet room and runs are 0 because a tent on (2, 1) touches both.
    std::vector<BivoDeductionLineCount> premiseLines;
};

class DeductionRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DeductionRules, FindTheRuleItsSquaresAndItsPremises) {
    const RuleCase& c = GetParam();
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(c.boardLine, true);
    const auto marking = ReadMarking(*board, c.marking);
    // The board is a real one and the marking agrees with its answer.
    ASSERT_TRUE(IsTentLayoutValid(board->lines, board->cols, *board->treesIndexes,
                                  *board->linesTentsCount, *board->colsTentsCount,
                                  *board->tentsAnswerIndexes));
    // A wrong mark is reported before any rule is tried, so one slip in the drawing would hide the
    // rule under test.
    ASSERT_FALSE(BivoDeductionFinder::FindFirstWrongMark(*board, marking).has_value());

    const auto step = BivoDeductionFinder::BuildNextStep(*board, marking, false);
    ASSERT_TRUE(step.has_value());
    // Compared by name, so that a mismatch prints the names of both rules.
    EXPECT_EQ(BivoDeductionRuleTypeMethods::GetStringOfType(step->rule),
              BivoDeductionRuleTypeMethods::GetStringOfType(c.rule));
    // These are vectors, so the order of squares and lines counts as well as their content.
    EXPECT_EQ(step->decided, c.decided);
    EXPECT_EQ(step->premiseSquares, c.premiseSquares);
    EXPECT_EQ(step->premiseLines, c.premiseLines);
    // Whatever it decides is the answer's.
    for (const auto& [square, state] : step->decided) {
        // Holds in both directions: a decided tent must be in the answer and decided grass must
        // not be. In RunOfThreeHoldsTwo, (2, 0) is index 2 * 3 + 0 = 6, which is in 0,5,6, while
        // the grass on (1, 0) is index 3, which is not.
        EXPECT_EQ(state == TENT, board->tentsAnswerIndexes->end() !=
                                     std::find(board->tentsAnswerIndexes->begin(),
                                               board->tentsAnswerIndexes->end(),
                                               square.line * board->cols + square.col));
    }
}

// Several cases also fix the order of the rules. In RunHoldsExactlyWithATentPlaced the only
// undecided square, (2, 3), follows from column 3, from row 2 and from the tree at (2, 2) having
// one place left; the column is the expected proof. In GrassAroundTent the tent on (1, 0) touches
// (2, 1) diagonally, while (3, 1) is two lines away and stays undecided. The case names become
// part of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    OneCasePerRule, DeductionRules,
    ::testing::Values(
        RuleCase{"GrassAroundTent",
                 "1;2;4;4;3;8,10,12;0,1,1,1;1,1,0,1;4,11,13;;;",
                 {"GGGG", "#GGG", "T.T.", "T.GG"},
                 Rule::GRASS_AROUND_TENT,
                 {{{2, 1}, GRASS}},
                 {{1, 0}},
                 {}},
        // Columns are looked at before rows; the tutorial board's second column needs no tent.
        RuleCase{"ColumnWithNoTentFirst",
                 "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;",
                 {"..TT.", "T....", "T....", ".T...", "....."},
                 Rule::LINE_HAS_ALL_TENTS,
                 {{{0, 1}, GRASS}, {{1, 1}, GRASS}, {{2, 1}, GRASS}, {{4, 1}, GRASS}},
                 {},
                 {Col(1, 0, 0, 3, 2)}},
        RuleCase{"RowWithAllItsTents",
                 "2;9;3;5;2;0,14;1,0,1;0,1,0,1,0;1,13;;;",
                 {"T#G.G", "GGG.G", "GGG.T"},
                 Rule::LINE_HAS_ALL_TENTS,
                 {{{0, 3}, GRASS}},
                 {{0, 1}},
                 {Row(0, 1, 1, 1, 1)}},
        // The tree beside (0, 0) has its tent already: the tent beside it has no other tree.
        RuleCase{"NoTreeNeedsItBesideATreeWithItsTent",
                 "2;9;3;6;3;1,10,13;2,0,1;1,0,1,0,1,0;2,4,12;;;",
                 {".T#G.G", "GGGGTG", ".TGG.G"},
                 Rule::NO_TREE_NEEDS_IT,
                 {{{0, 0}, GRASS}},
                 {{0, 1}, {0, 2}},
                 {}},
        RuleCase{"NoTreeNeedsIt",
                 "1;3;4;4;3;15,13,5;1,0,2,0;0,2,0,1;11,9,1;;;",
                 {"G.G.", "GTGG", "G.G.", "GTGT"},
                 Rule::NO_TREE_NEEDS_IT,
                 {{{0, 3}, GRASS}},
                 {},
                 {}},
        // Column 0 needs 2 tents and its run of 3 holds at most 2: both ends.
        RuleCase{"RunOfThreeHoldsTwo",
                 "2;9;3;3;3;1,4,7;1,1,1;2,0,1;0,5,6;;;",
                 {".T.", ".T.", ".T."},
                 Rule::RUNS_HOLD_EXACTLY,
                 {{{0, 0}, TENT}, {{1, 0}, GRASS}, {{2, 0}, TENT}},
                 {},
                 {Col(0, 2, 0, 2, 1)}},
        // Column 2 needs 3 tents and has three separate free squares.
        RuleCase{"EachRunGetsOne",
                 "2;9;5;5;5;0,11,3,23,24;1,1,1,1,1;1,0,3,0,1;5,12,2,22,19;;;",
                 {"TG.T.", "#GGGG", "GT.GG", "GGGG.", "GG.TT"},
                 Rule::RUNS_HOLD_EXACTLY,
                 {{{0, 2}, TENT}, {{2, 2}, TENT}, {{4, 2}, TENT}},
                 {},
                 {Col(2, 3, 0, 3, 3)}},
        RuleCase{"RunHoldsExactlyWithATentPlaced",
                 "1;2;4;4;3;8,10,12;0,1,1,1;1,1,0,1;4,11,13;;;",
                 {"GGGG", "#GGG", "TGT.", "T#GG"},
                 Rule::RUNS_HOLD_EXACTLY,
                 {{{2, 3}, TENT}},
                 {},
                 {Col(3, 1, 0, 1, 1)}},
        // Column 0's pair holds its one tent either way; both ways touch (1, 1).
        RuleCase{"PairTouchesItsSides",
                 "1;231;5;5;5;4,20,17,1,10;1,2,1,0,1;1,1,2,0,1;9,21,12,2,5;;;",
                 {".T.GT", "..GG#", "T..GG", "GGTGG", "T..GG"},
                 Rule::PAIRS_TOUCH_SIDES,
                 {{{1, 1}, GRASS}},
                 {{0, 0}, {1, 0}},
                 {Col(0, 1, 0, 1, 1)}},
        RuleCase{"TreeWithOnePlace",
                 "1;34;6;6;7;17,21,25,2,7,26,3;1,2,1,1,1,1;1,2,1,1,1,1;11,22,24,1,13,32,9;;;",
                 {"G.TT.G", ".TG.G.", "G.G.GT", "G..T..", ".TT.GG", "G..GGG"},
                 Rule::TREE_HAS_ONE_PLACE,
                 {{{0, 1}, TENT}},
                 {{0, 2}},
                 {}},
        // A tent on (1, 5) would leave the trees above and below it no other square.
        RuleCase{"TentWouldTakeTwoTrees",
                 "2;337;8;8;12;21,45,50,62,27,2,5,58,10,23,46,32;2,1,1,2,1,3,0,2;"
                 "1,2,2,1,1,1,1,3;20,37,42,63,26,3,6,57,9,31,47,40;;;",
                 {"G.T.GT.G", "G.T.G.G.", "GG.G.T.T", ".G.T.GG.", "TGGGG..G", ".G#G.TT.",
                  "GGTGGGGG", "G#TGG.T."},
                 Rule::WOULD_TAKE_TWO_TREES,
                 {{{1, 5}, GRASS}},
                 {{0, 5}, {2, 5}, {3, 5}},
                 {}},
        // A tent on (1, 3) would touch both free sides of the tree at (0, 2).
        RuleCase{"TentWouldBlockADiagonalTree",
                 "1;188;6;6;7;1,2,19,15,33,11,18;2,1,1,1,1,1;2,1,1,1,1,1;0,8,25,21,34,5,12;;;",
                 {".TT.G.", "G....T", "..GT..", "TT..GG", "..GGGG", "GG.T.G"},
                 Rule::WOULD_BLOCK_DIAGONAL_TREE,
                 {{{1, 3}, GRASS}},
                 {{0, 2}, {0, 1}},
                 {}},
        // A tent on (2, 1) would take column 2's last free squares, (1, 2) and (3, 2).
        RuleCase{"TentWouldStarveTheNextColumn",
                 "1;165;5;5;5;21,2,5,13,16;1,1,1,1,1;2,1,1,1,0;20,1,10,8,17;;;",
                 {"..TGG", "TG..G", "..GTG", "GT..G", "#TGGG"},
                 Rule::WOULD_STARVE_NEXT_LINE,
                 {{{2, 1}, GRASS}},
                 {{1, 2}, {3, 2}},
                 {Col(2, 1, 0, 0, 0)}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The answer's tents are (1, 0), (2, 3) and (3, 1), beside the trees at (2, 0), (2, 2) and (3, 0)
// in that order. Row 0 and column 2 need no tent.
constexpr const char* MEDIUM_LINE = "1;2;4;4;3;8,10,12;0,1,1,1;1,1,0,1;4,11,13;;;";

TEST(DeductionWrongMark, NamesTheRowFirstAndTheSquareWhenAskedAgain) {
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(MEDIUM_LINE, true);
    // (3, 1) is the answer's tent; grass there is wrong, and so is the tent on (3, 3). A step
    // (grass around the tent on (1, 0)) is there to be found, yet the wrong marks come first.
    const auto marking = ReadMarking(*board, {"....", "#...", "T.T.", "TG.#"});
    // An empty optional never equals a value, so this also checks that a wrong mark was found.
    ASSERT_EQ(BivoDeductionFinder::FindFirstWrongMark(*board, marking), SquarePos(3, 1));

    const auto row = BivoDeductionFinder::BuildNextStep(*board, marking, false);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->rule, Rule::WRONG_MARK_ROW);
    EXPECT_TRUE(row->decided.empty());
    EXPECT_TRUE(row->premiseSquares.empty());
    // Row 3 needs 1 tent and the misplaced one on (3, 3) counts as placed. Room and runs stay 0
    // here although (3, 2) is undecided.
    EXPECT_EQ(row->premiseLines, std::vector<BivoDeductionLineCount>{Row(3, 1, 1, 0, 0)});

    const auto square = BivoDeductionFinder::BuildNextStep(*board, marking, true);
    ASSERT_TRUE(square.has_value());
    EXPECT_EQ(square->rule, Rule::WRONG_MARK_SQUARE);
    EXPECT_EQ(square->premiseSquares, std::vector<SquarePos>{SquarePos(3, 1)});
    // Deciding UNKNOWN clears the mark, so applying this step takes the wrong grass away without
    // giving the tent.
    const std::vector<BivoDecidedSquare> takenBack = {{{3, 1}, BivoSquareState::UNKNOWN}};
    EXPECT_EQ(square->decided, takenBack);
}

// The same marking has a wrong mark at (3, 1) when the answer is there. Without an answer there is
// nothing to compare with, so BuildNextStep goes on to the rules, which the next test relies on.
TEST(DeductionWrongMark, BoardWithoutAnAnswerHasNoWrongMark) {
    const auto board =
        BivoStaticBoardRaw::BuildFromTextLine("1;2;4;4;3;8,10,12;0,1,1,1;1,1,0,1;;;;", true);
    const auto marking = ReadMarking(*board, {"....", "#...", "T.T.", "TG.#"});
    EXPECT_FALSE(BivoDeductionFinder::FindFirstWrongMark(*board, marking).has_value());
}

// Plays two boards that differ only in the stored answer from an empty marking, and expects the
// same rule and the same squares at each step.
TEST(DeductionFinder, NeverReadsTheStoredAnswer) {
    const auto withAnswer = BivoStaticBoardRaw::BuildFromTextLine(MEDIUM_LINE, true);
    const auto withoutAnswer =
        BivoStaticBoardRaw::BuildFromTextLine("1;2;4;4;3;8,10,12;0,1,1,1;1,1,0,1;;;;", true);
    BivoGrid<BivoSquareState> marking(4, 4, BivoSquareState::UNKNOWN);
    // The board has 16 - 3 = 13 squares to decide, so a finder that decides at least one per step
    // ends at the break; the bound stops one that makes no progress.
    for (int steps = 0; steps < 64; ++steps) {
        const auto a = BivoDeductionFinder::FindNextDeduction(*withAnswer, marking);
        const auto b = BivoDeductionFinder::BuildNextStep(*withoutAnswer, marking, false);
        // Must come before the break and the dereferences: it proves that b has a step whenever a
        // has one.
        ASSERT_EQ(a.has_value(), b.has_value());
        if (!a.has_value()) {
            break;
        }
        EXPECT_EQ(a->rule, b->rule);
        EXPECT_EQ(a->decided, b->decided);
        for (const auto& [square, state] : a->decided) {
            marking(square.line, square.col) = state;
        }
    }
    // Without this, two finders that both found nothing at the start would pass.
    EXPECT_EQ(marking(3, 1), TENT);
}

// All 13 squares are decided as in the answer and only the trees are still UNKNOWN, so the finder
// must not take a tree for an undecided square.
TEST(DeductionFinder, FinishedMarkingHasNoNextStep) {
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(MEDIUM_LINE, true);
    const auto marking = ReadMarking(*board, {"GGGG", "#GGG", "TGT#", "T#GG"});
    EXPECT_FALSE(BivoDeductionFinder::BuildNextStep(*board, marking, false).has_value());
}

// Two layouts fit this board, so deduction stops short of the end and says nothing more.
TEST(DeductionFinder, StopsWithoutGuessingOnABoardWithTwoSolutions) {
    // Besides (0, 3), the tents can be (1, 0) and (3, 1), or (1, 1) and (3, 0). No sound rule can
    // decide those four squares, so with the three trees at least 7 stay UNKNOWN.
    const auto board =
        BivoStaticBoardRaw::BuildFromTextLine("1;2;4;4;3;7,8,9;1,1,0,1;1,1,0,1;3,4,13;;;", true);
    BivoGrid<BivoSquareState> marking(4, 4, BivoSquareState::UNKNOWN);
    std::int32_t steps = 0;
    while (const auto step = BivoDeductionFinder::FindNextDeduction(*board, marking)) {
        // At most 13 steps can each decide something new; the bound keeps a step that repeats
        // itself from looping for ever.
        ASSERT_LT(++steps, 16);
        for (const auto& [square, state] : step->decided) {
            // A step may only decide open squares, never restate or overturn an earlier decision.
            ASSERT_EQ(marking(square.line, square.col), BivoSquareState::UNKNOWN);
            marking(square.line, square.col) = state;
        }
    }
    std::int32_t undecided = 0;
    for (std::int32_t line = 0; line < 4; ++line) {
        for (std::int32_t col = 0; col < 4; ++col) {
            undecided += marking(line, col) == BivoSquareState::UNKNOWN ? 1 : 0;
        }
    }
    EXPECT_GT(undecided, 3);  // more than the three trees
}

// The marking has 3 lines and the board 4. Both entry points must check the size themselves, since
// each can be called alone.
TEST(DeductionFinder, MarkingOfAnotherSizeIsRefused) {
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(MEDIUM_LINE, true);
    const BivoGrid<BivoSquareState> marking(3, 4, BivoSquareState::UNKNOWN);
    EXPECT_THROW(BivoDeductionFinder::BuildNextStep(*board, marking, false), std::invalid_argument);
    EXPECT_THROW(BivoDeductionFinder::FindNextDeduction(*board, marking), std::invalid_argument);
}

// The round trip also proves that no two rules in the array share a name.
TEST(DeductionRuleType, NamesConvertBothWays) {
    for (const auto rule : BivoDeductionRuleTypeMethods::enumTypesArray) {
        EXPECT_EQ(BivoDeductionRuleTypeMethods::GetTypeFromString(
                      BivoDeductionRuleTypeMethods::GetStringOfType(rule)),
                  rule);
    }
    // An unknown name raises GameError, unlike the std::invalid_argument for a marking of the
    // wrong size.
    EXPECT_THROW(BivoDeductionRuleTypeMethods::GetTypeFromString("GUESS"), GameError);
}

}  // namespace
}  // namespace bivo
