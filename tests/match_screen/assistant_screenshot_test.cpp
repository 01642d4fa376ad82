// The assistant bar drawn by the SDL backend on the offscreen driver over a board in play. The
// pictures stay in $BIVO_SCREENSHOT_DIR (default: the temporary folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "assistant_test_support.h"
#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "offscreen_shot_support.h"
#include "platform/device/engine.h"
#include "platform/sdl/sdl_backend.h"

namespace bivo::test {
namespace {

class AssistantScreenshotTest : public OffscreenMatchShotTest {
protected:
    // Pixels of the picture, counted from its top-left corner, in a box given in fractions of
    // the picture (y from the top) that pass a test.
    template <typename Test>
    int CountIn(float x0, float y0, float x1, float y1, Test test) {
        int n = 0;
        for (int y = static_cast<int>(y0 * shot->h); y < static_cast<int>(y1 * shot->h); ++y) {
            for (int x = static_cast<int>(x0 * shot->w); x < static_cast<int>(x1 * shot->w); ++x) {
                const Rgb p = PixelOf(shot, x, y);
                n += test(p.r, p.g, p.b) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(AssistantScreenshotTest, TheBarExplainsATouchingTent) {
    const std::vector<std::string> rows = {
        "T#..T.", "....#.", "#T....", "....T#", ".#....", ".T..#T",
    };
    Open(rows, BivoDifficultyType::MEDIUM, 5, 2);
    Screen().assistantScript->SetServices(std::make_unique<FakeAssistantServices>(game));
    Run(24 * 3);
    Tap(2, 0, 2);  // tent
    Tap(3, 0, 2);  // a second tent right under it: they touch
    Run(24);       // validated
    ASSERT_FALSE(game.match->activeValidationIssues.empty());
    auto& assistant = *Screen().assistantScript;
    assistant.HandleClickTopBarButton();
    // Show the touching tents.
    while (Screen().GetCurrentShowingValidationIssue()->issueType !=
           BivoValidationIssueType::TENT_ADJACENT_TO_ANOTHER_TENT) {
        assistant.HandleClickNextPrevIssue(true);
    }
    Run(14);  // the loading cover is gone; the squares pulse
    Shoot("match_assistant_issue.png");

    // The bar's dark green fills the bottom of the picture, with the gold title on it and the
    // light explanation text.
    auto barGreen = [](int r, int g, int b) {
        return std::abs(r - 14) < 12 && std::abs(g - 66) < 14 && std::abs(b - 37) < 12;
    };
    EXPECT_GT(CountIn(0.05f, 0.80f, 0.95f, 0.97f, barGreen), shot->w * shot->h / 20);
    auto gold = [](int r, int g, int b) { return r > 220 && g > 180 && b < 120; };
    EXPECT_GT(CountIn(0.02f, 0.76f, 0.98f, 0.86f, gold), 50) << "title and hint button";
    auto light = [](int r, int g, int b) { return r > 200 && g > 230 && b > 200; };
    EXPECT_GT(CountIn(0.30f, 0.83f, 0.90f, 0.97f, light), 100) << "the explanation";
}

TEST_F(AssistantScreenshotTest, TheHintShop) {
    game.coins = 23;
    Open({"T#..T.", "....#.", "#T....", "....T#", ".#....", ".T..#T"}, BivoDifficultyType::HARD, 8,
         2);
    Screen().assistantScript->SetServices(std::make_unique<FakeAssistantServices>(game));
    Run(24 * 3);
    auto& assistant = *Screen().assistantScript;
    assistant.HandleClickTopBarButton();
    assistant.HandleClickLeftButtonNeedHints();
    Run(4);
    Shoot("match_assistant_shop.png");
    EXPECT_EQ(assistant.linkCoinsCountText->GetText()->text, "23");
    EXPECT_EQ(assistant.linkHintPriceText->GetText()->text, "6");
    // The orange use-hint button stands in the bar.
    auto orange = [](int r, int g, int b) { return r > 230 && g > 160 && g < 200 && b < 80; };
    EXPECT_GT(CountIn(0.30f, 0.80f, 0.70f, 0.97f, orange), 1000);
}

// "Not enough coins" raised from the open hint shop: the toast stands wholly above the bar and in
// front of everything under it, in every language.
TEST_F(AssistantScreenshotTest, TheToastStandsAboveTheOpenBar) {
    const struct {
        BivoLanguageType language;
        const char* picture;
    } cases[] = {{BivoLanguageType::EN, "match_toast_en.png"},
                 {BivoLanguageType::PT, "match_toast_pt.png"},
                 {BivoLanguageType::ES, "match_toast_es.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        game.coins = 2;
        Open({"T#..T.", "....#.", "#T....", "....T#", ".#....", ".T..#T"}, BivoDifficultyType::HARD,
             8, 2);
        Screen().assistantScript->SetServices(
            std::make_unique<FakeAssistantServices>(game, c.language));
        Run(24 * 3);
        auto& assistant = *Screen().assistantScript;
        assistant.HandleClickTopBarButton();
        assistant.HandleClickLeftButtonNeedHints();
        assistant.HandleClickUseHint();
        ASSERT_TRUE(game.toast.has_value());
        game.toastChanged.Raise();
        Run(24);  // slid in
        Shoot(c.picture);
        // The toast's grey (its rim a little darker): its rows all lie above the bar's top edge.
        Node& bar = engine->GetWorld().FindNode("Canvas/BottomAssistantContainer") != nullptr
                        ? *engine->GetWorld().FindNode("Canvas/BottomAssistantContainer")
                        : *engine->GetWorld().FindNode("Canvas");
        const float scale = static_cast<float>(shot->h) / 1920.0f;
        const int barTopRow =
            shot->h - static_cast<int>(
                          (bar.GetLocalPosition().y + bar.GetRectTransform()->GetHeight()) * scale);
        int lowestToastRow = -1;
        int toastPixels = 0;
        for (int y = 0; y < shot->h; ++y) {
            for (int x = shot->w / 4; x < shot->w * 3 / 4; ++x) {
                const Rgb p = PixelOf(shot, x, y);
                const int high = std::max({p.r, p.g, p.b});
                const int low = std::min({p.r, p.g, p.b});
                if (high < 80 && high - low < 14) {  // the toast's dark grey, not a green
                    lowestToastRow = y;
                    ++toastPixels;
                }
            }
        }
        EXPECT_GT(toastPixels, shot->w / 2 * 40) << "the toast is drawn whole";
        EXPECT_LT(lowestToastRow, barTopRow) << "and above the bar";
    }
}

}  // namespace
}  // namespace bivo::test
