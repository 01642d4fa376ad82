#pragma once

// The board fill exactly as the rules read, square by square, kept only as the reference that the
// generator's line-mask fill (BivoBoardGenerator::FillWithLineMasks) is checked against draw for
// draw. Nothing here is clever: every test reads the grid square by square.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/types.h"
#include "platform/core/random.h"
#include "solver/board_generator.h"

namespace bivo::reference {

class ReferenceFill {
public:
    using Gen = BivoBoardGenerator;

    explicit ReferenceFill(RandomSource& random) : random_(random) {}

    // Adds trees, each with its own tent, until there are numTrees; false when a tree finds no
    // place (the trees and tents placed so far stay in the lists).
    bool FillBoardSquaresWithRandomTreesWithTents(BivoGenGrid& grid, std::int32_t numTrees,
                                                  std::vector<SquarePos>& trees,
                                                  std::vector<SquarePos>& tents) {
        while (static_cast<std::int32_t>(trees.size()) < numTrees) {
            const auto added = AddSingleRandomTreeWithTent(grid);
            if (!added.has_value()) {
                return false;
            }
            trees.emplace_back((*added)[0], (*added)[1]);
            tents.emplace_back((*added)[2], (*added)[3]);
        }
        return true;
    }

    // (tree line, tree col, tent line, tent col), or none when no square takes a tree.
    std::optional<std::array<std::int32_t, 4>> AddSingleRandomTreeWithTent(BivoGenGrid& grid) {
        const std::int32_t n = grid.size;
        for (std::int32_t draw = 0; draw < Gen::RANDOM_SQUARE_DRAWS; ++draw) {
            const std::int32_t line = random_.Range(0, n);
            const std::int32_t col = random_.Range(0, n);
            if (grid.At(line, col) != Gen::GEN_EMPTY_SQUARE) {
                continue;
            }
            if (const auto tent = TryAddingTreeWithTent(grid, line, col)) {
                return std::array<std::int32_t, 4>{line, col, tent->line, tent->col};
            }
        }
        for (std::int32_t line = 0; line < n; ++line) {
            for (std::int32_t col = 0; col < n; ++col) {
                if (grid.At(line, col) != Gen::GEN_EMPTY_SQUARE) {
                    continue;
                }
                if (const auto tent = TryAddingTreeWithTent(grid, line, col)) {
                    return std::array<std::int32_t, 4>{line, col, tent->line, tent->col};
                }
            }
        }
        return std::nullopt;
    }

    std::optional<SquarePos> TryAddingTreeWithTent(BivoGenGrid& grid, std::int32_t line,
                                                   std::int32_t col) {
        grid.At(line, col) = Gen::GEN_UNACCOMPANIED_TREE;
        const auto tent = PutSingleTentForTreeAt(grid, line, col);
        if (!tent.has_value()) {
            grid.At(line, col) = Gen::GEN_EMPTY_SQUARE;
        }
        return tent;
    }

    // Tries the four directions from a random start (down, right, up, left).
    std::optional<SquarePos> PutSingleTentForTreeAt(BivoGenGrid& grid, std::int32_t line,
                                                    std::int32_t col) {
        static constexpr std::array<std::int32_t, 4> shiftLine = {1, 0, -1, 0};
        static constexpr std::array<std::int32_t, 4> shiftCol = {0, 1, 0, -1};
        const std::int32_t start = random_.Range(0, 4);
        for (std::int32_t i = 0; i < 4; ++i) {
            const auto d = static_cast<std::size_t>((start + i) % 4);
            const std::int32_t tentLine = line + shiftLine[d];
            const std::int32_t tentCol = col + shiftCol[d];
            if (TryToPutSingleTent(grid, tentLine, tentCol)) {
                grid.At(line, col) = Gen::GEN_ACCOMPANIED_TREE;
                return SquarePos(tentLine, tentCol);
            }
        }
        return std::nullopt;
    }

    // Places the tent at (line, col) when the square is inside, empty and touches no tent.
    static bool TryToPutSingleTent(BivoGenGrid& grid, std::int32_t line, std::int32_t col) {
        const std::int32_t n = grid.size;
        if (line < 0 || col < 0 || line >= n || col >= n ||
            grid.At(line, col) != Gen::GEN_EMPTY_SQUARE) {
            return false;
        }
        for (std::int32_t l = std::max(0, line - 1); l <= std::min(n - 1, line + 1); ++l) {
            for (std::int32_t c = std::max(0, col - 1); c <= std::min(n - 1, col + 1); ++c) {
                if (grid.At(l, c) == Gen::GEN_PLACED_TENT) {
                    return false;
                }
            }
        }
        grid.At(line, col) = Gen::GEN_PLACED_TENT;
        return true;
    }

private:
    RandomSource& random_;
};

}  // namespace bivo::reference
