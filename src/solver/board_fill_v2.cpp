/*
 * Fills an empty grid with tree and tent pairs by random draws, undoing a random pair whenever no
 * square can take another tree. The grid's line masks say where a tent may still go, and from them
 * a per-line table of usable tree squares is kept, so one draw picks evenly among them all. Every
 * placement or take-back changes the masks first and then refreshes the table on the lines near
 * the tent, as the next draw relies on both agreeing.
 */
#include "solver/board_fill_v2.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>

#include "solver/boardgen_random.h"
#include "solver/fill_mask_grid.h"

namespace bivo {

namespace {

using Mask = BivoFillMaskGrid::Mask;

// The squares that take a tree, line by line, with their counts.
struct Takers {
    std::array<Mask, 64> masks{};
    std::array<std::int32_t, 64> counts{};
    std::int32_t total = 0;

    void Update(const BivoFillMaskGrid& grid, std::int32_t line) {
        if (line < 0 || line >= grid.size) {
            return;
        }
        const auto l = static_cast<std::size_t>(line);
        masks[l] = grid.TakesTree(line);
        const std::int32_t count = line_mask::CountBits(masks[l]);
        // Adding only the difference keeps total equal to the sum of counts without a pass over
        // all lines.
        total += count - counts[l];
        counts[l] = count;
    }
    void UpdateAll(const BivoFillMaskGrid& grid) {
        for (std::int32_t line = 0; line < grid.size; ++line) {
            Update(grid, line);
        }
    }
    // The square number `rank` (from 0, below total) in reading order.
    SquarePos At(std::int32_t rank) const {
        std::size_t line = 0;
        while (rank >= counts[line]) {
            rank -= counts[line];
            ++line;
        }
        Mask bits = masks[line];
        for (; rank > 0; --rank) {
            bits &= bits - 1;
        }
        return SquarePos(static_cast<std::int32_t>(line), std::countr_zero(bits));
    }
};

// The fill on any random source; on the generator's own (a final class) its draws are inlined.
template <typename Random>
bool FillFrom(Random& random, std::int32_t n, std::int32_t numTrees, std::vector<SquarePos>& trees,
              std::vector<SquarePos>& tents) {
    BivoFillMaskGrid grid(n);
    // Tents alone, since the grid's occupied bits mix trees and tents and could not tell which
    // squares a remaining tent still blocks.
    std::array<Mask, 64 + 2 * BivoFillMaskGrid::PAD> tentMasks{};
    Takers takers;
    takers.UpdateAll(grid);
    std::int32_t takeBacksLeft = BivoBoardFillV2::MAX_TAKE_BACKS;
    // Both lists must come in empty, because their size counts toward numTrees. On a false return
    // they still hold the pairs placed so far.
    while (static_cast<std::int32_t>(trees.size()) < numTrees) {
        if (takers.total == 0) {
            if (trees.empty() || takeBacksLeft == 0) {
                return false;
            }
            --takeBacksLeft;
            // Takes back one pair drawn from all of them; the squares around it are worked out
            // again from the tents that stay.
            const auto i =
                static_cast<std::size_t>(random.Range(0, static_cast<std::int32_t>(trees.size())));
            const SquarePos tree = trees[i];
            const SquarePos tent = tents[i];
            // The last pair moves into slot i in both lists alike, so equal indexes still name a
            // tree and its own tent.
            trees[i] = trees.back();
            tents[i] = tents.back();
            trees.pop_back();
            tents.pop_back();
            grid.rows[BivoFillMaskGrid::Row(tree.line)].occupied &= ~line_mask::Bit(tree.col);
            grid.rows[BivoFillMaskGrid::Row(tent.line)].occupied &= ~line_mask::Bit(tent.col);
            tentMasks[BivoFillMaskGrid::Row(tent.line)] &= ~line_mask::Bit(tent.col);
            // The occupied and tent bits must be cleared before this, as tentFree is rebuilt from
            // them. Simply setting the freed bits would open squares that another tent still
            // touches.
            for (std::int32_t line = tent.line - 1; line <= tent.line + 1; ++line) {
                const std::size_t r = BivoFillMaskGrid::Row(line);
                grid.rows[r].tentFree =
                    grid.rows[r].lineFull & ~grid.rows[r].occupied &
                    ~line_mask::Spread3(tentMasks[r - 1] | tentMasks[r] | tentMasks[r + 1]);
            }
            // tentFree changed up to one line from the tent, and a tree square depends on its
            // neighbours, so usable squares can change one line further.
            for (std::int32_t line = tent.line - 2; line <= tent.line + 2; ++line) {
                takers.Update(grid, line);
            }
            continue;
        }
        const SquarePos tree = takers.At(random.Range(0, takers.total));
        const auto start = static_cast<std::uint32_t>(random.Range(0, 4));
        // A square counted in takers has at least one free direction, so the search from any start
        // finds one.
        const std::uint32_t d =
            FirstFreeDirectionFrom(start, grid.FreeDirections(tree.line, tree.col));
        const SquarePos tent(tree.line + FILL_SHIFT_LINE[d], tree.col + FILL_SHIFT_COL[d]);
        grid.Place(tree, tent);
        tentMasks[BivoFillMaskGrid::Row(tent.line)] |= line_mask::Bit(tent.col);
        for (std::int32_t line = tent.line - 2; line <= tent.line + 2; ++line) {
            takers.Update(grid, line);
        }
        trees.push_back(tree);
        tents.push_back(tent);
    }
    return true;
}

}  // namespace

bool BivoBoardFillV2::Fill(RandomSource& random, std::int32_t n, std::int32_t numTrees,
                           std::vector<SquarePos>& trees, std::vector<SquarePos>& tents) {
    if (n > 62) {
        throw std::out_of_range("Grid too large for line masks: " + std::to_string(n));
    }
    if (auto* own = dynamic_cast<BivoBoardgenRandom*>(&random)) {
        return FillFrom(*own, n, numTrees, trees, tents);
    }
    return FillFrom(random, n, numTrees, trees, tents);
}

}  // namespace bivo
