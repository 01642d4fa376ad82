// Reading the tutorial script: line rules, field checks and the exact errors, the name tables,
// and the shipped script.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/game_error.h"
#include "platform/core/log_capture.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_step_data.h"
#include "tutorial/tutorial_test_support.h"

namespace bivo {
namespace {

using test::StepLine;

// Gives the text of the GameError that parsing throws, so a table row can compare the whole
// message. Any other exception gets a prefix and a parse that succeeds gives "no error", so
// neither can pass for an expected message. The parsed steps are dropped.
std::string ErrorOf(const std::string& text) {
    try {
        BivoTutorialManager::ParseTutorialStepsText(text, BivoDifficultyType::EASY);
    } catch (const GameError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    }
    return "no error";
}

TEST(TutorialScriptTest, BrokenLinesFailWithTheirExactMessage) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Fields are the pieces between semicolons, so a valid line has seven semicolons: the first
    // row has six and counts 7, the second has eight and counts 9. "abcdef" would fail as a type
    // name too, so its row also pins that the count is checked before the names. An empty
    // coordinate is not a missing field: the row ending in "1;;;" still has eight fields and fails
    // on its integer.
    const Case cases[] = {
        // Field count: exactly eight, two trailing ones included.
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;-1;-1;", "Tutorial - wrong number of steps: 7"},
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;-1;-1;;;", "Tutorial - wrong number of steps: 9"},
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY", "Tutorial - wrong number of steps: 4"},
        // A line just long enough to be a step is checked like any other.
        {"abcdef", "Tutorial - wrong number of steps: 1"},
        // Names match exactly, case included.
        {"easy;DELAY_1S;HAND_NONE;EASY_00_DELAY;-1;-1;;", "Unknown type: easy"},
        {"EASY;DELAY_2S;HAND_NONE;EASY_00_DELAY;-1;-1;;", "Unknown type: DELAY_2S"},
        {"EASY;DELAY_1S;HAND_WAVE;EASY_00_DELAY;-1;-1;;", "Unknown type: HAND_WAVE"},
        {"EASY;DELAY_1S;HAND_NONE;EASY_04_RULE3;-1;-1;;", "Unknown type: EASY_04_RULE3"},
        {"EASY; DELAY_1S;HAND_NONE;EASY_00_DELAY;-1;-1;;", "Unknown type:  DELAY_1S"},
        // Coordinates are decimal integers.
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;x;-1;;", "Invalid integer: [x]"},
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;1;;;", "Invalid integer: []"},
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;1;2.5;;", "Invalid integer: [2.5]"},
        {"EASY;DELAY_1S;HAND_NONE;EASY_00_DELAY;1;99999999999;;", "Invalid integer: [99999999999]"},
    };
    for (const Case& c : cases) {
        // The row's text is streamed into the failure message because all the rows share this one
        // assertion.
        EXPECT_EQ(ErrorOf(c.line), c.error) << c.line;
        // The same line later in a script fails the same way.
        EXPECT_EQ(ErrorOf(StepLine("DELAY_1S", "HAND_NONE", "EASY_00_DELAY", -1, -1) + c.line),
                  c.error)
            << c.line;
    }
}

TEST(TutorialScriptTest, ShortLinesAreSkippedAndOtherDifficultiesLeftOut) {
    // Eight lines in all. The first three are shorter than six characters and are skipped without
    // an error; the other five are steps, three for EASY and one each for MEDIUM and INSANE. The
    // same text is parsed once per difficulty below, so each result shows both what is kept and
    // what is left out.
    const std::string text =
        "\n"
        "EASY;\n"  // five characters: not a step
        "   \n" +
        StepLine("PANEL_FULLSCREEN", "HAND_NONE", "EASY_01_WELCOME", -1, -1) +
        "MEDIUM;PANEL_OVERLAY;HAND_NONE;EASY_02_RULE1_ONE_TENT_PER_TREE;0;0;;\n" +
        StepLine("PANEL_OVERLAY", "HAND_CLICK_OPEN_CELLS_OF_LINECOL",
                 "EASY_06_CLICK_CELLS_LINE_ZERO_TENTS", 4, -1) +
        // A CR before the LF stays in the last field, which is not read.
        "EASY;DELAY_1S;HAND_OPEN_CELLS_ADJACENT_TO_TENT;EASY_10_OPEN_CELLS_AROUND_TENT;-3;12;x;"
        "y\r\n"
        // The last line needs no LF.
        "INSANE;DELAY_1S;HAND_NONE;EASY_00_DELAY;7;-1;;";

    const auto easy = BivoTutorialManager::ParseTutorialStepsText(text, BivoDifficultyType::EASY);
    // ASSERT rather than EXPECT, because the lines below index the vector and must not run on a
    // shorter one.
    ASSERT_EQ(easy.size(), 3u);
    EXPECT_EQ(easy[0].seqCode, BivoTutorialStepSeqCodeType::EASY_01_WELCOME);
    EXPECT_EQ(easy[0].panelType, BivoTutorialStepPanelType::PANEL_FULLSCREEN);
    EXPECT_EQ(easy[1].handType, BivoTutorialStepHandType::HAND_CLICK_OPEN_CELLS_OF_LINECOL);
    EXPECT_EQ(easy[1].refLine, 4);
    EXPECT_EQ(easy[1].refCol, -1);
    EXPECT_EQ(easy[2].handType, BivoTutorialStepHandType::HAND_OPEN_CELLS_ADJACENT_TO_TENT);
    // Parsing checks only that a coordinate is an integer, not that it lies on a board, so -3 and
    // 12 come through unchanged.
    EXPECT_EQ(easy[2].refLine, -3);
    EXPECT_EQ(easy[2].refCol, 12);

    const auto medium =
        BivoTutorialManager::ParseTutorialStepsText(text, BivoDifficultyType::MEDIUM);
    ASSERT_EQ(medium.size(), 1u);
    EXPECT_EQ(medium[0].refLine, 0);
    const auto insane =
        BivoTutorialManager::ParseTutorialStepsText(text, BivoDifficultyType::INSANE);
    ASSERT_EQ(insane.size(), 1u);
    EXPECT_EQ(insane[0].refLine, 7);

    EXPECT_TRUE(BivoTutorialManager::ParseTutorialStepsText("", BivoDifficultyType::EASY).empty());
    // A difficulty without lines in the script gives an empty list, not an error.
    EXPECT_TRUE(
        BivoTutorialManager::ParseTutorialStepsText(text, BivoDifficultyType::HARD).empty());
}

// Pins the length limit between a skipped line and a broken one. Five semicolons are five
// characters, so the line gives no step; six reach the minimum length, make seven empty fields and
// therefore throw.
TEST(TutorialScriptTest, StepLineBuilderTakesNoneAndShortLines) {
    EXPECT_FALSE(BivoTutorialStepData::BuildFromTextLine(std::nullopt));
    EXPECT_FALSE(BivoTutorialStepData::BuildFromTextLine(""));
    EXPECT_FALSE(BivoTutorialStepData::BuildFromTextLine(";;;;;"));
    EXPECT_THROW(BivoTutorialStepData::BuildFromTextLine(";;;;;;"), GameError);
}

TEST(TutorialScriptTest, MissingScriptGivesNoSteps) {
    // The source holds no entry at all, so the read has to fall back to an empty list and a log
    // line instead of throwing. The log capture is created before the read so that it is there
    // when the message is written.
    InMemoryTextResources none;
    LogCapture log;
    EXPECT_TRUE(BivoTutorialManager::ReadTutorialStepsData(BivoDifficultyType::EASY, none).empty());
    EXPECT_TRUE(log.Contains("Tutorial - script not found: tutorial_steps"));
}

// Every value of every table converts to its name and back; unknown names and values fail.
template <typename Methods>
void CheckNameTable() {
    // Collects the names met so far. insert() reports false in its second member for a name
    // already present, which would make the conversion from text ambiguous.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < Methods::enumTypesArray.size(); ++i) {
        const auto value = Methods::enumTypesArray[i];
        // The enum values must run from 0 without gaps in table order, because enumNames is looked
        // up by the same index.
        EXPECT_EQ(static_cast<std::size_t>(value), i);
        const std::string name = Methods::GetStringOfType(value);
        EXPECT_EQ(name, Methods::enumNames[i]);
        EXPECT_EQ(Methods::GetTypeFromString(name), value);
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    // A try block instead of EXPECT_THROW, since the message is compared as well as the type.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        Methods::GetTypeFromString("NOT_A_NAME");
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Unknown type: NOT_A_NAME");
    }
    using E = typename decltype(Methods::enumTypesArray)::value_type;
    // As the values equal their indexes, the table size is the first number past the last value.
    EXPECT_THROW(Methods::GetStringOfType(static_cast<E>(Methods::enumTypesArray.size())),
                 GameError);
}

TEST(TutorialScriptTest, NameTablesConvertBothWays) {
    CheckNameTable<BivoTutorialStepPanelTypeMethods>();
    CheckNameTable<BivoTutorialStepHandTypeMethods>();
    CheckNameTable<BivoTutorialStepSeqCodeMethods>();
    CheckNameTable<BivoTutorialCurrentStepStateMethods>();
    CheckNameTable<BivoTutorialScreenActionTypeMethods>();
    // No step code is numbered 04: the fifth code is rule 4.
    EXPECT_EQ(BivoTutorialStepSeqCodeMethods::GetStringOfType(
                  static_cast<BivoTutorialStepSeqCodeType>(4)),
              "EASY_05_RULE4_TENTS_NOT_ADJ");
}

TEST(TutorialScriptTest, ShippedScriptTeachesEveryStepOnceInOrder) {
    const auto steps =
        BivoTutorialManager::ReadTutorialStepsData(BivoDifficultyType::EASY, ResourceLocator());
    // Equal sizes together with the comparison by index below mean that no step code is missing,
    // repeated or out of order. A new step code therefore needs its own line in the shipped
    // script, at the matching place.
    ASSERT_EQ(steps.size(), BivoTutorialStepSeqCodeMethods::enumTypesArray.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].seqCode, BivoTutorialStepSeqCodeMethods::enumTypesArray[i]);
        EXPECT_EQ(steps[i].diffType, BivoDifficultyType::EASY);
    }
    // The rules come first, in full-screen panels; the moves follow in the assistant bar.
    EXPECT_EQ(steps[0].panelType, BivoTutorialStepPanelType::DELAY_1S);
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(steps[i].panelType, BivoTutorialStepPanelType::PANEL_FULLSCREEN);
        EXPECT_EQ(steps[i].handType, BivoTutorialStepHandType::HAND_NONE);
    }
    // Starts where the full-screen steps end: index 0 is the delay, 1 to 4 are the rules, and the
    // rest must be overlays.
    for (std::size_t i = 5; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].panelType, BivoTutorialStepPanelType::PANEL_OVERLAY);
    }
}

}  // namespace
}  // namespace bivo
