/*
 * Forwards the assistant's requests about coins, toasts, rewarded videos, sound and texts to the
 * game's managers. The ads and analytics managers may be null: questions to them then answer false
 * and actions do nothing. The preferences and translation managers are used without a check, so
 * they must be set before the methods that need them are called.
 */
#include "match_screen/assistant_game_services.h"

#include "persistence/prefs_manager.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"
#include "services/translation_manager.h"

namespace bivo {

int BivoGameAssistantServices::GetNumberOfCoins() {
    return gameManager_.prefsManager->GetNumberOfCoins();
}

void BivoGameAssistantServices::SpendCoins(int coins) {
    gameManager_.prefsManager->SpendCoins(coins);
}

void BivoGameAssistantServices::ShowToast(const std::string& text) {
    gameManager_.ShowToast(text);
}

// A toast counts as showing for as long as the optional holds a text, even an empty one.
bool BivoGameAssistantServices::IsShowingToast() {
    return gameManager_.currentShowingToastText.has_value();
}

void BivoGameAssistantServices::ResetCurrentToast() {
    gameManager_.ResetCurrentToast();
}

// The null test must stay on the left, since it stops the call from being made without a manager.
// False therefore means either no ads manager or no video reported as loaded.
bool BivoGameAssistantServices::HasRewardedVideoLoaded(bool refreshCacheAfter2s) {
    return gameManager_.adsManager != nullptr &&
           gameManager_.adsManager->HasRewardedVideoLoaded(refreshCacheAfter2s);
}

void BivoGameAssistantServices::PreloadRewardedVideoIfPossible() {
    if (gameManager_.adsManager != nullptr) {
        gameManager_.adsManager->PreloadRewardedVideoIfPossible();
    }
}

// Without an ads manager this returns false and nothing is requested; otherwise the ads manager's
// own answer is passed on.
bool BivoGameAssistantServices::ShowRewardedVideoMatchHints() {
    return gameManager_.adsManager != nullptr &&
           gameManager_.adsManager->ShowRewardedVideoNow(BivoRewardedVideoType::MATCH_HINTS);
}

void BivoGameAssistantServices::SendNoMoreHintsBug() {
    if (gameManager_.analyticsManager != nullptr) {
        gameManager_.analyticsManager->SendEvent(BivoAnalyticsEvent::NO_MORE_HINTS_BUG);
    }
}

// Hands out the address of the game manager's own event, not a copy, so handlers added through it
// sit on the shared event. The caller does not own it and must not use it after the game manager
// is gone.
Event<>* BivoGameAssistantServices::GetBannerSizeChangedEvent() {
    return &gameManager_.OnBannerSizeChanged;
}

void BivoGameAssistantServices::PlayButtonSound() {
    soundManager_.PlayButtonSound();
}

std::string BivoGameAssistantServices::GetAssistantTitleAssistant() {
    return gameManager_.translationManager->GetAssistantTitleAssistant();
}

std::string BivoGameAssistantServices::GetAssistantTitleTutorial() {
    return gameManager_.translationManager->GetAssistantTitleTutorial();
}

std::string BivoGameAssistantServices::GetAssistantTitleIssueNumber(int selectedIssueIndex,
                                                                    int totalVisibleIssues) {
    return gameManager_.translationManager->GetAssistantTitleIssueNumber(selectedIssueIndex,
                                                                         totalVisibleIssues);
}

std::string BivoGameAssistantServices::GetCoinsOnWatchVideo(int coinsGiven) {
    return gameManager_.translationManager->GetCoinsOnWatchVideo(coinsGiven);
}

std::string BivoGameAssistantServices::GetNotEnoughCoinsForHint(int ownedCoins, int hintPrice) {
    return gameManager_.translationManager->GetNotEnoughCoinsForHint(ownedCoins, hintPrice);
}

std::string BivoGameAssistantServices::GetPhraseLoadingVideo() {
    return gameManager_.translationManager->GetPhraseLoadingVideo();
}

// The parameters are a view, not a copy, so the caller's numbers must stay alive for the duration
// of the call.
std::string BivoGameAssistantServices::GetValidationIssueText(
    BivoValidationIssueType type, std::span<const std::int32_t> intParams) {
    return gameManager_.translationManager->GetValidationIssueText(type, intParams);
}

std::string BivoGameAssistantServices::GetTutorialOverlayExplainText(
    const std::string& seqCodeName) {
    return gameManager_.translationManager->GetTutorialOverlayExplainText(seqCodeName);
}

std::string BivoGameAssistantServices::GetTutorialOverlayActionText(
    const std::string& seqCodeName) {
    return gameManager_.translationManager->GetTutorialOverlayActionText(seqCodeName);
}

// Turns a failed lookup into an empty optional, so callers need no exception handling for it. An
// empty translation is still returned as a value and stays distinct from a missing one. The catch
// covers only exceptions derived from std::exception, and a null translation manager is not turned
// into an empty result.
std::optional<std::string> BivoGameAssistantServices::GetTranslatedText(const std::string& key) {
    try {
        return gameManager_.translationManager->GetTranslatedElement(key);
    } catch (const std::exception&) {
        // A label whose key is not in this language keeps its built-in text.
        return std::nullopt;
    }
}

}  // namespace bivo
