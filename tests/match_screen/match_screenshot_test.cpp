// Boards in play drawn by the SDL backend on the offscreen driver, checked where something must
// be drawn. The pictures stay in $BIVO_SCREENSHOT_DIR (default: the temporary folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_layout.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "offscreen_shot_support.h"
#include "platform/device/engine.h"
#include "platform/sdl/sdl_backend.h"

namespace bivo::test {
namespace {

// A board of size n whose tents stand on even lines and columns with their trees below them (to
// their right on the last line); a fixed scatter of places stays empty.
std::vector<std::string> ScatteredRows(int n, unsigned seed) {
    std::vector<std::string> rows(static_cast<std::size_t>(n),
                                  std::string(static_cast<std::size_t>(n), '.'));
    for (int l = 0; l < n; l += 2) {
        for (int c = 0; c < n; c += 2) {
            const unsigned hash = (static_cast<unsigned>(l * n + c) + seed) * 2654435761u;
            const bool lastLine = l == n - 1;
            if ((hash >> 28) < 6 || (lastLine && c + 1 >= n)) {
                continue;
            }
            rows[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] = '#';
            if (lastLine) {
                rows[static_cast<std::size_t>(l)][static_cast<std::size_t>(c + 1)] = 'T';
            } else {
                rows[static_cast<std::size_t>(l + 1)][static_cast<std::size_t>(c)] = 'T';
            }
        }
    }
    return rows;
}

class MatchScreenshotTest : public OffscreenMatchShotTest {
protected:
    Rgb PixelAtWorld(float x, float y) {
        const Vec2 p = engine->GetCamera().WorldToScreen({x, y});
        return PixelAt(static_cast<int>(p.x), shot->h - 1 - static_cast<int>(p.y));
    }
    Rgb PixelAt(int x, int y) { return PixelOf(shot, x, y); }
    Vec2 Center(int line, int col) {
        return {game.match->ConvertSquareColToWorldX(col),
                game.match->ConvertSquareLineToWorldY(line)};
    }
    // Whether a pixel within radius world units of a point passes the test.
    bool AnyNear(Vec2 world, float radius, const std::function<bool(Rgb)>& test) {
        const Vec2 a = engine->GetCamera().WorldToScreen({world.x - radius, world.y - radius});
        const Vec2 b = engine->GetCamera().WorldToScreen({world.x + radius, world.y + radius});
        for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x) {
            for (int y = static_cast<int>(a.y); y <= static_cast<int>(b.y); ++y) {
                if (x >= 0 && y >= 0 && x < shot->w && y < shot->h &&
                    test(PixelAt(x, shot->h - 1 - y))) {
                    return true;
                }
            }
        }
        return false;
    }
    static bool Near(Rgb p, Rgb q, int tolerance) {
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    }

    // Checks the look of a board in play: unknown and grass squares in their greens, a tent that
    // is neither, a yellow link between a tree and its tent, a red balloon on the touching tent
    // and a red count on its row.
    void CheckKeyPixels(Vec2 unknown, Vec2 grass, Vec2 tent, Vec2 tree, Vec2 linkedTent,
                        Vec2 balloonTent, Vec2 redHeader) {
        const Rgb unknownColor{0x22, 0x87, 0x49};
        const Rgb grassColor{0x27, 0xd1, 0x69};
        EXPECT_TRUE(Near(PixelAtWorld(unknown.x, unknown.y), unknownColor, 4)) << "unknown";
        EXPECT_TRUE(Near(PixelAtWorld(grass.x, grass.y), grassColor, 4)) << "grass";
        const Rgb t = PixelAtWorld(tent.x, tent.y);
        EXPECT_FALSE(Near(t, grassColor, 30) || Near(t, unknownColor, 30)) << "a tent is drawn";
        const Vec2 between{(tree.x + linkedTent.x) / 2, (tree.y + linkedTent.y) / 2};
        EXPECT_TRUE(AnyNear(between, 0.08f, [](Rgb p) {
            return p.r > 200 && p.g > 200 && p.b < 90;
        })) << "link arrow";
        EXPECT_TRUE(AnyNear({balloonTent.x + 0.27f, balloonTent.y + 0.27f}, 0.15f, [](Rgb p) {
            return p.r > 200 && p.g < 110 && p.b < 110;
        })) << "balloon";
        EXPECT_TRUE(AnyNear(redHeader, 0.3f, [](Rgb p) {
            return p.r > 220 && p.g > 100 && p.g < 170 && p.b > 100 && p.b < 170;
        })) << "red count";
    }
};

TEST_F(MatchScreenshotTest, AnEasyBoardInPlay) {
    const std::vector<std::string> rows = {
        "T#..T.", "....#.", "#T....", "....T#", ".#....", ".T..#T",
    };
    Open(rows, BivoDifficultyType::EASY, 5);
    Tap(0, 1, 2);  // tent
    Tap(0, 0);     // linked to its tree
    Tap(2, 0, 2);  // tent
    Tap(1, 0);     // grass
    Tap(1, 1);
    Tap(4, 1, 2);  // tent
    Tap(5, 0);     // grass
    Tap(3, 0, 2);  // a tent touching (2, 0) and (4, 1): balloons, and column 0 gets one too many
    Shoot("match_easy.png", 24 * 2);  // animations settle
    CheckKeyPixels(Center(5, 3), Center(1, 0), Center(0, 1), Center(0, 0), Center(0, 1),
                   Center(3, 0), Center(-1, 0));
}

TEST_F(MatchScreenshotTest, AHardBoardInPlay) {
    const std::vector<std::string> rows = ScatteredRows(12, 3);
    Open(rows, BivoDifficultyType::HARD, 17);
    ASSERT_EQ(rows[4][4], '#');
    ASSERT_EQ(rows[5][4], 'T');
    Tap(4, 4, 2);
    Tap(5, 4);  // linked up
    Tap(4, 5);
    Tap(4, 6);
    Tap(3, 5, 2);                     // touching (4, 4); row 3 needs no tent
    Shoot("match_hard.png", 24 * 2);  // animations settle
    CheckKeyPixels(Center(8, 8), Center(4, 5), Center(4, 4), Center(5, 4), Center(4, 4),
                   Center(3, 5), Center(3, -1));
}

TEST_F(MatchScreenshotTest, AnInsaneBoardInPlay) {
    const std::vector<std::string> rows = ScatteredRows(33, 1);
    Open(rows, BivoDifficultyType::INSANE, 2);
    ASSERT_EQ(rows[0][2], '#');
    ASSERT_EQ(rows[1][2], 'T');
    Tap(0, 2, 2);
    Tap(1, 2);  // linked up
    Tap(0, 3);
    Tap(0, 4);
    Tap(1, 3, 2);  // touching the first tent; row 1 then holds one tent too many
    Shoot("match_insane.png", 24 * 2);  // animations settle
    // The first view shows its top-left corner at a comfortable size: an odd line and column
    // of the scattered rows is always unknown.
    CheckKeyPixels(Center(5, 5), Center(0, 3), Center(0, 2), Center(1, 2), Center(0, 2),
                   Center(1, 3), Center(1, -1));
}

// The first view of a board: the whole board, its counts and its title between the top bar and
// the advert strip, and nothing of it showing through the bar.
TEST_F(MatchScreenshotTest, TheFirstViewShowsTheWholeBoardBelowAnOpaqueBar) {
    const struct {
        int size;
        BivoDifficultyType diff;
        const char* picture;
    } cases[] = {
        {4, BivoDifficultyType::EASY, "first_view_easy4.png"},
        {8, BivoDifficultyType::MEDIUM, "first_view_medium8.png"},
    };
    const Rgb unknownColor{0x22, 0x87, 0x49};
    const Rgb barColor{12, 58, 32};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::vector<std::string> rows = ScatteredRows(c.size, 5);
        Open(rows, c.diff, 23, 24 * 6);  // past the advert strip's arrival
        Shoot(c.picture);
        const int barBottom = 70;  // 140 of 1920 canvas units on a 960-pixel screen
        const int stripTop =
            shot->h -
            static_cast<int>(Screen().linkBottomBannerRT->GetRectTransform()->GetHeight() / 2.0f);
        const auto screenOf = [&](Vec2 world) {
            const Vec2 p = engine->GetCamera().WorldToScreen(world);
            return Vec2{p.x, static_cast<float>(shot->h) - p.y};
        };
        // The corners of the squares with the counts: inside the screen and between the bars.
        const Vec2 topLeft = screenOf({-c.size * 0.5f - 1.0f, c.size * 0.5f + 1.0f});
        const Vec2 bottomRight = screenOf({c.size * 0.5f, -c.size * 0.5f});
        const Vec2 titleTop = screenOf({0.0f, c.size * 0.5f + 1.9f});
        EXPECT_GE(topLeft.x, 0.0f);
        EXPECT_LE(bottomRight.x, static_cast<float>(shot->w));
        EXPECT_GT(titleTop.y, static_cast<float>(barBottom));
        EXPECT_LT(bottomRight.y, static_cast<float>(stripTop));
        // Squares of the last column and the last line are drawn (an empty one in its green).
        bool lastColumnDrawn = false;
        for (int l = 0; l < c.size && !lastColumnDrawn; ++l) {
            if (rows[static_cast<std::size_t>(l)].back() == '.') {
                lastColumnDrawn =
                    Near(PixelAtWorld(Center(l, c.size - 1).x, Center(l, c.size - 1).y),
                         unknownColor, 12);
            }
        }
        EXPECT_TRUE(lastColumnDrawn);
        // Panned so that the board's top lines lie under the bar, the bar stays one flat colour
        // beside the clock.
        Screen().cameraScript->MoveCameraByDelta({0.0f, 4.0f},
                                                 BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
        Shoot(std::string("panned_") + c.picture);
        for (const int x : {200, 330, 400}) {
            for (const int y : {8, 35, 62}) {
                const Rgb p = PixelAt(x, y);
                EXPECT_TRUE(Near(p, barColor, 1))
                    << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
            }
        }
    }
}

}  // namespace
}  // namespace bivo::test
