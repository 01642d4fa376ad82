#include "model/current_match.h"

namespace bivo {

// The board is judged by the rules alone; neither the stored answer nor the links count.
void BivoCurrentMatch::CheckVictory() {
    // 1. As many tents as trees.
    if (totalTents_ != boardRaw->numTrees) {
        return;
    }
    // 2. Every line, then every column, holds its required number of tents.
    for (std::int32_t line = 0; line < numLines; ++line) {
        if (tentsOfLine_[static_cast<std::size_t>(line)] != GetTotalTentsOfLineOrCol(true, line)) {
            return;
        }
    }
    for (std::int32_t col = 0; col < numCols; ++col) {
        if (tentsOfCol_[static_cast<std::size_t>(col)] != GetTotalTentsOfLineOrCol(false, col)) {
            return;
        }
    }
    // 3. No tent touches another tent, and every tent has a tree beside it.
    for (std::int32_t line = 0; line < numLines; ++line) {
        for (std::int32_t col = 0; col < numCols; ++col) {
            if (squareStates_(line, col) != BivoSquareState::TENT) {
                continue;
            }
            for (std::int32_t l = line - 1; l <= line + 1; ++l) {
                for (std::int32_t c = col - 1; c <= col + 1; ++c) {
                    if ((l != line || c != col) && !IsOutsideBoard(l, c) &&
                        squareStates_(l, c) == BivoSquareState::TENT) {
                        return;
                    }
                }
            }
            if (!IsTentHasAdjacentTree(line, col)) {
                return;
            }
        }
    }
    // 4. Every tree has a tent beside it.
    for (const SquarePos& tree : treesRowMajor_) {
        if (!IsTreeHasAdjacentTent(tree.line, tree.col)) {
            return;
        }
    }
    // 5. Every tree has a tent of its own: the tents pair one to one with the trees, each tent
    // orthogonally next to its tree.
    if (!HasAllTreesMatchedToOwnTent()) {
        return;
    }
    hasFinished = true;
}

bool BivoCurrentMatch::HasAllTreesMatchedToOwnTent() {
    const auto treeCount = static_cast<std::int32_t>(treesRowMajor_.size());
    if (treeCount != totalTents_) {
        return false;
    }
    // Number the tents; list each tree's orthogonal tents (at most four).
    matchTentId_.assign(static_cast<std::size_t>(numLines) * static_cast<std::size_t>(numCols), -1);
    std::int32_t tentCount = 0;
    for (std::int32_t line = 0; line < numLines; ++line) {
        for (std::int32_t col = 0; col < numCols; ++col) {
            if (squareStates_(line, col) == BivoSquareState::TENT) {
                matchTentId_[static_cast<std::size_t>(GetArrayIndex(line, col))] = tentCount++;
            }
        }
    }
    matchTentsOfTree_.resize(static_cast<std::size_t>(treeCount));
    for (auto& tents : matchTentsOfTree_) {
        tents.clear();  // keeps the capacity of earlier checks
    }
    for (std::int32_t t = 0; t < treeCount; ++t) {
        const SquarePos tree = treesRowMajor_[static_cast<std::size_t>(t)];
        const SquarePos around[] = {{tree.line - 1, tree.col},
                                    {tree.line, tree.col + 1},
                                    {tree.line + 1, tree.col},
                                    {tree.line, tree.col - 1}};
        for (const SquarePos& s : around) {
            if (!IsOutsideBoard(s.line, s.col)) {
                const std::int32_t id =
                    matchTentId_[static_cast<std::size_t>(GetArrayIndex(s.line, s.col))];
                if (id >= 0) {
                    matchTentsOfTree_[static_cast<std::size_t>(t)].push_back(id);
                }
            }
        }
    }
    matchTreeOfTent_.assign(static_cast<std::size_t>(tentCount), -1);
    matchTentOfTree_.assign(static_cast<std::size_t>(treeCount), -1);
    // Greedy first pass, then augmenting paths for the trees left over.
    for (std::int32_t t = 0; t < treeCount; ++t) {
        for (const std::int32_t tent : matchTentsOfTree_[static_cast<std::size_t>(t)]) {
            if (matchTreeOfTent_[static_cast<std::size_t>(tent)] < 0) {
                matchTreeOfTent_[static_cast<std::size_t>(tent)] = t;
                matchTentOfTree_[static_cast<std::size_t>(t)] = tent;
                break;
            }
        }
    }
    matchSeen_.assign(static_cast<std::size_t>(tentCount), 0);
    matchStamp_ = 0;
    for (std::int32_t t = 0; t < treeCount; ++t) {
        if (matchTentOfTree_[static_cast<std::size_t>(t)] >= 0) {
            continue;
        }
        ++matchStamp_;
        if (!TryAssignTree(t)) {
            return false;
        }
    }
    return true;
}

bool BivoCurrentMatch::TryAssignTree(std::int32_t tree) {
    for (const std::int32_t tent : matchTentsOfTree_[static_cast<std::size_t>(tree)]) {
        auto& seen = matchSeen_[static_cast<std::size_t>(tent)];
        if (seen == matchStamp_) {
            continue;
        }
        seen = matchStamp_;
        const std::int32_t owner = matchTreeOfTent_[static_cast<std::size_t>(tent)];
        if (owner < 0 || TryAssignTree(owner)) {
            matchTreeOfTent_[static_cast<std::size_t>(tent)] = tree;
            matchTentOfTree_[static_cast<std::size_t>(tree)] = tent;
            return true;
        }
    }
    return false;
}

}  // namespace bivo
