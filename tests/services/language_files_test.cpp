// Checks the three shipped language files: they parse, hold the same keys, answer every key the
// game's code asks for, and every text formats with the arguments it is given.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/format.h"
#include "platform/core/game_error.h"
#include "platform/storage/resource_locator.h"
#include "services/translation_manager.h"

namespace bivo {
namespace {

// Each test loads the languages one at a time through the fixture's Load and sets the result
// against something independent of it: another language's keys, the tables below, keys gathered
// from source text and the tutorial script, or whole sentences written out. SlotsUsed reads the
// numbered slots out of a text and LiteralLookups reads key names out of C++ source; both work on
// plain strings and keep no state. Keys put together at run time can't be seen by that source
// scan, so one test calls the composing methods themselves. The order of this array matters to the
// key comparison, which takes the first language as its reference.
constexpr BivoLanguageType kLanguages[] = {BivoLanguageType::EN, BivoLanguageType::PT,
                                           BivoLanguageType::ES};

// The tutorial's step codes, by name; their four texts each are looked up by the tutorial.
const char* const kStepCodes[] = {"EASY_00_DELAY",
                                  "EASY_01_WELCOME",
                                  "EASY_02_RULE1_ONE_TENT_PER_TREE",
                                  "EASY_03_RULE2_HEADER_NUMBER_OF_TENTS",
                                  "EASY_05_RULE4_TENTS_NOT_ADJ",
                                  "EASY_06_CLICK_CELLS_LINE_ZERO_TENTS",
                                  "EASY_07_DRAG_COL_ZERO_TENTS",
                                  "EASY_08_OPEN_CELLS_FAR_FROM_TREES",
                                  "EASY_09_CLICK_PLACE_TENT_SINGLE_POSITION_FROM_COL",
                                  "EASY_10_OPEN_CELLS_AROUND_TENT",
                                  "EASY_11_PLACE_TENT_SINGLE_POSITION_FROM_LINE",
                                  "EASY_12_PLACE_TWO_TENTS_FROM_LINE",
                                  "EASY_13_PLACE_LAST_TENT_FROM_LINE"};

// Texts that are formatted, with the number of arguments the game gives them. Each must use
// every one of its slots (a translation that drops the count would mislead the player).
const std::map<std::string, int> kFormattedTexts = {
    {"IssueNumberOfTotal", 2},
    {"PleaseAcceptXCoins", 2},
    {"WatchVideoAndGetXCoins", 1},
    {"NotEnoughCoinsForHint", 2},
    {"IssueOverallMoreLessThanTrees", 2},
    {"IssueThereShouldBeNoTentsHeader", 2},
    {"IssueYouHavePlacedXTentsPrefix", 2},
    {"IssueYouHavePlacedXTentsSuffix", 4},
    {"NextStepRowName", 1},
    {"NextStepColName", 1},
    {"NextStepSquareName", 2},
    {"NextStepWrongMarkRow", 1},
    {"NextStepWrongMarkSquare", 1},
    {"NextStepGrassAroundTent", 1},
    {"NextStepLineNoTents", 1},
    {"NextStepLineHasAllTents", 3},
    {"NextStepNoTreeNeedsIt", 1},
    {"NextStepRunsOnlyOnePlace", 1},
    {"NextStepRunsEachGetOne", 4},
    {"NextStepRunsHoldExactly", 3},
    {"NextStepPairsTouchSides", 3},
    {"NextStepTreeHasOnePlace", 1},
    {"NextStepWouldTakeTwoTrees", 1},
    {"NextStepWouldBlockDiagonalTree", 2},
    {"NextStepWouldStarveNextLine", 4},
};

// Compares with the ASCII range directly, so the bytes of accented UTF-8 letters, which may be
// negative as char, are simply not digits.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The numbered slots of a format text: "{0}", "{1:00}"; doubled braces are literal braces.
std::set<int> SlotsUsed(const std::string& text) {
    // Both characters of a doubled brace are dropped before slots are searched for, so an escaped
    // number is not taken for a slot. "{{0}}" becomes "0" and has no slot, while "{{{0}}}" becomes
    // "{0}" and has slot 0.
    std::string withoutEscapes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i + 1 < text.size() && (text[i] == '{' || text[i] == '}') && text[i + 1] == text[i]) {
            ++i;
        } else {
            withoutEscapes += text[i];
        }
    }
    std::set<int> slots;
    const std::string& t = withoutEscapes;
    // The search resumes one character after each opening brace, so an unfinished slot does not
    // hide a later one.
    for (std::size_t open = t.find('{'); open != std::string::npos; open = t.find('{', open + 1)) {
        std::size_t end = open + 1;
        while (end < t.size() && IsDigit(t[end])) {
            ++end;
        }
        // A brace with no digit straight after it has no slot number; leaving here also keeps
        // std::stoi from being given an empty string.
        if (end == open + 1) {
            continue;
        }
        // In "{1:00}" end stops at the colon, index 2, and the closing brace is found at index 5.
        // Without a colon the brace must follow the digits directly. If no closing brace is found,
        // close is npos and the bounds check below rejects it.
        const std::size_t close = end < t.size() && t[end] == ':' ? t.find('}', end) : end;
        if (close < t.size() && t[close] == '}') {
            // Only the digits between the brace and end are converted, so "{1:00}" gives 1. The
            // set keeps a slot once however often the text repeats it.
            slots.insert(std::stoi(t.substr(open + 1, end - open - 1)));
        }
    }
    return slots;
}

// The keys of every GetTranslatedElement("...") call written in a source text.
std::vector<std::string> LiteralLookups(const std::string& body) {
    // The opening parenthesis is part of the search text, so a bare mention of the name does not
    // match.
    static const std::string call = "GetTranslatedElement(";
    // Steps over line breaks as well as blanks, so a call wrapped over two lines is still read.
    // The cast is needed because std::isspace is undefined for negative values, which UTF-8 bytes
    // can be where char is signed.
    const auto skipSpace = [&](std::size_t at) {
        while (at < body.size() && std::isspace(static_cast<unsigned char>(body[at])) != 0) {
            ++at;
        }
        return at;
    };
    std::vector<std::string> keys;
    for (std::size_t at = body.find(call); at != std::string::npos; at = body.find(call, at + 1)) {
        const std::size_t quote = skipSpace(at + call.size());
        // A declaration or a call with a variable also matches the search, but has no quote here
        // and names no literal key.
        if (quote >= body.size() || body[quote] != '"') {
            continue;
        }
        const std::size_t endQuote = body.find('"', quote + 1);
        if (endQuote == std::string::npos || endQuote == quote + 1) {
            continue;
        }
        const std::size_t paren = skipSpace(endQuote + 1);
        // The literal must be the whole argument. In GetTranslatedElement("TUT_" + code) the next
        // character is '+', so the fragment is not reported as a key.
        if (paren < body.size() && body[paren] == ')') {
            keys.push_back(body.substr(quote + 1, endQuote - quote - 1));
        }
    }
    return keys;
}

struct LanguageFiles : ::testing::Test {
    // Load hands out managers built with this object's address. As a fixture member it lives for
    // the whole test, longer than the managers the test bodies hold.
    ResourceLocator resources{std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR)};

    // Builds a new manager for each call, so nothing loaded for one language can answer for a key
    // that another one lacks.
    std::unique_ptr<BivoTranslationManager> Load(BivoLanguageType lang) {
        auto manager = std::make_unique<BivoTranslationManager>(nullptr, &resources);
        manager->SetLanguageAndLoad(lang);
        return manager;
    }
};

TEST_F(LanguageFiles, AllThreeHoldTheSameKeys) {
    std::vector<std::string> reference;
    for (BivoLanguageType lang : kLanguages) {
        const auto manager = Load(lang);
        std::vector<std::string> keys;
        for (const BivoTranslationLine& line : manager->loadedTranslationLinesList) {
            keys.push_back(line.elemName);
        }
        // Guards against a load that yields little or nothing, since three empty lists would agree
        // with each other. It also makes the empty reference below a sure sign of the first
        // language.
        ASSERT_GT(keys.size(), 50u);
        // std::set_difference needs both ranges sorted. It also counts repeats: a key held once by
        // the reference and twice here is reported as extra.
        std::sort(keys.begin(), keys.end());
        if (reference.empty()) {
            reference = keys;
            continue;
        }
        std::vector<std::string> missing;
        std::vector<std::string> extra;
        // Run in both directions, because one difference shows only what this language lacks and
        // would pass over a key it alone has.
        std::set_difference(reference.begin(), reference.end(), keys.begin(), keys.end(),
                            std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), reference.begin(), reference.end(),
                            std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << BivoTranslationManager::GetTranslationFilename(lang)
                                     << " lacks " << ::testing::PrintToString(missing);
        EXPECT_TRUE(extra.empty()) << BivoTranslationManager::GetTranslationFilename(lang)
                                   << " alone has " << ::testing::PrintToString(extra);
    }
}

TEST_F(LanguageFiles, EveryTextDecodesAndFormatsWithItsArguments) {
    for (BivoLanguageType lang : kLanguages) {
        const auto manager = Load(lang);
        const std::string file = BivoTranslationManager::GetTranslationFilename(lang);
        for (const BivoTranslationLine& line : manager->loadedTranslationLinesList) {
            const std::string& key = line.elemName;
            std::string text;
            // Stops the test on failure, because after an exception text would still be empty and
            // the checks below would say nothing about the real text.
            ASSERT_NO_THROW(text = manager->GetTranslatedElement(key).value())
                << file << " " << key;
            EXPECT_FALSE(text.empty()) << file << " " << key;
            // A file saved with CRLF line ends could leave a carriage return at the end of a text.
            EXPECT_EQ(text.find('\r'), std::string::npos) << file << " " << key;
            const std::set<int> slots = SlotsUsed(text);
            const auto formatted = kFormattedTexts.find(key);
            if (formatted == kFormattedTexts.end()) {
                // A text nobody formats must not show a raw slot to the player, unless it is a
                // label text formatted by its screen: then it must at least format.
                if (!slots.empty()) {
                    // Nine arguments cover slots {0} to {8}.
                    EXPECT_NO_THROW(FormatComposite(text, 1, 2, 3, 4, 5, 6, 7, 8, 9))
                        << file << " " << key;
                }
                continue;
            }
            // A count of 2 expects exactly {0, 1}: a text that uses only {1} fails, and so does
            // one that reaches for {2}.
            std::set<int> expected;
            for (int i = 0; i < formatted->second; ++i) {
                expected.insert(i);
            }
            EXPECT_EQ(slots, expected) << file << " " << key << ": " << text;
            // The argument count is fixed when the call is compiled, hence one branch for each
            // group. The last branch serves counts of 3 and 4 alike; a text with three slots
            // leaves the fourth argument unused. A new entry with more than four slots would need
            // a branch of its own.
            if (formatted->second == 1) {
                EXPECT_NO_THROW(FormatComposite(text, 3)) << file << " " << key;
            } else if (formatted->second == 2) {
                EXPECT_NO_THROW(FormatComposite(text, 3, "s")) << file << " " << key;
            } else {
                EXPECT_NO_THROW(FormatComposite(text, "Row", 2, 3, "tents")) << file << " " << key;
            }
        }
    }
}

TEST_F(LanguageFiles, EveryComposingOperationFindsItsKeys) {
    using T = BivoValidationIssueType;
    for (BivoLanguageType lang : kLanguages) {
        const auto m = Load(lang);
        // Adds the language file's name to any failure in this pass, as most checks below don't
        // print it.
        SCOPED_TRACE(BivoTranslationManager::GetTranslationFilename(lang));
        for (BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
            EXPECT_FALSE(m->GetDifficultyName(diff).empty());
            EXPECT_NO_THROW(m->GetWorldBoardDiffAndNum(diff, 12));
        }
        for (const char* code : kStepCodes) {
            EXPECT_NO_THROW(m->GetTutorialOverlayExplainText(code)) << code;
            EXPECT_NO_THROW(m->GetTutorialOverlayActionText(code)) << code;
            EXPECT_NO_THROW(m->GetTutorialFullscreenTitle(code)) << code;
            EXPECT_NO_THROW(m->GetTutorialFullscreenBody(code)) << code;
        }
        EXPECT_NO_THROW(m->GetPhraseLoadingVideo());
        EXPECT_NO_THROW(m->GetPhraseStorePageNotOpened());
        EXPECT_NO_THROW(m->GetMainMenuDailyRewardBodyText());
        EXPECT_NO_THROW(m->GetAssistantTitleTutorial());
        EXPECT_NO_THROW(m->GetAssistantTitleIssueNumber(1, 4));
        EXPECT_NO_THROW(m->GetCoinsOnWatchVideo(7));
        EXPECT_NO_THROW(m->GetNotEnoughCoinsForHint(2, 5));
        // Every issue kind, the newest included, has its explanation in every language.
        const auto kinds =
            static_cast<std::int32_t>(BivoValidationIssueTypeMethods::enumNames.size());
        // Casts each number from 0 to the size of enumNames, so the issue values must run from 0
        // without gaps, with one name each.
        for (std::int32_t value = 0; value < kinds; ++value) {
            const std::vector<std::int32_t> params = {1, 4, 2};
            EXPECT_NO_THROW(m->GetValidationIssueText(static_cast<T>(value), params)) << value;
        }
        // The wrong-number text has its own wording when no tent is allowed and when none is
        // placed yet. The {1, 4, 2} above reaches neither, so both are asked for separately.
        const std::vector<std::int32_t> noneRequired = {1, 4, 0};
        const std::vector<std::int32_t> nonePlaced = {0, 4, 1};
        EXPECT_NO_THROW(m->GetValidationIssueText(T::TENTS_WRONG_NUMBER_ON_COL, noneRequired));
        EXPECT_NO_THROW(m->GetValidationIssueText(T::TENTS_WRONG_NUMBER_ON_COL, nonePlaced));
    }
}

// Every literal key that the game's code looks up by name, in any folder, exists in every file;
// so does every step code named by the shipped tutorial script.
TEST_F(LanguageFiles, KeysNamedInTheSourcesAndTheTutorialScriptExist) {
    std::set<std::string> wanted;
    // The sources are expected beside the resources folder. The configured path must not end in a
    // separator, or parent_path would only strip that and give the resources folder again.
    const std::filesystem::path src =
        std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR).parent_path() / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The whole file is searched as one string, so a call broken across lines is not cut in
        // two.
        const std::string body = text.str();
        for (const std::string& key : LiteralLookups(body)) {
            wanted.insert(key);
        }
    }
    if (const auto script = resources.LoadTextResource("tutorial_steps")) {
        std::stringstream lines(*script);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::stringstream parts(line);
            std::string field;
            while (std::getline(parts, field, ';')) {
                fields.push_back(field);
            }
            // Passes over blank and very short lines, and makes sure that the fourth field, which
            // holds the step code, is there to read.
            if (line.size() > 5 && fields.size() >= 4) {
                for (const char* prefix :
                     {"TUT_OVEXPL_", "TUT_OVACT_", "TUT_FULL_TITLE_", "TUT_FULL_BODY_"}) {
                    // One code asks for four keys: EASY_01_WELCOME in the fourth field adds
                    // TUT_OVEXPL_EASY_01_WELCOME and the same code behind the three other
                    // prefixes.
                    wanted.insert(prefix + fields[3]);
                }
            }
        }
    }
    for (BivoLanguageType lang : kLanguages) {
        const auto manager = Load(lang);
        for (const std::string& key : wanted) {
            // Does not stop at the first failure, so one run lists all the keys that a language
            // lacks.
            EXPECT_EQ(manager->loadedTranslationLinesMap.count(key), 1u)
                << BivoTranslationManager::GetTranslationFilename(lang) << " lacks " << key;
        }
    }
}

// The row and column texts read as one sentence in each language: the row word follows its
// article in lower case ("a linha 5", "la fila 5"), as a native speaker writes it.
TEST_F(LanguageFiles, RowAndColumnTextsReadAsSentences) {
    using T = BivoValidationIssueType;
    struct Case {
        BivoLanguageType lang;
        T type;
        std::vector<std::int32_t> params;
        const char* text;
    };
    // The params are the tents placed, the line's index from 0 and the tents required. {1, 4, 2}
    // therefore reads as 1 placed, row 5, 2 needed, and shows singular and plural in one sentence.
    // {2, 2, 0} takes the wording for a line that allows no tents, where the number placed is not
    // mentioned, and {0, 4, 1} the one for none placed yet.
    const Case cases[] = {
        {BivoLanguageType::EN,
         T::TENTS_WRONG_NUMBER_ON_LINE,
         {1, 4, 2},
         "You have placed 1 tent, but Row 5 needs 2 tents."},
        {BivoLanguageType::PT,
         T::TENTS_WRONG_NUMBER_ON_LINE,
         {1, 4, 2},
         "Você colocou 1 barraca, mas a linha 5 precisa de 2 barracas."},
        {BivoLanguageType::PT,
         T::TENTS_WRONG_NUMBER_ON_COL,
         {2, 2, 0},
         "A coluna 3 não pode ter nenhuma barraca."},
        {BivoLanguageType::ES,
         T::TENTS_WRONG_NUMBER_ON_LINE,
         {0, 4, 1},
         "Aún no has colocado ninguna tienda, pero la fila 5 necesita 1 tienda."},
        {BivoLanguageType::ES,
         T::TENTS_WRONG_NUMBER_ON_COL,
         {2, 2, 0},
         "La columna 3 no puede tener ninguna tienda."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.lang)->GetValidationIssueText(c.type, c.params), c.text);
    }
}

}  // namespace
}  // namespace bivo
