/*
 * Checks a finished set of tents in stages and returns false at the first broken rule: sizes
 * first, then squares marked on a scratch grid, then line and column totals, then neighbours, and
 * last the pairing. The neighbour scan does two jobs: it rejects touching tents and collects, for
 * each tent, the trees it could pair with. FindTreeFor then works on those lists, one tent at a
 * time, and may reassign trees given to earlier tents.
 */
#include "solver/tent_layout.h"

#include <algorithm>
#include <cstdlib>

namespace bivo {

namespace {

// Kuhn's augmenting paths: tries to give tent t a tree, moving earlier tents to other trees.
bool FindTreeFor(std::size_t tent, const std::vector<std::vector<std::size_t>>& treesNextTo,
                 std::vector<std::int64_t>& tentOfTree, std::vector<std::uint8_t>& seen) {
    // Example: tent 0 holds tree 0 but could also use tree 1, while tent 1 can use only tree 0.
    // Tent 1 asks for tree 0, tent 0 is searched again, skips the seen tree 0 and takes tree 1,
    // and tree 0 goes to tent 1.
    for (const std::size_t tree : treesNextTo[tent]) {
        if (seen[tree] != 0) {
            continue;
        }
        // Marked before the recursion, so a displaced tent cannot ask for the same tree again and
        // the search must end.
        seen[tree] = 1;
        if (tentOfTree[tree] < 0 || FindTreeFor(static_cast<std::size_t>(tentOfTree[tree]),
                                                treesNextTo, tentOfTree, seen)) {
            // Reached only when the tree was free or its former tent has found another, so a
            // failed search leaves tentOfTree unchanged.
            tentOfTree[tree] = static_cast<std::int64_t>(tent);
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsTentLayoutValid(std::int32_t lines, std::int32_t cols,
                       const std::vector<std::int32_t>& treesIndexes,
                       const std::vector<std::int32_t>& linesTentsCount,
                       const std::vector<std::int32_t>& colsTentsCount,
                       const std::vector<std::int32_t>& tentsIndexes) {
    // Equal numbers of trees and tents matter for the end of the check: once every tent has its
    // own tree, no tree can be left over.
    if (lines < 0 || cols < 0 || static_cast<std::int64_t>(linesTentsCount.size()) != lines ||
        static_cast<std::int64_t>(colsTentsCount.size()) != cols ||
        treesIndexes.size() != tentsIndexes.size()) {
        return false;
    }
    const std::int64_t squares = static_cast<std::int64_t>(lines) * cols;
    // 0 empty, 1 tree, 2 tent.
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(squares), 0);
    std::vector<std::int64_t> treeAt(static_cast<std::size_t>(squares), -1);
    for (std::size_t i = 0; i < treesIndexes.size(); ++i) {
        const std::int64_t k = treesIndexes[i];
        // A non-empty square here means the same tree was listed twice.
        if (k < 0 || k >= squares || grid[static_cast<std::size_t>(k)] != 0) {
            return false;
        }
        grid[static_cast<std::size_t>(k)] = 1;
        treeAt[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(i);
    }
    std::vector<std::int32_t> lineTents(static_cast<std::size_t>(lines), 0);
    std::vector<std::int32_t> colTents(static_cast<std::size_t>(cols), 0);
    for (std::size_t i = 0; i < tentsIndexes.size(); ++i) {
        const std::int64_t k = tentsIndexes[i];
        // Rejects a tent on a tree and a second tent on one square. With zero columns every index
        // fails here, so the divisions by cols are not reached.
        if (k < 0 || k >= squares || grid[static_cast<std::size_t>(k)] != 0) {
            return false;
        }
        grid[static_cast<std::size_t>(k)] = 2;
        ++lineTents[static_cast<std::size_t>(k / cols)];
        ++colTents[static_cast<std::size_t>(k % cols)];
    }
    if (lineTents != linesTentsCount || colTents != colsTentsCount) {
        return false;
    }
    std::vector<std::vector<std::size_t>> treesNextTo(tentsIndexes.size());
    for (std::size_t i = 0; i < tentsIndexes.size(); ++i) {
        const std::int32_t line = tentsIndexes[i] / cols;
        const std::int32_t col = tentsIndexes[i] % cols;
        for (std::int32_t dl = -1; dl <= 1; ++dl) {
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
                const std::int32_t l = line + dl;
                const std::int32_t c = col + dc;
                if ((dl == 0 && dc == 0) || l < 0 || c < 0 || l >= lines || c >= cols) {
                    continue;
                }
                const auto k = static_cast<std::size_t>(l * cols + c);
                if (grid[k] == 2) {
                    return false;  // two tents touch
                }
                // The sum is 1 for the four orthogonal neighbours and 2 for the diagonals, so a
                // diagonal tree is no candidate.
                if (grid[k] == 1 && std::abs(dl) + std::abs(dc) == 1) {
                    treesNextTo[i].push_back(static_cast<std::size_t>(treeAt[k]));
                }
            }
        }
    }
    std::vector<std::int64_t> tentOfTree(treesIndexes.size(), -1);
    std::vector<std::uint8_t> seen(treesIndexes.size(), 0);
    for (std::size_t i = 0; i < tentsIndexes.size(); ++i) {
        // The marks belong to a single search; left in place, they would hide trees that the next
        // tent may still obtain.
        std::fill(seen.begin(), seen.end(), 0);
        if (!FindTreeFor(i, treesNextTo, tentOfTree, seen)) {
            return false;
        }
    }
    return true;
}

}  // namespace bivo
