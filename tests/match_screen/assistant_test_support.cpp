/*
 * Backs the match screen's assistant with the tests' fake game, so coins and the current toast
 * live in one object that both the screen and the test see. Texts are forwarded to a real
 * translation manager loaded from the source resources. The harness opens the screen first, then
 * hands the assistant its fake services and keeps a plain pointer for the test to inspect.
 */
#include "assistant_test_support.h"

#include <algorithm>
#include <filesystem>

#include "match_screen/match_screen_script.h"

namespace bivo::test {

// The translation manager is given the address of resources_, so that member must stay declared
// before translation_ in the class.
FakeAssistantServices::FakeAssistantServices(FakeGame& game, BivoLanguageType language)
    : game_(game),
      resources_(std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR)),
      translation_(nullptr, &resources_) {
    translation_.SetLanguageAndLoad(language);
}

// The balance stops at zero: spending 5 with 3 coins leaves 0, not -2.
void FakeAssistantServices::SpendCoins(int coins) {
    game_.coins = std::max(0, game_.coins - coins);
}

// Recorded twice: toasts keeps the whole history, while the game holds just the latest one, which
// IsShowingToast reads.
void FakeAssistantServices::ShowToast(const std::string& text) {
    toasts.push_back(text);
    game_.toast = text;
}

// The history in toasts is kept.
void FakeAssistantServices::ResetCurrentToast() {
    game_.toast.reset();
}

std::string FakeAssistantServices::GetAssistantTitleAssistant() {
    return translation_.GetAssistantTitleAssistant();
}
std::string FakeAssistantServices::GetAssistantTitleTutorial() {
    return translation_.GetAssistantTitleTutorial();
}
std::string FakeAssistantServices::GetAssistantTitleIssueNumber(int selectedIssueIndex,
                                                                int totalVisibleIssues) {
    return translation_.GetAssistantTitleIssueNumber(selectedIssueIndex, totalVisibleIssues);
}
std::string FakeAssistantServices::GetCoinsOnWatchVideo(int coinsGiven) {
    return translation_.GetCoinsOnWatchVideo(coinsGiven);
}
std::string FakeAssistantServices::GetNotEnoughCoinsForHint(int ownedCoins, int hintPrice) {
    return translation_.GetNotEnoughCoinsForHint(ownedCoins, hintPrice);
}
std::string FakeAssistantServices::GetPhraseLoadingVideo() {
    return translation_.GetPhraseLoadingVideo();
}
std::string FakeAssistantServices::GetValidationIssueText(BivoValidationIssueType type,
                                                          std::span<const std::int32_t> intParams) {
    // The span does not own its numbers, so they are copied to outlive the call.
    issueTexts.emplace_back(type, std::vector<std::int32_t>(intParams.begin(), intParams.end()));
    return translation_.GetValidationIssueText(type, intParams);
}
std::string FakeAssistantServices::GetTutorialOverlayExplainText(const std::string& seqCodeName) {
    return translation_.GetTutorialOverlayExplainText(seqCodeName);
}
std::string FakeAssistantServices::GetTutorialOverlayActionText(const std::string& seqCodeName) {
    return translation_.GetTutorialOverlayActionText(seqCodeName);
}
std::optional<std::string> FakeAssistantServices::GetTranslatedText(const std::string& key) {
    return translation_.GetTranslatedElement(key);
}

void AssistantHarness::OpenWithAssistant(std::shared_ptr<BivoStaticBoardRaw> board) {
    Open(std::move(board));
    auto fake = std::make_unique<FakeAssistantServices>(game);
    // Taken before the move below, which empties the unique_ptr; until then Fake() would
    // dereference null.
    fake_ = fake.get();
    Assistant().SetServices(std::move(fake));
}

BivoMatchAssistantOverlayScript& AssistantHarness::Assistant() {
    auto* assistant = Screen().assistantScript;
    if (assistant == nullptr) {
        throw std::runtime_error("no assistant");
    }
    return *assistant;
}

// Expects an unknown square: the first tap makes it grass, the second a tent.
void AssistantHarness::PlaceTentAndValidate(int line, int col) {
    TapSquare(line, col);
    TapSquare(line, col);
    H().StepSeconds(1.0);
}

}  // namespace bivo::test
