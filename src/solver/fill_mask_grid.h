#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "model/types.h"
#include "solver/line_mask.h"

namespace bivo {

// The grid of a fill as line masks, kept up to date as trees and tents are placed. Three empty
// padding lines above and below the grid let every look at a nearby line skip its bounds test.
// For grids of at most 62 lines.
struct BivoFillMaskGrid {
    using Mask = std::uint64_t;
    static constexpr std::int32_t PAD = 3;

    explicit BivoFillMaskGrid(std::int32_t sizeIn)
        : size(sizeIn), full(sizeIn == 0 ? 0 : ~Mask{0} >> (64 - sizeIn)) {
        for (std::int32_t l = 0; l < size; ++l) {
            rows[Row(l)].lineFull = full;
            rows[Row(l)].tentFree = full;
        }
    }

    static std::size_t Row(std::int32_t line) { return static_cast<std::size_t>(line + PAD); }
    bool IsOccupied(std::int32_t line, std::int32_t col) const {
        return (rows[Row(line)].occupied >> col & 1) != 0;
    }
    // A tent may go there: inside, empty, and no tent in the 3 x 3 block around it. Any line
    // from -1 to size and any column from -1 to size may be asked.
    bool TentFreeAt(std::int32_t line, std::int32_t col) const {
        return ((rows[Row(line)].tentFree << 1) >> (col + 1) & 1) != 0;
    }
    // A tree there would find a place for its tent: empty, with a tent-free neighbour.
    // Worked out when asked: a square is asked far less often than a tent changes its lines.
    bool TakesTreeAt(std::int32_t line, std::int32_t col) const {
        return (TakesTree(line) >> col & 1) != 0;
    }
    Mask TakesTree(std::int32_t line) const {
        const std::size_t r = Row(line);
        const Mask own = rows[r].tentFree;
        return ~rows[r].occupied & rows[r].lineFull &
               (rows[r - 1].tentFree | rows[r + 1].tentFree | (own << 1) | (own >> 1));
    }
    // Bit d: a tent next to (line, col) may go in direction d (0 down, 1 right, 2 up, 3 left).
    std::uint32_t FreeDirections(std::int32_t line, std::int32_t col) const {
        return static_cast<std::uint32_t>(TentFreeAt(line + 1, col)) |
               static_cast<std::uint32_t>(TentFreeAt(line, col + 1)) << 1 |
               static_cast<std::uint32_t>(TentFreeAt(line - 1, col)) << 2 |
               static_cast<std::uint32_t>(TentFreeAt(line, col - 1)) << 3;
    }

    // A tent keeps every other tent out of the 3 x 3 block around it; the tree is orthogonally
    // next to it, so only lines tent - 1 ... tent + 1 change.
    void Place(SquarePos tree, SquarePos tent) {
        rows[Row(tree.line)].occupied |= line_mask::Bit(tree.col);
        rows[Row(tent.line)].occupied |= line_mask::Bit(tent.col);
        const Mask near = line_mask::Spread3(line_mask::Bit(tent.col));
        for (std::int32_t l = tent.line - 1; l <= tent.line + 1; ++l) {
            rows[Row(l)].tentFree &= ~near;
        }
        rows[Row(tree.line)].tentFree &= ~line_mask::Bit(tree.col);
    }

    std::int32_t size;
    Mask full;
    // The masks of one line side by side: placing a tent updates a few lines with plain word
    // stores, and no wider load of the next line's masks has to wait for them.
    struct LineMasks {
        Mask lineFull = 0;
        Mask occupied = 0;
        // Empty, inside, and no tent in the 3 x 3 block around.
        Mask tentFree = 0;
    };
    std::array<LineMasks, 64 + 2 * PAD> rows{};
};

// Direction d of FreeDirections as a step: down, right, up, left.
inline constexpr std::int32_t FILL_SHIFT_LINE[4] = {1, 0, -1, 0};
inline constexpr std::int32_t FILL_SHIFT_COL[4] = {0, 1, 0, -1};

// The first direction from start on (turning down, right, up, left) among the free ones, of
// which there must be one.
inline std::uint32_t FirstFreeDirectionFrom(std::uint32_t start, std::uint32_t free) {
    const std::uint32_t fromStart = ((free >> start) | (free << (4 - start))) & 15u;
    return (start + static_cast<std::uint32_t>(std::countr_zero(fromStart))) & 3u;
}

}  // namespace bivo
