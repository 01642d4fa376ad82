/*
 * Checks the board against the puzzle's rules and keeps a list of the issues found. After a
 * change, the rules run around the changed square and append their findings; issues that no longer
 * hold and duplicates are then dropped. The same rule functions also re-test a listed issue and
 * choose the error balloon of a square, with a flag deciding whether a finding is added to the
 * list. A negative coordinate widens a square rule to that whole axis, so a question about one
 * square needs a position on the board.
 */
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "model/current_match.h"
#include "model/util.h"
#include "platform/core/game_error.h"

namespace bivo {

namespace {

using IssueType = BivoValidationIssueType;

// Line and column offsets of the four orthogonal neighbours: up, right, down, left. Diagonals are
// left out because a tent and its tree must share a side.
constexpr std::int32_t kOrthoDelta[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

}  // namespace

// Returns true when the list is longer after tidying than it was before. An issue that was already
// listed and is found again goes as a duplicate, so it does not count as growth. Tutorial matches
// run no rules at all.
bool BivoCurrentMatch::RunSquareValidationsHelper(std::int32_t changedLine, std::int32_t changedCol,
                                                  bool checkAdjacents) {
    if (IsTutorialMatch()) {
        return false;
    }
    NoteChange();
    const std::size_t countBefore = activeValidationIssues_.size();
    // The exception is held back rather than allowed to leave at once, because the rules before
    // the failing one may already have added issues that still need tidying.
    std::exception_ptr failure;
    try {
        RunValidationMoreTentsThanTreesOverall(true);
        RunValidationIncorrectNumberOfTentsOfRowCol(true, changedLine, changedCol);
        RunValidationTwoAdjacentTents(true, checkAdjacents, changedLine, changedCol);
        RunValidationTentWithoutAdjacentTree(true, checkAdjacents, changedLine, changedCol);
        RunValidationTentWithoutUnlinkedAdjacentTree(true, checkAdjacents, changedLine, changedCol);
        RunValidationTreeWithoutUnlinkedAdjacentTent(true, checkAdjacents, changedLine, changedCol);
        RunValidationTreeWithTwoTents(true, checkAdjacents, changedLine, changedCol);
        RunValidationTreeWithZeroTents(true, checkAdjacents, changedLine, changedCol);
        // The pairing is a matter of the whole board, wherever the change was.
        RunValidationTreeWithoutOwnTent(true, -1, -1);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tidy the list whatever happened above, then let a failure travel on.
    RemoveValidationErrosNotValidAnymore();
    // Duplicates must go after the outdated issues. Suppose a listed touching-tents issue at (2,2)
    // is outdated and a new one at (2,3) is valid: removing duplicates first would keep the older
    // and drop the newer, and the filter would then remove the older as well, leaving neither.
    RemoveDuplicatedValidationIssues();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return activeValidationIssues_.size() > countBefore;
}

void BivoCurrentMatch::AddIssue(IssuePtr issue) {
    activeValidationIssues_.push_back(std::move(issue));
}

// Judges the total in both directions, but only once no square is undecided, since until then the
// total can still change. The issue carries -1, -1 because it belongs to no single square.
bool BivoCurrentMatch::RunValidationMoreTentsThanTreesOverall(bool addErrorsToList) {
    if (totalUndecided_ != 0) {
        return false;
    }
    const std::int32_t numTrees = boardRaw->numTrees;
    if (totalTents_ == numTrees) {
        return false;
    }
    if (addErrorsToList) {
        AddIssue(std::make_shared<BivoValidationIssueData>(
            totalTents_ < numTrees ? IssueType::TENTS_OVERALL_LESS_THAN_TREES
                                   : IssueType::TENTS_OVERALL_MORE_THAN_TREES,
            -1, -1));
    }
    return true;
}

bool BivoCurrentMatch::RunValidationIncorrectNumberOfTentsOfRowCol(bool addErrorsToList,
                                                                   std::int32_t changedLine,
                                                                   std::int32_t changedCol) {
    const bool all = changedLine < 0 && changedCol < 0;
    bool found = false;
    // Too many tents is wrong at once, too few only when no unknown square is left to fill the
    // gap. With 3 required, 2 placed and 1 unknown is still fine, 2 placed and 0 unknown is wrong,
    // and 4 placed is wrong whatever is unknown.
    const auto wrong = [&](bool isLine, std::int32_t n) {
        const std::int32_t placed = GetPlacedTentsOfLineOrCol(isLine, n);
        const std::int32_t required = GetTotalTentsOfLineOrCol(isLine, n);
        return placed > required ||
               (placed < required && GetUnknownSquaresOfLineOrCol(isLine, n) == 0);
    };
    const auto check = [&](bool isLine, std::int32_t n) {
        if (!wrong(isLine, n)) {
            return;
        }
        // Set before the flag is looked at, so a caller that only asks still gets its answer
        // without an issue being built.
        found = true;
        if (!addErrorsToList) {
            return;
        }
        std::vector<SquarePos> squares;
        const std::int32_t length = isLine ? numCols : numLines;
        squares.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) {
            squares.push_back(isLine ? SquarePos(n, i) : SquarePos(i, n));
        }
        // The unused coordinate stays -1 so that a later re-test of this issue looks at this one
        // line or column and no other.
        auto issue = std::make_shared<BivoValidationIssueData>(
            isLine ? IssueType::TENTS_WRONG_NUMBER_ON_LINE : IssueType::TENTS_WRONG_NUMBER_ON_COL,
            isLine ? n : -1, isLine ? -1 : n);
        issue->AddBlinkSquares(squares);
        AddIssue(std::move(issue));
    };
    for (std::int32_t line = 0; line < numLines; ++line) {
        if (all || line == changedLine) {
            check(true, line);
        }
    }
    for (std::int32_t col = 0; col < numCols; ++col) {
        if (all || col == changedCol) {
            check(false, col);
        }
    }
    return found;
}

bool BivoCurrentMatch::RunSingleSquareRule(Rule rule, bool addErrorsToList, bool checkAdjacents,
                                           std::int32_t changedLine, std::int32_t changedCol) {
    const std::int32_t a = checkAdjacents ? 1 : 0;
    const std::int32_t lineFrom = changedLine < 0 ? 0 : std::max(0, changedLine - a);
    const std::int32_t lineTo =
        changedLine < 0 ? numLines - 1 : std::min(numLines - 1, changedLine + a);
    const std::int32_t colFrom = changedCol < 0 ? 0 : std::max(0, changedCol - a);
    const std::int32_t colTo = changedCol < 0 ? numCols - 1 : std::min(numCols - 1, changedCol + a);
    bool found = false;
    for (std::int32_t line = lineFrom; line <= lineTo; ++line) {
        for (std::int32_t col = colFrom; col <= colTo; ++col) {
            // The scan goes on after a hit, because each square that breaks the rule needs its own
            // issue.
            if (CheckSquareRule(rule, line, col, addErrorsToList)) {
                found = true;
            }
        }
    }
    return found;
}

// Tells whether this one square breaks the rule, and records an issue for it if asked. The square
// must be on the board, as the matrices are read without a bounds check. The issue refers to the
// square examined, which is what lets the same rule be re-tested there later.
bool BivoCurrentMatch::CheckSquareRule(Rule rule, std::int32_t line, std::int32_t col,
                                       bool addErrorsToList) {
    const bool tree = treesMatrix(line, col);
    const bool tent = !tree && squareStates_(line, col) == BivoSquareState::TENT;
    // Returns true whether or not it records, so a case can end with it as its verdict. A null
    // blink list means that no blink squares are added.
    const auto record = [&](IssueType type, const std::vector<SquarePos>* blink) {
        if (addErrorsToList) {
            auto issue = std::make_shared<BivoValidationIssueData>(type, line, col);
            if (blink) {
                issue->AddBlinkSquares(*blink);
            }
            AddIssue(std::move(issue));
        }
        return true;
    };
    switch (rule) {
        case Rule::TWO_ADJACENT: {
            if (!tent) {
                return false;
            }
            std::vector<SquarePos> around;
            if (!IsTentAdjacentToAnotherTent(line, col, around)) {
                return false;
            }
            return record(IssueType::TENT_ADJACENT_TO_ANOTHER_TENT, &around);
        }
        case Rule::NO_TREE:
            if (!tent || IsTentHasAdjacentTree(line, col)) {
                return false;
            }
            return record(IssueType::TENT_HAS_NO_ADJACENT_TREE, nullptr);
        // Broken when an unlinked tent has trees beside it but each of them is already linked. A
        // tent with no tree at all is left to NO_TREE, so one mistake is not reported under both
        // rules.
        case Rule::NO_FREE_TREE: {
            if (!tent || IsTentLinkedToAnyTree(line, col)) {
                return false;
            }
            bool anyTree = false;
            bool anyUnlinkedTree = false;
            for (const auto& d : kOrthoDelta) {
                // No bounds check is needed first, since a neighbour off the board is reported as
                // INVALID_POS and skipped like a square without a tree.
                const BivoLinkDirectionType link = GetTreeLink(line + d[0], col + d[1]);
                if (link == BivoLinkDirectionType::INVALID_POS ||
                    link == BivoLinkDirectionType::INVALID_NOT_TREE) {
                    continue;
                }
                anyTree = true;
                anyUnlinkedTree = anyUnlinkedTree || link == BivoLinkDirectionType::TREE_NOT_LINKED;
            }
            if (!anyTree || anyUnlinkedTree) {
                return false;
            }
            return record(IssueType::TENT_HAS_NO_UNLINKED_ADJACENT_TREE, nullptr);
        }
        // Broken when an unlinked tree has at least one tent beside it, none of them free, and no
        // neighbouring square that could still become a tent. A tree with no tent beside it is
        // left to ZERO_TENTS.
        case Rule::NO_FREE_TENT: {
            if (!tree || treeLinks(line, col) != BivoLinkDirectionType::TREE_NOT_LINKED) {
                return false;
            }
            bool anyTent = false;
            for (const auto& d : kOrthoDelta) {
                const std::int32_t l = line + d[0];
                const std::int32_t c = col + d[1];
                // Must come before the state is read, because a tree on the edge has neighbours
                // off the board.
                if (IsOutsideBoard(l, c)) {
                    continue;
                }
                // A tree square's state is UNKNOWN, so a tree beside it ends the rule too.
                if (squareStates_(l, c) == BivoSquareState::UNKNOWN || IsFreeTent(l, c)) {
                    return false;
                }
                // Free tents have already ended the rule above, so a tent that gets here is taken.
                anyTent = anyTent || squareStates_(l, c) == BivoSquareState::TENT;
            }
            if (!anyTent) {
                return false;
            }
            return record(IssueType::TREE_HAS_NO_UNLINKED_ADJACENT_TENT, nullptr);
        }
        // Counts the tents that belong to this tree either by its link or by having no other
        // choice. If the tents above and to the right of an unlinked tree both have it as their
        // only unlinked tree, the count is 2 and both are set to blink.
        case Rule::TWO_TENTS: {
            if (!tree) {
                return false;
            }
            std::vector<SquarePos> tents;
            for (const auto& d : kOrthoDelta) {
                const std::int32_t l = line + d[0];
                const std::int32_t c = col + d[1];
                // Positions off the board may be passed, as the callee rejects them itself.
                if (IsTentExplicitlyOrImplicitlyLinkedToThisTree(l, c, line, col)) {
                    tents.emplace_back(l, c);
                }
            }
            if (tents.size() < 2) {
                return false;
            }
            return record(IssueType::TREE_WITH_TWO_TENTS, &tents);
        }
        // Broken once none of the four neighbours is a tent or still undecided. Links play no
        // part: a tent that is linked to another tree still keeps this rule quiet.
        case Rule::ZERO_TENTS: {
            if (!tree) {
                return false;
            }
            for (const auto& d : kOrthoDelta) {
                const std::int32_t l = line + d[0];
                const std::int32_t c = col + d[1];
                if (IsUndecided(l, c) ||
                    (!IsOutsideBoard(l, c) && squareStates_(l, c) == BivoSquareState::TENT)) {
                    return false;
                }
            }
            return record(IssueType::TREE_WITH_ZERO_TENTS, nullptr);
        }
        default:
            return false;
    }
}

// A linked tree claims only the tent its link points to. An unlinked tree claims a free tent only
// when that tent has no other unlinked tree beside it. A position that holds no tent, or no tree,
// gives false.
bool BivoCurrentMatch::IsTentExplicitlyOrImplicitlyLinkedToThisTree(std::int32_t tentLine,
                                                                    std::int32_t tentCol,
                                                                    std::int32_t treeLine,
                                                                    std::int32_t treeCol) const {
    if (IsOutsideBoard(tentLine, tentCol) || treesMatrix(tentLine, tentCol) ||
        squareStates_(tentLine, tentCol) != BivoSquareState::TENT ||
        !HasTreeAt(treeLine, treeCol)) {
        return false;
    }
    const BivoLinkDirectionType link = treeLinks(treeLine, treeCol);
    if (link != BivoLinkDirectionType::TREE_NOT_LINKED) {
        return BivoUtil::GetLinkDirection(treeLine, treeCol, tentLine, tentCol) == link;
    }
    // A tent linked to some other tree is spoken for and cannot be claimed implicitly.
    if (IsTentLinkedToAnyTree(tentLine, tentCol)) {
        return false;
    }
    // The tree is unlinked and the tent free: implicit when it is the tent's only unlinked tree.
    std::int32_t unlinkedTrees = 0;
    // Both the count and this flag are needed, because the single unlinked tree beside the tent
    // could be a different one. With unlinked trees above and to the left, the count is 2 and
    // neither claims the tent; once the left one is linked elsewhere, the count is 1 and the tree
    // above does.
    bool thisTreeIsNext = false;
    for (const auto& d : kOrthoDelta) {
        const std::int32_t l = tentLine + d[0];
        const std::int32_t c = tentCol + d[1];
        if (GetTreeLink(l, c) == BivoLinkDirectionType::TREE_NOT_LINKED) {
            ++unlinkedTrees;
            thisTreeIsNext = thisTreeIsNext || (l == treeLine && c == treeCol);
        }
    }
    return thisTreeIsNext && unlinkedTrees == 1;
}

// A new tent can put its neighbours in breach as well as itself, so checking after a change needs
// checkAdjacents, while re-testing one issue does not.
bool BivoCurrentMatch::RunValidationTwoAdjacentTents(bool addErrorsToList, bool checkAdjacents,
                                                     std::int32_t changedLine,
                                                     std::int32_t changedCol) {
    return RunSingleSquareRule(Rule::TWO_ADJACENT, addErrorsToList, checkAdjacents, changedLine,
                               changedCol);
}

bool BivoCurrentMatch::RunValidationTentWithoutAdjacentTree(bool addErrorsToList,
                                                            bool checkAdjacents,
                                                            std::int32_t changedLine,
                                                            std::int32_t changedCol) {
    return RunSingleSquareRule(Rule::NO_TREE, addErrorsToList, checkAdjacents, changedLine,
                               changedCol);
}

bool BivoCurrentMatch::RunValidationTentWithoutUnlinkedAdjacentTree(bool addErrorsToList,
                                                                    bool checkAdjacents,
                                                                    std::int32_t changedLine,
                                                                    std::int32_t changedCol) {
    return RunSingleSquareRule(Rule::NO_FREE_TREE, addErrorsToList, checkAdjacents, changedLine,
                               changedCol);
}

// This rule judges tree squares. When the changed square is a tent, checkAdjacents is what brings
// the trees beside it into the window; without it the answer for a tent square is false.
bool BivoCurrentMatch::RunValidationTreeWithoutUnlinkedAdjacentTent(bool addErrorsToList,
                                                                    bool checkAdjacents,
                                                                    std::int32_t changedLine,
                                                                    std::int32_t changedCol) {
    return RunSingleSquareRule(Rule::NO_FREE_TENT, addErrorsToList, checkAdjacents, changedLine,
                               changedCol);
}

bool BivoCurrentMatch::RunValidationTreeWithTwoTents(bool addErrorsToList, bool checkAdjacents,
                                                     std::int32_t changedLine,
                                                     std::int32_t changedCol) {
    return RunSingleSquareRule(Rule::TWO_TENTS, addErrorsToList, checkAdjacents, changedLine,
                               changedCol);
}

bool BivoCurrentMatch::RunValidationTreeWithZeroTents(bool addErrorsToList, bool checkAdjacents,
                                                      std::int32_t changedLine,
                                                      std::int32_t changedCol) {
    return RunSingleSquareRule(Rule::ZERO_TENTS, addErrorsToList, checkAdjacents, changedLine,
                               changedCol);
}

// Handles boards that meet the other rules but whose trees and tents cannot be paired one to one.
// Say trees A and B both have only tent 1 beside them, while tree C has tents 2 and 3: the counts
// agree and each tree has a tent, yet A or B is left over. A negative treeLine asks about the
// whole board and may add issues; a real position only asks about that tree and adds nothing.
bool BivoCurrentMatch::RunValidationTreeWithoutOwnTent(bool addErrorsToList, std::int32_t treeLine,
                                                       std::int32_t treeCol) {
    if (totalTents_ != boardRaw->numTrees) {
        return false;
    }
    const std::vector<SquarePos>& leftOver = GetTreesWithoutOwnTent();
    if (treeLine >= 0) {
        // The binary search relies on the list being in row-major order, which
        // GetTreesWithoutOwnTent keeps by walking the trees in that order.
        return std::binary_search(leftOver.begin(), leftOver.end(), SquarePos(treeLine, treeCol));
    }
    if (addErrorsToList) {
        // Copied first: adding issues never changes the squares, but the list is the cache's.
        const std::vector<SquarePos> trees = leftOver;
        for (const SquarePos& tree : trees) {
            AddIssue(std::make_shared<BivoValidationIssueData>(IssueType::TREE_WITHOUT_OWN_TENT,
                                                               tree.line, tree.col));
        }
    }
    return !leftOver.empty();
}

// Runs the issue's own rule again on its own square. checkAdjacents is false so that a breach on a
// neighbouring square cannot keep this issue alive, and addErrorsToList is false so that asking
// never adds to the list. A null issue counts as no longer applicable.
bool BivoCurrentMatch::IsValidationErrorStillApplicable(const BivoValidationIssueData* issue) {
    if (!issue) {
        return false;
    }
    const std::int32_t line = issue->refLine;
    const std::int32_t col = issue->refCol;
    switch (issue->issueType) {
        case IssueType::TREE_WITH_TWO_TENTS:
            return RunValidationTreeWithTwoTents(false, false, line, col);
        case IssueType::TREE_WITH_ZERO_TENTS:
            return RunValidationTreeWithZeroTents(false, false, line, col);
        case IssueType::TENT_HAS_NO_ADJACENT_TREE:
            return RunValidationTentWithoutAdjacentTree(false, false, line, col);
        case IssueType::TENT_HAS_NO_UNLINKED_ADJACENT_TREE:
            return RunValidationTentWithoutUnlinkedAdjacentTree(false, false, line, col);
        case IssueType::TENT_ADJACENT_TO_ANOTHER_TENT:
            return RunValidationTwoAdjacentTents(false, false, line, col);
        case IssueType::TREE_HAS_NO_UNLINKED_ADJACENT_TENT:
            return RunValidationTreeWithoutUnlinkedAdjacentTent(false, false, line, col);
        case IssueType::TENTS_WRONG_NUMBER_ON_LINE:
        case IssueType::TENTS_WRONG_NUMBER_ON_COL:
            return RunValidationIncorrectNumberOfTentsOfRowCol(false, line, col);
        case IssueType::TENTS_OVERALL_LESS_THAN_TREES:
        case IssueType::TENTS_OVERALL_MORE_THAN_TREES:
            return RunValidationMoreTentsThanTreesOverall(false);
        case IssueType::TREE_WITHOUT_OWN_TENT:
            // A negative line would turn the question into one about the whole board, and any
            // left-over tree would then answer for this issue.
            return issue->refLine >= 0 &&
                   RunValidationTreeWithoutOwnTent(false, issue->refLine, issue->refCol);
    }
    // Reached only by a value without a case above, so a new issue type needs its own case here
    // before it can be listed.
    throw GameError("Unknown validation type: " +
                    std::to_string(static_cast<std::int32_t>(issue->issueType)));
}

// The predicate runs while the list is being walked, so the checks it calls must not add issues:
// that could reallocate the vector under the walk.
void BivoCurrentMatch::RemoveValidationErrosNotValidAnymore() {
    // Whether an issue applies depends only on the board, so one stable filter gives the same
    // list as rescanning from the front after each removal.
    std::erase_if(activeValidationIssues_, [this](const IssuePtr& issue) {
        return !IsValidationErrorStillApplicable(issue.get());
    });
}

// Two touching tents each produce an issue, which is the same fact seen from either end.
bool BivoCurrentMatch::IsSymmetricTentAdjacentIssues(const BivoValidationIssueData& a,
                                                     const BivoValidationIssueData& b) {
    return a.issueType == IssueType::TENT_ADJACENT_TO_ANOTHER_TENT &&
           b.issueType == IssueType::TENT_ADJACENT_TO_ANOTHER_TENT &&
           BivoUtil::IsSquaresAdjacent(a.refLine, a.refCol, b.refLine, b.refCol);
}

// Only kept issues enter the two sets. For tents at (2,2), (2,3) and (2,4), listed in that order,
// the first issue stays, the second goes because (2,2) is within one square, and the third stays
// because (2,3) was never entered.
void BivoCurrentMatch::RemoveDuplicatedValidationIssues() {
    // An issue goes when an earlier issue that stays has its key, or is a touching-tents issue
    // within one square of it; so the earlier entry keeps its place.
    std::unordered_set<std::int64_t> keptKeys;
    std::unordered_set<std::int64_t> keptTouchingTents;  // square index of kept touching issues
    const auto squareKey = [this](std::int32_t line, std::int32_t col) {
        // The window around an edge square reaches columns -1 and numCols, so the stride has two
        // spare columns to keep indexes distinct. With 8 columns, (1,8) gives 18 and (2,-1) gives
        // 19; a stride of 8 would let squares of different lines collide.
        return static_cast<std::int64_t>(line) * (numCols + 2) + col;
    };
    std::vector<IssuePtr> kept;
    kept.reserve(activeValidationIssues_.size());
    for (auto& issue : activeValidationIssues_) {
        if (keptKeys.count(issue->GetIssueKey()) != 0) {
            continue;
        }
        const bool touching = issue->issueType == IssueType::TENT_ADJACENT_TO_ANOTHER_TENT;
        if (touching) {
            bool symmetric = false;
            // The break below leaves only the inner loop, so the outer condition tests the flag
            // too.
            for (std::int32_t l = issue->refLine - 1; l <= issue->refLine + 1 && !symmetric; ++l) {
                for (std::int32_t c = issue->refCol - 1; c <= issue->refCol + 1; ++c) {
                    if (keptTouchingTents.count(squareKey(l, c)) != 0) {
                        symmetric = true;
                        break;
                    }
                }
            }
            if (symmetric) {
                continue;
            }
            keptTouchingTents.insert(squareKey(issue->refLine, issue->refCol));
        }
        // The key must be read before the pointer is moved into the kept list on the next line.
        keptKeys.insert(issue->GetIssueKey());
        kept.push_back(std::move(issue));
    }
    activeValidationIssues_ = std::move(kept);
}

// Returns the front entry without testing whether it still applies; null when the list is empty.
BivoCurrentMatch::IssuePtr BivoCurrentMatch::GetFirstNewValidationIssue() const {
    return activeValidationIssues_.empty() ? nullptr : activeValidationIssues_.front();
}

// Matches by key rather than by pointer, so a separate object describing the same issue is found
// as well. Returns -1 when nothing matches, and a null argument throws.
std::int32_t BivoCurrentMatch::GetIndexOfIssue(const BivoValidationIssueData* issue) const {
    if (!issue) {
        throw std::invalid_argument("ActiveIssue is null!!");
    }
    for (std::size_t i = 0; i < activeValidationIssues_.size(); ++i) {
        if (activeValidationIssues_[i]->GetIssueKey() == issue->GetIssueKey()) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Erases outdated issues from the front until one still applies, and returns that one. The
// returned issue stays in the list, so a second call on an unchanged board gives the same issue
// again.
BivoCurrentMatch::IssuePtr BivoCurrentMatch::GetAndConsumeNextValidationError() {
    if (IsTutorialMatch()) {
        return nullptr;
    }
    while (!activeValidationIssues_.empty()) {
        if (IsValidationErrorStillApplicable(activeValidationIssues_.front().get())) {
            return activeValidationIssues_.front();
        }
        NoteChange();
        activeValidationIssues_.erase(activeValidationIssues_.begin());
    }
    return nullptr;
}

// Asks a single rule about a single square and records nothing. Off the board the four known types
// answer false, while an unknown type throws wherever the square is.
bool BivoCurrentMatch::IsErrorBallonApplicable(std::int32_t line, std::int32_t col,
                                               BivoSquareErrorBalloonType errorType) {
    if (IsOutsideBoard(line, col)) {
        // A negative line or column would widen the rule's area to the whole board.
        if (errorType == BivoSquareErrorBalloonType::TENT_WITHOUT_TREE ||
            errorType == BivoSquareErrorBalloonType::TREE_WITHOUT_TENT ||
            errorType == BivoSquareErrorBalloonType::ADJACENT_TENTS ||
            errorType == BivoSquareErrorBalloonType::TREE_WITHOUT_OWN_TENT) {
            return false;
        }
    }
    switch (errorType) {
        case BivoSquareErrorBalloonType::TENT_WITHOUT_TREE:
            return RunValidationTentWithoutAdjacentTree(false, false, line, col);
        case BivoSquareErrorBalloonType::TREE_WITHOUT_TENT:
            return RunValidationTreeWithZeroTents(false, false, line, col);
        case BivoSquareErrorBalloonType::ADJACENT_TENTS:
            return RunValidationTwoAdjacentTents(false, false, line, col);
        case BivoSquareErrorBalloonType::TREE_WITHOUT_OWN_TENT:
            return RunValidationTreeWithoutOwnTent(false, line, col);
    }
    throw GameError("Unknown error type: " + std::to_string(static_cast<std::int32_t>(errorType)));
}

// The first balloon that applies wins, so the array order is the priority: a tent that touches
// another tent and also lacks a tree shows ADJACENT_TENTS. The two tree balloons cannot both
// apply, because trees are reported without their own tent only when each tree has some tent
// beside it.
std::optional<BivoSquareErrorBalloonType> BivoCurrentMatch::GetErrorBalloonOfSquare(
    std::int32_t line, std::int32_t col) {
    static constexpr BivoSquareErrorBalloonType kBalloonOrder[] = {
        BivoSquareErrorBalloonType::ADJACENT_TENTS, BivoSquareErrorBalloonType::TENT_WITHOUT_TREE,
        BivoSquareErrorBalloonType::TREE_WITHOUT_TENT,
        BivoSquareErrorBalloonType::TREE_WITHOUT_OWN_TENT};
    for (const BivoSquareErrorBalloonType balloon : kBalloonOrder) {
        if (IsErrorBallonApplicable(line, col, balloon)) {
            return balloon;
        }
    }
    return std::nullopt;
}

}  // namespace bivo
