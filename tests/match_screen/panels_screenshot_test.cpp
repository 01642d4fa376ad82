// The panels and the drag controls drawn by the SDL backend on the offscreen driver. The
// pictures stay in $BIVO_SCREENSHOT_DIR (default: the temporary folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assistant_test_support.h"
#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/panels_script.h"
#include "match_test_support.h"
#include "model/util.h"
#include "offscreen_shot_support.h"
#include "platform/device/engine.h"
#include "platform/scene/world.h"
#include "platform/sdl/sdl_backend.h"

namespace bivo::test {
namespace {

class PanelsScreenshotTest : public OffscreenMatchShotTest {
protected:
    // A pixel at a point of a node's rect, in fractions of the rect (0.5, 0.5 = centre).
    Rgb PixelInNode(const std::string& path, float fx = 0.5f, float fy = 0.5f) {
        const Node* node = engine->GetWorld().FindNode(path);
        EXPECT_NE(node, nullptr) << path;
        const Rect r = node->GetRectTransform()->canvasRect;
        // Canvas units to pixels: the canvas spans the whole screen.
        const Rect canvas = engine->GetWorld().FindNode("Canvas")->GetRectTransform()->canvasRect;
        const float px =
            (r.x + r.width * fx - canvas.x) / canvas.width * static_cast<float>(shot->w);
        const float py =
            (r.y + r.height * fy - canvas.y) / canvas.height * static_cast<float>(shot->h);
        const int x = static_cast<int>(px);
        const int y = shot->h - 1 - static_cast<int>(py);
        return PixelOf(shot, x, y);
    }
};

const std::vector<std::string> kRows = {
    "T#..T.", "....#.", "#T....", "....T#", ".#....", ".T..#T",
};

TEST_F(PanelsScreenshotTest, TheSettingsPanelOverTheDimmedBoard) {
    Open(kRows, BivoDifficultyType::MEDIUM, 5);
    Screen().ShowPanelSettings();
    Shoot("match_panel_settings.png", 24);
    const std::string panel = "Canvas/PanelsContainer/PanelSettings";
    const Rgb body = PixelInNode(panel, 0.5f, 0.93f);  // beside the title
    EXPECT_GT(body.r, 220) << "a light panel";
    EXPECT_GT(body.g, 220);
    const Rgb button = PixelInNode(panel + "/ButtonRestart", 0.1f, 0.5f);
    EXPECT_LT(button.r, 90) << "a green button";
    EXPECT_GT(button.g, 110);
    const Rgb soundLine = PixelInNode(panel + "/LineSoundOn", 0.95f, 0.5f);
    EXPECT_GT(soundLine.g, soundLine.r + 60) << "the sound line in its on look";
    // The board behind is dimmed: the top bar's corner is darker than the bar itself would be.
    const Rgb dim = PixelInNode("Canvas/PanelsContainer", 0.02f, 0.5f);
    EXPECT_LT(dim.r + dim.g + dim.b, 0x22 + 0x87 + 0x49);

    // The help and the restart question in the same frame.
    Screen().panelsScript->HandleClickSettingsShowControlsHelp();
    Shoot("match_panel_help.png", 24);
    const Rgb help = PixelInNode("Canvas/PanelsContainer/PanelHelp", 0.5f, 0.93f);
    EXPECT_GT(help.r, 220) << "the help panel is drawn";
    Screen().panelsScript->HandleClickCloseHelp();
    Screen().ShowPanelSettings();
    Screen().panelsScript->HandleClickSettingsShowRestartConfirmation();
    Shoot("match_panel_restart.png", 24);
    const Rgb yes = PixelInNode("Canvas/PanelsContainer/PanelRestartMatch/ButtonYes", 0.1f, 0.5f);
    EXPECT_GT(yes.r, yes.g + 60) << "the restart button warns in red";
}

// A toast raised while a panel is open (the save that failed as the settings opened, on a folder
// that cannot be written) is drawn in front of the panel, where the player reads it.
TEST_F(PanelsScreenshotTest, AToastShowsInFrontOfAnOpenPanel) {
    game.bannerFactor = 300.0f / 1920.0f;  // a tall banner lifts the toast over the panel
    Open(kRows, BivoDifficultyType::MEDIUM, 5);
    Screen().ShowPanelSettings();
    game.toast = "Your progress can't be saved right now";
    game.toastChanged.Raise();
    Shoot("match_panel_toast.png", 48);
    const Rgb toast = PixelInNode("Canvas/Toast", 0.3f, 0.1f);
    EXPECT_LT(toast.r + toast.g + toast.b, 3 * 70) << "the toast's dark strip, not the panel";
}

// On a desktop the button under the mouse is drawn lighter.
TEST_F(PanelsScreenshotTest, TheButtonUnderTheMouseIsLighter) {
    Open(kRows, BivoDifficultyType::MEDIUM, 5);
    Screen().ShowPanelSettings();
    Shoot("match_panel_settings_rest.png", 24);
    const std::string button = "Canvas/PanelsContainer/PanelSettings/ButtonContinue";
    const Rgb rest = PixelInNode(button, 0.1f, 0.5f);
    // The mouse comes over the button (window points: top-left origin).
    const Rect r = engine->GetWorld().FindNode(button)->GetRectTransform()->canvasRect;
    const Rect canvas = engine->GetWorld().FindNode("Canvas")->GetRectTransform()->canvasRect;
    const float x = (r.x + r.width * 0.5f - canvas.x) / canvas.width * static_cast<float>(shot->w);
    const float y =
        (1.0f - (r.y + r.height * 0.5f - canvas.y) / canvas.height) * static_cast<float>(shot->h);
    backend->PushMouseMove(static_cast<int>(x), static_cast<int>(y));
    Shoot("match_panel_settings_hover.png", 2);
    const Rgb hover = PixelInNode(button, 0.1f, 0.5f);
    EXPECT_GT(hover.r + hover.g + hover.b, rest.r + rest.g + rest.b + 30)
        << rest.r << "," << rest.g << "," << rest.b << " -> " << hover.r << "," << hover.g << ","
        << hover.b;
}

TEST_F(PanelsScreenshotTest, TheDragControlsOverTheBoard) {
    std::vector<std::string> rows(12, std::string(12, '.'));
    rows[0] = "#T..........";
    rows[6] = ".....T#.....";
    Open(rows, BivoDifficultyType::HARD, 2);
    Screen().SetDragControlsShown(true);
    Run(12);
    ASSERT_EQ(Screen().panelsScript->GetDragControlsOverlayAlpha(), 1.0f);
    Shoot("match_drag_controls.png", 24);
    const std::string overlay = "Canvas/OverlayV2PanelSliders";
    const Rgb arrowRim = PixelInNode(overlay + "/Controls/ButtonArrowRight", 0.15f, 0.5f);
    EXPECT_LT(arrowRim.r + arrowRim.g + arrowRim.b, 200) << "a dark round arrow button";
    const Rgb fill = PixelInNode(overlay + "/Controls/ZoomBar/SliderZoom", 0.5f, 0.5f);
    EXPECT_GT(fill.g, 150) << "the slider track";
}

// The panels, the drag controls, the two-finger tip and the assistant bar in each language:
// every translated text fits its box (made smaller if need be, never cut).
class PanelsTextFitTest : public PanelsScreenshotTest,
                          public ::testing::WithParamInterface<BivoLanguageType> {};

TEST_P(PanelsTextFitTest, EveryTextFitsItsBox) {
    const BivoLanguageType language = GetParam();
    const std::string suffix =
        std::string("_").append(BivoLanguageTypeMethods::GetStringOfType(language)).append(".png");
    game.UseLanguage(language);
    std::vector<std::string> rows(12, std::string(12, '.'));
    rows[0] = "#T..........";
    rows[6] = ".....T#.....";
    Open(rows, BivoDifficultyType::HARD, 2, 2);
    Screen().assistantScript->SetServices(std::make_unique<FakeAssistantServices>(game, language));
    Run(24 * 3);
    const auto shootAndCheck = [&](const std::string& name) {
        Shoot(name + suffix, 24);
        EXPECT_EQ(CutLabelsOf(engine->GetWorld()), std::vector<std::string>{}) << name;
    };
    Screen().ShowPanelSettings();
    shootAndCheck("match_panel_settings");
    // Every line of the settings reads at the size its neighbours read at: a long name takes a
    // second line rather than a smaller type.
    const float scale = static_cast<float>(engine->GetScreenWidth()) /
                        engine->GetWorld().FindNode("Canvas")->GetRectTransform()->canvasRect.width;
    for (const char* line :
         {"LinePalette", "LineSoundOn", "LineSoundOff", "LineZoomOn", "LineZoomOff"}) {
        const Node& label = *engine->GetWorld().FindNode(
            std::string("Canvas/PanelsContainer/PanelSettings/") + line + "/Text");
        if (label.IsActiveInHierarchy()) {
            const TextRenderer& text = *label.GetText();
            EXPECT_GE(text.fit.fontPixels, 0.98f * text.size * scale) << line << ": " << text.text;
        }
    }
    Screen().panelsScript->HandleClickSettingsShowControlsHelp();
    shootAndCheck("match_panel_help");
    Screen().panelsScript->HandleClickCloseHelp();
    Screen().ShowPanelSettings();
    Screen().panelsScript->HandleClickSettingsShowRestartConfirmation();
    shootAndCheck("match_panel_restart");
    Screen().HideAllPanels();
    Screen().SetDragControlsShown(true);
    Screen().panelsScript->ShowSubpanelHelpTwoFingersIfNeeded();
    shootAndCheck("match_drag_controls");
    Screen().panelsScript->CloseHelpTwoFingersIfShown();
    Screen().SetDragControlsShown(false);
    auto& assistant = *Screen().assistantScript;
    assistant.HandleClickTopBarButton();
    shootAndCheck("match_assistant_none");
    assistant.HandleClickLeftButtonNeedHints();
    shootAndCheck("match_assistant_shop");
    // The video offer reads at its own size on two lines, with room on both sides inside its
    // button, and the buttons stay on the bar's face, clear of its rounded ends.
    const std::string shop = "Canvas/BottomAssistantContainer/RightBlocksUseHint/PanelUseHint/";
    const Node& offer = *engine->GetWorld().FindNode(shop + "ButtonWatchVideo/CoinsOnVideoText");
    const TextRenderer& text = *offer.GetText();
    EXPECT_GE(text.fit.fontPixels, 0.9f * text.size * scale) << text.text;
    const Vec2 drawn = engine->MeasureTextBlock(text.text, text.fit.fontPixels, text.bold,
                                                offer.GetRectTransform()->localRect.width * scale);
    EXPECT_LE(drawn.y, text.fit.fontPixels * 2.5f) << "two lines: " << text.text;
    const Rect button =
        engine->GetWorld().FindNode(shop + "ButtonWatchVideo")->GetRectTransform()->canvasRect;
    EXPECT_LE(drawn.x / scale, button.width - 24.0f) << text.text;
    const Rect bar = engine->GetWorld()
                         .FindNode("Canvas/BottomAssistantContainer")
                         ->GetRectTransform()
                         ->canvasRect;
    for (const char* name : {"ButtonUseHint", "ButtonWatchVideo"}) {
        const Rect r = engine->GetWorld().FindNode(shop + name)->GetRectTransform()->canvasRect;
        EXPECT_GE(r.x, bar.x + 40.0f) << name;
        EXPECT_LE(r.x + r.width, bar.x + bar.width - 40.0f) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelsTextFitTest,
                         ::testing::Values(BivoLanguageType::EN, BivoLanguageType::PT,
                                           BivoLanguageType::ES));

}  // namespace
}  // namespace bivo::test
