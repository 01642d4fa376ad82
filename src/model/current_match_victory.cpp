#include "model/current_match.h"

namespace bivo {

// The board is judged by the rules alone; neither the stored answer nor the links count.
void BivoCurrentMatch::CheckVictory() {
    // 5. Every tree has a tent of its own: the tents pair one to one with the trees, each tent
    // orthogonally next to its tree.
    if (IsSolvedButForPairing() && HasAllTreesMatchedToOwnTent()) {
        hasFinished_ = true;
    }
}

bool BivoCurrentMatch::IsSolvedButForPairing() const {
    // 1. As many tents as trees.
    if (totalTents_ != boardRaw->numTrees) {
        return false;
    }
    // 2. Every line, then every column, holds its required number of tents.
    for (std::int32_t line = 0; line < numLines; ++line) {
        if (tentsOfLine_[static_cast<std::size_t>(line)] != GetTotalTentsOfLineOrCol(true, line)) {
            return false;
        }
    }
    for (std::int32_t col = 0; col < numCols; ++col) {
        if (tentsOfCol_[static_cast<std::size_t>(col)] != GetTotalTentsOfLineOrCol(false, col)) {
            return false;
        }
    }
    // 3. No tent touches another tent, and every tent has a tree beside it.
    const auto isTent = [this](std::int32_t l, std::int32_t c) {
        return squareStates_(l, c) == BivoSquareState::TENT;
    };
    for (std::int32_t line = 0; line < numLines; ++line) {
        const std::int32_t lineFrom = line > 0 ? line - 1 : line;
        const std::int32_t lineTo = line + 1 < numLines ? line + 1 : line;
        for (std::int32_t col = 0; col < numCols; ++col) {
            if (!isTent(line, col)) {
                continue;
            }
            const std::int32_t colFrom = col > 0 ? col - 1 : col;
            const std::int32_t colTo = col + 1 < numCols ? col + 1 : col;
            for (std::int32_t l = lineFrom; l <= lineTo; ++l) {
                for (std::int32_t c = colFrom; c <= colTo; ++c) {
                    if ((l != line || c != col) && isTent(l, c)) {
                        return false;
                    }
                }
            }
            if (!IsTentHasAdjacentTree(line, col)) {
                return false;
            }
        }
    }
    // 4. Every tree has a tent beside it.
    for (const SquarePos& tree : treesRowMajor_) {
        if (!IsTreeHasAdjacentTent(tree.line, tree.col)) {
            return false;
        }
    }
    return true;
}

const std::vector<SquarePos>& BivoCurrentMatch::GetTreesWithoutOwnTent() {
    if (treesWithoutOwnTentVersion_ == squaresVersion_) {
        return treesWithoutOwnTent_;
    }
    treesWithoutOwnTentVersion_ = squaresVersion_;
    treesWithoutOwnTent_.clear();
    if (!IsSolvedButForPairing() || HasAllTreesMatchedToOwnTent()) {
        return treesWithoutOwnTent_;
    }
    // Row-major tree order keeps the list sorted.
    for (std::size_t t = 0; t < treesRowMajor_.size(); ++t) {
        if (matchTentOfTree_[t] < 0) {
            treesWithoutOwnTent_.push_back(treesRowMajor_[t]);
        }
    }
    return treesWithoutOwnTent_;
}

bool BivoCurrentMatch::HasAllTreesMatchedToOwnTent() {
    const auto treeCount = static_cast<std::int32_t>(treesRowMajor_.size());
    if (treeCount != totalTents_) {
        return false;
    }
    // Number the tents; list each tree's orthogonal tents (at most four).
    matchTentId_.assign(squareStates_.Size(), -1);
    std::int32_t tentCount = 0;
    for (std::size_t i = 0; i < squareStates_.Size(); ++i) {
        if (squareStates_[i] == BivoSquareState::TENT) {
            matchTentId_[i] = tentCount++;
        }
    }
    matchTentsOfTree_.resize(static_cast<std::size_t>(treeCount));
    for (std::int32_t t = 0; t < treeCount; ++t) {
        const SquarePos tree = treesRowMajor_[static_cast<std::size_t>(t)];
        auto& tents = matchTentsOfTree_[static_cast<std::size_t>(t)];
        tents[4] = 0;
        const auto add = [&](std::int32_t l, std::int32_t c) {
            const std::int32_t id = matchTentId_[static_cast<std::size_t>(GetArrayIndex(l, c))];
            if (id >= 0) {
                tents[static_cast<std::size_t>(tents[4]++)] = id;
            }
        };
        if (tree.line > 0) {
            add(tree.line - 1, tree.col);
        }
        if (tree.col + 1 < numCols) {
            add(tree.line, tree.col + 1);
        }
        if (tree.line + 1 < numLines) {
            add(tree.line + 1, tree.col);
        }
        if (tree.col > 0) {
            add(tree.line, tree.col - 1);
        }
    }
    matchTreeOfTent_.assign(static_cast<std::size_t>(tentCount), -1);
    matchTentOfTree_.assign(static_cast<std::size_t>(treeCount), -1);
    // Greedy first pass, then augmenting paths for the trees left over.
    for (std::int32_t t = 0; t < treeCount; ++t) {
        const auto& tents = matchTentsOfTree_[static_cast<std::size_t>(t)];
        for (std::int32_t k = 0; k < tents[4]; ++k) {
            const auto tent = static_cast<std::size_t>(tents[static_cast<std::size_t>(k)]);
            if (matchTreeOfTent_[tent] < 0) {
                matchTreeOfTent_[tent] = t;
                matchTentOfTree_[static_cast<std::size_t>(t)] = static_cast<std::int32_t>(tent);
                break;
            }
        }
    }
    // Every tree gets its try, so that a failed board still ends with a maximum pairing.
    matchSeen_.assign(static_cast<std::size_t>(tentCount), 0);
    matchStamp_ = 0;
    bool allMatched = true;
    for (std::int32_t t = 0; t < treeCount; ++t) {
        if (matchTentOfTree_[static_cast<std::size_t>(t)] >= 0) {
            continue;
        }
        ++matchStamp_;
        allMatched = TryAssignTree(t) && allMatched;
    }
    return allMatched;
}

bool BivoCurrentMatch::TryAssignTree(std::int32_t tree) {
    const auto& tents = matchTentsOfTree_[static_cast<std::size_t>(tree)];
    for (std::int32_t k = 0; k < tents[4]; ++k) {
        const std::int32_t tent = tents[static_cast<std::size_t>(k)];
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
