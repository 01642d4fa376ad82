// The next step drawn by the SDL backend on the offscreen driver, in EN, PT and ES, in the four
// window shapes a player meets: the bar with a real step over a shipped MEDIUM board, every
// sentence a step can say (with the widest figures a 33 x 33 board gives) in the bar's body and in
// the tutorial's, the "Next step" button beside its price, and the "How the hints think" page. No
// text is cut, none is shrunk past reading, the page stays on the screen. The pictures stay in
// $BIVO_SCREENSHOT_DIR (default: the temporary folder).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../solver/solver_test_util.h"
#include "assistant_test_support.h"
#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/next_step_script.h"
#include "match_screen/next_step_text.h"
#include "match_screen/panels_script.h"
#include "offscreen_shot_support.h"
#include "platform/device/engine.h"
#include "platform/headless/test_harness.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace bivo::test {
namespace {

using Rule = BivoDeductionRuleType;

struct WindowShape {
    int width;
    int height;
};
constexpr WindowShape kShapes[] = {{540, 960}, {360, 640}, {960, 540}, {1920, 1080}};

std::string Name(const WindowShape& w) {
    return std::to_string(w.width) + "x" + std::to_string(w.height);
}

BivoDeductionLineCount Line(bool isLine, std::int32_t needed, std::int32_t placed,
                            std::int32_t room, std::int32_t runs) {
    return {isLine, 32, needed, placed, room, runs};
}

// One step of each sentence the bar can say, for a row and for a column, with the largest figures
// a 33 x 33 board can give them: row and column 33, two-digit counts.
std::vector<BivoDeductionData> EverySentence() {
    const SquarePos far{32, 32};
    const SquarePos diagonal{31, 31};
    std::vector<BivoDeductionData> steps;
    const auto add = [&](Rule rule, std::vector<SquarePos> premises,
                         std::vector<BivoDeductionLineCount> lines) {
        BivoDeductionData step;
        step.rule = rule;
        step.decided = {{far, BivoSquareState::GRASS}};
        step.premiseSquares = std::move(premises);
        step.premiseLines = std::move(lines);
        steps.push_back(step);
    };
    add(Rule::WRONG_MARK_SQUARE, {far}, {});
    add(Rule::GRASS_AROUND_TENT, {far}, {});
    add(Rule::NO_TREE_NEEDS_IT, {}, {});
    add(Rule::TREE_HAS_ONE_PLACE, {far}, {});
    add(Rule::WOULD_TAKE_TWO_TREES, {diagonal, far}, {});
    add(Rule::WOULD_BLOCK_DIAGONAL_TREE, {diagonal}, {});
    for (const bool isLine : {true, false}) {
        add(Rule::WRONG_MARK_ROW, {}, {Line(true, 16, 12, 0, 0)});
        add(Rule::LINE_HAS_ALL_TENTS, {}, {Line(isLine, 0, 0, 11, 11)});
        add(Rule::LINE_HAS_ALL_TENTS, {}, {Line(isLine, 16, 16, 0, 0)});
        add(Rule::RUNS_HOLD_EXACTLY, {}, {Line(isLine, 16, 15, 1, 1)});
        add(Rule::RUNS_HOLD_EXACTLY, {}, {Line(isLine, 16, 1, 15, 15)});
        add(Rule::RUNS_HOLD_EXACTLY, {}, {Line(isLine, 16, 1, 15, 11)});
        add(Rule::PAIRS_TOUCH_SIDES, {diagonal, far}, {Line(isLine, 16, 1, 15, 11)});
        add(Rule::WOULD_STARVE_NEXT_LINE, {diagonal}, {Line(isLine, 16, 1, 0, 0)});
    }
    return steps;
}

class NextStepScreenshotTest
    : public OffscreenMatchShotTest,
      public ::testing::WithParamInterface<std::tuple<BivoLanguageType, WindowShape>> {
protected:
    BivoLanguageType Language() const { return std::get<0>(GetParam()); }
    std::string Suffix() const {
        std::string suffix("_");
        suffix.append(BivoLanguageTypeMethods::GetStringOfType(Language()));
        suffix.append("_").append(Name(std::get<1>(GetParam()))).append(".png");
        return suffix;
    }
    // A shipped board (by default the second of the MEDIUM list) in the language of the test,
    // its assistant served in that language; by default the frames run until the board has
    // appeared.
    void OpenShippedBoard(const char* list = "boards_medium.txt", std::size_t index = 1,
                          int frames = 24 * 3) {
        const WindowShape shape = std::get<1>(GetParam());
        UseWindow(shape.width, shape.height);
        game.UseLanguage(Language());
        const std::vector<std::string> lines = ReadShippedList(list);
        ASSERT_GT(lines.size(), index);
        game.match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(lines[index], true), 0, MatchEnvironment());
        engine->LoadScene("SceneMatch");
        Run(2);
        Screen().assistantScript->SetServices(
            std::make_unique<FakeAssistantServices>(game, Language()));
        Run(frames);
    }
    float PixelsPerCanvasUnit() {
        return static_cast<float>(engine->GetScreenWidth()) /
               engine->GetWorld().FindNode("Canvas")->GetRectTransform()->canvasRect.width;
    }
    // A label that had to be drawn smaller than this share of its size is too small to read on a
    // phone; one that is cut or spills is a fault at any size.
    void ExpectReadable(const Node& label, const std::string& what) {
        const TextRenderer& text = *label.GetText();
        EXPECT_FALSE(text.fit.cut) << what << ": " << text.text;
        EXPECT_GE(text.fit.fontPixels, 0.8f * text.size * PixelsPerCanvasUnit())
            << what << ": " << text.text;
    }
    void ExpectInsideTheScreen(const Node& node, const std::string& what) {
        const Rect r = node.GetRectTransform()->canvasRect;
        const Rect canvas = engine->GetWorld().FindNode("Canvas")->GetRectTransform()->canvasRect;
        EXPECT_GE(r.x, canvas.x) << what;
        EXPECT_GE(r.y, canvas.y) << what;
        EXPECT_LE(r.XMax(), canvas.XMax()) << what;
        EXPECT_LE(r.YMax(), canvas.YMax()) << what;
    }
};

// A real step on the board, then every sentence in its place: each fits the bar's body at a size
// that reads, and nothing else in the bar is cut.
TEST_P(NextStepScreenshotTest, EveryStepSentenceFitsTheBar) {
    OpenShippedBoard();
    auto& assistant = *Screen().assistantScript;
    assistant.HandleClickTopBarButton();
    Run(12);
    Shoot("next_step_offer" + Suffix());
    EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{}) << "the offer";
    Screen().nextStepScript->HandleClickNextStep();
    Run(12);
    ASSERT_TRUE(Screen().nextStepScript->IsShowingStep());
    Shoot("next_step_shown" + Suffix());
    Node& body = *assistant.linkRightBlocksNextStepBody;
    EXPECT_EQ(body.GetText()->text, Screen().nextStepScript->GetShownText());
    ExpectReadable(body, "the step shown");
    ExpectReadable(*assistant.linkButtonDoIt->GetNode().FindChild("Text"), "Do it");
    ExpectReadable(*assistant.linkTitleText, "the title");
    EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{});

    // Done step after step until one is proved by squares: their frames are drawn on the board.
    BivoNextStepScript& nextStep = *Screen().nextStepScript;
    for (int i = 0; i < 40 && nextStep.GetShownStep().has_value() &&
                    nextStep.GetShownStep()->premiseSquares.empty();
         ++i) {
        nextStep.HandleClickDoIt();
        Run(2);
        nextStep.HandleClickNextStep();
        Run(1);
    }
    ASSERT_TRUE(nextStep.GetShownStep().has_value());
    ASSERT_FALSE(nextStep.GetShownStep()->premiseSquares.empty());
    Shoot("next_step_premises" + Suffix(), 24);  // the squares done have turned
    EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{});
    for (const SquarePos square : nextStep.GetShownStep()->premiseSquares) {
        // The frame's light ring, 8 hundredths of a square inside the square's left edge.
        const float x = game.match->ConvertSquareColToWorldX(square.col) - 0.42f;
        const float y = game.match->ConvertSquareLineToWorldY(square.line);
        const Vec2 p = engine->GetCamera().WorldToScreen({x, y});
        const Rgb ring = PixelOf(shot, static_cast<int>(p.x), shot->h - 1 - static_cast<int>(p.y));
        EXPECT_GT(ring.b, 200) << square.line << "," << square.col;
        EXPECT_GT(ring.g, 180) << square.line << "," << square.col;
    }

    FakeAssistantServices texts(game, Language());
    const BivoNextStepText words(
        [&texts](const std::string& key) { return texts.GetTranslatedText(key); });
    std::vector<std::string> sentences;
    for (const BivoDeductionData& step : EverySentence()) {
        sentences.push_back(words.Build(step, false));
    }
    sentences.push_back(words.BuildNoStep());
    std::size_t longest = 0;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        body.GetText()->text = sentences[i];
        Run(1);
        ExpectReadable(body, "sentence " + std::to_string(i));
        EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{});
        longest = sentences[i].size() > sentences[longest].size() ? i : longest;
    }
    body.GetText()->text = sentences[longest];
    Shoot("next_step_longest" + Suffix());

    // On the tutorial board the bar keeps the tutorial's face and a step's words go in its body:
    // the game's sentences for the rules the tutorial does not teach, and its own for the rest.
    for (const BivoDeductionData& step : EverySentence()) {
        const std::string key = BivoNextStepText::KeyFor(step, true);
        if (key.rfind("TUT_", 0) == 0) {
            sentences.push_back(words.Build(step, true));
        }
    }
    // The tutorial's face, as the bar shows it there: no hint shop, no close button.
    assistant.linkRightBlocksNextStep->SetActive(false);
    assistant.linkButtonGetHints->GetNode().SetActive(false);
    assistant.linkButtonMinimize->GetNode().SetActive(false);
    assistant.linkBlockTutorial->SetActive(true);
    Node& tutorialBody = *assistant.linkTutorialBodyText;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        tutorialBody.GetText()->text = sentences[i];
        Run(1);
        ExpectReadable(tutorialBody, "in the tutorial, sentence " + std::to_string(i));
    }
    tutorialBody.GetText()->text = sentences[longest];
    Shoot("next_step_longest_tutorial" + Suffix());
}

// The "Next step" button: its words in its middle while the step is free, left of the coin and
// clear of it where a step costs one (HARD), in every language.
TEST_P(NextStepScreenshotTest, TheButtonsWordsStayClearOfItsPrice) {
    for (const auto& [list, diff] : {std::pair{"boards_medium.txt", BivoDifficultyType::MEDIUM},
                                     std::pair{"boards_hard.txt", BivoDifficultyType::HARD}}) {
        SCOPED_TRACE(list);
        OpenShippedBoard(list, 2, 24);
        ASSERT_EQ(game.match->boardRaw->diffType, diff);
        auto& assistant = *Screen().assistantScript;
        assistant.HandleClickTopBarButton();
        Shoot(std::string("next_step_button_") + BivoDifficultyTypeMethods::GetStringOfType(diff) +
                  Suffix(),
              12);
        const Node& words = *assistant.linkButtonNextStep->GetNode().FindChild("Text");
        ExpectReadable(words, "Next step");
        const TextRenderer& text = *words.GetText();
        const float scale = PixelsPerCanvasUnit();
        const Rect box = words.GetRectTransform()->canvasRect;
        const Vec2 drawn =
            engine->MeasureTextBlock(text.text, text.fit.fontPixels, text.bold, box.width * scale);
        const float right = box.x + 0.5f * box.width + 0.5f * drawn.x / scale;
        const Rect button = assistant.linkButtonNextStep->GetNode().GetRectTransform()->canvasRect;
        if (diff == BivoDifficultyType::HARD) {
            ASSERT_TRUE(assistant.linkNextStepPrice->IsActiveInHierarchy());
            const Rect coin =
                assistant.linkNextStepPrice->FindChild("PriceIcon")->GetRectTransform()->canvasRect;
            EXPECT_LE(right, coin.x) << text.text;
        } else {
            EXPECT_FALSE(assistant.linkNextStepPrice->IsActiveInHierarchy());
            EXPECT_NEAR(box.x + 0.5f * box.width, button.x + 0.5f * button.width, 1.0f);
            EXPECT_LE(right, button.XMax()) << text.text;
        }
    }
}

// The page of the rules, reached from the how-to-play panel: its title, introduction, captions
// and button read whole, and the page stands inside the screen.
TEST_P(NextStepScreenshotTest, TheHowTheHintsThinkPageFits) {
    OpenShippedBoard("boards_medium.txt", 1, 2);  // the page covers the board
    Screen().panelsScript->HandleClickSettingsShowControlsHelp();
    Run(6);
    Node* help = Screen().panelsScript->linkPanelHelp;
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->FindChild("ButtonHintsHelp"), nullptr);
    ExpectReadable(*help->FindChild("ButtonHintsHelp")->FindChild("Text"), "the way in");
    Screen().panelsScript->HandleClickShowHintsHelp();
    Shoot("next_step_hints_help" + Suffix(), 24);
    Node* page = Screen().panelsScript->linkPanelHintsHelp;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsActiveInHierarchy());
    EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{});
    ExpectInsideTheScreen(*page, "the page");
    ExpectReadable(*page->FindChild("Title"), "the title");
    ExpectReadable(*page->FindChild("Intro"), "the introduction");
    ExpectReadable(*page->FindChild("ButtonBack")->FindChild("Text"), "back");
    std::size_t captions = 0;
    for (std::size_t i = 0; i < page->GetChildCount(); ++i) {
        Node& row = page->GetChild(i);
        if (Node* caption = row.FindChild("Caption")) {
            ExpectReadable(*caption, row.GetName());
            ++captions;
        }
    }
    EXPECT_EQ(captions, 9u) << "one caption per rule";
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndShapes, NextStepScreenshotTest,
    ::testing::Combine(::testing::Values(BivoLanguageType::EN, BivoLanguageType::PT,
                                         BivoLanguageType::ES),
                       ::testing::ValuesIn(kShapes)),
    [](const ::testing::TestParamInfo<std::tuple<BivoLanguageType, WindowShape>>& info) {
        return BivoLanguageTypeMethods::GetStringOfType(std::get<0>(info.param)) + "_" +
               Name(std::get<1>(info.param));
    });

}  // namespace
}  // namespace bivo::test
