// Each palette drawn by the SDL backend on the offscreen driver over a board that shows every
// kind of issue at once: touching tents, a tent without a tree, a tree without room for its tent,
// and a wrong, a met and an open count; and over a board that looks solved but leaves a tree
// without a tent of its own (that issue shows only when every other rule holds). The pictures
// stay in $BIVO_SCREENSHOT_DIR (match_palette_standard.png, match_palette_standard_shared.png,
// and the same for color_blind and dark); the notes show how to look at them as a colour-blind
// player would.
#include <gtest/gtest.h>

#include <string>

#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_screen_script.h"
#include "offscreen_shot_support.h"
#include "platform/render/camera.h"
#include "platform/render/color_vision.h"
#include "services/board_palette.h"

namespace bivo::test {
namespace {

const std::vector<std::string> kRows = {
    "T#..T.", "....#.", "#T....", "....T#", ".#....", ".T..#T",
};

Rgb ToRgb(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

bool Near(Rgb p, Rgb q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

class PaletteScreenshotTest : public OffscreenMatchShotTest,
                              public ::testing::WithParamInterface<BivoPaletteType> {
protected:
    // Pixels near a world point (radius in world units) that are close to a colour.
    int CountNear(Vec2 world, float radius, Rgb color, int tolerance) {
        const Vec2 a = engine->GetCamera().WorldToScreen({world.x - radius, world.y - radius});
        const Vec2 b = engine->GetCamera().WorldToScreen({world.x + radius, world.y + radius});
        int n = 0;
        for (int x = std::max(0, static_cast<int>(a.x)); x <= b.x && x < shot->w; ++x) {
            for (int y = std::max(0, static_cast<int>(a.y)); y <= b.y && y < shot->h; ++y) {
                n += Near(PixelOf(shot, x, shot->h - 1 - y), color, tolerance) ? 1 : 0;
            }
        }
        return n;
    }
    Vec2 Center(int line, int col) {
        return {game.match->ConvertSquareColToWorldX(col),
                game.match->ConvertSquareLineToWorldY(line)};
    }
    // The balloon of a square is up, in the palette's picture; in the colour-blind-safe palette
    // its dark symbol badge is drawn at its top right.
    void CheckBalloon(BivoPaletteType type, int line, int col) {
        const BivoInnerSquareScript& view = *Screen().GetInnerSquareScript(line, col);
        ASSERT_TRUE(view.linkLayerErrorBalloon->IsActiveSelf()) << line << "," << col;
        const std::string& sprite = view.linkLayerErrorBalloon->GetSprite()->sprite;
        EXPECT_EQ(sprite.rfind("balloon_cb_", 0) == 0, type == BivoPaletteType::COLOR_BLIND)
            << sprite;
        if (type == BivoPaletteType::COLOR_BLIND) {
            const Vec3 at = view.linkLayerErrorBalloon->GetWorldPosition();
            EXPECT_GT(CountNear({at.x + 0.1f, at.y + 0.1f}, 0.12f, {0x1b, 0x1b, 0x1b}, 12), 3)
                << line << "," << col;
        }
    }
    const TextRenderer& ColCount(int col) {
        return *Screen()
                    .GetHeaderColsSquares()[static_cast<std::size_t>(col)]
                    ->linkTentsCountText->GetText();
    }
};

TEST_P(PaletteScreenshotTest, EveryIssueKindStaysReadable) {
    const BivoPaletteType type = GetParam();
    const BivoBoardPalette& palette = GetBoardPalette(type);
    Open(kRows, BivoDifficultyType::MEDIUM, 5);
    Screen().ApplyBoardPalette(type);
    Tap(1, 0, 2);  // a tent beside the first tree
    Tap(2, 0, 2);  // a tent right under it: they touch, and column 1 holds one tent too many
    Tap(4, 3, 2);  // a tent with no tree beside it
    Screen().HandleClickOnHeaderIfApplicable(
        4, -1);  // its row's count fills the rest of the row with grass: the count is met
    Tap(0, 3);   // grass all round the tree at the top right: no room is left for its tent
    Tap(0, 5);
    Tap(1, 4);
    Run(24 * 2);  // validated, balloons shown
    const std::string name = "match_palette_" + [&] {
        std::string s = BivoPaletteTypeMethods::GetStringOfType(type);
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    }();
    Shoot(name + ".png");

    // The counts: column 1 is wrong (bold, marked where the palette marks it), row 5 is met,
    // column 3 is open.
    EXPECT_EQ(ColCount(0).text, "2/1" + std::string(palette.countIncorrectMark));
    EXPECT_TRUE(ColCount(0).bold);
    EXPECT_EQ(ColCount(0).color, palette.countIncorrect);
    const TextRenderer& metRow =
        *Screen().GetHeaderLinesSquares()[4]->linkTentsCountText->GetText();
    EXPECT_EQ(metRow.color, palette.countCorrect);
    EXPECT_EQ(ColCount(2).color, palette.countNeutral);
    EXPECT_EQ(ColCount(2).bold, palette.countNeutralBold);
    EXPECT_GT(CountNear({Center(0, 0).x, Center(0, 0).y + 1.0f}, 0.3f,
                        ToRgb(BlendOver(palette.countIncorrect, palette.boardBkg)), 40),
              10)
        << "the wrong count is drawn in its colour";

    // Squares and the board in the palette's colours.
    EXPECT_GT(CountNear(Center(5, 2), 0.2f, ToRgb(palette.squareUnknown), 6), 20);
    EXPECT_GT(CountNear(Center(0, 3), 0.2f, ToRgb(palette.squareGrass), 6), 20);
    EXPECT_GT(CountNear({Center(5, 0).x - 1.0f, Center(5, 0).y - 1.2f}, 0.2f,
                        ToRgb(palette.boardBkg), 10),
              20);

    // The three balloons are up; the colour-blind-safe ones carry their symbol badge.
    for (const auto& [line, col] : {std::pair{1, 0}, {4, 3}, {0, 4}}) {
        CheckBalloon(type, line, col);
    }

    // A board that looks solved: trees (3,2) and (4,1) share their only tent.
    Screen().ExitMatchScreen();
    Run(2);
    Open({"#....", "T....", "..#T#", "..T..", "#T..."}, BivoDifficultyType::MEDIUM, 6);
    Screen().ApplyBoardPalette(type);
    for (const auto& [line, col] : {std::pair{0, 0}, {2, 0}, {2, 4}, {4, 2}}) {
        Tap(line, col, 2);
    }
    Run(24 * 2);
    Shoot(name + "_shared.png");
    ASSERT_FALSE(game.match->hasFinished);
    CheckBalloon(type, 4, 1);
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteScreenshotTest,
                         ::testing::ValuesIn(BivoPaletteTypeMethods::enumTypesArray),
                         [](const auto& info) {
                             return BivoPaletteTypeMethods::GetStringOfType(info.param);
                         });

}  // namespace
}  // namespace bivo::test
