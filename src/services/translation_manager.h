#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/types.h"
#include "model/validation_issue.h"
#include "platform/storage/resource_locator.h"
#include "services/language_type.h"
#include "services/translation_line.h"

namespace bivo {

class BivoGameManager;

// The texts of the current language: one table read from the text resource "lang_XX", lookups
// by key, and the composed texts that need numbers, plural words or other translated pieces.
class BivoTranslationManager {
public:
    // Called after a language was loaded; the game manager raises OnLanguageChanged through it.
    using LanguageChangedCallback = std::function<void()>;

    BivoTranslationManager(BivoGameManager* gameManagerParam, const TextResourceSource* resources,
                           LanguageChangedCallback onLanguageChanged = {});

    // Loads a language unless it is the one loaded (with more than 4 entries). Errors of the file
    // stop the load (see the file format in docs/services.md) and send no notification.
    void SetLanguageAndLoad(BivoLanguageType newLangType);
    static std::string GetTranslationFilename(BivoLanguageType lang);
    bool IsTranslationInitialized() const { return !loadedTranslationLinesList.empty(); }

    // The decoded text of a key. A missing key is GameError("Translation not found: " + key).
    // With nothing loaded: no value in a development build, else
    // GameError("TRANSLATION NOT INITIALIZED").
    std::optional<std::string> GetTranslatedElement(const std::string& elementName) const;

    std::string GetDifficultyName(BivoDifficultyType refDiffType) const;
    std::string GetWorldBoardDiffAndNum(BivoDifficultyType diff, std::int32_t boardNum) const;
    // The tutorial texts take the name of the step code ("EASY_01_WELCOME").
    std::string GetTutorialOverlayExplainText(std::string_view seqCodeName) const;
    std::string GetTutorialOverlayActionText(std::string_view seqCodeName) const;
    std::string GetTutorialFullscreenTitle(std::string_view seqCodeName) const;
    std::string GetTutorialFullscreenBody(std::string_view seqCodeName) const;
    std::string GetPhraseLoadingVideo() const;
    std::string GetPhraseStorePageNotOpened() const;
    std::string GetMainMenuDailyRewardBodyText() const;
    std::string GetValidationIssueText(BivoValidationIssueType type,
                                       std::span<const std::int32_t> intParams) const;
    std::string GetLineOrColString(bool isLine) const;
    std::string GetTentWord(bool isPlural) const;
    std::string GetAssistantTitleAssistant() const;
    std::string GetAssistantTitleTutorial() const;
    std::string GetAssistantTitleIssueNumber(std::int32_t selectedIssueIndex,
                                             std::int32_t totalVisibleIssues) const;
    std::string GetCoinsOnWatchVideo(std::int32_t coinsGiven) const;
    std::string GetNotEnoughCoinsForHint(std::int32_t ownedCoins, std::int32_t hintPrice) const;

    BivoGameManager* gameManager;
    BivoLanguageType loadedLanguage = BivoLanguageType::EN;
    std::vector<BivoTranslationLine> loadedTranslationLinesList;
    std::unordered_map<std::string, BivoTranslationLine> loadedTranslationLinesMap;

private:
    // T(key) of the composing operations: the text, or the empty text in a development build
    // while nothing is loaded.
    std::string T(const std::string& key) const;

    const TextResourceSource* resources_;  // not owned
    LanguageChangedCallback onLanguageChanged_;
};

// Cuts a resource text into lines at each LF only; a CR before the LF stays in the line.
std::vector<std::string> SplitTranslationLines(std::string_view text);

}  // namespace bivo
