#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/assistant_services.h"
#include "match_test_support.h"
#include "platform/storage/resource_locator.h"
#include "services/translation_manager.h"

namespace bivo::test {

// The assistant's needs served over the screen tests' fake game: coins are the fake game's,
// toasts, video requests and analytics events are recorded, and the texts are the game's own
// English texts.
class FakeAssistantServices : public BivoAssistantServices {
public:
    explicit FakeAssistantServices(FakeGame& game,
                                   BivoLanguageType language = BivoLanguageType::EN);

    int GetNumberOfCoins() override { return game_.coins; }
    void SpendCoins(int coins) override;
    void ShowToast(const std::string& text) override;
    bool IsShowingToast() override { return game_.toast.has_value(); }
    void ResetCurrentToast() override;
    bool HasRewardedVideoLoaded(bool) override { return false; }
    void PreloadRewardedVideoIfPossible() override { ++videoPreloads; }
    bool ShowRewardedVideoMatchHints() override { return false; }
    void SendNoMoreHintsBug() override { analytics.push_back("NO_MORE_HINTS_BUG"); }
    Event<>* GetBannerSizeChangedEvent() override { return &bannerSizeChanged; }
    void PlayButtonSound() override { game_.sounds.push_back("button"); }
    std::string GetAssistantTitleAssistant() override;
    std::string GetAssistantTitleTutorial() override;
    std::string GetAssistantTitleIssueNumber(int selectedIssueIndex,
                                             int totalVisibleIssues) override;
    std::string GetCoinsOnWatchVideo(int coinsGiven) override;
    std::string GetNotEnoughCoinsForHint(int ownedCoins, int hintPrice) override;
    std::string GetPhraseLoadingVideo() override;
    std::string GetValidationIssueText(BivoValidationIssueType type,
                                       std::span<const std::int32_t> intParams) override;
    std::string GetTutorialOverlayExplainText(const std::string& seqCodeName) override;
    std::string GetTutorialOverlayActionText(const std::string& seqCodeName) override;
    std::optional<std::string> GetTranslatedText(const std::string& key) override;

    std::vector<std::string> toasts;
    std::vector<std::string> analytics;
    // Parameters of every issue text asked for, in order.
    std::vector<std::pair<BivoValidationIssueType, std::vector<std::int32_t>>> issueTexts;
    int videoPreloads = 0;
    Event<> bannerSizeChanged;

private:
    FakeGame& game_;
    ResourceLocator resources_;
    BivoTranslationManager translation_;
};

// A match screen whose assistant is served by FakeAssistantServices.
class AssistantHarness : public MatchScreenHarness {
public:
    void OpenWithAssistant(std::shared_ptr<BivoStaticBoardRaw> board);
    BivoMatchAssistantOverlayScript& Assistant();
    FakeAssistantServices& Fake() { return *fake_; }
    // Taps twice: a tent, then waits for the validation.
    void PlaceTentAndValidate(int line, int col);

private:
    FakeAssistantServices* fake_ = nullptr;
};

}  // namespace bivo::test
