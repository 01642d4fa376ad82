#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/game_error.h"

#include "model/calendar_date.h"
#include "model/types.h"
#include "model/validation_issue.h"
#include "platform/storage/resource_locator.h"
#include "services/language_type.h"
#include "services/translation_line.h"

namespace bivo {

class BivoGameManager;

// The texts of the current language: one table read from the text resource "lang_XX", lookups
// by key, and the composed texts that need numbers, plural words or other translated pieces.
//
// A text of the current language that the composing operations cannot use (its escapes do not
// decode, it does not format with the arguments its key is given, or a slot asks for a width or
// precision above MAX_FORMAT_WIDTH, which is refused when the file is read) gives way to the
// English text of the same key, and to the key itself when that fails too; the first failure of
// each key is logged once.
class BivoTranslationManager {
public:
    // The largest width or precision a slot of a translated text may ask for ("{0:00}" asks 2).
    static constexpr int MAX_FORMAT_WIDTH = 64;

    // Called after a language was loaded; the game manager raises OnLanguageChanged through it.
    using LanguageChangedCallback = std::function<void()>;

    BivoTranslationManager(BivoGameManager* gameManagerParam, const TextResourceSource* resources,
                           LanguageChangedCallback onLanguageChanged = {});

    // Loads a language unless it is the one loaded (with more than 4 entries). A file that does
    // not read (missing, a line without its separator, a repeated key, random bytes) never stops
    // the game: the English texts stand in for it, and keys a file lacks (a file cut short) take
    // their English texts; an English file that does not read gives the lines that do, and a key
    // it lost reads as the key itself. Each case is logged once. Only a missing English file
    // fails (GameError), as a broken installation.
    void SetLanguageAndLoad(BivoLanguageType newLangType);
    static std::string GetTranslationFilename(BivoLanguageType lang);
    // A language was loaded (an English file of which no line reads counts too).
    bool IsTranslationInitialized() const {
        return !loadedTranslationLinesList.empty() || damagedFile_;
    }

    // Without a touch screen the texts that explain the controls speak of the mouse: a key with a
    // mouse text beside it ("MatchHelpTwoFingers_Mouse") reads that text instead.
    static constexpr std::string_view MOUSE_WORDS_SUFFIX = "_Mouse";
    void SetMouseWords(bool on) { mouseWords_ = on; }
    bool HasMouseWords() const { return mouseWords_; }

    // The decoded text of a key (its mouse text when the mouse words are on and the file holds
    // one). A missing key is GameError("Translation not found: " + key).
    // With nothing loaded: no value in a development build, else
    // GameError("TRANSLATION NOT INITIALIZED").
    std::optional<std::string> GetTranslatedElement(const std::string& elementName) const;

    std::string GetDifficultyName(BivoDifficultyType refDiffType) const;
    // "Easy #12"; a daily board is named by its date ("Daily 2027-01-04").
    std::string GetWorldBoardDiffAndNum(BivoDifficultyType diff, std::int32_t boardNum) const;
    // Calendar texts of the daily screen: "January" (month 1 ... 12), "January 2027",
    // "January 4, 2027", "Mon" (weekday 0 = Monday ... 6).
    std::string GetMonthName(std::int32_t month) const;
    std::string GetMonthYearText(std::int32_t year, std::int32_t month) const;
    std::string GetDateText(const BivoCalendarDate& date) const;
    std::string GetWeekdayShortName(std::int32_t weekday) const;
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

    // A text's slots within MAX_FORMAT_WIDTH and free of nested slots; false otherwise.
    static bool HasBoundedSlots(std::string_view text);
    // The same for a stored text, before and after its escapes are decoded.
    static bool IsTextWithinBounds(const std::string& stored);

private:
    // T(key) of the composing operations: the text, or the empty text in a development build
    // while nothing is loaded. A missing key fails as GetTranslatedElement does; a text that
    // cannot be used gives the fallback above.
    std::string T(const std::string& key) const;

    // The text of a key formatted with the arguments, or the fallback above.
    template <typename... Args>
    std::string Format(const std::string& key, const Args&... args) const {
        const auto attempt = [&](const std::string& text) -> std::optional<std::string> {
            try {
                return FormatComposite(text, args...);
            } catch (const GameError&) {
                return std::nullopt;
            }
        };
        bool fromEnglish = false;
        const std::string text = TextOrFallback(key, &fromEnglish);
        if (std::optional<std::string> done = attempt(text)) {
            return *std::move(done);
        }
        LogUnusableTextOnce(
            loadedLanguage, key,
            "does not format with its " + std::to_string(sizeof...(args)) + " arguments");
        if (!fromEnglish) {
            if (const std::optional<std::string> english = EnglishText(key)) {
                if (std::optional<std::string> done = attempt(*english)) {
                    return *std::move(done);
                }
            }
        }
        return key;
    }

    // The usable text of a key: the current language's, else the English one, else the key.
    // *fromEnglish tells whether the current language's text was passed over.
    std::string TextOrFallback(const std::string& key, bool* fromEnglish) const;
    // The decoded English text of a key when the current language is another one and the English
    // file holds a usable text for it (read once, on first need).
    std::optional<std::string> EnglishText(const std::string& key) const;
    void LogUnusableTextOnce(BivoLanguageType lang, const std::string& key,
                             const std::string& why) const;
    void AddMissingKeysFromEnglish();

    const TextResourceSource* resources_;  // not owned
    LanguageChangedCallback onLanguageChanged_;
    // Keys whose text of the loaded language was refused when the file was read.
    std::unordered_set<std::string> refusedKeys_;
    mutable std::unordered_set<std::string> loggedKeys_;
    // The loaded file is an English file that did not read whole.
    bool damagedFile_ = false;
    bool mouseWords_ = false;
    mutable std::optional<std::unordered_map<std::string, std::string>> englishTexts_;
};

// Cuts a resource text into lines at each LF only; a CR before the LF stays in the line.
std::vector<std::string> SplitTranslationLines(std::string_view text);

}  // namespace bivo
