// The assistant bar drawn by the SDL backend on the offscreen driver over a board in play. The
// pictures stay in $BIVO_SCREENSHOT_DIR (default: the temporary folder).
#include <gtest/gtest.h>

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
    while (Screen().currentShowingValidationIssue->issueType !=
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

}  // namespace
}  // namespace bivo::test
