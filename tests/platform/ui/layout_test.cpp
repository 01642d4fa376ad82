/*
 * Checks the arithmetic that turns a screen size, anchors and containers into rectangles. The
 * canvas tests build a harness for a given screen and read the resulting size, scale and safe
 * area. The layout tests share one 1080 x 1920 canvas, change nodes on it, call LayoutUi() and
 * only then read canvasRect, which is in canvas units with y growing upwards from the lower-left
 * corner.
 */
#include <gtest/gtest.h>

#include "platform/headless/test_harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// The checks are non-fatal, so a wrong rect reports every part that differs, and the tolerance
// absorbs float rounding.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

// The scale is the smaller of width / 1080 and height / 1920, and the canvas is the screen divided
// by it. For 1920 x 1080 that is min(1.78, 0.5625) = 0.5625, giving 3413.3 x 1920.
TEST(CanvasTest, TheReferenceAlwaysFitsAndTheLongerSideGrows) {
    struct Case {
        int w, h;
        float canvasW, canvasH, scale;
    };
    const Case cases[] = {
        {540, 960, 1080, 1920, 0.5f},           {1080, 1920, 1080, 1920, 1.0f},
        {1080, 2400, 1080, 2400, 1.0f},  // a tall phone: more height
        {960, 960, 1920, 1920, 0.5f},    // square window: more width
        {1920, 1080, 3413.333f, 1920, 0.5625f},
    };
    for (const Case& c : cases) {
        // The screen size is fixed when the harness is built, so each case needs its own. The
        // canvas pointer below is used only while that harness lives.
        HeadlessHarness h(c.w, c.h);
        Canvas* canvas = nullptr;
        h.StartScene([&](Scene& s) { canvas = CreateCanvas(s).GetBehaviour<Canvas>(); });
        EXPECT_NEAR(canvas->GetWidth(), c.canvasW, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->GetHeight(), c.canvasH, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-5);
        // The root UI node "Canvas" carries the same size.
        const RectTransform* rt = h.Find("Canvas").GetRectTransform();
        EXPECT_NEAR(rt->GetWidth(), c.canvasW, 1e-2);
        EXPECT_NEAR(rt->GetHeight(), c.canvasH, 1e-2);
    }
}

TEST(CanvasTest, TheSizeIsKnownWhileTheScreenIsBuilt) {
    HeadlessHarness h(1080, 2400);
    float heightSeenByBuilder = 0;
    h.StartScene([&](Scene& s) {
        CreateCanvas(s);
        // Read inside the builder, before the test steps a frame or asks for a layout, because
        // screens may place things by this height while they are being built.
        heightSeenByBuilder = s.FindRoot("Canvas")->GetRectTransform()->GetHeight();
    });
    EXPECT_FLOAT_EQ(heightSeenByBuilder, 2400);
}

TEST(CanvasTest, SafeAreaIsGivenInCanvasUnits) {
    HeadlessHarness h(540, 960);
    h.GetBackend().SetSafeArea({0, 20, 540, 900});
    Canvas* canvas = nullptr;
    h.StartScene([&](Scene& s) { canvas = CreateCanvas(s).GetBehaviour<Canvas>(); });
    // Pixels are divided by the scale of 0.5, so 20 becomes 40 and 900 becomes 1800. The y is
    // scaled but not flipped: a flip would give 80, the 40 pixels left at the other end.
    ExpectRect(canvas->GetSafeArea(), {0, 40, 1080, 1800});
    ExpectRect(h.GetEngine().GetSafeArea(), {0, 20, 540, 900});
}

struct LayoutFixture : ::testing::Test {
    HeadlessHarness h;  // 540 x 960: canvas 1080 x 1920
    Node* canvas = nullptr;
    void SetUp() override {
        h.StartScene([this](Scene& s) { canvas = &CreateCanvas(s); });
    }
};

// The size is the anchors' span of the parent plus sizeDelta; the pivot sits at the anchor point
// plus the position. For the corner button the pivot is at (1080 - 30, 0 + 40) = (1050, 40), and
// with pivot x 1 the left edge is 1050 - 120 = 930.
TEST_F(LayoutFixture, AnchorsPivotSizeAndPositionGiveTheRect) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;  // canvas units, lower-left origin
    };
    const Case cases[] = {
        // Fixed size at the centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        // Top bar: stretched across the top, 150 high, pivot at its top edge.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 1770, 1080, 150}},
        // Bottom-right corner button, inset by its anchored position.
        {{1, 0}, {1, 0}, {1, 0}, {120, 120}, {-30, 40}, {930, 40, 120, 120}},
        // Stretch with negative size delta (inset 50 on every side).
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {0, 0}, {50, 50, 980, 1820}},
        // Left half.
        {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {10, 0}, {10, 0, 540, 1920}},
    };
    for (const Case& c : cases) {
        Node& n = CreateUiNode(*canvas, "N");
        RectTransform& rt = *n.GetRectTransform();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        n.SetLocalPosition(c.position.x, c.position.y);
        // canvasRect keeps its previous contents until a layout runs.
        h.GetEngine().LayoutUi();
        ExpectRect(rt.canvasRect, c.expected);
        // Removes the node so that cases do not pile up on the shared canvas.
        n.Destroy();
    }
}

TEST_F(LayoutFixture, ChildrenFollowTheirParentsRectAndScale) {
    Node& panel = CreateUiNode(*canvas, "Panel", {600, 400});
    Node& close = CreateUiNode(panel, "Close", {80, 80});
    close.GetRectTransform()->SetFixed({1, 1}, {80, 80});  // upper-right corner of the panel
    Node& body = CreateUiNode(panel, "Body");
    // The last inset is the one at the top: the body runs from 760 + 20 = 780 up to 1160 - 100 =
    // 1060, which makes it 280 high.
    StretchToParent(body, 20, 20, 20, 100);
    h.GetEngine().LayoutUi();
    ExpectRect(panel.GetRectTransform()->canvasRect, {240, 760, 600, 400});
    ExpectRect(close.GetRectTransform()->canvasRect, {760, 1080, 80, 80});
    ExpectRect(body.GetRectTransform()->canvasRect, {260, 780, 560, 280});

    panel.SetLocalScale(0.5f);  // scales about the panel's pivot, children too
    h.GetEngine().LayoutUi();
    ExpectRect(panel.GetRectTransform()->canvasRect, {390, 860, 300, 200});
    // The panel's upper-right corner moves halfway to its centre (540, 960), from (840, 1160) to
    // (690, 1060), and the button, now 40 wide, hangs from it.
    ExpectRect(close.GetRectTransform()->canvasRect, {650, 1020, 40, 40});

    panel.SetActive(false);
    // Changed while the panel is hidden, so the layout after it is shown again has to pick up the
    // new scale for the child as well.
    panel.SetLocalScale(1.0f);
    panel.SetActive(true);
    h.GetEngine().LayoutUi();  // a re-shown panel is laid out again
    ExpectRect(close.GetRectTransform()->canvasRect, {760, 1080, 80, 80});
}

TEST_F(LayoutFixture, GridContainerPlacesActiveChildrenRowByRow) {
    Node& grid = CreateUiNode(*canvas, "Grid", {1000, 800});
    GridContainer& g = grid.AddBehaviour<GridContainer>();
    g.cellSize = {300, 200};
    g.spacing = {20, 10};
    g.columnCount = 3;
    for (int i = 0; i < 5; ++i) {
        CreateUiNode(grid, "Tile" + std::to_string(i));
    }
    // Leaves tiles 0, 2 and 3 for the first row and tile 4 for the second.
    grid.FindChild("Tile1")->SetActive(false);  // hidden tiles leave no gap
    h.GetEngine().LayoutUi();
    // The block is 3 x 300 + 2 x 20 = 940 wide, centred: left edge at 40 + 30 inside the grid.
    const float left = 40 + 30;
    // The grid is centred on the canvas, so its lower edge is at (1920 - 800) / 2 = 560. Rows are
    // counted down from the top, while a rect's y is its lower edge.
    const float top = 560 + 800;
    ExpectRect(grid.FindChild("Tile0")->GetRectTransform()->canvasRect,
               {left, top - 200, 300, 200});
    // Tile 2 moves up into the second column, one cell and one gap along: 300 + 20 = 320.
    ExpectRect(grid.FindChild("Tile2")->GetRectTransform()->canvasRect,
               {left + 320, top - 200, 300, 200});
    // The second row's lower edge is two cells and one gap below the top: 2 x 200 + 10 = 410.
    ExpectRect(grid.FindChild("Tile4")->GetRectTransform()->canvasRect,
               {left, top - 410, 300, 200});

    // Without a column count, as many columns as fit: (1000 + 20) / 320 = 3.
    g.columnCount = 0;
    // With centring off and no padding, the first column starts at the grid's own left edge, x 40,
    // instead of 70.
    g.centerHorizontally = false;
    g.paddingLeft = 0;
    h.GetEngine().LayoutUi();
    // The third column starts after two cells and two gaps: 2 x 320 = 640. Fewer computed columns
    // would have pushed this tile to the second row.
    ExpectRect(grid.FindChild("Tile3")->GetRectTransform()->canvasRect,
               {40 + 640, top - 200, 300, 200});
    ExpectRect(grid.FindChild("Tile4")->GetRectTransform()->canvasRect, {40, top - 410, 300, 200});
}

}  // namespace
}  // namespace bivo
