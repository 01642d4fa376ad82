#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/validation_issue.h"

namespace bivo {

class BivoAssistantServices;
class BivoBoardViews;
class BivoCurrentMatch;

// The issue display of the match screen: which rule violation is shown, showing one on the board
// (its squares pulse, its row's or column's counts flash) with its explanation, and stepping to
// the next or previous one. The explanations are the screen's: the match's issues carry none.
class BivoIssueDisplay {
public:
    using IssuePtr = std::shared_ptr<BivoValidationIssueData>;

    explicit BivoIssueDisplay(BivoBoardViews& views) : views_(views) {}

    // The issue the assistant's bar shows (none: no issue selected).
    const IssuePtr& Current() const { return current_; }
    void SetCurrent(IssuePtr issue) { current_ = std::move(issue); }
    bool IsCurrent(BivoValidationIssueType issueType, int lineIndex, int colIndex) const;

    // Selects the issue and shows it on the board; its explanation is written with the texts
    // (none: the explanation stays as it was).
    void Show(const BivoCurrentMatch& match, IssuePtr issue, BivoAssistantServices* texts);
    // The issue after (or before) the current one among the match's, wrapping around.
    void ShowNextPrev(const BivoCurrentMatch& match, bool isNext, BivoAssistantServices* texts);
    // Shows the current issue again while the match still has it; answers whether it did.
    bool ReShowCurrent(const BivoCurrentMatch& match, BivoAssistantServices* texts);
    // The explanation written for an issue when it was last shown (empty: not shown yet).
    const std::string& TextOf(const BivoValidationIssueData& issue) const;

private:
    // Pulses and flashes what the issue names; answers the numbers its explanation quotes.
    std::vector<std::int32_t> ShowOnBoard(const BivoCurrentMatch& match,
                                          const BivoValidationIssueData& issue);

    BivoBoardViews& views_;
    IssuePtr current_;
    // The explanations of the issues shown, kept while their issue lives.
    std::vector<std::pair<std::weak_ptr<const BivoValidationIssueData>, std::string>> texts_;
};

}  // namespace bivo
