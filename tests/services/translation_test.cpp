/*
 * Tests the loading and lookup of translated texts against language files held in memory. Most
 * tests put "key;;;text" lines under a name such as lang_EN, call SetLanguageAndLoad, then compare
 * looked-up texts, so the resource has to be set before the load. A table that is damaged or
 * incomplete is filled from lang_EN, and the tests follow that fallback through the returned
 * texts, the captured log and the counts of reads and notifications. Plain lookups through
 * GetTranslatedElement report an unusable text by throwing, while the getters that compose a text
 * fall back to English and then to the key. A LogCapture has to exist before the call whose log
 * lines are checked.
 */
#include "services/translation_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/core/game_error.h"
#include "platform/core/log.h"
#include "platform/core/log_capture.h"
#include "services/text_unescape.h"

namespace bivo {
namespace {

// Counts the loads of each resource so that tests can see what was read.
class CountingResources : public TextResourceSource {
public:
    void Set(const std::string& name, std::string text) { inner_.Set(name, std::move(text)); }
    // The count goes up before the inner source is asked, so a request for a resource that was
    // never set is counted as well.
    std::optional<std::string> LoadTextResource(std::string_view name) const override {
        ++loads_[std::string(name)];
        return inner_.LoadTextResource(name);
    }
    // A name that was never requested gives 0; at() alone would throw for it.
    int Loads(const std::string& name) const { return loads_.count(name) ? loads_.at(name) : 0; }

private:
    InMemoryTextResources inner_;
    // Mutable because LoadTextResource is const in the interface and still has to record each
    // request.
    mutable std::map<std::string, int> loads_;
};

// Sets the process-wide development flag for one scope. The old value is put back by the
// destructor, so it returns even when a failed assertion or an exception leaves the scope early,
// and later tests don't inherit the change.
class DevelopmentFlag {
public:
    explicit DevelopmentFlag(bool on) : previous_(Log::IsDevelopmentBuild()) {
        Log::SetDevelopmentBuild(on);
    }
    ~DevelopmentFlag() { Log::SetDevelopmentBuild(previous_); }

private:
    bool previous_;
};

// The member order matters: the manager receives the address of resources and a callback that
// increments notifications. Being declared last, it is built after both and destroyed before them.
struct TranslationFixture : ::testing::Test {
    TranslationFixture() : manager(nullptr, &resources, [this] { ++notifications; }) {}

    CountingResources resources;
    int notifications = 0;
    BivoTranslationManager manager;
};

// The outcomes are an entry, no entry, or (in the next test) an error. Lines of up to three
// characters and an absent line give no entry and no error.
TEST(BivoTranslationLine, ParsesKeyAndTextOrSkipsOrFails) {
    struct Case {
        std::optional<std::string> line;
        bool parsed;
        std::string key;
        std::string text;
    };
    // Nothing is trimmed: spaces around the key and the text stay, and so does a trailing CR. In
    // "Semi;;;;tail" the separator is taken at the first three semicolons, so the fourth one
    // starts the text.
    const Case cases[] = {
        {"Greeting;;;Hello", true, "Greeting", "Hello"},
        {"Empty;;;", true, "Empty", ""},
        {" Spaced ;;; text ", true, " Spaced ", " text "},
        {"Crlf;;;Text\r", true, "Crlf", "Text\r"},
        {"Semi;;;;tail", true, "Semi", ";tail"},  // the first separator wins
        {"ab", false, "", ""},
        {"abc", false, "", ""},
        {"", false, "", ""},
        {std::nullopt, false, "", ""},
    };
    for (const Case& c : cases) {
        const auto entry = BivoTranslationLine::ParseLine(c.line);
        // Has to be an ASSERT: with an EXPECT the loop would go on to dereference an empty
        // optional.
        ASSERT_EQ(entry.has_value(), c.parsed) << c.line.value_or("<none>");
        if (c.parsed) {
            EXPECT_EQ(entry->elemName, c.key);
            EXPECT_EQ(entry->translatedText, c.text);
        }
    }
}

TEST(BivoTranslationLine, WrongNumberOfFieldsIsAnExactError) {
    // The first line splits into three fields. The other two hold a single field each, because two
    // semicolons are not a separator.
    for (const std::string line : {"A;;;b;;;c", "no separator here", "Key;;Text"}) {
        try {
            BivoTranslationLine::ParseLine(line);
            // ADD_FAILURE, unlike FAIL, doesn't return, so the remaining lines are still tried
            // after one that fails to throw.
            ADD_FAILURE() << line;
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), "Translation - Invalid number of fields! " + line);
        }
    }
}

TEST(UnescapeTranslationText, DecodesTheEscapesOfStoredTexts) {
    struct Case {
        const char* stored;
        std::string decoded;
    };
    const Case cases[] = {
        {R"(two\nlines)", "two\nlines"},
        {R"(a\tb\rc)", "a\tb\rc"},
        {R"(back\\slash)", "back\\slash"},
        {R"(caf\u00e9)", "caf\xC3\xA9"},
        {R"(\x41\x42)", "AB"},
        {R"(\{0\} \. \ )", "{0} .  "},
        {R"(\ud83c\udf32)", "\xF0\x9F\x8C\xB2"},  // a surrogate pair is one character
        {R"(\ud83c!)", "\xEF\xBF\xBD!"},          // a lone high half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnescapeTranslationText(c.stored), c.decoded) << c.stored;
    }
    for (const char* bad : {R"(bad \q)", R"(\1)", R"(end\)", R"(\u12)", R"(\xZZ)"}) {
        EXPECT_THROW(UnescapeTranslationText(bad), GameError) << bad;
    }
}

TEST_F(TranslationFixture, LoadsLinesAtLfOnlyAndKeepsCr) {
    // Splitting at LF gives five lines: A and B with their CR, a lone "\r", "x", and C. The lone
    // CR and "x" are too short to be entries and are skipped without an error, which leaves three.
    resources.Set("lang_EN", "A;;;first\r\nB;;;second\r\n\r\nx\nC;;;third");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    ASSERT_EQ(manager.loadedTranslationLinesList.size(), 3u);
    EXPECT_EQ(manager.GetTranslatedElement("A"), "first\r");
    EXPECT_EQ(manager.GetTranslatedElement("B"), "second\r");
    EXPECT_EQ(manager.GetTranslatedElement("C"), "third");
    EXPECT_EQ(notifications, 1);
}

TEST_F(TranslationFixture, EscapesAreDecodedOnlyWhenABackslashIsPresent) {
    // "\\n" is a stored backslash and n, while "\n" ends a line of the file. The bad escape
    // doesn't fail the load; it shows only when that text is looked up.
    resources.Set("lang_EN", "Two;;;one\\ntwo\nPlain;;;{0} %s \"q\" <b>x</b>\nBad;;;oops \\q");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    EXPECT_EQ(manager.GetTranslatedElement("Two"), "one\ntwo");
    EXPECT_EQ(manager.GetTranslatedElement("Plain"), "{0} %s \"q\" <b>x</b>");
    EXPECT_THROW(manager.GetTranslatedElement("Bad"), GameError);
}

// Without a touch screen a key with a mouse text reads it, through every way a text is asked
// for; a key without one, and every key with a touch screen, reads its own text.
TEST_F(TranslationFixture, MouseWordsReplaceTheTextsThatHaveThem) {
    resources.Set("lang_EN",
                  "Tip;;;two fingers zoom\nTip_Mouse;;;the wheel zooms\nPlain;;;Continue\n"
                  "TextAssistantTutorialActionPrefix;;;Your turn\n"
                  "TUT_OVACT_EASY_07_DRAG_COL_ZERO_TENTS;;;Drag your finger\n"
                  "TUT_OVACT_EASY_07_DRAG_COL_ZERO_TENTS_Mouse;;;Drag the mouse");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    struct Case {
        bool mouse;
        const char* tip;
        const char* action;
    };
    for (const Case& c : {Case{false, "two fingers zoom", "<b>Your turn:</b> Drag your finger"},
                          Case{true, "the wheel zooms", "<b>Your turn:</b> Drag the mouse"}}) {
        SCOPED_TRACE(c.mouse ? "mouse" : "touch");
        // The switch acts on the table already loaded, so both passes share the single load above.
        manager.SetMouseWords(c.mouse);
        EXPECT_EQ(manager.GetTranslatedElement("Tip"), c.tip);
        EXPECT_EQ(manager.GetTranslatedElement("Plain"), "Continue");
        // The getter builds the key from "TUT_OVACT_" and its argument, then the mouse text of
        // that key is preferred. The prefix has no mouse text, so "Your turn" is the same in both
        // passes.
        EXPECT_EQ(manager.GetTutorialOverlayActionText("EASY_07_DRAG_COL_ZERO_TENTS"), c.action);
    }
}

// Counts matching lines, not matches: a line that holds the part twice counts once.
std::size_t LinesContaining(const LogCapture& log, const std::string& part) {
    const auto& lines = log.Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(part) != std::string::npos;
    }));
}

// A language file that does not read never stops the game: English stands in, said once.
TEST(TranslationDamagedFiles, AFileThatDoesNotReadGivesWayToEnglish) {
    const std::string english = "Old1;;;a\nOld2;;;b\nOld3;;;c\nOld4;;;d\nOld5;;;e\n";
    // One bad line rejects the whole file: in the first case "Old1;;;um" is well formed, yet Old1
    // is expected to read "a" from English. The random bytes need an explicit length because the
    // literal contains NUL bytes, where construction from a plain pointer would stop.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"a line without its separator", "Old1;;;um\nDois 2\nOld3;;;tres\n"},
        {"a line with two separators", "Old1;;;um\nDois;;;2;;;x\n"},
        {"a repeated key", "Old1;;;um\nOld1;;;outro\n"},
        {"random bytes", std::string("\x8f\x01\xff;;\n\x1b[2J\n\x00\x00 zz", 17)},
        {"no file", std::nullopt},
        {"an empty file", std::string()},
    };
    for (const auto& [name, portuguese] : cases) {
        SCOPED_TRACE(name);
        CountingResources resources;
        resources.Set("lang_EN", english);
        // A missing file is left unset, which is a different case from the empty file, which is
        // set to an empty string.
        if (portuguese) {
            resources.Set("lang_PT", *portuguese);
        }
        int notifications = 0;
        BivoTranslationManager manager(nullptr, &resources, [&] { ++notifications; });
        LogCapture log;
        EXPECT_NO_THROW(manager.SetLanguageAndLoad(BivoLanguageType::PT));
        // The chosen language stays PT although every text now comes from English, and reading the
        // second file adds no second notification.
        EXPECT_EQ(manager.loadedLanguage, BivoLanguageType::PT);
        EXPECT_EQ(manager.GetTranslatedElement("Old1"), "a");
        EXPECT_EQ(manager.GetTranslatedElement("Old5"), "e");
        EXPECT_EQ(notifications, 1);
        EXPECT_EQ(LinesContaining(log, "does not read"), 1u);
        EXPECT_EQ(LinesContaining(log, "the English texts stand in"), 1u);
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;  // quoted escaped
        }
    }
}

TEST(TranslationDamagedFiles, KeysAFileCutShortLacksTakeTheirEnglishTexts) {
    CountingResources resources;
    resources.Set("lang_EN", "A;;;one\nB;;;two\nC;;;three\nD;;;four\n");
    // "B;;;do" still has a key and a text, so the shortened text can't be told from a whole one
    // and is used as it stands. Only C and D are absent, hence the "2 texts" in the log.
    resources.Set("lang_PT", "A;;;um\nB;;;do");  // cut in the second line
    BivoTranslationManager manager(nullptr, &resources);
    LogCapture log;
    manager.SetLanguageAndLoad(BivoLanguageType::PT);
    EXPECT_EQ(manager.GetTranslatedElement("A"), "um");
    EXPECT_EQ(manager.GetTranslatedElement("B"), "do");
    EXPECT_EQ(manager.GetTranslatedElement("D"), "four");
    EXPECT_TRUE(log.Contains("Translation - lang_PT lacks 2 texts: the English texts stand in"));
    EXPECT_THROW(manager.GetTranslatedElement("Nowhere"), GameError);  // in no file at all
}

TEST(TranslationDamagedFiles, AnEnglishFileThatDoesNotReadGivesTheLinesThatDo) {
    CountingResources resources;
    // English has no other language to fall back on, so its good lines are kept instead of the
    // file being rejected. Of two lines with the same key the first wins, so A stays "one". The
    // file has two faults but is reported once.
    resources.Set("lang_EN", "A;;;one\nbroken line\nA;;;again\nC;;;three\n");
    BivoTranslationManager manager(nullptr, &resources);
    LogCapture log;
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    EXPECT_EQ(manager.GetTranslatedElement("A"), "one");
    EXPECT_EQ(manager.GetTranslatedElement("C"), "three");
    EXPECT_EQ(manager.GetTranslatedElement("B"), "B");  // lost with its line: the key stands in
    EXPECT_EQ(LinesContaining(log, "does not read"), 1u);

    // The table holds only A and C, few enough for the same language to be read again, so this
    // second load does see the new content. "ab" is skipped as too short, which leaves an empty
    // table that still counts as initialized.
    resources.Set("lang_EN", "ab\n");  // no text at all: still a game that plays
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    EXPECT_TRUE(manager.IsTranslationInitialized());
    EXPECT_EQ(manager.GetDifficultyName(BivoDifficultyType::EASY), "TextTransDiffEasy");
}

// With nothing set, PT finds neither its own file nor the English one that would stand in, so both
// calls end in the same error type.
TEST(TranslationDamagedFiles, OnlyAMissingEnglishFileFails) {
    CountingResources resources;
    BivoTranslationManager manager(nullptr, &resources);
    EXPECT_THROW(manager.SetLanguageAndLoad(BivoLanguageType::PT), GameError);
    EXPECT_THROW(manager.SetLanguageAndLoad(BivoLanguageType::EN), GameError);
}

TEST_F(TranslationFixture, SameLanguageIsLoadedOnceWhenItHasMoreThanFourEntries) {
    // Five entries are just above the limit, so the repeated PT load reads nothing and notifies
    // nobody.
    resources.Set("lang_PT", "A;;;1\nB;;;2\nC;;;3\nD;;;4\nE;;;5");
    resources.Set("lang_EN", "A;;;one");
    manager.SetLanguageAndLoad(BivoLanguageType::PT);
    manager.SetLanguageAndLoad(BivoLanguageType::PT);
    EXPECT_EQ(resources.Loads("lang_PT"), 1);
    EXPECT_EQ(resources.Loads("lang_EN"), 1);  // for the keys the language might lack
    EXPECT_EQ(notifications, 1);
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    // The first read of lang_EN was for PT's missing keys; switching to English reads it again
    // rather than reusing that copy.
    EXPECT_EQ(resources.Loads("lang_EN"), 2);
    EXPECT_EQ(manager.GetTranslatedElement("A"), "one");
    // A table of four entries or fewer is read again even for the same language.
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    EXPECT_EQ(resources.Loads("lang_EN"), 3);
    // One for the first PT load and one for each of the two English loads; the skipped PT load
    // adds none.
    EXPECT_EQ(notifications, 3);
}

TEST_F(TranslationFixture, MissingKeyAndUninitializedLookups) {
    {
        // The flag decides what a lookup before any load does: a release build throws, a
        // development build returns no value, and a composed title then comes out as an empty
        // string.
        DevelopmentFlag release(false);
        EXPECT_FALSE(manager.IsTranslationInitialized());
        try {
            manager.GetTranslatedElement("Any");
            FAIL();
        } catch (const GameError& e) {
            EXPECT_EQ(std::string(e.what()), "TRANSLATION NOT INITIALIZED");
        }
    }
    {
        DevelopmentFlag development(true);
        EXPECT_EQ(manager.GetTranslatedElement("Any"), std::nullopt);
        EXPECT_EQ(manager.GetAssistantTitleAssistant(), "");
    }
    resources.Set("lang_EN", "Here;;;yes");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    try {
        // Once a table is loaded, an absent key is a different error from a missing table, and its
        // message names the key.
        manager.GetTranslatedElement("Absent");
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(std::string(e.what()), "Translation not found: Absent");
    }
}

TEST_F(TranslationFixture, ComposedTexts) {
    resources.Set("lang_EN",
                  "TextAssistantTitleAssistant;;;Assistant\n"
                  "IssueNumberOfTotal;;;Issue {0} of {1}\n"
                  "TextTransDiffHard;;;Hard\n"
                  "TextAssistantTutorialActionPrefix;;;Your turn\n"
                  "TUT_OVACT_EASY_01_WELCOME;;;Close it\n"
                  "PleaseAcceptXCoins;;;Take {0} coin{1}\n"
                  "NotEnoughCoinsForHint;;;{0} of {1}\n"
                  "WatchVideoAndGetXCoins;;;Get {0}");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    // The number appears only when there is more than one issue. The index counts from zero, so
    // (1, 3) reads "Issue 2 of 3".
    EXPECT_EQ(manager.GetAssistantTitleIssueNumber(0, 1), "Assistant");
    EXPECT_EQ(manager.GetAssistantTitleIssueNumber(0, 0), "Assistant");
    EXPECT_EQ(manager.GetAssistantTitleIssueNumber(1, 3), "Issue 2 of 3");
    EXPECT_EQ(manager.GetWorldBoardDiffAndNum(BivoDifficultyType::HARD, 42), "Hard #42");
    EXPECT_EQ(manager.GetTutorialOverlayActionText("EASY_01_WELCOME"),
              "<b>Your turn:</b> Close it");
    // The second slot takes the plural ending: with 5 coins, "coin{1}" becomes "coins".
    EXPECT_EQ(manager.GetMainMenuDailyRewardBodyText(), "Take 5 coins");
    EXPECT_EQ(manager.GetNotEnoughCoinsForHint(3, 10), "3 of 10");
    EXPECT_EQ(manager.GetCoinsOnWatchVideo(7), "Get 7");
    try {
        // An invalid difficulty is a caller's mistake and throws, unlike a missing text, for which
        // the key is returned.
        manager.GetDifficultyName(static_cast<BivoDifficultyType>(5));
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("refDiffType"), std::string::npos);
    }
    // A key no file holds (an English file cut short) never stops the game: the key stands in.
    LogCapture log;
    // Asked for twice on purpose: the comparison with the whole log below passes only if the
    // second lookup adds no line.
    EXPECT_EQ(manager.GetDifficultyName(BivoDifficultyType::EASY), "TextTransDiffEasy");
    EXPECT_EQ(manager.GetDifficultyName(BivoDifficultyType::EASY), "TextTransDiffEasy");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Translation - no text of TextTransDiffEasy: the key stands in"});
}

TEST_F(TranslationFixture, ValidationIssueTexts) {
    // The brackets and parentheses mark which stored piece each part of the result came from, so a
    // wrong piece or a wrong order shows in the comparison.
    resources.Set("lang_EN",
                  "RowCapital;;;Row\nColCapital;;;Column\n"
                  "TentSingular;;;tent\nTentPlural;;;tents\n"
                  "IssueThereShouldBeNoTentsHeader;;;{0} {1} has none\n"
                  "IssueYouHavePlacedXTentsPrefix;;;[{0} {1}]\n"
                  "IssueYouHaventPlacedAnyTents;;;[none]\n"
                  "IssueYouHavePlacedXTentsSuffix;;;({0} {1} needs {2} {3})\n"
                  "IssueOverallMoreLessThanTrees;;;{0} tents, {1} trees\n"
                  "IssueAdjacentTents;;;touching\n"
                  "IssueTreeWithoutOwnTent;;;left over");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    using T = BivoValidationIssueType;
    struct Case {
        T type;
        std::vector<std::int32_t> params;
        std::string text;
    };
    // For a row or column the parameters are tents placed, zero-based index, and tents needed: {1,
    // 4, 2} reads as 1 tent placed in row 5, which needs 2. A need of 0 uses the "has none" text
    // alone, with no prefix or suffix. For the overall counts they are tents, then trees, and both
    // directions share one text.
    const Case cases[] = {
        // line index 4, header 2, one tent placed: singular for 1, plural for 2
        {T::TENTS_WRONG_NUMBER_ON_LINE, {1, 4, 2}, "[1 tent](Row 5 needs 2 tents)"},
        {T::TENTS_WRONG_NUMBER_ON_LINE, {3, 0, 1}, "[3 tents](Row 1 needs 1 tent)"},
        {T::TENTS_WRONG_NUMBER_ON_COL, {0, 6, 2}, "[none](Column 7 needs 2 tents)"},
        {T::TENTS_WRONG_NUMBER_ON_COL, {2, 2, 0}, "Column 3 has none"},
        {T::TENTS_OVERALL_LESS_THAN_TREES, {4, 5}, "4 tents, 5 trees"},
        {T::TENTS_OVERALL_MORE_THAN_TREES, {6, 5}, "6 tents, 5 trees"},
        {T::TENT_ADJACENT_TO_ANOTHER_TENT, {}, "touching"},
        {T::TREE_WITHOUT_OWN_TENT, {}, "left over"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager.GetValidationIssueText(c.type, c.params), c.text);
    }
    try {
        // A type with no text of its own throws, with the number in the message, instead of giving
        // an empty string.
        manager.GetValidationIssueText(static_cast<T>(12), {});
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(std::string(e.what()), "Unknown issue type: 12");
    }
}

TEST_F(TranslationFixture, WrongNumberTextNeedsEveryPieceEvenUnused) {
    // Without the "none placed" key its key stands in, even when tents were placed.
    resources.Set("lang_EN",
                  "RowCapital;;;Row\nColCapital;;;Column\nTentSingular;;;tent\n"
                  "TentPlural;;;tents\nIssueYouHavePlacedXTentsPrefix;;;{0} {1}\n"
                  "IssueYouHavePlacedXTentsSuffix;;; {0} {1} {2} {3}");
    manager.SetLanguageAndLoad(BivoLanguageType::EN);
    const std::vector<std::int32_t> params = {2, 0, 1};
    LogCapture log;
    // The returned text is ignored. Two tents are placed, so the "none placed" piece isn't part of
    // it, and the log line shows that the piece was looked up all the same.
    manager.GetValidationIssueText(BivoValidationIssueType::TENTS_WRONG_NUMBER_ON_LINE, params);
    EXPECT_TRUE(
        log.Contains("Translation - no text of IssueYouHaventPlacedAnyTents: the key stands in"));
}

TEST_F(TranslationFixture, TextsThatCannotBeUsedGiveWayToEnglishThenToTheKey) {
    resources.Set("lang_EN",
                  "PleaseAcceptXCoins;;;Take {0} coin{1}\n"
                  "NotEnoughCoinsForHint;;;{0} of {1}\n"
                  "WatchVideoAndGetXCoins;;;Get {0} {3}\n"  // broken in English too
                  "IssueNumberOfTotal;;;Issue {0} of {1}\n"
                  "TextAssistantTitleAssistant;;;Assistant\n"
                  "IssueOverallMoreLessThanTrees;;;{0} tents, {1} trees\n");
    // Each line fails in a different way, except the last, which is valid. WatchVideoAndGetXCoins
    // is also unusable in English, whose {3} has no argument, so its result is the key itself.
    resources.Set("lang_PT",
                  "PleaseAcceptXCoins;;;Pegue {9} moedas\n"           // slot without argument
                  "NotEnoughCoinsForHint;;;{0:>2147483647} de {1}\n"  // huge width
                  "WatchVideoAndGetXCoins;;;Ganhe {0\n"               // unclosed slot
                  "IssueNumberOfTotal;;;Erro {0:.{1}} de {1}\n"       // width from an argument
                  "TextAssistantTitleAssistant;;;Assistente \\q\n"    // does not decode
                  "IssueOverallMoreLessThanTrees;;;{0:0>64} barracas, {1} árvores\n");
    LogCapture log;
    manager.SetLanguageAndLoad(BivoLanguageType::PT);
    struct Case {
        std::string text;
        std::string expected;
    };
    // The table of cases is built inside the loop so that every getter runs again on the second
    // pass; a text that was refused once must give the same answer the next time.
    for (int pass = 0; pass < 2; ++pass) {
        const Case cases[] = {
            {manager.GetMainMenuDailyRewardBodyText(), "Take 5 coins"},
            {manager.GetNotEnoughCoinsForHint(3, 10), "3 of 10"},
            {manager.GetCoinsOnWatchVideo(7), "WatchVideoAndGetXCoins"},
            {manager.GetAssistantTitleIssueNumber(1, 3), "Issue 2 of 3"},
            {manager.GetAssistantTitleAssistant(), "Assistant"},
            // A width of 64 is within the bound.
            {manager.GetValidationIssueText(BivoValidationIssueType::TENTS_OVERALL_MORE_THAN_TREES,
                                            std::vector<std::int32_t>{6, 5}),
             std::string(63, '0') + "6 barracas, 5 árvores"},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.text, c.expected);
        }
    }
    // One line per key, however often it is asked for.
    for (const char* key : {"PleaseAcceptXCoins", "NotEnoughCoinsForHint", "WatchVideoAndGetXCoins",
                            "IssueNumberOfTotal", "TextAssistantTitleAssistant"}) {
        // The spaces around the key keep it from matching inside a longer one. Even the key that
        // fails in both languages gets a single line across both passes.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [&](const std::string& l) {
                                    return l.find(std::string(" text of ") + key + " ") !=
                                           std::string::npos;
                                }),
                  1)
            << key;
    }
    EXPECT_TRUE(
        log.Contains("Translation - the PT text of NotEnoughCoinsForHint asks for a width "
                     "or precision above 64; the English text stands in"));
    // The screens' plain lookups keep the documented behaviour.
    EXPECT_THROW(manager.GetTranslatedElement("TextAssistantTitleAssistant"), GameError);
    EXPECT_THROW(manager.GetTranslatedElement("Absent"), GameError);
}

TEST(BivoTranslationManager, SlotWidthsAreBounded) {
    struct Case {
        const char* text;
        bool bounded;
    };
    // Only widths and precisions are judged, so unbalanced braces pass here. 64 is the largest
    // number allowed. A doubled brace is literal text and opens no slot, and in "{0:9>5}" the 9 is
    // the fill character and 5 the width. A width taken from an argument is refused because the
    // text alone doesn't show its size, and 2147483648 is refused although it doesn't fit a signed
    // 32-bit integer.
    const Case cases[] = {
        {"{0:00}:{1:00}", true},    {"{0:>64}", true},        {"{0:>65}", false},
        {"{0:.2147483647}", false}, {"{0:{1}}", false},       {"{{0:>99999}}", true},
        {"{0:9>5}", true},          {"plain } text {", true}, {"{0:0099}", false},
        {"{1:<2147483648}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BivoTranslationManager::HasBoundedSlots(c.text), c.bounded) << c.text;
    }
    // An escape that decodes to a brace is read like a brace.
    EXPECT_FALSE(BivoTranslationManager::IsTextWithinBounds("\\u007B0:>999}"));
}

TEST(BivoLanguageTypeMethods, NamesAndCodes) {
    EXPECT_EQ(BivoLanguageTypeMethods::GetStringOfType(BivoLanguageType::PT), "PT");
    EXPECT_EQ(BivoTranslationManager::GetTranslationFilename(BivoLanguageType::ES), "lang_ES");
    struct Case {
        const char* code;
        BivoLanguageType lang;
        bool logs;
    };
    // Names are matched with their case, so "pt" is unknown. A number is accepted as well: "2"
    // gives ES, while "7", which matches no language, gives EN without a log line. Unknown names
    // and the empty string also give EN, but are logged.
    const Case cases[] = {
        {"EN", BivoLanguageType::EN, false}, {"PT", BivoLanguageType::PT, false},
        {"ES", BivoLanguageType::ES, false}, {"2", BivoLanguageType::ES, false},
        {"7", BivoLanguageType::EN, false},  {"FR", BivoLanguageType::EN, true},
        {"pt", BivoLanguageType::EN, true},  {"", BivoLanguageType::EN, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a line logged by an earlier code can't satisfy a
        // later check.
        LogCapture log;
        EXPECT_EQ(BivoLanguageTypeMethods::GetTypeFromCode(c.code), c.lang) << c.code;
        EXPECT_EQ(log.ContainsSubstring("BivoLanguageType Error enum: "), c.logs) << c.code;
    }
}

}  // namespace
}  // namespace bivo
