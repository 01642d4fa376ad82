/*
 * Makes a board in three steps: a random fill places trees and their tents, the line and column
 * tent counts are taken from those tents, and the solver is asked whether trees and counts are
 * enough to finish the board. GenerateLayout runs the fill, IsLayoutAccepted does the solver test,
 * and BuildBoard turns a layout into the record with its comma-separated texts. Trees and tents
 * travel as two lists paired by position. The random source is shared state that fills advance,
 * including failed ones, so the same seed gives the same boards only while the number and order of
 * draws stay unchanged.
 */
#include "solver/board_generator.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "model/board_raw.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "solver/board_fill_v2.h"
#include "solver/boardgen_draw_ahead.h"
#include "solver/boardgen_random.h"
#include "solver/boardgen_solver.h"
#include "solver/fill_mask_grid.h"
#include "solver/line_mask.h"

namespace bivo {

namespace {

struct SizeRange {
    std::int32_t min;
    std::int32_t max;  // exclusive
};

// The ranges are half-open, so EASY boards up to 4 all have size 4, and later ones 5 or 6. A
// difficulty outside the five cases ends in the exception after the switch.
SizeRange SizeRangeOf(BivoDifficultyType diff, std::int32_t boardNum) {
    switch (diff) {
        case BivoDifficultyType::EASY:
            return boardNum <= 4 ? SizeRange{4, 5} : SizeRange{5, 7};
        case BivoDifficultyType::MEDIUM:
            return boardNum <= 20 ? SizeRange{7, 9} : SizeRange{8, 12};
        case BivoDifficultyType::HARD:
            return boardNum <= 20 ? SizeRange{12, 15} : SizeRange{13, 18};
        case BivoDifficultyType::EXTREME:
            return SizeRange{19, 25};
        case BivoDifficultyType::INSANE:
            return SizeRange{25, 34};
    }
    throw std::out_of_range("Unknown difficulty");
}

std::int32_t SquareIndex(const SquarePos& pos, std::int32_t n) {
    return pos.line * n + pos.col;
}

// The tent count of each line (isLine) or column of a layout.
std::vector<std::int32_t> CountTents(const BivoGeneratedLayout& layout, bool isLine) {
    // One entry per line or column, starting at 0, so those without a tent still appear in the
    // count texts and in what the solver gets.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(layout.size), 0);
    for (const SquarePos& tent : layout.tents) {
        ++counts[static_cast<std::size_t>(isLine ? tent.line : tent.col)];
    }
    return counts;
}

std::string JoinCounts(const std::vector<std::int32_t>& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        text += std::to_string(counts[i]);
    }
    return text;
}

}  // namespace

// The cast gives null when the source is of another type, and FillWithLineMasks chooses its way of
// drawing by that. The source is kept by reference, so it must outlive the generator.
BivoBoardGenerator::BivoBoardGenerator(RandomSource& random, BivoBoardgenVersion version)
    : random_(random),
      version_(version),
      skippingRandom_(dynamic_cast<BivoBoardgenRandom*>(&random)) {}

// ---------------------------------------------------------------- sizes

std::int32_t BivoBoardGenerator::GetRandomNumberOfLinesColsByDiff(BivoDifficultyType diff,
                                                                  std::int32_t boardNum,
                                                                  bool isRandom) {
    const SizeRange range = SizeRangeOf(diff, boardNum);
    if (isRandom) {
        // This branch uses up a number of the source; the cycling below draws nothing and depends
        // on difficulty and board number alone.
        return random_.Range(range.min, range.max);
    }
    // Sizes cycle through the range as the board number grows (board 1 takes the smallest).
    const std::int32_t span = range.max - range.min;
    // EASY board 6 has the range 5 to 6 and span 2, so the offset is 5 % 2 = 1 and the size 6.
    std::int32_t offset = (boardNum - 1) % span;
    // In C++ the remainder of a negative number is not positive. MEDIUM board 0 gives -1 % 2 = -1,
    // which becomes 1 here and leads to size 8 instead of one below the range.
    if (offset < 0) {
        offset += span;
    }
    return range.min + offset;
}

// Both branches cut off the fraction: size 28 gives 784 / 5 = 156 trees, size 29 gives 841 / 4.9 =
// 171. Sizes 1 and 2 give no trees.
std::int32_t BivoBoardGenerator::GetRandomNumberOfTreesBySize(std::int32_t n) {
    if (n < 29) {
        return n * n / 5;
    }
    return static_cast<std::int32_t>(static_cast<float>(n * n) / 4.9f);
}

// ---------------------------------------------------------------- the fill, on line masks

namespace {

// The fill's numbers straight from any random source; a failed try at a square draws its start
// direction and nothing else.
struct SourceDraws {
    RandomSource& random;
    std::int32_t Range(std::int32_t span) { return random.Range(0, span); }
    void Skip(std::uint64_t count) {
        // A general source is moved on by drawing and dropping numbers one at a time, with the
        // same span of 4 that AddTreeAt uses for a start direction.
        for (std::uint64_t i = 0; i < count; ++i) {
            random.Range(0, 4);
        }
    }
};

// The same numbers of the board generator's own sequence, mixed ahead.
struct AheadDraws {
    BivoBoardgenDrawAhead& ahead;
    std::int32_t Range(std::int32_t span) { return ahead.Range(span); }
    void Skip(std::uint64_t count) { ahead.Skip(count); }
};

}  // namespace

// The caller must have found that the square takes a tree, since no check is made here. If s is 2
// and only direction 1 is free, the search comes round to 1.
template <typename Draws>
SquarePos BivoBoardGenerator::AddTreeAt(BivoFillMaskGrid& grid, Draws& draws, std::int32_t line,
                                        std::int32_t col) {
    const auto s = static_cast<std::uint32_t>(draws.Range(4));
    // The first free direction from s on is taken; the square takes a tree, so there is one.
    const auto d =
        static_cast<std::size_t>(FirstFreeDirectionFrom(s, grid.FreeDirections(line, col)));
    const SquarePos tent(line + FILL_SHIFT_LINE[d], col + FILL_SHIFT_COL[d]);
    grid.Place(SquarePos(line, col), tent);
    return tent;
}

// The skip count comes from one bit: the inverted occupied mask, shifted by col, leaves 1 for an
// empty square and 0 for an occupied one, so an occupied square costs only its two position draws.
template <typename Draws>
std::optional<SquarePos> BivoBoardGenerator::DrawSquare(const BivoFillMaskGrid& grid,
                                                        Draws& draws) {
    // Line comes before column; swapping the two draws would change every board made from a given
    // seed.
    const std::int32_t line = draws.Range(grid.size);
    const std::int32_t col = draws.Range(grid.size);
    // No start direction is drawn on success, because AddTreeAt draws it when it places the tree.
    if (grid.TakesTreeAt(line, col)) {
        return SquarePos(line, col);
    }
    // An empty square that takes no tree still draws the start direction of its try.
    draws.Skip(~grid.rows[BivoFillMaskGrid::Row(line)].occupied >> col & 1);
    return std::nullopt;
}

template <typename Draws>
std::optional<SquarePos> BivoBoardGenerator::ScanSquare(const BivoFillMaskGrid& grid,
                                                        Draws& draws) {
    // Every empty square in turn; each one before the first that takes a tree fails after
    // drawing its start direction.
    std::uint64_t failedTries = 0;
    for (std::int32_t line = 0; line < grid.size; ++line) {
        // Inverting also sets the bits beyond the grid's last column. Without the full mask they
        // would count as failed tries and too many numbers would be skipped.
        const BivoFillMaskGrid::Mask empty =
            ~grid.rows[BivoFillMaskGrid::Row(line)].occupied & grid.full;
        const BivoFillMaskGrid::Mask takers = grid.TakesTree(line);
        if (takers != 0) {
            // The lowest set bit is the leftmost square that takes a tree, the one a
            // square-by-square scan would reach first.
            const std::int32_t col = std::countr_zero(takers);
            // Only empty squares left of col count. With empty squares at columns 1, 2 and 4 and
            // the first taker at 4, two tries are added; the taker's own draw is left to
            // AddTreeAt.
            failedTries +=
                static_cast<std::uint64_t>(line_mask::CountBits(empty & (line_mask::Bit(col) - 1)));
            draws.Skip(failedTries);
            return SquarePos(line, col);
        }
        failedTries += static_cast<std::uint64_t>(line_mask::CountBits(empty));
    }
    // Even a scan that finds nothing uses one number per empty square, so the next fill starts at
    // the right place in the sequence.
    draws.Skip(failedTries);
    return std::nullopt;
}

// False means that no square of the grid takes a tree any more; both lists are then left as they
// were.
template <typename Draws>
bool BivoBoardGenerator::AddTreeOnMasks(BivoFillMaskGrid& grid, Draws& draws,
                                        std::vector<SquarePos>& trees,
                                        std::vector<SquarePos>& tents) {
    std::optional<SquarePos> square;
    for (std::int32_t draw = 0; draw < RANDOM_SQUARE_DRAWS && !square; ++draw) {
        square = DrawSquare(grid, draws);
    }
    if (!square) {
        square = ScanSquare(grid, draws);
    }
    if (!square) {
        return false;
    }
    // Tent and tree are appended in the same call, which keeps equal positions in the two lists
    // belonging together.
    tents.push_back(AddTreeAt(grid, draws, square->line, square->col));
    trees.push_back(*square);
    return true;
}

template <typename Draws>
bool BivoBoardGenerator::FillOnMasks(Draws& draws, std::int32_t n, std::int32_t numTrees,
                                     std::vector<SquarePos>& trees, std::vector<SquarePos>& tents) {
    // The grid starts empty while progress is measured by the length of trees, so both lists must
    // come in empty. When the fill gets stuck they keep the trees placed so far, and the caller
    // has to drop them.
    BivoFillMaskGrid grid(n);
    while (static_cast<std::int32_t>(trees.size()) < numTrees) {
        if (!AddTreeOnMasks(grid, draws, trees, tents)) {
            return false;
        }
    }
    return true;
}

bool BivoBoardGenerator::FillWithLineMasks(std::int32_t n, std::int32_t numTrees,
                                           std::vector<SquarePos>& trees,
                                           std::vector<SquarePos>& tents) {
    if (n > 62) {
        throw std::out_of_range("Grid too large for line masks: " + std::to_string(n));
    }
    // Both ways run the same FillOnMasks and differ only in how numbers are fetched and skipped.
    if (skippingRandom_ == nullptr) {
        SourceDraws draws{random_};
        return FillOnMasks(draws, n, numTrees, trees, tents);
    }
    BivoBoardgenDrawAhead ahead(skippingRandom_->GetState());
    AheadDraws draws{ahead};
    const bool filled = FillOnMasks(draws, n, numTrees, trees, tents);
    // The position reached is written back after failed fills too. Otherwise the next attempt
    // would start from the same state and repeat the same numbers.
    skippingRandom_->SetState(ahead.State());
    return filled;
}

// ---------------------------------------------------------------- boards

BivoGeneratedLayout BivoBoardGenerator::BuildTutorialLayout() {
    // Each tent stands beside the tree at the same position, such as tree (3, 1) with tent (3, 2).
    // The line counts come out as 2,1,0,2,0 and the column counts as 2,0,2,0,1.
    BivoGeneratedLayout layout;
    layout.size = 5;
    layout.trees = {{0, 3}, {0, 2}, {1, 0}, {2, 0}, {3, 1}};
    layout.tents = {{0, 4}, {1, 2}, {0, 0}, {3, 0}, {3, 2}};
    return layout;
}

BivoGeneratedLayout BivoBoardGenerator::GenerateLayout(BivoDifficultyType refDiffType,
                                                       std::int32_t refBoardNum,
                                                       std::int32_t forceLinesCols,
                                                       bool isRandomLinesColsNumber) {
    // The fixed board ignores forceLinesCols and draws no random numbers.
    if (refDiffType == BivoDifficultyType::EASY && refBoardNum == 1) {
        return BuildTutorialLayout();
    }
    for (std::int32_t attempt = 0; attempt < MAX_FILL_ATTEMPTS; ++attempt) {
        // A fresh layout for each attempt throws away what a stuck fill left in the lists.
        BivoGeneratedLayout layout;
        // A forced size of 1 or more wins; 0 or a negative value means the size follows from
        // difficulty and board number.
        layout.size = forceLinesCols >= 1 ? forceLinesCols
                                          : GetRandomNumberOfLinesColsByDiff(
                                                refDiffType, refBoardNum, isRandomLinesColsNumber);
        const std::int32_t numTrees = GetRandomNumberOfTreesBySize(layout.size);
        layout.trees.reserve(static_cast<std::size_t>(numTrees));
        layout.tents.reserve(static_cast<std::size_t>(numTrees));
        const bool filled =
            version_ == BivoBoardgenVersion::V2
                ? BivoBoardFillV2::Fill(random_, layout.size, numTrees, layout.trees, layout.tents)
                : FillWithLineMasks(layout.size, numTrees, layout.trees, layout.tents);
        if (filled) {
            return layout;
        }
    }
    throw GameError(
        FormatComposite("Failed generating after {0} tries: {1} / {2}", MAX_FILL_ATTEMPTS,
                        BivoDifficultyTypeMethods::GetStringOfType(refDiffType), refBoardNum));
}

std::shared_ptr<BivoStaticBoardRaw> BivoBoardGenerator::BuildBoard(
    BivoDifficultyType diffType, std::int32_t boardNum, const BivoGeneratedLayout& layout) {
    const std::int32_t n = layout.size;
    return std::make_shared<BivoStaticBoardRaw>(
        diffType, boardNum, n, n, static_cast<std::int32_t>(layout.trees.size()), false,
        BuildIndexesStringFromList(layout.trees, n), JoinCounts(CountTents(layout, true)),
        JoinCounts(CountTents(layout, false)), BuildIndexesStringFromList(layout.tents, n));
}

// Works on the layout alone and draws nothing, so testing a board does not shift the random
// sequence.
bool BivoBoardGenerator::IsLayoutAccepted(const BivoGeneratedLayout& layout) {
    const auto lineCounts = CountTents(layout, true);
    const auto colCounts = CountTents(layout, false);
    const auto zeros = std::count(lineCounts.begin(), lineCounts.end(), 0) +
                       std::count(colCounts.begin(), colCounts.end(), 0);
    // Lines and columns are added up together, and this cheap test comes before the costly solver
    // run.
    if (zeros > MAX_ZERO_LINES_OR_COLS) {
        return false;
    }
    std::vector<std::int32_t> trees;
    trees.reserve(layout.trees.size());
    for (const SquarePos& tree : layout.trees) {
        trees.push_back(SquareIndex(tree, layout.size));
    }
    // The solver gets the trees and the counts but not the tents, so it has to find them by
    // itself.
    return BivoBoardgenSolver::RunSolver(layout.size, layout.size, trees, lineCounts, colCounts);
}

// The V2 in the name does not select the fill; GenerateLayout goes by version_, which may be V1.
std::shared_ptr<BivoStaticBoardRaw> BivoBoardGenerator::GenerateWithoutSolverV2(
    BivoDifficultyType refDiffType, std::int32_t refBoardNum, std::int32_t forceLinesCols,
    bool isRandomLinesColsNumber) {
    return BuildBoard(
        refDiffType, refBoardNum,
        GenerateLayout(refDiffType, refBoardNum, forceLinesCols, isRandomLinesColsNumber));
}

std::shared_ptr<BivoStaticBoardRaw> BivoBoardGenerator::GenerateWithSolver(
    BivoDifficultyType refDiffType, std::int32_t refBoardNum, BoardList* failedSolverList) {
    std::int32_t force = -1;
    // The loop is left only with an accepted board or by an exception, such as the one
    // GenerateLayout throws when its fills run out.
    while (true) {
        const BivoGeneratedLayout layout = GenerateLayout(refDiffType, refBoardNum, force, false);
        const bool accepted = IsLayoutAccepted(layout);
        // The record is built and parsed only when it will be returned or stored; a rejected
        // layout with no list, or with a full one, is simply dropped.
        if (accepted ||
            (failedSolverList != nullptr && failedSolverList->size() < MAX_FAILED_BOARDS)) {
            auto board = BuildBoard(refDiffType, refBoardNum, layout);
            board->GetArraysOrParseIfNeeded(true);
            if (accepted) {
                return board;
            }
            failedSolverList->push_back(std::move(board));
        }
        // Later rounds reuse the first size, which is also what the difficulty and number would
        // give again, as random sizes are off.
        force = layout.size;
    }
}

std::shared_ptr<BivoStaticBoardRaw> BivoBoardGenerator::GenerateWithSolverSingleAttempt(
    BivoDifficultyType refDiffType, std::int32_t refBoardNum, BoardList* failedSolverList) {
    const BivoGeneratedLayout layout = GenerateLayout(refDiffType, refBoardNum, -1, false);
    const bool accepted = IsLayoutAccepted(layout);
    // Null is returned for a rejection whether or not it was recorded, so callers can't tell the
    // two apart by the result.
    if (!accepted &&
        (failedSolverList == nullptr || failedSolverList->size() >= MAX_FAILED_BOARDS)) {
        return nullptr;
    }
    auto board = BuildBoard(refDiffType, refBoardNum, layout);
    board->GetArraysOrParseIfNeeded(true);
    if (accepted) {
        return board;
    }
    // The list can't be null here, because a rejected layout without a list has already returned
    // above.
    failedSolverList->push_back(std::move(board));
    return nullptr;
}

// ---------------------------------------------------------------- texts

std::int32_t BivoBoardGenerator::GetCountOfTentsAtLineOrCol(const BivoGenGrid& grid, std::int32_t n,
                                                            std::int32_t index, bool isLine) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // The index stays fixed as a line or as a column while i walks along it. Tree codes are
        // not counted.
        const std::int32_t code = isLine ? grid.At(index, i) : grid.At(i, index);
        if (code == GEN_PLACED_TENT) {
            ++count;
        }
    }
    return count;
}

// Gives the same text form as the counts in BuildBoard, but reads them from a grid of codes
// instead of a layout.
std::string BivoBoardGenerator::BuildHeaderCountString(const BivoGenGrid& grid, std::int32_t n,
                                                       bool isLine) {
    std::vector<std::int32_t> counts;
    counts.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        counts.push_back(GetCountOfTentsAtLineOrCol(grid, n, i, isLine));
    }
    return JoinCounts(counts);
}

// List order is kept, not sorted, so the tree and tent texts of a board still match entry by
// entry. The tutorial trees give 3,2,5,10,16.
std::string BivoBoardGenerator::BuildIndexesStringFromList(const std::vector<SquarePos>& list,
                                                           std::int32_t n) {
    std::string text;
    // Four characters cover an index of up to three digits and its comma. Larger grids have longer
    // indexes, and the text then just grows.
    text.reserve(list.size() * 4);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        text += std::to_string(SquareIndex(list[i], n));
    }
    return text;
}

}  // namespace bivo
