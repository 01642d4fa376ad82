#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/types.h"
#include "platform/core/random.h"
#include "solver/boardgen_version.h"

namespace bivo {

class BivoStaticBoardRaw;
class BivoBoardgenRandom;
struct BivoFillMaskGrid;

// The working grid of one generator attempt: n x n codes, indexed [line, col].
struct BivoGenGrid {
    explicit BivoGenGrid(std::int32_t sizeIn)
        : size(sizeIn),
          cells(static_cast<std::size_t>(sizeIn) * static_cast<std::size_t>(sizeIn), 0) {}
    std::int32_t& At(std::int32_t line, std::int32_t col) {
        return cells[static_cast<std::size_t>(line * size + col)];
    }
    std::int32_t At(std::int32_t line, std::int32_t col) const {
        return cells[static_cast<std::size_t>(line * size + col)];
    }

    std::int32_t size;
    std::vector<std::int32_t> cells;
};

// One generated board before it becomes a record: its size, the trees (in placement order with
// version 1 of the fill) and, at the same positions, their tents.
struct BivoGeneratedLayout {
    std::int32_t size = 0;
    std::vector<SquarePos> trees;
    std::vector<SquarePos> tents;
};

// Makes new boards: random trees, each with its own tent, counts taken from the tents; only
// boards that the solver finishes by deduction are accepted.
class BivoBoardGenerator {
public:
    static constexpr std::int32_t GEN_EMPTY_SQUARE = 0;
    static constexpr std::int32_t GEN_UNACCOMPANIED_TREE = 1;
    static constexpr std::int32_t GEN_ACCOMPANIED_TREE = 2;
    static constexpr std::int32_t GEN_PLACED_TENT = 3;

    // Random draws of a square before the exhaustive scan.
    static constexpr std::int32_t RANDOM_SQUARE_DRAWS = 70;
    // Fills tried by GenerateWithoutSolverV2 before it gives up.
    static constexpr std::int32_t MAX_FILL_ATTEMPTS = 10000;
    // Most boards a failed list keeps.
    static constexpr std::size_t MAX_FAILED_BOARDS = 5000;
    // A board with more lines and columns of count 0 than this is refused.
    static constexpr std::int32_t MAX_ZERO_LINES_OR_COLS = 99;

    // Direction 0 = down, 1 = right, 2 = up, 3 = left.
    const std::array<std::int32_t, 4> fourDirectionsShiftLine = {1, 0, -1, 0};
    const std::array<std::int32_t, 4> fourDirectionsShiftCol = {0, 1, 0, -1};

    using BoardList = std::vector<std::shared_ptr<BivoStaticBoardRaw>>;

    // Attempts use the fill of the given version (see BivoBoardgenVersion).
    explicit BivoBoardGenerator(RandomSource& random,
                                BivoBoardgenVersion version = BivoBoardgenVersion::V1);
    BivoBoardgenVersion GetVersion() const { return version_; }

    // Repeats attempts until the solver accepts one; rejected boards go to the failed list (if
    // given) while it holds fewer than MAX_FAILED_BOARDS. The board returned has its arrays
    // parsed and keeps its texts.
    std::shared_ptr<BivoStaticBoardRaw> GenerateWithSolver(BivoDifficultyType refDiffType,
                                                           std::int32_t refBoardNum,
                                                           BoardList* failedSolverList);
    // One attempt: the accepted board, or null (after recording the rejected one).
    std::shared_ptr<BivoStaticBoardRaw> GenerateWithSolverSingleAttempt(
        BivoDifficultyType refDiffType, std::int32_t refBoardNum, BoardList* failedSolverList);
    // One board, not solved; EASY board 1 is always the fixed tutorial board.
    std::shared_ptr<BivoStaticBoardRaw> GenerateWithoutSolverV2(BivoDifficultyType refDiffType,
                                                                std::int32_t refBoardNum,
                                                                std::int32_t forceLinesCols,
                                                                bool isRandomLinesColsNumber);

    // The layout GenerateWithoutSolverV2 turns into a record, made by the generator's version of
    // the fill (with version V2 the trees are not in placement order). Fails after
    // MAX_FILL_ATTEMPTS fills with "Failed generating after 10000 tries: {diff} / {board}".
    BivoGeneratedLayout GenerateLayout(BivoDifficultyType refDiffType, std::int32_t refBoardNum,
                                       std::int32_t forceLinesCols, bool isRandomLinesColsNumber);
    static BivoGeneratedLayout BuildTutorialLayout();
    static std::shared_ptr<BivoStaticBoardRaw> BuildBoard(BivoDifficultyType diffType,
                                                          std::int32_t boardNum,
                                                          const BivoGeneratedLayout& layout);
    // Whether GenerateWithSolver would accept the board of this layout.
    static bool IsLayoutAccepted(const BivoGeneratedLayout& layout);

    std::int32_t GetRandomNumberOfLinesColsByDiff(BivoDifficultyType diff, std::int32_t boardNum,
                                                  bool isRandom);
    static std::int32_t GetRandomNumberOfTreesBySize(std::int32_t n);

    static std::string BuildHeaderCountString(const BivoGenGrid& grid, std::int32_t n, bool isLine);
    static std::int32_t GetCountOfTentsAtLineOrCol(const BivoGenGrid& grid, std::int32_t n,
                                                   std::int32_t index, bool isLine);
    static std::string BuildIndexesStringFromList(const std::vector<SquarePos>& list,
                                                  std::int32_t n);

    // The board's fill: up to RANDOM_SQUARE_DRAWS random squares for each tree, then a scan of
    // every empty square, each try drawing the start direction of its tent; on line masks, a
    // square is tested in a few operations, and the exhaustive scan jumps straight to the first
    // square that can take a tree, skipping the one draw each square before it would have used.
    // Draw for draw the square-by-square fill of the rules (kept beside the reference solver in
    // tests/solver/reference_fill.h). For grids of at most 62 lines (std::out_of_range beyond;
    // the solver takes 60).
    bool FillWithLineMasks(std::int32_t n, std::int32_t numTrees, std::vector<SquarePos>& trees,
                           std::vector<SquarePos>& tents);

private:
    // Places a tree on a square that takes one, and its tent; draws the tent's start direction.
    template <typename Draws>
    static SquarePos AddTreeAt(BivoFillMaskGrid& grid, Draws& draws, std::int32_t line,
                               std::int32_t col);
    // One random square that takes a tree, or none (then the draw an empty square's try uses is
    // passed over); the scan after the last random square.
    template <typename Draws>
    static std::optional<SquarePos> DrawSquare(const BivoFillMaskGrid& grid, Draws& draws);
    template <typename Draws>
    static std::optional<SquarePos> ScanSquare(const BivoFillMaskGrid& grid, Draws& draws);
    template <typename Draws>
    static bool AddTreeOnMasks(BivoFillMaskGrid& grid, Draws& draws, std::vector<SquarePos>& trees,
                               std::vector<SquarePos>& tents);
    template <typename Draws>
    static bool FillOnMasks(Draws& draws, std::int32_t n, std::int32_t numTrees,
                            std::vector<SquarePos>& trees, std::vector<SquarePos>& tents);

    RandomSource& random_;
    BivoBoardgenVersion version_;
    // The same object as random_ when it is the generator's own sequence, whose numbers the fill
    // mixes ahead.
    BivoBoardgenRandom* const skippingRandom_;
};

}  // namespace bivo
