/*
 * Turns a rule violation into pulsing squares, flashing counts and a stored explanation. Stepping
 * and re-showing both look up the current issue's index in the match's active list and then go
 * through Show, which selects the issue, animates the board and collects the numbers its text
 * quotes. Texts are kept beside weak references to their issues, so finding one takes the same
 * issue object, not an equal one. The selection is a shared pointer and can outlive the issue's
 * place in the match's list.
 */
#include "match_screen/issue_display.h"

#include "match_screen/assistant_services.h"
#include "match_screen/board_views.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "model/current_match.h"

namespace bivo {

namespace {

void PulseSquare(const BivoBoardViews& views, int line, int col) {
    if (BivoInnerSquareScript* view = views.GetInnerSquareScript(line, col)) {
        view->RefreshActivateHighlightSquareForValidationError();
    }
}

void FlashHeader(const std::vector<BivoHeaderSquareScript*>& headers, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < headers.size() &&
        headers[static_cast<std::size_t>(index)] != nullptr) {
        headers[static_cast<std::size_t>(index)]->StartAnimHighlightHeaderValidationWrongNumber();
    }
}

}  // namespace

bool BivoIssueDisplay::IsCurrent(BivoValidationIssueType issueType, int lineIndex,
                                 int colIndex) const {
    return current_ != nullptr && current_->issueType == issueType &&
           (lineIndex < 0 || current_->refLine == lineIndex) &&
           (colIndex < 0 || current_->refCol == colIndex);
}

std::vector<std::int32_t> BivoIssueDisplay::ShowOnBoard(const BivoCurrentMatch& match,
                                                        const BivoValidationIssueData& issue) {
    std::vector<std::int32_t> params;
    switch (issue.issueType) {
        case BivoValidationIssueType::TREE_WITH_TWO_TENTS:
        case BivoValidationIssueType::TENT_ADJACENT_TO_ANOTHER_TENT:
            for (const SquarePos& pos : issue.GetBlinkSquares()) {
                PulseSquare(views_, pos.line, pos.col);
            }
            break;
        case BivoValidationIssueType::TREE_WITH_ZERO_TENTS:
        case BivoValidationIssueType::TENT_HAS_NO_ADJACENT_TREE:
        case BivoValidationIssueType::TENT_HAS_NO_UNLINKED_ADJACENT_TREE:
        case BivoValidationIssueType::TREE_HAS_NO_UNLINKED_ADJACENT_TENT:
        case BivoValidationIssueType::TREE_WITHOUT_OWN_TENT:
            PulseSquare(views_, issue.refLine, issue.refCol);
            break;
        case BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE:
        case BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_COL: {
            const bool isLine =
                issue.issueType == BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE;
            const int index = isLine ? issue.refLine : issue.refCol;
            FlashHeader(isLine ? views_.HeaderLines() : views_.HeaderCols(), index);
            FlashHeader(isLine ? views_.FloatingHeaderLines() : views_.FloatingHeaderCols(), index);
            for (const SquarePos& pos : issue.GetBlinkSquares()) {
                if (pos.line >= 0 && pos.col >= 0) {
                    PulseSquare(views_, pos.line, pos.col);
                }
            }
            // The text receives placed count, index and total in this order; the index is the one
            // that picked the header, without adding one.
            params = {match.GetPlacedTentsOfLineOrCol(isLine, index), index,
                      match.GetTotalTentsOfLineOrCol(isLine, index)};
            break;
        }
        case BivoValidationIssueType::TENTS_OVERALL_LESS_THAN_TREES:
        case BivoValidationIssueType::TENTS_OVERALL_MORE_THAN_TREES:
            params = {match.GetCountOfPlacedTents(), match.boardRaw->numTrees};
            break;
    }
    return params;
}

void BivoIssueDisplay::Show(const BivoCurrentMatch& match, IssuePtr issue,
                            BivoAssistantServices* texts) {
    if (issue == nullptr) {
        return;
    }
    current_ = issue;
    views_.seqNumShownForIssue = true;
    const std::vector<std::int32_t> params = ShowOnBoard(match, *issue);
    if (texts == nullptr) {
        return;
    }
    // Dropping the issue's earlier entry leaves at most one text per issue, rewritten with the
    // counts of this showing. Entries whose issue has died go in the same pass.
    std::erase_if(texts_, [&](const auto& entry) {
        return entry.first.expired() || entry.first.lock() == issue;
    });
    texts_.emplace_back(issue, texts->GetValidationIssueText(issue->issueType, params));
}

void BivoIssueDisplay::ShowNextPrev(const BivoCurrentMatch& match, bool isNext,
                                    BivoAssistantServices* texts) {
    const auto& issues = match.activeValidationIssues;
    if (issues.empty()) {
        return;
    }
    const auto n = static_cast<std::int32_t>(issues.size());
    const std::int32_t i = match.GetIndexOfIssue(current_.get());
    // Adding n keeps the step back from index 0 from going negative: with 3 issues it gives (0 + 3
    // - 1) % 3 = 2, and the step on from 2 gives 6 % 3 = 0.
    const std::int32_t next = isNext ? (i + n + 1) % n : (i + n - 1) % n;
    Show(match, issues[static_cast<std::size_t>(next)], texts);
}

bool BivoIssueDisplay::ReShowCurrent(const BivoCurrentMatch& match, BivoAssistantServices* texts) {
    if (current_ == nullptr) {
        return false;
    }
    const std::int32_t index = match.GetIndexOfIssue(current_.get());
    // The match no longer lists the issue: nothing is animated, and the selection stays for the
    // caller to clear.
    if (index < 0) {
        return false;
    }
    Show(match, match.activeValidationIssues[static_cast<std::size_t>(index)], texts);
    return true;
}

const std::string& BivoIssueDisplay::TextOf(const BivoValidationIssueData& issue) const {
    static const std::string kNone;
    for (const auto& [owner, text] : texts_) {
        // An expired owner locks to null, which cannot equal the address of a live issue, so its
        // leftover text is never returned.
        if (owner.lock().get() == &issue) {
            return text;
        }
    }
    return kNone;
}

}  // namespace bivo
