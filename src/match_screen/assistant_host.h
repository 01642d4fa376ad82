#pragma once

#include <memory>
#include <string>

#include "model/hint_data.h"
#include "model/validation_issue.h"

namespace bivo {

class BivoCurrentMatch;
class Node;

// What the assistant's bar asks of the match screen: the match, the issue shown and its
// explanation, showing an issue or the next one, a hint's animation, the free area and the
// advert strip it stands above.
class BivoAssistantHost {
public:
    virtual BivoCurrentMatch* GetCurrentMatch() const = 0;
    virtual const std::shared_ptr<BivoValidationIssueData>& GetCurrentShowingValidationIssue()
        const = 0;
    virtual void SetCurrentShowingValidationIssue(
        std::shared_ptr<BivoValidationIssueData> issue) = 0;
    // The explanation written for an issue when it was last shown (empty: not shown yet).
    virtual const std::string& GetValidationIssueText(
        const BivoValidationIssueData& issue) const = 0;
    virtual void ShowValidationIssueAnimation(std::shared_ptr<BivoValidationIssueData> issue) = 0;
    virtual void ShowNextPrevValidationIssue(bool isNext) = 0;
    virtual void ShowHintAnimationAndOpenSquares(BivoHintData hint) = 0;
    virtual bool IsAnimatingHintRightNow() const = 0;
    virtual void UpdateCameraFreeArea() = 0;
    virtual Node* GetBottomBannerRect() const = 0;

protected:
    ~BivoAssistantHost() = default;
};

}  // namespace bivo
