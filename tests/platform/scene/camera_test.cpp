/*
 * Checks how an orthographic camera converts between screen pixels, viewport fractions and world
 * units. The tests set up a camera and compare its answers with values worked out from the screen
 * size and the orthographic size, which is half the visible height. Small tolerances allow for
 * float rounding.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"

namespace bivo {
namespace {

// A camera set-up and one point given in both systems, so each row serves both directions.
struct CameraCase {
    float screenW, screenH, ortho, camX, camY;
    Vec2 screen;
    Vec2 world;
};

TEST(CameraTest, ScreenAndWorldConvertBothWays) {
    const CameraCase cases[] = {
        // Centre of the screen is the camera position.
        {540, 960, 5, 0, 0, {270, 480}, {0, 0}},
        {540, 960, 5, 3, -2, {270, 480}, {3, -2}},
        // Top-right corner: half height = ortho size, half width = ortho * aspect.
        {540, 960, 5, 0, 0, {540, 960}, {5 * 540.0f / 960.0f, 5}},
        // Bottom-left corner (screen origin).
        {540, 960, 8, 1, 1, {0, 0}, {1 - 8 * 540.0f / 960.0f, 1 - 8}},
        // Landscape window.
        {1000, 500, 2, 0, 0, {750, 375}, {2, 1}},
    };
    // In the landscape row the half height is 2 and the half width 2 * 1000 / 500 = 4. Pixel (750,
    // 375) lies halfway from the centre to the corner, which gives (2, 1).
    for (const CameraCase& c : cases) {
        Camera cam;
        cam.SetScreenSize(c.screenW, c.screenH);
        cam.SetOrthographicSize(c.ortho);
        cam.SetPosition({c.camX, c.camY, -10});
        const Vec3 w = cam.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
        // The camera stands at z = -10, but the converted point lies on the plane z = 0.
        EXPECT_EQ(w.z, 0.0f);
        const Vec2 s = cam.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    }
}

TEST(CameraTest, ViewportAndVisibleRectFollowZoom) {
    Camera cam;
    cam.SetScreenSize(540, 960);
    cam.SetOrthographicSize(10);
    // The half width is 10 * 540 / 960 = 5.625, so the visible area is 11.25 by 20 units and one
    // unit covers 960 / 20 = 48 pixels.
    const Vec3 topRight = cam.ViewportToWorld({1, 1});
    EXPECT_NEAR(topRight.x, 10 * 0.5625f, 1e-4);
    EXPECT_NEAR(topRight.y, 10, 1e-4);
    const Rect r = cam.VisibleWorldRect();
    EXPECT_NEAR(r.width, 11.25f, 1e-4);
    EXPECT_NEAR(r.height, 20, 1e-4);
    EXPECT_NEAR(cam.PixelsPerWorldUnit(), 48, 1e-4);
    const Vec2 v = cam.WorldToViewport({0, -10});
    EXPECT_NEAR(v.x, 0.5f, 1e-5);
    EXPECT_NEAR(v.y, 0.0f, 1e-5);
}

}  // namespace
}  // namespace bivo
