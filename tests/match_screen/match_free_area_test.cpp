/*
 * Checks how the part of the screen left free by bars and buttons is worked out. A table pairs
 * lists of covering rectangles with the free rectangle expected, and one loop compares all four of
 * its values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "match_screen/match_free_area.h"

namespace bivo {
namespace {

struct FreeAreaCase {
    const char* name;
    std::vector<Rect> covers;
    Rect expected;
};

// A 1080 x 1920 canvas: a top bar of 140, an advert strip of 150, the assistant's bar above it,
// the move buttons at the edges and the zoom bar at the bottom.
TEST(MatchFreeAreaTest, EachCoverPushesInTheSideThatKeepsTheMost) {
    const Rect screen{0, 0, 1080, 1920};
    const Rect topBar{0, 1780, 1080, 140};
    const Rect advert{0, 0, 1080, 150};
    // Rectangles are x, y, width, height with y upwards. For the button at the left edge, moving
    // the left side to 30 + 150 = 180 keeps 900 x 1630; cutting above or below it would keep less
    // than 810,000.
    const FreeAreaCase cases[] = {
        {"nothing covers the screen", {}, screen},
        {"the bars at the top and the bottom", {topBar, advert}, {0, 150, 1080, 1630}},
        {"the assistant's bar above the advert",
         {topBar, advert, {40, 150, 1000, 330}},
         {0, 480, 1080, 1300}},
        {"a move button at the left edge",
         {topBar, advert, {30, 885, 150, 150}},
         {180, 150, 900, 1630}},
        {"move buttons at all four edges and the zoom bar",
         {topBar,
          advert,
          {30, 885, 150, 150},
          {900, 885, 150, 150},
          {465, 1520, 150, 150},
          {465, 350, 150, 150},
          {90, 180, 900, 150}},
         {180, 500, 720, 1020}},
        {"a cover outside the screen changes nothing", {{-500, 0, 100, 100}}, screen},
        {"a cover over everything leaves a sliver", {{-10, -10, 1100, 1940}}, {1079, 0, 1, 1920}},
    };
    for (const FreeAreaCase& c : cases) {
        const Rect free = ComputeFreeArea(screen, c.covers);
        // The case name tells which table row failed, as the loop carries on after a mismatch.
        EXPECT_FLOAT_EQ(free.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(free.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(free.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(free.height, c.expected.height) << c.name;
    }
}

}  // namespace
}  // namespace bivo
