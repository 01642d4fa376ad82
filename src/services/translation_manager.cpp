#include "services/translation_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/board_numbers.h"
#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "services/text_unescape.h"

namespace bivo {

// Cuts at line feeds and keeps the piece after the last one, so a text that ends in a line feed
// gives a final empty line and an empty text gives one empty line. A carriage return stays in its
// line.
std::vector<std::string> SplitTranslationLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find('\n', start);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    return lines;
}

// Loads nothing yet. The resources pointer is not owned and later lookups use it again, so it must
// stay valid as long as this object; null is accepted and counts as having no files.
BivoTranslationManager::BivoTranslationManager(BivoGameManager* gameManagerParam,
                                               const TextResourceSource* resources,
                                               LanguageChangedCallback onLanguageChanged)
    : gameManager(gameManagerParam),
      resources_(resources),
      onLanguageChanged_(std::move(onLanguageChanged)) {}

std::string BivoTranslationManager::GetTranslationFilename(BivoLanguageType lang) {
    return "lang_" + BivoLanguageTypeMethods::GetStringOfType(lang);
}

namespace {

// The entries of a translation file. Strict: none when a line does not read or a key repeats
// (*why says which). Lenient: the lines that read, the first of a repeated key.
std::optional<std::vector<BivoTranslationLine>> ReadTranslationEntries(std::string_view text,
                                                                       bool lenient,
                                                                       std::string* why) {
    std::vector<BivoTranslationLine> entries;
    std::unordered_set<std::string> keys;
    for (const std::string& line : SplitTranslationLines(text)) {
        try {
            std::optional<BivoTranslationLine> entry = BivoTranslationLine::ParseLine(line);
            if (!entry) {
                continue;
            }
            // A repeated key throws here to take the same way out as a malformed line: a strict
            // read gives up, a lenient one drops the later entry and goes on.
            if (!keys.insert(entry->elemName).second) {
                throw GameError("An item with the same key has already been added. Key: " +
                                entry->elemName);
            }
            entries.push_back(std::move(*entry));
        } catch (const GameError& e) {
            // Keeps the first reason, so a caller that uses the string for a second read must
            // clear it in between.
            if (why->empty()) {
                *why = e.what();
            }
            if (!lenient) {
                return std::nullopt;
            }
        }
    }
    if (entries.empty() && !lenient) {
        *why = "no texts";  // an empty file, or only short lines
        return std::nullopt;
    }
    // A lenient read ends here with whatever it found, even an empty list, so it has no failing
    // result.
    return entries;
}

}  // namespace

void BivoTranslationManager::SetLanguageAndLoad(BivoLanguageType newLangType) {
    // Asking again for the loaded language does nothing while more than four entries are held: no
    // file is read and the listener is not called.
    if (newLangType == loadedLanguage && loadedTranslationLinesList.size() > 4) {
        return;
    }
    const auto load = [this](BivoLanguageType lang) {
        const std::string name = GetTranslationFilename(lang);
        return resources_ != nullptr ? resources_->LoadTextResource(name) : std::nullopt;
    };
    const auto describe = [this](BivoLanguageType lang) {
        const std::string name = GetTranslationFilename(lang);
        return resources_ != nullptr ? resources_->DescribeResource(name) : name;
    };
    // A language file that does not read never stops the game: English stands in for it, and an
    // English file that does not read gives the lines that do.
    std::string why;
    std::optional<std::string> text = load(newLangType);
    std::optional<std::vector<BivoTranslationLine>> entries;
    if (text) {
        entries = ReadTranslationEntries(*text, false, &why);
    } else {
        why = "not found";
    }
    damagedFile_ = false;
    if (!entries && newLangType != BivoLanguageType::EN) {
        Log::Error("Translation - " + describe(newLangType) + " does not read (" +
                   Log::Escape(why) + "): the English texts stand in");
        why.clear();
        // From here on `text` holds the English file whichever language was asked for. The lenient
        // read below relies on that.
        text = load(BivoLanguageType::EN);
        if (text) {
            entries = ReadTranslationEntries(*text, false, &why);
        }
    }
    // Without an English file nothing is left to stand in. This throws before the lists are
    // cleared, so the entries of an earlier load stay in them.
    if (!text) {
        throw GameError("Translation - Cannot load resource: " + describe(BivoLanguageType::EN));
    }
    if (!entries) {
        Log::Error("Translation - " + describe(BivoLanguageType::EN) + " does not read (" +
                   Log::Escape(why) + "): the lines that read are used");
        why.clear();
        entries = ReadTranslationEntries(*text, true, &why);
        damagedFile_ = true;
    }
    loadedTranslationLinesList.clear();
    loadedTranslationLinesMap.clear();
    refusedKeys_.clear();
    loggedKeys_.clear();
    for (BivoTranslationLine& entry : *entries) {
        if (!IsTextWithinBounds(entry.translatedText)) {
            // A slot such as "{0:>2147483647}" would make formatting allocate gigabytes.
            refusedKeys_.insert(entry.elemName);
            LogUnusableTextOnce(
                newLangType, entry.elemName,
                "asks for a width or precision above " + std::to_string(MAX_FORMAT_WIDTH));
        }
        // A refused text is stored all the same; TextOrFallback checks refusedKeys_ and goes past
        // it. The map takes its copy before the list moves the entry away, so these two lines
        // cannot be swapped.
        loadedTranslationLinesMap.emplace(entry.elemName, entry);
        loadedTranslationLinesList.push_back(std::move(entry));
    }
    // Records the language asked for, even when English texts stand in for its whole file. It must
    // be set before the gap filling, which compares it with English and names its file in the log.
    loadedLanguage = newLangType;
    AddMissingKeysFromEnglish();
    // Called last, so a listener that fetches its texts again finds the new table complete.
    if (onLanguageChanged_) {
        onLanguageChanged_();
    }
}

// A file cut short lacks the keys after the cut: the English texts stand in for them.
void BivoTranslationManager::AddMissingKeysFromEnglish() {
    if (loadedLanguage == BivoLanguageType::EN) {
        return;
    }
    std::size_t added = 0;
    const std::optional<std::string> english =
        resources_ != nullptr
            ? resources_->LoadTextResource(GetTranslationFilename(BivoLanguageType::EN))
            : std::nullopt;
    std::string why;
    // The read is lenient, so a bad English line costs its own key alone. A missing file counts as
    // an empty text and adds nothing.
    for (BivoTranslationLine& entry : ReadTranslationEntries(english.value_or(""), true, &why)
                                          .value_or(std::vector<BivoTranslationLine>{})) {
        // A text the chosen language has is kept, even a refused one; that one gets its English
        // text at lookup instead.
        if (loadedTranslationLinesMap.count(entry.elemName) > 0) {
            continue;
        }
        // No log line here. EnglishText leaves out a text beyond the bounds too, so looking up
        // such a key ends with the key itself.
        if (!IsTextWithinBounds(entry.translatedText)) {
            refusedKeys_.insert(entry.elemName);
        }
        loadedTranslationLinesMap.emplace(entry.elemName, entry);
        loadedTranslationLinesList.push_back(std::move(entry));
        ++added;
    }
    if (added > 0) {
        Log::Error("Translation - " + GetTranslationFilename(loadedLanguage) + " lacks " +
                   std::to_string(added) + " texts: the English texts stand in");
    }
}

// Finds the key in the loaded table and decodes its text. An unknown key or a bad escape gives a
// GameError, which TextOrFallback catches. It does not look at refusedKeys_; TextOrFallback does
// that before calling.
std::optional<std::string> BivoTranslationManager::GetTranslatedElement(
    const std::string& elementName) const {
    if (!IsTranslationInitialized()) {
        if (Log::IsDevelopmentBuild()) {
            return std::nullopt;
        }
        throw GameError("TRANSLATION NOT INITIALIZED");
    }
    auto found = loadedTranslationLinesMap.end();
    // With mouse words on, the key with the suffix is tried first. A key without such a variant
    // falls through to its plain text, so a variant is needed just where the wording differs.
    if (mouseWords_) {
        found = loadedTranslationLinesMap.find(elementName + std::string(MOUSE_WORDS_SUFFIX));
    }
    if (found == loadedTranslationLinesMap.end()) {
        found = loadedTranslationLinesMap.find(elementName);
    }
    if (found == loadedTranslationLinesMap.end()) {
        if (damagedFile_) {
            return elementName;  // the English file lost this line: its key stands in
        }
        throw GameError("Translation not found: " + elementName);
    }
    const std::string& stored = found->second.translatedText;
    if (stored.find('\\') == std::string::npos) {
        return stored;
    }
    return UnescapeTranslationText(stored);
}

// Walks from slot to slot and measures the numbers after each colon. In "{0:>8.20}" the count
// reaches 8, the point sets it back to 0, then it reads 2 and 20; each value is compared with
// MAX_FORMAT_WIDTH.
bool BivoTranslationManager::HasBoundedSlots(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            i += 2;  // a literal brace
            continue;
        }
        const std::size_t end = text.find('}', i + 1);
        if (end == std::string_view::npos) {
            return true;  // not a slot: formatting refuses it on its own
        }
        // The field ends at the first closing brace, so "{0:{1}}" gives "0:{1", and the open brace
        // left inside shows the nested slot.
        const std::string_view field = text.substr(i + 1, end - i - 1);
        if (field.find('{') != std::string_view::npos) {
            return false;  // a width or precision taken from an argument
        }
        // Digits before the colon select the argument and are no size, so they are not measured.
        const std::size_t colon = field.find(':');
        if (colon != std::string_view::npos) {
            long long number = 0;
            for (const char c : field.substr(colon + 1)) {
                if (c >= '0' && c <= '9') {
                    number = number * 10 + (c - '0');
                    // Compared after each digit, so a long run of digits stops soon after the
                    // limit and cannot overflow the counter.
                    if (number > MAX_FORMAT_WIDTH) {
                        return false;
                    }
                } else {
                    number = 0;
                }
            }
        }
        i = end + 1;
    }
    return true;
}

namespace {

// A stored text as the screens get it: decoded when it holds a backslash.
std::string Decoded(const std::string& stored) {
    return stored.find('\\') == std::string::npos ? stored : UnescapeTranslationText(stored);
}

}  // namespace

// Scans the text as stored and then as decoded, since an escape can hide a slot. The stored form
// of an escaped brace followed by "0:>8}" shows no slot to the first scan; the second one sees
// "{0:>8}".
bool BivoTranslationManager::IsTextWithinBounds(const std::string& stored) {
    if (!HasBoundedSlots(stored)) {
        return false;
    }
    try {
        return HasBoundedSlots(Decoded(stored));  // "\u007B" decodes to a brace
    } catch (const GameError&) {
        return true;  // refused when it is looked up
    }
}

// Shares loggedKeys_ with the message for a missing key in TextOrFallback, so a key is logged once
// per load, whichever trouble is met first. SetLanguageAndLoad empties the set.
void BivoTranslationManager::LogUnusableTextOnce(BivoLanguageType lang, const std::string& key,
                                                 const std::string& why) const {
    if (loggedKeys_.insert(key).second) {
        Log::Error("Translation - the " + BivoLanguageTypeMethods::GetStringOfType(lang) +
                   " text of " + key + " " + why + "; the English text stands in");
    }
}

// Answers from a separate table of decoded English texts, built at the first need and kept when
// the language changes. None means that English is the loaded language or that its file has no
// usable text for the key.
std::optional<std::string> BivoTranslationManager::EnglishText(const std::string& key) const {
    if (loadedLanguage == BivoLanguageType::EN) {
        return std::nullopt;  // the text that failed was the English one
    }
    if (!englishTexts_.has_value()) {
        // The table is created before the file is read. A missing English file therefore leaves an
        // empty table and is not looked for again at every lookup.
        englishTexts_.emplace();
        const std::optional<std::string> text =
            resources_ != nullptr
                ? resources_->LoadTextResource(GetTranslationFilename(BivoLanguageType::EN))
                : std::nullopt;
        for (const std::string& line : SplitTranslationLines(text.value_or(""))) {
            try {
                std::optional<BivoTranslationLine> entry = BivoTranslationLine::ParseLine(line);
                if (entry && IsTextWithinBounds(entry->translatedText)) {
                    // Decoding here lets a bad escape end in the catch below. A repeated key keeps
                    // its first usable text, because emplace does not replace an entry.
                    englishTexts_->emplace(entry->elemName, Decoded(entry->translatedText));
                }
            } catch (const GameError&) {
                // A broken English line only leaves its key without a stand-in.
            }
        }
    }
    const auto found = englishTexts_->find(key);
    if (found == englishTexts_->end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string BivoTranslationManager::TextOrFallback(const std::string& key,
                                                   bool* fromEnglish) const {
    *fromEnglish = false;
    // Before the first load this goes straight to GetTranslatedElement. That throws, or in a
    // development build gives none, which becomes an empty text here.
    if (!IsTranslationInitialized() || refusedKeys_.count(key) == 0) {
        try {
            return GetTranslatedElement(key).value_or(std::string());
        } catch (const GameError&) {
            if (!IsTranslationInitialized()) {
                throw;  // nothing loaded: as GetTranslatedElement says
            }
            // The map tells the two failures apart: a key it lacks was not found, while a key it
            // holds has a text that failed to decode.
            if (loadedTranslationLinesMap.count(key) == 0) {
                // No file holds it (an English file cut short): the key stands in.
                if (loggedKeys_.insert(key).second) {
                    Log::Error("Translation - no text of " + key + ": the key stands in");
                }
                *fromEnglish = true;
                return key;
            }
            LogUnusableTextOnce(loadedLanguage, key, "does not decode");
        }
    }
    *fromEnglish = true;
    // Reached by refused texts and by those that do not decode. When English is the loaded
    // language EnglishText gives none, so the key is shown.
    return EnglishText(key).value_or(key);
}

std::string BivoTranslationManager::T(const std::string& key) const {
    bool fromEnglish = false;
    return TextOrFallback(key, &fromEnglish);
}

// Maps each difficulty to its key. A value outside the enumeration leaves the switch and ends in
// the out_of_range below.
std::string BivoTranslationManager::GetDifficultyName(BivoDifficultyType refDiffType) const {
    switch (refDiffType) {
        case BivoDifficultyType::EASY:
            return T("TextTransDiffEasy");
        case BivoDifficultyType::MEDIUM:
            return T("TextTransDiffMedium");
        case BivoDifficultyType::HARD:
            return T("TextTransDiffHard");
        case BivoDifficultyType::EXTREME:
            return T("TextTransDiffExtreme");
        case BivoDifficultyType::INSANE:
            return T("TextTransDiffInsane");
    }
    throw std::out_of_range("refDiffType");
}

std::string BivoTranslationManager::GetWorldBoardDiffAndNum(BivoDifficultyType diff,
                                                            std::int32_t boardNum) const {
    // A number that stands for a daily board is titled by its date, and the difficulty is left
    // out. For any other number, 12 for example, the title is the difficulty's name followed by
    // "#12".
    if (const auto date = BivoBoardNumbers::GetDailyBoardDate(boardNum)) {
        // Short enough for the title over the smallest board: "Daily 2027-01-04".
        return Format("DailyBoardName", date->ToText());
    }
    return FormatComposite("{0} #{1}", GetDifficultyName(diff), boardNum);
}

// A month out of range is held to the nearest valid one: 0 gives DailyMonth1 and 13 gives
// DailyMonth12, so no key outside the twelve is built.
std::string BivoTranslationManager::GetMonthName(std::int32_t month) const {
    return T("DailyMonth" + std::to_string(std::clamp(month, 1, 12)));
}

std::string BivoTranslationManager::GetMonthYearText(std::int32_t year, std::int32_t month) const {
    std::string name = GetMonthName(month);
    // Written in lower case inside a date in some languages; a title starts with a capital.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        // Raises a plain letter from a to z, so "março" becomes "Março". A name that starts with a
        // multi-byte UTF-8 character stays as it is.
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return Format("DailyMonthYear", name, year);
}

// Takes the month name as stored, without the capital that GetMonthYearText gives it. The
// arguments keep the order day, month, year in each language, so a translated pattern places them
// by slot number.
std::string BivoTranslationManager::GetDateText(const BivoCalendarDate& date) const {
    return Format("DailyDate", date.day, GetMonthName(date.month), date.year);
}

// Weekdays come in as 0 to 6 while the keys count from 1. So 0 gives DailyWeekday1, and 9 is first
// held to 6 and gives DailyWeekday7.
std::string BivoTranslationManager::GetWeekdayShortName(std::int32_t weekday) const {
    return T("DailyWeekday" + std::to_string(std::clamp(weekday, 0, 6) + 1));
}

// The code name becomes part of the key here and in the three getters below. Renaming a tutorial
// step means renaming its entries in the language files too, or the bare key is shown.
std::string BivoTranslationManager::GetTutorialOverlayExplainText(
    std::string_view seqCodeName) const {
    return T("TUT_OVEXPL_" + std::string(seqCodeName));
}

std::string BivoTranslationManager::GetTutorialOverlayActionText(
    std::string_view seqCodeName) const {
    // The bold tags and the colon are written here, so the language files hold just the words.
    return FormatComposite("<b>{0}:</b> {1}", T("TextAssistantTutorialActionPrefix"),
                           T("TUT_OVACT_" + std::string(seqCodeName)));
}

std::string BivoTranslationManager::GetTutorialFullscreenTitle(std::string_view seqCodeName) const {
    return T("TUT_FULL_TITLE_" + std::string(seqCodeName));
}

std::string BivoTranslationManager::GetTutorialFullscreenBody(std::string_view seqCodeName) const {
    return T("TUT_FULL_BODY_" + std::string(seqCodeName));
}

std::string BivoTranslationManager::GetPhraseLoadingVideo() const {
    return T("LoadingVideo");
}

std::string BivoTranslationManager::GetPhraseStorePageNotOpened() const {
    return T("StorePageNotOpened");
}

std::string BivoTranslationManager::GetMainMenuDailyRewardBodyText() const {
    // Both arguments are fixed here: the number 5 and the plural ending "s". Nothing is read from
    // the reward itself, so a different amount needs a change on this line.
    return Format("PleaseAcceptXCoins", 5, "s");
}

// The meaning of intParams depends on the type. A row or column issue reads placed, zero-based
// index and required, in that order; an overall issue reads two numbers; the others read none. Too
// few values throw out_of_range.
std::string BivoTranslationManager::GetValidationIssueText(
    BivoValidationIssueType type, std::span<const std::int32_t> intParams) const {
    auto param = [&](std::size_t i) {
        if (i >= intParams.size()) {
            throw std::out_of_range("intParams");
        }
        return intParams[i];
    };
    switch (type) {
        case BivoValidationIssueType::TREE_WITH_TWO_TENTS:
            return T("IssueTreeHasTwoTents");
        case BivoValidationIssueType::TREE_WITH_ZERO_TENTS:
            return T("IssueTreeHasNoAdjacentTent");
        case BivoValidationIssueType::TENT_HAS_NO_ADJACENT_TREE:
            return T("IssueTentHasNoAdjacentTree");
        case BivoValidationIssueType::TENT_HAS_NO_UNLINKED_ADJACENT_TREE:
            return T("IssueTentHasNoUnlinkedTree");
        case BivoValidationIssueType::TENT_ADJACENT_TO_ANOTHER_TENT:
            return T("IssueAdjacentTents");
        case BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE:
        case BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_COL: {
            // On a row, the values 1, 2, 3 speak of row 3: the singular word goes with the one
            // tent placed and the plural with the three required.
            const std::int32_t placed = param(0);
            const std::int32_t index = param(1);
            const std::int32_t required = param(2);
            const std::string word =
                GetLineOrColString(type == BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE);
            // Wrapping arithmetic: the 1-based index of a huge index must not overflow.
            const auto oneBased = static_cast<std::int32_t>(static_cast<std::uint32_t>(index) + 1u);
            // A line that must stay empty has a sentence of its own and returns before the other
            // pieces are looked up.
            if (required == 0) {
                return Format("IssueThereShouldBeNoTentsHeader", word, oneBased);
            }
            // Every piece of this branch is looked up, used or not, so all keys must exist.
            const std::string noneText = T("IssueYouHaventPlacedAnyTents");
            const std::string requiredWord = GetTentWord(required > 1);
            const std::string placedWord = GetTentWord(placed > 1);
            const std::string suffix =
                Format("IssueYouHavePlacedXTentsSuffix", word, oneBased, required, requiredWord);
            // With none placed, the "haven't placed any" text takes the place of the counted
            // prefix. Both join the suffix without a space between, so any space has to come from
            // the texts.
            const std::string prefix =
                placed > 0 ? Format("IssueYouHavePlacedXTentsPrefix", placed, placedWord)
                           : noneText;
            return prefix + suffix;
        }
        case BivoValidationIssueType::TENTS_OVERALL_LESS_THAN_TREES:
        case BivoValidationIssueType::TENTS_OVERALL_MORE_THAN_TREES:
            // Too few and too many share one text, so the two numbers have to tell the player
            // which it is.
            return Format("IssueOverallMoreLessThanTrees", param(0), param(1));
        case BivoValidationIssueType::TREE_HAS_NO_UNLINKED_ADJACENT_TENT:
            return T("IssueTreeHasNoUnlinkedTent");
        case BivoValidationIssueType::TREE_WITHOUT_OWN_TENT:
            return T("IssueTreeWithoutOwnTent");
    }
    // Reached by a number outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new issue type is not handled.
    throw GameError("Unknown issue type: " + std::to_string(static_cast<std::int32_t>(type)));
}

std::string BivoTranslationManager::GetLineOrColString(bool isLine) const {
    return isLine ? T("RowCapital") : T("ColCapital");
}

// Callers pass count > 1, so 0 and 1 both take the singular.
std::string BivoTranslationManager::GetTentWord(bool isPlural) const {
    return isPlural ? T("TentPlural") : T("TentSingular");
}

std::string BivoTranslationManager::GetAssistantTitleAssistant() const {
    return T("TextAssistantTitleAssistant");
}

std::string BivoTranslationManager::GetAssistantTitleTutorial() const {
    return T("TextAssistantTitleTutorial");
}

std::string BivoTranslationManager::GetAssistantTitleIssueNumber(
    std::int32_t selectedIssueIndex, std::int32_t totalVisibleIssues) const {
    // With one issue or none there is nothing to count, and the plain title is used.
    if (totalVisibleIssues <= 1) {
        return GetAssistantTitleAssistant();
    }
    // The index counts from zero, so index 1 of 3 issues is shown as 2 of 3. The unsigned addition
    // wraps for the largest index, where a signed one would be undefined.
    const auto shown =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(selectedIssueIndex) + 1u);
    return Format("IssueNumberOfTotal", shown, totalVisibleIssues);
}

std::string BivoTranslationManager::GetCoinsOnWatchVideo(std::int32_t coinsGiven) const {
    return Format("WatchVideoAndGetXCoins", coinsGiven);
}

// The coins owned go in first and the price second. The pattern in each language file relies on
// that order.
std::string BivoTranslationManager::GetNotEnoughCoinsForHint(std::int32_t ownedCoins,
                                                             std::int32_t hintPrice) const {
    return Format("NotEnoughCoinsForHint", ownedCoins, hintPrice);
}

}  // namespace bivo
