/*
 * Serves the match screen's requests by passing them to the game manager, the managers it holds
 * and the sound manager. Nothing is cached here, so a read returns what the managers hold at that
 * moment. The two save calls go a step further: they have the current match build its save data
 * and give that to the save manager. Translation lookups turn a failure into an empty result, so a
 * missing text does not interrupt the screen.
 */
#include "match_screen/game_match_services.h"

#include "match_screen/assistant_game_services.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo {

// The game manager keeps ownership. The result is null while there is no current match, so callers
// must test it.
BivoCurrentMatch* BivoGameMatchServices::GetCurrentMatch() {
    return gameManager_.currentMatch.get();
}

// Ownership stays with the game manager. Later methods here use the same pointer without a test,
// so the preferences must exist before the screen calls them.
BivoPrefsManager* BivoGameMatchServices::GetPrefsManager() {
    return gameManager_.prefsManager.get();
}

void BivoGameMatchServices::InitializeOnScreenStart() {
    gameManager_.InitializeOnScreenStart();
}

void BivoGameMatchServices::UpdateGameManager() {
    gameManager_.Update();
}

// Does nothing without a current match. Otherwise the data is built at the moment of the call, so
// moves made afterwards need another save.
void BivoGameMatchServices::SaveOngoingMatch() {
    if (gameManager_.currentMatch != nullptr) {
        gameManager_.saveManager->SaveOngoingMatch(
            gameManager_.currentMatch->BuildOngoingSaveData());
    }
}

// Must run while the finished match is still the current one; once it is replaced or cleared, this
// would save another board or nothing.
void BivoGameMatchServices::SaveFinishedMatch() {
    if (gameManager_.currentMatch != nullptr) {
        gameManager_.saveManager->SaveFinishedMatch(
            gameManager_.currentMatch->BuildFinishedMatchData());
    }
}

void BivoGameMatchServices::SetHasUsedTwoFingerToZoom() {
    gameManager_.prefsManager->SetHasUsedTwoFingerToZoom();
}

void BivoGameMatchServices::SetHasUsedTwoFingerToDrag() {
    gameManager_.prefsManager->SetHasUsedTwoFingerToDrag();
}

void BivoGameMatchServices::IncrementNumberOfPlayedMinutesWithoutInterstitial() {
    gameManager_.prefsManager->IncrementNumberOfPlayedMinutesWithoutInterstitial();
}

// The remainder lives in the game manager and not in the clock, so 40 s left over from one board
// and 20 s of the next can make up a full minute.
std::int32_t BivoGameMatchServices::GetPlayedSecondsNotYetCounted() {
    return gameManager_.playedSecondsNotYetCounted;
}

// Replaces the stored value; a caller that accumulates has to read it first and write back the
// sum.
void BivoGameMatchServices::SetPlayedSecondsNotYetCounted(std::int32_t seconds) {
    gameManager_.playedSecondsNotYetCounted = seconds;
}

int BivoGameMatchServices::GetNumberOfCoins() {
    return gameManager_.prefsManager->GetNumberOfCoins();
}

void BivoGameMatchServices::IncrementNumberOfMatchesFinished(BivoDifficultyType diff) {
    gameManager_.prefsManager->IncrementNumberOfMatchesFinished(diff);
}

// Giving the coins and counting the finished match are separate calls, and neither makes the other
// here.
void BivoGameMatchServices::GiveCoinsDueToMatchFinished(BivoDifficultyType diff) {
    gameManager_.GiveCoinsDueToMatchFinished(diff);
}

// A static call: the amount is not read from this particular game manager object.
int BivoGameMatchServices::GetNumberOfCoinsPerDiff(BivoDifficultyType diff) {
    return BivoGameManager::GetNumberOfCoinsPerDiff(diff);
}

BivoDifficultyType BivoGameMatchServices::GetSelectedDiff() {
    return gameManager_.selectedDiff;
}

// The board number is stored twice, as the last finished board and as the board whose star
// animation is pending. The second field holds a number despite its "is" prefix.
void BivoGameMatchServices::SetLastFinishedMatch(BivoDifficultyType diff, int boardNum) {
    gameManager_.lastFinishedMatchBoardDiff = diff;
    gameManager_.lastFinishedMatchBoardNum = boardNum;
    gameManager_.isPendingAnimateStarToBoardNum = boardNum;
}

std::string BivoGameMatchServices::GetWorldBoardDiffAndNum(BivoDifficultyType diff, int boardNum) {
    return gameManager_.translationManager->GetWorldBoardDiffAndNum(diff, boardNum);
}

// Any standard exception from the lookup ends as an empty optional, which is different from a
// translation that is an empty string.
std::optional<std::string> BivoGameMatchServices::GetTranslatedText(const std::string& key) {
    try {
        return gameManager_.translationManager->GetTranslatedElement(key);
    } catch (const std::exception&) {
        // A label whose key is not in this language keeps its built-in text.
        return std::nullopt;
    }
}

bool BivoGameMatchServices::SpeaksOfTheMouse() {
    return gameManager_.translationManager->HasMouseWords();
}

std::optional<std::string> BivoGameMatchServices::GetCurrentToastText() {
    return gameManager_.currentShowingToastText;
}

// Points at the game manager's own event, so the caller must not delete it or use it after the
// manager is gone.
Event<>* BivoGameMatchServices::GetToastChangedEvent() {
    return &gameManager_.OnToastChanged;
}

// Each call makes a new object that the caller owns, built on the same two managers the screen
// uses.
std::unique_ptr<BivoAssistantServices> BivoGameMatchServices::BuildAssistantServices() {
    return std::make_unique<BivoGameAssistantServices>(gameManager_, soundManager_);
}

float BivoGameMatchServices::GetBannerHeightCanvasUnits() {
    return gameManager_.adsManager->GetBannerHeightCanvasUnits();
}

void BivoGameMatchServices::SetBannerHeightCanvasUnits(float height) {
    gameManager_.adsManager->SetBannerHeightCanvasUnits(height);
}

float BivoGameMatchServices::GetCurrentBannerHeightFactor() {
    return gameManager_.adsManager->GetCurrentBannerHeightFactor();
}

// The event carries no height, so the new one has to be stored before this call, or listeners that
// read it back get the old value.
void BivoGameMatchServices::NotifyChangedBannerSize() {
    gameManager_.OnBannerSizeChanged.Raise();
}

void BivoGameMatchServices::SetBannerVisibleByScreenFlow(bool visible) {
    gameManager_.adsManager->SetBannerVisibleByScreenFlow(visible);
}

void BivoGameMatchServices::PreloadRewardedVideoIfPossible() {
    gameManager_.adsManager->PreloadRewardedVideoIfPossible();
}

bool BivoGameMatchServices::IsFullScreenAdShowing() {
    return gameManager_.adsManager->IsFullScreenAdShowing();
}

void BivoGameMatchServices::PlaySoundToggleSquare(BivoSquareState state) {
    soundManager_.PlaySoundToggleSquare(state);
}

void BivoGameMatchServices::PlayButtonSound() {
    soundManager_.PlayButtonSound();
}

void BivoGameMatchServices::PlaySoundVictory() {
    soundManager_.PlaySoundVictory();
}

// Adds no delay of its own; the wait after a wrong count is asked for through the board view host.
void BivoGameMatchServices::PlaySoundErrorIssue() {
    soundManager_.PlaySoundErrorIssue();
}

void BivoGameMatchServices::PlaySoundToggleLinkTree() {
    soundManager_.PlaySoundToggleLinkTree();
}

}  // namespace bivo
