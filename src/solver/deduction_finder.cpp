/*
 * Finds the next hint for a player's marking. BuildNextStep first compares the marks with the
 * stored answer and reports a wrong one; otherwise FindNextDeduction copies the marking into a
 * fresh solver match, links tents to trees where ownership is clear, and asks the rules in turn
 * until one yields a step. The links must be in place before the rules run, since linked and
 * unlinked trees and tents are told apart.
 */
#include "solver/deduction_finder.h"

#include <array>
#include <stdexcept>

#include "model/board_raw.h"
#include "solver/deduction_rules.h"
#include "solver/solver_match.h"

namespace bivo {
namespace {

using Finder = std::optional<BivoDeductionData> (*)(const BivoDeductionGrid&);

// Simplest first; apart from the two plain grass rules brought to the front, this is the order
// of the solver's own moves.
constexpr Finder RULES_IN_ORDER[] = {
    deduction_rules::FindGrassAroundTent,     deduction_rules::FindLineHasAllTents,
    deduction_rules::FindNoTreeNeedsIt,       deduction_rules::FindRunsHoldExactly,
    deduction_rules::FindPairsTouchSides,     deduction_rules::FindTreeHasOnePlace,
    deduction_rules::FindWouldTakeTwoTrees,   deduction_rules::FindWouldBlockDiagonalTree,
    deduction_rules::FindWouldStarveNextLine,
};

constexpr SquarePos Offset(SquarePos square, std::int32_t line, std::int32_t col) {
    return SquarePos(square.line + line, square.col + col);
}

// The sides are not clipped to the board: square (0, 0) gives (-1, 0) and (0, -1) among its four.
// The grid queries that receive them must therefore accept positions outside the board.
constexpr std::array<SquarePos, 4> SidesOf(SquarePos square) {
    return {Offset(square, -1, 0), Offset(square, 0, 1), Offset(square, 1, 0),
            Offset(square, 0, -1)};
}

// The tree a tent belongs to when the tent has only one tree beside it without a tent.
std::optional<SquarePos> OnlyFreeTreeOf(const BivoDeductionGrid& grid, SquarePos tent) {
    std::optional<SquarePos> found;
    for (const SquarePos side : SidesOf(tent)) {
        if (grid.IsUnlinkedTree(side.line, side.col)) {
            if (found.has_value()) {
                // With two free trees the owner is still open, and linking to either would be a
                // guess.
                return std::nullopt;
            }
            found = side;
        }
    }
    return found;
}

// The tent a tree owns when that tent is the only place left beside the tree.
std::optional<SquarePos> OnlyPlaceIsTent(const BivoDeductionGrid& grid, SquarePos tree) {
    std::int32_t places = 0;
    std::optional<SquarePos> tent;
    for (const SquarePos side : SidesOf(tree)) {
        if (grid.IsUnlinkedTent(side.line, side.col)) {
            ++places;
            tent = side;
        } else if (grid.IsUnknown(side.line, side.col) && !grid.TouchesTent(side.line, side.col)) {
            ++places;
        }
        if (places > 1) {
            return std::nullopt;  // most trees early in a board: no need to look further
        }
    }
    // Still empty when the single place is an undecided square, or when there is no place: there
    // is no tent to link yet.
    return tent;
}

// Which tree owns which tent, as far as the tents show it: a tent with one tree beside it that
// has no tent yet is that tree's; a tree with no place left but one tent beside it owns that
// tent. A link can make another one plain (for the tents beside its tree and the trees beside
// its tent), so those squares are looked at again until nothing changes.
void LinkPairsTheTentsShow(BivoSolverMatch& match) {
    // The grid is built once, but the loop below relies on it showing each link as soon as match
    // has made it.
    const BivoDeductionGrid grid(match);
    std::vector<SquarePos> toLook;
    for (std::int32_t line = 0; line < match.numLines; ++line) {
        for (std::int32_t col = 0; col < match.numCols; ++col) {
            if (grid.IsUnlinkedTent(line, col) || grid.IsTree(line, col)) {
                toLook.emplace_back(line, col);
            }
        }
    }
    // Squares are added again only after a link succeeds, so the list runs dry once no further
    // link follows. A square can be listed twice or be linked while it waits, which is why its
    // state is tested afresh when it is taken out.
    while (!toLook.empty()) {
        const SquarePos square = toLook.back();
        toLook.pop_back();
        std::optional<SquarePos> tent;
        std::optional<SquarePos> tree;
        if (grid.IsUnlinkedTent(square.line, square.col)) {
            tent = square;
            tree = OnlyFreeTreeOf(grid, square);
        } else if (grid.IsUnlinkedTree(square.line, square.col)) {
            tree = square;
            tent = OnlyPlaceIsTent(grid, square);
        }
        if (!tent.has_value() || !tree.has_value() ||
            !match.LinkTentToTree(tent->line, tent->col, tree->line, tree->col)) {
            continue;
        }
        // The tree just linked is no longer free for the other tents beside it. A tent that had
        // two free trees may now have one, which settles its owner.
        for (const SquarePos side : SidesOf(*tree)) {
            if (grid.IsUnlinkedTent(side.line, side.col)) {
                toLook.push_back(side);
            }
        }
        // In the same way, the tent just linked is no longer a place for the other trees beside
        // it, so one of them may be down to a single tent.
        for (const SquarePos side : SidesOf(*tent)) {
            if (grid.IsUnlinkedTree(side.line, side.col)) {
                toLook.push_back(side);
            }
        }
    }
}

void ReadMarking(BivoSolverMatch& match, const BivoGrid<BivoSquareState>& marking) {
    if (marking.Lines() != match.numLines || marking.Cols() != match.numCols) {
        throw std::invalid_argument("The marking's size differs from the board's");
    }
    for (std::int32_t line = 0; line < match.numLines; ++line) {
        for (std::int32_t col = 0; col < match.numCols; ++col) {
            // The board's own trees win over the marking: a mark on a tree square is ignored.
            if (match.GetSquare(line, col).squareState == BivoSolverSquareState::TREE) {
                continue;
            }
            if (marking(line, col) == BivoSquareState::GRASS) {
                match.SetSquareFromUnknownToGrassIfApplicable(line, col);
            } else if (marking(line, col) == BivoSquareState::TENT) {
                match.SetSquareFromUnknownToTent(line, col);
            }
        }
    }
    // Linking waits until the whole marking is read, because a tent further down can still use up
    // a place or compete for a tree.
    LinkPairsTheTentsShow(match);
}

// Counts the player's tents, right or wrong, against the row's header. room and freeRuns stay 0,
// as a wrong mark is not proved by free squares.
BivoDeductionLineCount CountRowOfMarking(const BivoStaticBoardRaw& board,
                                         const BivoGrid<BivoSquareState>& marking,
                                         std::int32_t line) {
    BivoDeductionLineCount count;
    count.isLine = true;
    count.index = line;
    count.tentsNeeded = board.linesTentsCount->at(static_cast<std::size_t>(line));
    for (std::int32_t col = 0; col < board.cols; ++col) {
        count.tentsPlaced += marking(line, col) == BivoSquareState::TENT ? 1 : 0;
    }
    return count;
}

}  // namespace

std::optional<BivoDeductionData> BivoDeductionFinder::BuildNextStep(
    const BivoStaticBoardRaw& board, const BivoGrid<BivoSquareState>& marking,
    bool showWrongSquare) {
    // Wrong marks come first because a deduction drawn from a false mark could itself be false.
    const std::optional<SquarePos> wrong = FindFirstWrongMark(board, marking);
    if (!wrong.has_value()) {
        return FindNextDeduction(board, marking);
    }
    BivoDeductionData step;
    step.rule = showWrongSquare ? BivoDeductionRuleType::WRONG_MARK_SQUARE
                                : BivoDeductionRuleType::WRONG_MARK_ROW;
    step.premiseLines.push_back(CountRowOfMarking(board, marking, wrong->line));
    if (showWrongSquare) {
        step.premiseSquares.push_back(*wrong);
        // UNKNOWN takes the mark back without giving away what the answer has there.
        step.decided.push_back({*wrong, BivoSquareState::UNKNOWN});
    }
    return step;
}

std::optional<SquarePos> BivoDeductionFinder::FindFirstWrongMark(
    const BivoStaticBoardRaw& board, const BivoGrid<BivoSquareState>& marking) {
    // Without an answer of one tent per tree there is nothing to compare with. An empty result
    // therefore means either that no mark is wrong or that the marks could not be checked.
    if (!board.tentsAnswerIndexes.has_value() || !board.treesIndexes.has_value() ||
        board.tentsAnswerIndexes->size() != board.treesIndexes->size()) {
        return std::nullopt;
    }
    if (marking.Lines() != board.lines || marking.Cols() != board.cols) {
        throw std::invalid_argument("The marking's size differs from the board's");
    }
    BivoGrid<bool> answerTent(board.lines, board.cols, false);
    BivoGrid<bool> tree(board.lines, board.cols, false);
    for (const std::int32_t k : *board.tentsAnswerIndexes) {
        answerTent(k / board.cols, k % board.cols) = true;
    }
    for (const std::int32_t k : *board.treesIndexes) {
        tree(k / board.cols, k % board.cols) = true;
    }
    for (std::int32_t line = 0; line < board.lines; ++line) {
        for (std::int32_t col = 0; col < board.cols; ++col) {
            const BivoSquareState mark = marking(line, col);
            if (tree(line, col) || mark == BivoSquareState::UNKNOWN) {
                continue;
            }
            // Both mistakes are caught here: a tent where the answer has none, and grass where the
            // answer has a tent. The scan goes row by row, so the topmost wrong mark, then the
            // leftmost, is returned.
            if ((mark == BivoSquareState::TENT) != answerTent(line, col)) {
                return SquarePos(line, col);
            }
        }
    }
    return std::nullopt;
}

std::optional<BivoDeductionData> BivoDeductionFinder::FindNextDeduction(
    const BivoStaticBoardRaw& board, const BivoGrid<BivoSquareState>& marking) {
    BivoSolverMatch match(board);
    ReadMarking(match, marking);
    const BivoDeductionGrid grid(match);
    // The first rule that finds something wins, so the table's order decides which hint the player
    // sees. If none applies, the result is empty.
    for (const Finder find : RULES_IN_ORDER) {
        if (auto step = find(grid)) {
            return step;
        }
    }
    return std::nullopt;
}

}  // namespace bivo
