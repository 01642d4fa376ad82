/*
 * Checks the list of items handed to the renderer for one frame: their order, pixel geometry,
 * colours, text and which nodes are left out. Each test builds nodes under the world root or the
 * canvas, steps a frame through Draw() and compares the recorded items. World nodes reach the
 * screen through the camera at 96 pixels per unit, while canvas elements are halved, from 1080 x
 * 1920 units to 540 x 960 pixels. Recording has to be on before the frame is stepped, which SetUp
 * takes care of.
 */
#include <gtest/gtest.h>

#include "platform/headless/test_harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// 540 x 960 screen; the camera shows 10 world units of height: 96 pixels per unit.
struct DrawListFixture : ::testing::Test {
    HeadlessHarness h;
    Node* world = nullptr;
    Node* canvas = nullptr;
    void SetUp() override {
        h.GetBackend().SetKeepDrawList(true);
        h.StartScene([this](Scene& s) {
            world = &s.CreateRoot("World");
            canvas = &CreateCanvas(s);
        });
        // The orthographic size is half the visible height, so 5 gives the 10 units.
        h.GetEngine().GetCamera().SetOrthographicSize(5);
    }
    // Steps a frame first, so that changes made since the last one are in the list. The result
    // refers to the backend's own list: read it before stepping again.
    const std::vector<DrawItem>& Draw() {
        h.Step();
        return h.GetBackend().GetLastDrawList().items;
    }
    static std::vector<std::string> Sprites(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& i : items) {
            // The prefix keeps a text from being mistaken for a sprite of the same name in the
            // expected lists.
            out.push_back(i.kind == DrawKind::Text ? "text:" + *i.text : *i.sprite);
        }
        return out;
    }
};

TEST_F(DrawListFixture, WorldByDepthThenTreeOrderThenTheCanvas) {
    Node& square = world->AddChild("Square");
    // Children inherit this depth, so both layers lie at -0.1 and only their order in the tree
    // separates them.
    square.SetLocalPosition({0, 0, -0.1f});
    square.AddChild("LayerBkg").AddSprite("bkg.svg");
    square.AddChild("LayerTent").AddSprite("tent.svg");  // same depth: later in front
    Node& header = world->AddChild("Header");
    header.SetLocalPosition({0, 0, -0.15f});  // nearer than the squares
    header.AddText("3");
    Node& backdrop = world->AddChild("Backdrop");
    backdrop.SetLocalPosition({0, 0, 1});  // farthest
    backdrop.AddSprite("board_bkg.svg");
    CreateImage(*canvas, "TopBar", "bar.svg", {1080, 150});
    // A larger z is farther and drawn earlier: 1, then -0.1 twice, then -0.15. The canvas follows
    // the whole world, whatever the depths there.
    EXPECT_EQ(Sprites(Draw()), (std::vector<std::string>{"board_bkg.svg", "bkg.svg", "tent.svg",
                                                         "text:3", "bar.svg"}));
}

TEST_F(DrawListFixture, GeometryIsInRenderPixelsFromTheTopLeft) {
    Node& s = world->AddChild("S");
    s.SetLocalPosition({1, 2, 0});
    SpriteRenderer& sprite = s.AddSprite("tree.svg");
    sprite.size = {1, 2};
    Node& bar = CreateImage(*canvas, "TopBar", "", {1080, 150});
    // Anchors the bar's top edge to the middle of the canvas's top edge, so it hangs down from
    // there.
    bar.GetRectTransform()->SetFixed({0.5f, 1}, {1080, 150});
    const auto& items = Draw();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].centerX, 270 + 96);
    EXPECT_FLOAT_EQ(items[0].centerY, 480 - 2 * 96);  // up in the world is up on screen
    // The sprite's size is in world units: 1 x 2 units become 96 x 192 pixels.
    EXPECT_FLOAT_EQ(items[0].width, 96);
    EXPECT_FLOAT_EQ(items[0].height, 192);
    EXPECT_EQ(items[1].kind, DrawKind::SolidRect);
    // The bar's 150 units are 75 pixels, so its centre lies 37.5 pixels below the top.
    EXPECT_FLOAT_EQ(items[1].centerY, 75 * 0.5f);  // the bar hugs the top edge
    EXPECT_FLOAT_EQ(items[1].width, 540);
    EXPECT_FLOAT_EQ(items[1].height, 75);
}

TEST_F(DrawListFixture, OpacityTintMirrorAndRotationAreCarried) {
    Node& group = world->AddChild("Group");
    group.SetOpacity(0.5f);
    Node& arrow = group.AddChild("LayerLink");
    SpriteRenderer& s = arrow.AddSprite("link.svg");
    s.color = Color{1, 0, 0, 0.8f};
    arrow.SetLocalRotation(90);          // counter-clockwise in the world
    arrow.SetLocalScale({-1.0f, 1.0f});  // mirrored
    Button& b = CreateButton(*canvas, "B", "btn.svg", {100, 100});
    b.SetInteractable(false);
    const auto& items = Draw();
    ASSERT_EQ(items.size(), 2u);
    // The group's opacity multiplies the sprite's own alpha: 0.5 x 0.8 = 0.4. The other channels
    // stay as they were.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[0].color.r, 1.0f);
    EXPECT_TRUE(items[0].flipX);
    // Only the size of the turn is checked here, so either sign passes.
    EXPECT_NEAR(std::abs(items[0].angleDegrees), 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(items[1].color.a, b.disabledColor.a);  // the disabled look
}

TEST_F(DrawListFixture, HiddenDisabledAndOffScreenThingsAreNotDrawn) {
    world->AddChild("Hidden").AddSprite("a.svg");
    world->FindChild("Hidden")->SetActive(false);
    world->AddChild("Disabled").AddSprite("b.svg").enabled = false;
    Node& far = world->AddChild("Far");
    // The screen is 540 / 96 = 5.625 units wide, so with the camera at x 0 the view ends near 2.8
    // on either side.
    far.SetLocalPosition({50, 0, 0});
    far.AddSprite("c.svg");
    world->AddChild("Clear").SetOpacity(0.0f);
    world->FindChild("Clear")->AddSprite("d.svg");
    world->AddChild("Shown").AddSprite("e.svg");
    Node& farText = world->AddChild("FarText");
    farText.SetLocalPosition({-50, 0, 0});
    farText.AddText("12");
    EXPECT_EQ(Sprites(Draw()), (std::vector<std::string>{"e.svg"}));
    // Moving the camera brings the far sprite in.
    h.GetEngine().GetCamera().SetPosition({50, 0, -10});
    // The view now spans about 47.2 to 52.8, so the sprite at x 0 drops out as the far one enters.
    EXPECT_EQ(Sprites(Draw()), (std::vector<std::string>{"c.svg"}));
}

TEST_F(DrawListFixture, WorldTextIsPlacedAtItsNodeWithItsLineHeight) {
    Node& count = world->AddChild("Count");
    count.SetLocalPosition({-1, 0, 0});
    count.SetLocalScale(2.0f);
    TextRenderer& t = count.AddText("2/3");
    t.size = 0.45f;
    t.bold = true;
    const auto& items = Draw();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].centerX, 270 - 96);
    EXPECT_FLOAT_EQ(items[0].centerY, 480);
    EXPECT_FLOAT_EQ(items[0].width, 0);  // no box: aligned around the point
    // Text size is in world units and grows with the node's scale: 0.45 x 2 x 96 = 86.4 pixels.
    EXPECT_NEAR(items[0].fontPixels, 0.45f * 2 * 96, 1e-3);
    EXPECT_TRUE(items[0].bold);
    EXPECT_FALSE(items[0].wrap);
}

TEST_F(DrawListFixture, UiTextGetsItsRectAndPixelSize) {
    Node& label = CreateLabel(*canvas, "Title", "<b>EASY</b> #1", {600, 100}, 80);
    label.GetText()->alignH = TextAlignH::Left;
    const auto& items = Draw();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawKind::Text);
    // Box and font size are both halved from canvas units: 600 to 300 and 80 to 40.
    EXPECT_FLOAT_EQ(items[0].width, 300);
    EXPECT_FLOAT_EQ(items[0].fontPixels, 40);
    EXPECT_TRUE(items[0].wrap);
    EXPECT_EQ(items[0].alignH, TextAlignH::Left);
    // The markup travels in the item as written; it is not stripped on the way to the draw list.
    EXPECT_EQ(*items[0].text, "<b>EASY</b> #1");
}

}  // namespace
}  // namespace bivo
