#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/types.h"
#include "solver/deduction.h"
#include "solver/solver_match.h"

namespace bivo {

// A solver grid read as the deduction rules need it; squares outside the board read as nothing.
class BivoDeductionGrid {
public:
    explicit BivoDeductionGrid(const BivoSolverMatch& match) : match_(match) {}

    const BivoSolverMatch& Match() const { return match_; }
    std::int32_t Lines() const { return match_.numLines; }
    std::int32_t Cols() const { return match_.numCols; }
    bool IsInside(std::int32_t line, std::int32_t col) const {
        return !match_.IsOutsideBoard(line, col);
    }
    bool Is(std::int32_t line, std::int32_t col, BivoSolverSquareState state) const {
        return IsInside(line, col) && match_.GetSquare(line, col).squareState == state;
    }
    bool IsUnknown(std::int32_t line, std::int32_t col) const {
        return Is(line, col, BivoSolverSquareState::UNKNOWN);
    }
    bool IsTent(std::int32_t line, std::int32_t col) const {
        return Is(line, col, BivoSolverSquareState::TENT);
    }
    bool IsTree(std::int32_t line, std::int32_t col) const {
        return Is(line, col, BivoSolverSquareState::TREE);
    }
    // A tree whose tent is not known yet.
    bool IsUnlinkedTree(std::int32_t line, std::int32_t col) const {
        return IsTree(line, col) &&
               !match_.IsTreeLinkedToAnyTent(match_.GetSquare(line, col).treeIndex);
    }
    // A tent whose tree is not known yet.
    bool IsUnlinkedTent(std::int32_t line, std::int32_t col) const {
        return IsTent(line, col) && match_.GetSquare(line, col).tentIndex < 0;
    }
    // Could still be a tree's own tent: undecided, or a tent that belongs to no tree yet.
    bool IsAvailable(std::int32_t line, std::int32_t col) const {
        return IsUnknown(line, col) || IsUnlinkedTent(line, col);
    }
    bool TouchesTent(std::int32_t line, std::int32_t col) const {
        return IsInside(line, col) && match_.IsSquareAdjacentToAnyExistingTent(line, col);
    }
    // The tents among the eight neighbours of a square, row by row.
    std::vector<SquarePos> TentsAround(std::int32_t line, std::int32_t col) const;
    // The tent a linked tree owns; none for any other square.
    std::optional<SquarePos> TentOfTree(std::int32_t line, std::int32_t col) const;

    // Square `along` of row `index` (HORIZ) or of column `index` (VERT).
    static SquarePos Along(BivoSolverAxis axis, std::int32_t index, std::int32_t along) {
        return axis == BivoSolverAxis::HORIZ ? SquarePos(index, along) : SquarePos(along, index);
    }
    std::int32_t LengthOf(BivoSolverAxis axis) const {
        return axis == BivoSolverAxis::HORIZ ? Cols() : Lines();
    }
    std::int32_t CountOf(BivoSolverAxis axis) const {
        return axis == BivoSolverAxis::HORIZ ? Lines() : Cols();
    }
    // The figures of a row or column as it stands; with avoidAround, as if the squares at most
    // one step from that position along it could take no tent.
    BivoDeductionLineCount CountLine(BivoSolverAxis axis, std::int32_t index,
                                     std::optional<std::int32_t> avoidAround = {}) const;
    std::vector<SquarePos> TentsOfLine(BivoSolverAxis axis, std::int32_t index) const;

private:
    const BivoSolverMatch& match_;
};

// One finder per rule: the first instance on the grid in the rule's own scan order, or none.
namespace deduction_rules {

std::optional<BivoDeductionData> FindGrassAroundTent(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindLineHasAllTents(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindNoTreeNeedsIt(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindRunsHoldExactly(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindPairsTouchSides(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindTreeHasOnePlace(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindWouldTakeTwoTrees(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindWouldBlockDiagonalTree(const BivoDeductionGrid& grid);
std::optional<BivoDeductionData> FindWouldStarveNextLine(const BivoDeductionGrid& grid);

}  // namespace deduction_rules
}  // namespace bivo
