/*
 * Connects the abstract services the match screen works against to the running game. A call
 * arrives through the BivoMatchServices interface and is answered from the two managers held by
 * reference. The adapter has no state of its own, so replacing it loses nothing.
 */
#pragma once

#include "match_screen/match_services.h"

namespace bivo {

// Forward declarations are enough because only references are held here; the source file includes
// the full manager types.
class BivoGameManager;
class BivoSoundManager;

// The match screen's needs served by the game manager and its managers: the current match, the
// save manager, the preferences, the translation, the ads manager and the sound manager. Both
// managers outlive the screen.
class BivoGameMatchServices : public BivoMatchServices {
public:
    // Only binds the references and calls neither manager. What the game manager holds is looked
    // up when a method runs, so a match that is set later is still found.
    BivoGameMatchServices(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : gameManager_(gameManager), soundManager_(soundManager) {}

    BivoCurrentMatch* GetCurrentMatch() override;
    BivoPrefsManager* GetPrefsManager() override;
    void InitializeOnScreenStart() override;
    void UpdateGameManager() override;
    void SaveOngoingMatch() override;
    void SaveFinishedMatch() override;
    void SetHasUsedTwoFingerToZoom() override;
    void SetHasUsedTwoFingerToDrag() override;
    void IncrementNumberOfPlayedMinutesWithoutInterstitial() override;
    std::int32_t GetPlayedSecondsNotYetCounted() override;
    void SetPlayedSecondsNotYetCounted(std::int32_t seconds) override;
    int GetNumberOfCoins() override;
    void IncrementNumberOfMatchesFinished(BivoDifficultyType diff) override;
    void GiveCoinsDueToMatchFinished(BivoDifficultyType diff) override;
    int GetNumberOfCoinsPerDiff(BivoDifficultyType diff) override;
    BivoDifficultyType GetSelectedDiff() override;
    void SetLastFinishedMatch(BivoDifficultyType diff, int boardNum) override;
    std::string GetWorldBoardDiffAndNum(BivoDifficultyType diff, int boardNum) override;
    // An empty result tells the caller to keep the label's own text.
    std::optional<std::string> GetTranslatedText(const std::string& key) override;
    bool SpeaksOfTheMouse() override;
    std::optional<std::string> GetCurrentToastText() override;
    Event<>* GetToastChangedEvent() override;
    // Ownership of the returned object passes to the caller.
    std::unique_ptr<BivoAssistantServices> BuildAssistantServices() override;
    float GetCurrentBannerHeightFactor() override;
    float GetBannerHeightCanvasUnits() override;
    void SetBannerHeightCanvasUnits(float height) override;
    void NotifyChangedBannerSize() override;
    void SetBannerVisibleByScreenFlow(bool visible) override;
    void PreloadRewardedVideoIfPossible() override;
    bool IsFullScreenAdShowing() override;
    void PlaySoundToggleSquare(BivoSquareState state) override;
    void PlayButtonSound() override;
    void PlaySoundVictory() override;
    void PlaySoundErrorIssue() override;
    void PlaySoundToggleLinkTree() override;

private:
    // A reference cannot be rebound, so serving a different manager takes a new adapter.
    BivoGameManager& gameManager_;
    BivoSoundManager& soundManager_;
};

}  // namespace bivo
