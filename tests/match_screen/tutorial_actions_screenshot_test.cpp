// The tutorial board drawn by the SDL backend on the offscreen driver: the rule panel with its
// grid picture, and the hand tapping the first square of the empty row under the tutorial's
// words. The pictures stay in $BIVO_SCREENSHOT_DIR (default: the temporary folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "assistant_test_support.h"
#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/tutorial_actions_script.h"
#include "offscreen_shot_support.h"
#include "platform/device/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/canvas_group.h"
#include "tutorial/tutorial_hand_script.h"
#include "tutorial_actions_test_support.h"

namespace bivo::test {
namespace {

class TutorialActionsScreenshotTest : public OffscreenMatchShotTest {
protected:
    void SetUp() override {
        OffscreenMatchShotTest::SetUp();
        ASSERT_NE(backend, nullptr);
        BivoMatchEnvironment env = MatchEnvironment();
        env.buildTutorialManager = MakeTutorialManagerBuilder(backend->GetClock(), resources);
        game.match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(ShippedTutorialBoardLine(), false), 0, env);
        engine->LoadScene("SceneMatch");
        engine->RunFrame();
        // The assistant bar with the game's texts.
        Screen().assistantScript->SetServices(
            std::make_unique<FakeAssistantServices>(game, language));
    }
    // The screen's texts in English, as the tutorial shows them.
    std::unique_ptr<BivoMatchServices> MakeServices() override {
        return std::make_unique<TranslatedMatchServices>(game, texts);
    }
    bool RunUntil(const std::function<bool()>& test, int maxFrames = 24 * 20) {
        for (int i = 0; i < maxFrames && !test(); ++i) {
            engine->RunFrame();
        }
        return test();
    }
    bool PanelOpen() {
        return Screen().Tutorial().linkPanelTutorialFullscreen != nullptr &&
               Screen().Tutorial().linkPanelTutorialFullscreen->IsActiveInHierarchy();
    }
    Rgb PixelAt(int x, int y) { return PixelOf(shot, x, y); }
    // Counts the pixels of a screen rectangle (y from the bottom) that pass the test.
    int CountIn(Vec2 a, Vec2 b, const std::function<bool(Rgb)>& test) {
        int n = 0;
        for (int x = static_cast<int>(std::min(a.x, b.x));
             x <= static_cast<int>(std::max(a.x, b.x)); ++x) {
            for (int y = static_cast<int>(std::min(a.y, b.y));
                 y <= static_cast<int>(std::max(a.y, b.y)); ++y) {
                if (x >= 0 && y >= 0 && x < shot->w && y < shot->h &&
                    test(PixelAt(x, shot->h - 1 - y))) {
                    ++n;
                }
            }
        }
        return n;
    }
    static bool IsWhite(Rgb p) { return p.r > 235 && p.g > 235 && p.b > 235; }

    BivoLanguageType language = BivoLanguageType::EN;
    std::map<std::string, std::string> texts = EnglishTexts();
    ResourceLocator resources{BIVO_SOURCE_RESOURCES_DIR};
};

TEST_F(TutorialActionsScreenshotTest, TheRulePanelAndTheHandOnTheBoard) {
    // Two panels closed; the third, about the counts, shows its grid with a row lit up.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(RunUntil([&] { return PanelOpen(); }));
        Screen().Tutorial().HandleClickTutorialClosePanel();
        engine->RunFrame();
    }
    ASSERT_TRUE(RunUntil([&] { return PanelOpen(); }));
    ASSERT_TRUE(RunUntil([&] {
        return Screen()
            .Tutorial()
            .linkFullscreenPanelTutorialGrid1RowWithZeroTentsHighlightImage->IsActiveSelf();
    }));
    engine->RunFrame();
    Shoot("tutorial_panel_grid.png");
    // The panel card is white around its middle.
    const float w = static_cast<float>(shot->w), h = static_cast<float>(shot->h);
    EXPECT_GT(CountIn({w * 0.15f, h * 0.2f}, {w * 0.85f, h * 0.25f}, IsWhite), 100);

    // The two panels left, then the hand taps (4, 0) under the tutorial's words.
    for (int i = 0; i < 2; ++i) {
        Screen().Tutorial().HandleClickTutorialClosePanel();
        engine->RunFrame();
        ASSERT_TRUE(RunUntil([&] { return PanelOpen() || i == 1; }));
    }
    ASSERT_TRUE(RunUntil([&] { return Screen().Tutorial().linkTutorialHandWorld != nullptr; }));
    // The assistant bar fades in, and the hand taps again.
    for (int i = 0; i < 40; ++i) {
        engine->RunFrame();
    }
    ASSERT_TRUE(
        RunUntil([&] { return Screen().Tutorial().linkTutorialHandWorld->IsHandVisible(); }));
    for (int i = 0; i < 4; ++i) {
        engine->RunFrame();
    }
    ASSERT_TRUE(Screen().Tutorial().linkTutorialHandWorld->IsHandVisible());
    Shoot("tutorial_hand.png");
    BivoCurrentMatch& match = *game.match;
    const Vec2 square{match.ConvertSquareColToWorldX(0), match.ConvertSquareLineToWorldY(4)};
    const Vec2 a = engine->GetCamera().WorldToScreen({square.x - 0.1f, square.y + 0.1f});
    const Vec2 b = engine->GetCamera().WorldToScreen({square.x + 0.8f, square.y - 0.8f});
    EXPECT_GT(CountIn(a, b, IsWhite), 50) << "the white hand over the square";
    EXPECT_TRUE(Screen().assistantScript->isTutorialVisible);
    const Node* action = Screen().assistantScript->linkTutorialActionText;
    ASSERT_NE(action, nullptr);
    EXPECT_NE(action->GetText()->text.find("Tap each square"), std::string::npos);
}

// The tutorial's four panels and its bar in each language: every text fits its box.
class TutorialTextFitTest : public TutorialActionsScreenshotTest,
                            public ::testing::WithParamInterface<BivoLanguageType> {
protected:
    void SetUp() override {
        language = GetParam();
        texts = LanguageTexts(BivoLanguageTypeMethods::GetStringOfType(language));
        TutorialActionsScreenshotTest::SetUp();
    }
};

TEST_P(TutorialTextFitTest, EveryTextFitsItsBox) {
    const std::string suffix =
        std::string("_").append(BivoLanguageTypeMethods::GetStringOfType(language)).append(".png");
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(RunUntil([&] { return PanelOpen(); }));
        Run(24);  // faded in, its picture lit
        Shoot("tutorial_panel_" + std::to_string(i + 1) + suffix);
        EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{}) << "panel " << i;
        Screen().Tutorial().HandleClickTutorialClosePanel();
        engine->RunFrame();
    }
    ASSERT_TRUE(RunUntil([&] { return Screen().Tutorial().linkTutorialHandWorld != nullptr; }));
    Run(48);  // the bar and the hand
    Shoot("tutorial_bar" + suffix);
    EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{}) << "the bar";

    // The board solved at once (as the next step's "Do it" can): the bar's words of the win,
    // while the stars show, however many steps of the script were left.
    BivoCurrentMatch& match = *game.match;
    for (int l = 0; l < match.numLines; ++l) {
        for (int c = 0; c < match.numCols; ++c) {
            if (!match.HasTreeAt(l, c)) {
                const auto state =
                    match.IsCellTentOnAnswer(l, c) ? BivoSquareState::TENT : BivoSquareState::GRASS;
                Screen().PostCommand(BivoMatchCommand::Move(BivoMove::SetSquare(l, c, state),
                                                            BivoCommandOrigin::TUTORIAL));
            }
        }
    }
    ASSERT_TRUE(RunUntil([&] { return Screen().IsShowingBigStar(); }));
    // The stars in place of the tents and the big star half faded in, the bar wholly shown.
    const CanvasGroup& bar = *Screen().assistantScript->linkContainerGroup;
    const SpriteRenderer& star = *Screen().linkBigStarForMatchEnd->GetSprite();
    ASSERT_TRUE(RunUntil([&] { return bar.GetAlpha() >= 1.0f && star.color.a >= 0.5f; }, 24 * 3));
    ASSERT_TRUE(Screen().IsShowingBigStar());
    Shoot("tutorial_solved" + suffix);
    ASSERT_TRUE(match.hasFinished);
    EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{}) << "the win";
    EXPECT_EQ(Screen().assistantScript->linkTutorialActionText->GetText()->text,
              texts.at("TutorialSolvedAction"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialTextFitTest,
                         ::testing::Values(BivoLanguageType::EN, BivoLanguageType::PT,
                                           BivoLanguageType::ES));

}  // namespace
}  // namespace bivo::test
