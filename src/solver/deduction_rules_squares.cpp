// The rules that read the squares around one square, tent or tree.

#include <algorithm>
#include <array>

#include "solver/deduction_rules.h"

namespace bivo::deduction_rules {
namespace {

struct Step {
    std::int32_t line;
    std::int32_t col;
};

// Up, right, down, left.
constexpr std::array<Step, 4> ORTHOGONAL = {{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};
// Up-left, up-right, down-right, down-left.
constexpr std::array<Step, 4> DIAGONAL = {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};

void AddOnce(std::vector<SquarePos>& squares, SquarePos square) {
    if (std::find(squares.begin(), squares.end(), square) == squares.end()) {
        squares.push_back(square);
    }
}

BivoDeductionData GrassStep(BivoDeductionRuleType rule, std::int32_t line, std::int32_t col) {
    BivoDeductionData step;
    step.rule = rule;
    step.decided.push_back({SquarePos(line, col), BivoSquareState::GRASS});
    return step;
}

}  // namespace

std::optional<BivoDeductionData> FindGrassAroundTent(const BivoDeductionGrid& grid) {
    for (std::int32_t line = 0; line < grid.Lines(); ++line) {
        for (std::int32_t col = 0; col < grid.Cols(); ++col) {
            if (!grid.IsTent(line, col)) {
                continue;
            }
            BivoDeductionData step;
            step.rule = BivoDeductionRuleType::GRASS_AROUND_TENT;
            for (std::int32_t l = line - 1; l <= line + 1; ++l) {
                for (std::int32_t c = col - 1; c <= col + 1; ++c) {
                    if (grid.IsUnknown(l, c)) {
                        step.decided.push_back({SquarePos(l, c), BivoSquareState::GRASS});
                    }
                }
            }
            if (!step.decided.empty()) {
                step.premiseSquares.emplace_back(line, col);
                return step;
            }
        }
    }
    return std::nullopt;
}

// The trees beside it that already have their tent are what the player must see: with them it
// is plain that no tree is left to need this square.
std::optional<BivoDeductionData> FindNoTreeNeedsIt(const BivoDeductionGrid& grid) {
    for (std::int32_t line = 0; line < grid.Lines(); ++line) {
        for (std::int32_t col = 0; col < grid.Cols(); ++col) {
            if (!grid.IsUnknown(line, col)) {
                continue;
            }
            const bool needed = std::any_of(ORTHOGONAL.begin(), ORTHOGONAL.end(), [&](Step d) {
                return grid.IsUnlinkedTree(line + d.line, col + d.col);
            });
            if (needed) {
                continue;
            }
            BivoDeductionData step = GrassStep(BivoDeductionRuleType::NO_TREE_NEEDS_IT, line, col);
            for (const Step d : ORTHOGONAL) {
                if (const auto tent = grid.TentOfTree(line + d.line, col + d.col)) {
                    step.premiseSquares.emplace_back(line + d.line, col + d.col);
                    step.premiseSquares.push_back(*tent);
                }
            }
            return step;
        }
    }
    return std::nullopt;
}

// A tree beside a tent that belongs to no tree yet is left alone: that tent may be its own.
std::optional<BivoDeductionData> FindTreeHasOnePlace(const BivoDeductionGrid& grid) {
    for (std::int32_t line = 0; line < grid.Lines(); ++line) {
        for (std::int32_t col = 0; col < grid.Cols(); ++col) {
            if (!grid.IsUnlinkedTree(line, col)) {
                continue;
            }
            const bool besideFreeTent = std::any_of(
                ORTHOGONAL.begin(), ORTHOGONAL.end(),
                [&](Step d) { return grid.IsUnlinkedTent(line + d.line, col + d.col); });
            if (besideFreeTent) {
                continue;
            }
            std::vector<SquarePos> places;
            std::vector<SquarePos> blockers;
            for (const Step d : ORTHOGONAL) {
                const std::int32_t l = line + d.line;
                const std::int32_t c = col + d.col;
                if (!grid.IsUnknown(l, c)) {
                    continue;
                }
                if (grid.TouchesTent(l, c)) {
                    for (const SquarePos tent : grid.TentsAround(l, c)) {
                        AddOnce(blockers, tent);
                    }
                } else {
                    places.emplace_back(l, c);
                }
            }
            if (places.size() != 1) {
                continue;
            }
            BivoDeductionData step;
            step.rule = BivoDeductionRuleType::TREE_HAS_ONE_PLACE;
            step.decided.push_back({places.front(), BivoSquareState::TENT});
            step.premiseSquares.emplace_back(line, col);
            step.premiseSquares.insert(step.premiseSquares.end(), blockers.begin(), blockers.end());
            step.tentOwnerTree = SquarePos(line, col);
            return step;
        }
    }
    return std::nullopt;
}

// A tent on X leaves a tree beside X only X itself or the square beyond it (the tree's other two
// sides touch X). When that far square cannot take the tent for two such trees, both would need
// X, which cannot be.
std::optional<BivoDeductionData> FindWouldTakeTwoTrees(const BivoDeductionGrid& grid) {
    for (std::int32_t line = 0; line < grid.Lines(); ++line) {
        for (std::int32_t col = 0; col < grid.Cols(); ++col) {
            if (!grid.IsUnknown(line, col) || grid.TouchesTent(line, col)) {
                continue;
            }
            std::vector<SquarePos> trees;
            std::vector<SquarePos> farSquares;
            for (const Step d : ORTHOGONAL) {
                const SquarePos tree(line + d.line, col + d.col);
                const SquarePos far(tree.line + d.line, tree.col + d.col);
                if (!grid.IsUnlinkedTree(tree.line, tree.col) ||
                    (grid.IsAvailable(far.line, far.col) && !grid.TouchesTent(far.line, far.col))) {
                    continue;
                }
                trees.push_back(tree);
                if (grid.IsInside(far.line, far.col)) {
                    farSquares.push_back(far);
                }
            }
            if (trees.size() < 2) {
                continue;
            }
            BivoDeductionData step =
                GrassStep(BivoDeductionRuleType::WOULD_TAKE_TWO_TREES, line, col);
            step.premiseSquares = std::move(trees);
            step.premiseSquares.insert(step.premiseSquares.end(), farSquares.begin(),
                                       farSquares.end());
            return step;
        }
    }
    return std::nullopt;
}

// Columns left to right, each top to bottom, as the solver's move scans.
std::optional<BivoDeductionData> FindWouldBlockDiagonalTree(const BivoDeductionGrid& grid) {
    for (std::int32_t col = 0; col < grid.Cols(); ++col) {
        for (std::int32_t line = 0; line < grid.Lines(); ++line) {
            if (!grid.IsUnknown(line, col)) {
                continue;
            }
            for (const Step d : DIAGONAL) {
                const std::int32_t treeLine = line + d.line;
                const std::int32_t treeCol = col + d.col;
                if (!grid.IsUnlinkedTree(treeLine, treeCol)) {
                    continue;
                }
                // The tree's two sides facing X would touch a tent on X; its other two remain.
                const SquarePos farVertical(treeLine + d.line, treeCol);
                const SquarePos farHorizontal(treeLine, treeCol + d.col);
                if (grid.IsAvailable(farVertical.line, farVertical.col) ||
                    grid.IsAvailable(farHorizontal.line, farHorizontal.col)) {
                    continue;
                }
                BivoDeductionData step =
                    GrassStep(BivoDeductionRuleType::WOULD_BLOCK_DIAGONAL_TREE, line, col);
                step.premiseSquares.emplace_back(treeLine, treeCol);
                for (const SquarePos far : {farVertical, farHorizontal}) {
                    if (grid.IsInside(far.line, far.col)) {
                        step.premiseSquares.push_back(far);
                    }
                }
                return step;
            }
        }
    }
    return std::nullopt;
}

}  // namespace bivo::deduction_rules
