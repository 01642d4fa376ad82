#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver_input.h"
#include "solver/solver_square.h"

namespace bivo {

class BivoStaticBoardRaw;

// The working grid of one solver run and the deduction moves that fill it.
//
// Every move scans the grid in its own fixed order and sees the squares it has already changed
// in that scan, exactly as a square-by-square scan would. Instead of rescanning squares, the grid
// keeps each line and each column as 64-bit masks (unknown squares, tents, unlinked tents,
// unlinked trees), so that a whole line is tested at once; a move falls back to square-by-square
// work only where a change made early in its scan can alter a later square of the same line.
// Which lines a twin move or query walks: the rows (lines, HORIZ) or the columns (VERT).
enum class BivoSolverAxis { HORIZ, VERT };

class BivoSolverMatch {
public:
    using Mask = std::uint64_t;

    // Reads lines, cols, the trees and the two count arrays of a parsed record.
    explicit BivoSolverMatch(const BivoStaticBoardRaw& board);
    BivoSolverMatch(std::int32_t lines, std::int32_t cols,
                    const std::vector<std::int32_t>& treesIndexes,
                    const std::vector<std::int32_t>& linesTentsCount,
                    const std::vector<std::int32_t>& colsTentsCount);

    // The whole run: the two opening moves, then the main loop until no move changes anything.
    // True when as many tents as trees were placed (see IsSolved for the full check).
    bool RunAllMoves();
    // As many tents as trees, and the tents obey the rules: every count met, no two tents
    // touching, and each tent paired with its own orthogonally next tree.
    bool IsSolved() const;

    // ---- the moves; each returns true when it changed at least one square or link
    void InitialMovePutGrassSquaresOnHeadersWithZero();
    bool MakeMovePutGrassSquaresAwayFromUnlinkedTrees();
    // The row and the column versions of a rule share one body, walking the axis given; the
    // ...Horiz / ...Vert names are one-line entry points.
    bool MakeMovePutTentsOnSameNumberOfBlocks(BivoSolverAxis axis);
    bool MakeMovePutTentsOnSameNumberOfBlocksVert() {
        return MakeMovePutTentsOnSameNumberOfBlocks(BivoSolverAxis::VERT);
    }
    bool MakeMovePutTentsOnSameNumberOfBlocksHoriz() {
        return MakeMovePutTentsOnSameNumberOfBlocks(BivoSolverAxis::HORIZ);
    }
    bool MakeMovePutGrassAroundTents();
    bool MakeMovePutTentOnTreesWithOnlyOneUnknownSquare();
    bool MakeMovePutLinksTentsToTrees();
    bool MakeMovePutGrassBecausePuttingTentWouldLinkToTwoTrees();
    bool MakeMovePutGrassBecausePuttingTentWouldKillAnAdjacentTree();
    bool MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalid(BivoSolverAxis axis);
    bool MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalidHoriz() {
        return MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalid(
            BivoSolverAxis::HORIZ);
    }
    bool MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentColInvalidVert() {
        return MakeMovePutGrassBecausePuttingTentWouldMakeAdjacentLineInvalid(BivoSolverAxis::VERT);
    }

    // ---- queries
    // Along an axis: index is the row (HORIZ) or column (VERT); start and avoid are positions
    // along it (a column of a row, a row of a column).
    std::int32_t GetNumberOfMissingTents(BivoSolverAxis axis, std::int32_t index) const;
    std::int32_t GetNumberOfPossibleTentBlocks(BivoSolverAxis axis, std::int32_t index) const;
    std::int32_t GetUnknownBlockSize(BivoSolverAxis axis, std::int32_t index,
                                     std::int32_t start) const;
    std::int32_t GetNumberOfBlocksSkippingSquaresAdjacentTo(BivoSolverAxis axis, std::int32_t index,
                                                            std::int32_t avoid) const;
    std::int32_t GetUnknownBlockSizeWithAvoidingParam(BivoSolverAxis axis, std::int32_t index,
                                                      std::int32_t start, std::int32_t avoid) const;
    std::int32_t GetNumberOfMissingTentsVert(std::int32_t col) const {
        return GetNumberOfMissingTents(BivoSolverAxis::VERT, col);
    }
    std::int32_t GetNumberOfMissingTentsHoriz(std::int32_t line) const {
        return GetNumberOfMissingTents(BivoSolverAxis::HORIZ, line);
    }
    std::int32_t GetNumberOfPossibleTentBlocksVert(std::int32_t col) const {
        return GetNumberOfPossibleTentBlocks(BivoSolverAxis::VERT, col);
    }
    std::int32_t GetNumberOfPossibleTentBlocksHoriz(std::int32_t line) const {
        return GetNumberOfPossibleTentBlocks(BivoSolverAxis::HORIZ, line);
    }
    std::int32_t GetUnknownBlockSizeVert(std::int32_t initialLine, std::int32_t col) const {
        return GetUnknownBlockSize(BivoSolverAxis::VERT, col, initialLine);
    }
    std::int32_t GetUnknownBlockSizeHoriz(std::int32_t line, std::int32_t initialCol) const {
        return GetUnknownBlockSize(BivoSolverAxis::HORIZ, line, initialCol);
    }
    std::int32_t GetNumberOfHorizBlocksSkippingSquaresAdjacentToCol(
        std::int32_t lineToCheck, std::int32_t refColToAvoid) const {
        return GetNumberOfBlocksSkippingSquaresAdjacentTo(BivoSolverAxis::HORIZ, lineToCheck,
                                                          refColToAvoid);
    }
    std::int32_t GetNumberOfVertBlocksSkippingSquaresAdjacentToLine(
        std::int32_t colToCheck, std::int32_t refLineToAvoid) const {
        return GetNumberOfBlocksSkippingSquaresAdjacentTo(BivoSolverAxis::VERT, colToCheck,
                                                          refLineToAvoid);
    }
    std::int32_t GetUnknownBlockSizeHorizWithAvoidingParam(std::int32_t initialCol,
                                                           std::int32_t refLine,
                                                           std::int32_t refColToAvoid) const {
        return GetUnknownBlockSizeWithAvoidingParam(BivoSolverAxis::HORIZ, refLine, initialCol,
                                                    refColToAvoid);
    }
    std::int32_t GetUnknownBlockSizeVertWithAvoidingParam(std::int32_t initialLine,
                                                          std::int32_t refCol,
                                                          std::int32_t refLineToAvoid) const {
        return GetUnknownBlockSizeWithAvoidingParam(BivoSolverAxis::VERT, refCol, initialLine,
                                                    refLineToAvoid);
    }
    std::int32_t GetCountOfPlacedTents() const;
    bool IsOutsideBoard(std::int32_t line, std::int32_t col) const;
    // Fails with "treeIndex < 0" for a negative index.
    bool IsTreeLinkedToAnyTent(std::int32_t treeIndex) const;
    bool IsSquareAdjacentToAnyExistingTent(std::int32_t line, std::int32_t col) const;

    // ---- square helpers: each turns only UNKNOWN squares into GRASS and reports whether it did
    bool PutGrassOnAllSquaresOf(BivoSolverAxis axis, std::int32_t index);
    bool PutGrassOnAllSquaresOfVert(std::int32_t col) {
        return PutGrassOnAllSquaresOf(BivoSolverAxis::VERT, col);
    }
    bool PutGrassOnAllSquaresOfHoriz(std::int32_t line) {
        return PutGrassOnAllSquaresOf(BivoSolverAxis::HORIZ, line);
    }
    bool PutGrassOnAdjacentSquaresOf(std::int32_t line, std::int32_t col);
    bool SetSquareFromUnknownToGrassIfApplicable(std::int32_t line, std::int32_t col);
    // Puts a tent on an UNKNOWN square, linked to the tree at (treeLine, treeCol) when that is an
    // unlinked tree next to it, else unlinked. Returns false for a square that is not UNKNOWN.
    bool SetSquareFromUnknownToTent(std::int32_t line, std::int32_t col, std::int32_t treeLine = -1,
                                    std::int32_t treeCol = -1);
    // Links an unlinked tent to the unlinked tree orthogonally next to it; false (and nothing
    // changed) for any other pair of squares.
    bool LinkTentToTree(std::int32_t tentLine, std::int32_t tentCol, std::int32_t treeLine,
                        std::int32_t treeCol);

    // The diagnostic character of a square: '.' unknown, 'G' grass, '#' tent, 'T' tree.
    char GetBoardChar(std::int32_t line, std::int32_t col) const;
    // The grid as text, one line per grid line, in the characters of GetBoardChar.
    std::string BuildBoardText() const;

    const BivoSolverSquare& GetSquare(std::int32_t line, std::int32_t col) const {
        return squares_[Index(line, col)];
    }
    const std::vector<BivoSolverSquare>& GetSquares() const { return squares_; }

    // The board this run was built from; null for a run built from plain arrays.
    const BivoStaticBoardRaw* const boardRaw = nullptr;
    const std::int32_t numLines;
    const std::int32_t numCols;
    const std::int32_t numTrees;
    const std::vector<std::int32_t> headersVert;
    const std::vector<std::int32_t> headersHoriz;

private:
    BivoSolverMatch(const BivoStaticBoardRaw* board, std::int32_t lines, std::int32_t cols,
                    const std::vector<std::int32_t>& treesIndexes,
                    const std::vector<std::int32_t>& linesTentsCount,
                    const std::vector<std::int32_t>& colsTentsCount);

    std::size_t Index(std::int32_t line, std::int32_t col) const {
        return static_cast<std::size_t>(line) * static_cast<std::size_t>(numCols) +
               static_cast<std::size_t>(col);
    }
    BivoSolverSquare& SquareAt(std::int32_t line, std::int32_t col) {
        return squares_[Index(line, col)];
    }

    // Mask helpers; rows and columns outside the grid read as empty masks.
    Mask RowUnknown(std::int32_t line) const { return InRows(line) ? rowUnknown_[line] : 0; }
    Mask RowTent(std::int32_t line) const { return InRows(line) ? rowTent_[line] : 0; }
    Mask RowUnlinkedTree(std::int32_t line) const {
        return InRows(line) ? rowUnlinkedTree_[line] : 0;
    }
    Mask RowAvailable(std::int32_t line) const {
        return InRows(line) ? rowUnknown_[line] | rowUnlinkedTent_[line] : 0;
    }
    Mask ColUnlinkedTree(std::int32_t col) const { return InCols(col) ? colUnlinkedTree_[col] : 0; }
    Mask ColAvailable(std::int32_t col) const {
        return InCols(col) ? colUnknown_[col] | colUnlinkedTent_[col] : 0;
    }
    // Squares of a line with a tent among their eight neighbours (none outside the grid: every
    // caller also masks with squares of that line).
    Mask RowTouchingTent(std::int32_t line) const {
        return InRows(line) ? rowTouchingTent_[line] : 0;
    }
    // Squares of a line where a tent could still go: unknown and touching no tent.
    Mask RowOpenForTent(std::int32_t line) const {
        return InRows(line) ? rowUnknown_[line] & ~RowTouchingTent(line) : 0;
    }
    Mask RowUnlinkedTent(std::int32_t line) const {
        return InRows(line) ? rowUnlinkedTent_[line] : 0;
    }
    bool InRows(std::int32_t line) const { return line >= 0 && line < numLines; }
    bool InCols(std::int32_t col) const { return col >= 0 && col < numCols; }

    // State changes; each keeps the masks in step with the squares.
    void Grass(std::int32_t line, std::int32_t col);
    void GrassRowMask(std::int32_t line, Mask cols);
    void GrassColMask(std::int32_t col, Mask lines);
    void Tent(std::int32_t line, std::int32_t col);
    void Link(std::int32_t tentLine, std::int32_t tentCol, std::int32_t treeLine,
              std::int32_t treeCol);

    bool FillBlocksOf(BivoSolverAxis axis, std::int32_t index);

    // The axis helpers of the twin moves; lines outside the grid read as empty masks.
    static BivoSolverAxis Across(BivoSolverAxis axis) {
        return axis == BivoSolverAxis::HORIZ ? BivoSolverAxis::VERT : BivoSolverAxis::HORIZ;
    }
    static const char* AxisName(BivoSolverAxis axis) {
        return axis == BivoSolverAxis::HORIZ ? "Line" : "Col";
    }
    std::int32_t CountOf(BivoSolverAxis axis) const {
        return axis == BivoSolverAxis::HORIZ ? numLines : numCols;
    }
    bool InAxis(BivoSolverAxis axis, std::int32_t index) const {
        return axis == BivoSolverAxis::HORIZ ? InRows(index) : InCols(index);
    }
    const std::vector<std::int32_t>& HeadersOf(BivoSolverAxis axis) const {
        return axis == BivoSolverAxis::HORIZ ? headersHoriz : headersVert;
    }
    Mask UnknownOf(BivoSolverAxis axis, std::int32_t index) const {
        if (!InAxis(axis, index)) {
            return 0;
        }
        return axis == BivoSolverAxis::HORIZ ? rowUnknown_[index] : colUnknown_[index];
    }
    void GrassMask(BivoSolverAxis axis, std::int32_t index, Mask squares) {
        if (axis == BivoSolverAxis::HORIZ) {
            GrassRowMask(index, squares);
        } else {
            GrassColMask(index, squares);
        }
    }
    // Square `along` of line `index` of the axis.
    void TentAt(BivoSolverAxis axis, std::int32_t index, std::int32_t along) {
        axis == BivoSolverAxis::HORIZ ? Tent(index, along) : Tent(along, index);
    }
    void GrassAt(BivoSolverAxis axis, std::int32_t index, std::int32_t along) {
        axis == BivoSolverAxis::HORIZ ? Grass(index, along) : Grass(along, index);
    }

    std::vector<BivoSolverSquare> squares_;
    std::vector<std::uint8_t> treeLinked_;
    std::array<Mask, SOLVER_MAX_SIDE> rowUnknown_{};
    std::array<Mask, SOLVER_MAX_SIDE> rowTent_{};
    // Kept up to date by Tent: tents are only ever added.
    std::array<Mask, SOLVER_MAX_SIDE> rowTouchingTent_{};
    std::array<std::int32_t, SOLVER_MAX_SIDE> rowTentCount_{};
    std::array<std::int32_t, SOLVER_MAX_SIDE> colTentCount_{};
    std::array<Mask, SOLVER_MAX_SIDE> rowUnlinkedTent_{};
    std::array<Mask, SOLVER_MAX_SIDE> rowUnlinkedTree_{};
    std::array<Mask, SOLVER_MAX_SIDE> colUnknown_{};
    std::array<Mask, SOLVER_MAX_SIDE> colTent_{};
    std::array<Mask, SOLVER_MAX_SIDE> colUnlinkedTent_{};
    std::array<Mask, SOLVER_MAX_SIDE> colUnlinkedTree_{};
    Mask rowFull_ = 0;  // the columns of a line
    Mask colFull_ = 0;  // the lines of a column
};

}  // namespace bivo
