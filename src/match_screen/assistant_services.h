#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/validation_issue.h"
#include "platform/scene/event.h"

namespace bivo {

// What the assistant bar, the issue display and the hint sequence ask of the game beyond the
// screen's own services: spending coins, the toast, the rewarded video, the analytics event of a
// hint that could not be built, the banner-size notification and the composed texts of the
// current language. The game serves it through the game manager (BivoGameAssistantServices);
// screen tests serve it with a recording fake.
class BivoAssistantServices {
public:
    virtual ~BivoAssistantServices() = default;

    // Coins owned (from the preferences) and spending them (never below 0).
    virtual int GetNumberOfCoins() = 0;
    virtual void SpendCoins(int coins) = 0;

    // The toast.
    virtual void ShowToast(const std::string& text) = 0;
    virtual bool IsShowingToast() = 0;
    virtual void ResetCurrentToast() = 0;

    // Rewarded videos for hints.
    virtual bool HasRewardedVideoLoaded(bool refreshCacheAfter2s) = 0;
    virtual void PreloadRewardedVideoIfPossible() = 0;
    virtual bool ShowRewardedVideoMatchHints() = 0;

    // Analytics: a hint was asked for but none could be built.
    virtual void SendNoMoreHintsBug() = 0;

    // Raised when the advert banner's height changed; none when there is no such notification.
    virtual Event<>* GetBannerSizeChangedEvent() = 0;

    virtual void PlayButtonSound() = 0;

    // Texts.
    virtual std::string GetAssistantTitleAssistant() = 0;
    virtual std::string GetAssistantTitleTutorial() = 0;
    virtual std::string GetAssistantTitleIssueNumber(int selectedIssueIndex,
                                                     int totalVisibleIssues) = 0;
    virtual std::string GetCoinsOnWatchVideo(int coinsGiven) = 0;
    virtual std::string GetNotEnoughCoinsForHint(int ownedCoins, int hintPrice) = 0;
    virtual std::string GetPhraseLoadingVideo() = 0;
    virtual std::string GetValidationIssueText(BivoValidationIssueType type,
                                               std::span<const std::int32_t> intParams) = 0;
    virtual std::string GetTutorialOverlayExplainText(const std::string& seqCodeName) = 0;
    virtual std::string GetTutorialOverlayActionText(const std::string& seqCodeName) = 0;
    // A plain label text by key; none when the key cannot be had.
    virtual std::optional<std::string> GetTranslatedText(const std::string& key) = 0;
};

}  // namespace bivo
