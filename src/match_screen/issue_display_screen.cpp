// The issue display of the match screen: showing a rule violation on the board (pulsing squares,
// flashing counts) with its explanation, re-showing it every few seconds while the assistant
// shows it, stepping to the next or previous one.
#include <cstdint>
#include <string>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_screen_script.h"
#include "model/current_match.h"

namespace bivo {

namespace {

void PulseSquare(BivoMatchScreenScript& screen, int line, int col) {
    if (BivoInnerSquareScript* view = screen.GetInnerSquareScript(line, col)) {
        view->RefreshActivateHighlightSquareForValidationError();
    }
}

void FlashHeader(const std::vector<BivoHeaderSquareScript*>& headers, int index) {
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // number.
    if (index >= 0 && static_cast<std::size_t>(index) < headers.size() &&
        headers[static_cast<std::size_t>(index)] != nullptr) {
        headers[static_cast<std::size_t>(index)]->StartAnimHighlightHeaderValidationWrongNumber();
    }
}

}  // namespace

// Starts the animations the violation calls for and returns the numbers its explanation quotes;
// the list stays empty for violations that concern only squares. A current match must exist, as it
// is dereferenced without a test; ShowValidationIssueAnimation checks that first.
std::vector<std::int32_t> BivoMatchScreenScript::ShowIssueOnBoard(
    const BivoValidationIssueData& issue) {
    BivoCurrentMatch& match = *GetCurrentMatch();
    std::vector<std::int32_t> params;
    switch (issue.issueType) {
        case BivoValidationIssueType::TREE_WITH_TWO_TENTS:
        case BivoValidationIssueType::TENT_ADJACENT_TO_ANOTHER_TENT:
            for (const SquarePos& pos : issue.GetBlinkSquares()) {
                PulseSquare(*this, pos.line, pos.col);
            }
            break;
        case BivoValidationIssueType::TREE_WITH_ZERO_TENTS:
        case BivoValidationIssueType::TENT_HAS_NO_ADJACENT_TREE:
        case BivoValidationIssueType::TENT_HAS_NO_UNLINKED_ADJACENT_TREE:
        case BivoValidationIssueType::TREE_HAS_NO_UNLINKED_ADJACENT_TENT:
        case BivoValidationIssueType::TREE_WITHOUT_OWN_TENT:
            // These violations are about a single tree or tent, so the issue's own position is
            // pulsed and its blink squares are not read.
            PulseSquare(*this, issue.refLine, issue.refCol);
            break;
        case BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE:
        case BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_COL: {
            const bool isLine =
                issue.issueType == BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE;
            const int index = isLine ? issue.refLine : issue.refCol;
            if (isLine) {
                // Fixed and floating headers are separate lists with the same indexing, so both
                // are told to flash.
                FlashHeader(views_.HeaderLines(), index);
                FlashHeader(views_.FloatingHeaderLines(), index);
            } else {
                FlashHeader(views_.HeaderCols(), index);
                FlashHeader(views_.FloatingHeaderCols(), index);
            }
            for (const SquarePos& pos : issue.GetBlinkSquares()) {
                if (pos.line >= 0 && pos.col >= 0) {
                    PulseSquare(*this, pos.line, pos.col);
                }
            }
            params = {match.GetPlacedTentsOfLineOrCol(isLine, index), index,
                      match.GetTotalTentsOfLineOrCol(isLine, index)};
            break;
        }
        case BivoValidationIssueType::TENTS_OVERALL_LESS_THAN_TREES:
        case BivoValidationIssueType::TENTS_OVERALL_MORE_THAN_TREES:
            // Overall counts belong to no particular square or header, so nothing is animated and
            // only the numbers are returned.
            params = {match.GetCountOfPlacedTents(), match.boardRaw->numTrees};
            break;
    }
    return params;
}

void BivoMatchScreenScript::ShowValidationIssueAnimation(
    std::shared_ptr<BivoValidationIssueData> issueToShow) {
    // Both tests come before any change, so a call that cannot show anything leaves the previous
    // selection in place.
    if (issueToShow == nullptr || GetCurrentMatch() == nullptr) {
        return;
    }
    currentShowingValidationIssue_ = issueToShow;
    views_.seqNumShownForIssue = true;
    const std::vector<std::int32_t> params = ShowIssueOnBoard(*issueToShow);
    BivoAssistantServices* texts =
        assistantScript != nullptr ? assistantScript->GetServices() : nullptr;
    // Without the assistant's services the issue is still selected and animated, and a text
    // written for it earlier remains.
    if (texts == nullptr) {
        return;
    }
    // The old text must go before the new one is appended, since the lookup returns the first
    // match and would keep finding outdated counts.
    std::erase_if(issueTexts_, [&](const auto& entry) {
        return entry.first.expired() || entry.first.lock() == issueToShow;
    });
    issueTexts_.emplace_back(issueToShow,
                             texts->GetValidationIssueText(issueToShow->issueType, params));
}

const std::string& BivoMatchScreenScript::GetValidationIssueText(
    const BivoValidationIssueData& issue) const {
    static const std::string kNone;
    for (const auto& [owner, text] : issueTexts_) {
        // The returned reference points into issueTexts_, so it holds only until the next showing
        // that rewrites the list; copy the text to keep it longer.
        if (owner.lock().get() == &issue) {
            return text;
        }
    }
    return kNone;
}

void BivoMatchScreenScript::ShowNextPrevValidationIssue(bool isNext) {
    BivoCurrentMatch* match = GetCurrentMatch();
    if (match == nullptr || match->activeValidationIssues.empty()) {
        return;
    }
    const auto& issues = match->activeValidationIssues;
    const auto n = static_cast<std::int32_t>(issues.size());
    const std::int32_t i = match->GetIndexOfIssue(currentShowingValidationIssue_.get());
    // An index of -1 steps forward to the first issue: with 4 issues, (-1 + 4 + 1) % 4 = 0. From
    // the last, (3 + 4 + 1) % 4 is 0 as well.
    const std::int32_t next = isNext ? (i + n + 1) % n : (i + n - 1) % n;
    ShowValidationIssueAnimation(issues[static_cast<std::size_t>(next)]);
}

void BivoMatchScreenScript::ReShowCurrentValidationIssue() {
    // Repeating is tied to the assistant being visible with issue details open, so the board stops
    // pulsing once the player leaves them.
    if (assistantScript == nullptr || !assistantScript->IsActiveAndVisible() ||
        !assistantScript->IsShowingIssueInfo()) {
        return;
    }
    BivoCurrentMatch* match = GetCurrentMatch();
    if (match == nullptr || currentShowingValidationIssue_ == nullptr) {
        return;
    }
    const std::int32_t index = match->GetIndexOfIssue(currentShowingValidationIssue_.get());
    if (index < 0) {
        return;
    }
    ShowValidationIssueAnimation(match->activeValidationIssues[static_cast<std::size_t>(index)]);
    // Refreshed last, after the explanation has been rewritten with the current counts.
    assistantScript->RefreshAssistantPanel();
}

}  // namespace bivo
