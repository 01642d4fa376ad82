#pragma once

#include "match_screen/assistant_services.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;

// The assistant's needs served by the game manager: the preferences for coins, the toast, the ads
// manager, the analytics manager, the banner notification and the translation manager; and the
// button click by the sound manager. Both managers outlive the screen.
class BivoGameAssistantServices : public BivoAssistantServices {
public:
    BivoGameAssistantServices(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : gameManager_(gameManager), soundManager_(soundManager) {}

    int GetNumberOfCoins() override;
    void SpendCoins(int coins) override;
    void ShowToast(const std::string& text) override;
    bool IsShowingToast() override;
    void ResetCurrentToast() override;
    bool HasRewardedVideoLoaded(bool refreshCacheAfter2s) override;
    void PreloadRewardedVideoIfPossible() override;
    bool ShowRewardedVideoMatchHints() override;
    void SendNoMoreHintsBug() override;
    Event<>* GetBannerSizeChangedEvent() override;
    void PlayButtonSound() override;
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

private:
    BivoGameManager& gameManager_;
    BivoSoundManager& soundManager_;
};

}  // namespace bivo
