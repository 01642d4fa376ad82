#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/test_harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/infinite_rotation_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// Collects clicks and values; subscriptions live as long as the fixture.
struct WidgetFixture : ::testing::Test {
    HeadlessHarness h;
    Node* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<Subscription> subs;

    void SetUp() override {
        h.StartScene([this](Scene& s) {
            canvas = &CreateCanvas(s);
            button = &CreateButton(*canvas, "ButtonUndo", "", {200, 200}, "Undo");
        });
        subs.push_back(button->onClick.Subscribe([this] { ++clicks; }));
    }
    Vec2 Centre(const Node& n) { return h.NodeScreenCenter(n); }
};

TEST_F(WidgetFixture, ATapOnAButtonClicksOnceOnRelease) {
    const Vec2 c = Centre(button->GetNode());
    h.TouchDown(c);
    h.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetNode().GetSprite()->stateTint, button->pressedColor);
    h.Step(3);  // held
    EXPECT_TRUE(button->IsPressed());
    h.TouchUp(c);
    h.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetNode().GetSprite()->stateTint, button->normalColor);

    h.ClickScreen(c);  // the mouse works the same way
    EXPECT_EQ(clicks, 2);
    // Press and release between two frames still clicks.
    h.MouseDown(c);
    h.MouseUp(c);
    h.Step();
    EXPECT_EQ(clicks, 3);
}

TEST_F(WidgetFixture, ABehaviourListensForAsLongAsItLives) {
    struct Panel : Behaviour {
        int* heard = nullptr;
        Button* button = nullptr;
        void Awake() override {}
        void Start() override {
            Listen(button->onClick, [this] { ++*heard; });
        }
    };
    int heard = 0;
    Node& panelNode = CreateUiNode(*canvas, "Panel");
    Panel& panel = panelNode.AddBehaviour<Panel>();
    panel.heard = &heard;
    panel.button = button;
    h.Step();
    button->Click();
    EXPECT_EQ(heard, 1);
    panelNode.Destroy();
    h.Step();
    button->Click();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(button->onClick.GetSubscriberCount(), 1u);  // only the fixture's
}

TEST_F(WidgetFixture, ClickHandlersRunBeforeTheUpdatesOfTheirFrame) {
    struct Watcher : Behaviour {
        int* clicks = nullptr;
        std::vector<int> seen;
        void Update() override { seen.push_back(*clicks); }
    };
    Watcher& w = canvas->AddChild("Watcher").AddBehaviour<Watcher>();
    w.clicks = &clicks;
    h.Step();
    h.TapNode(button->GetNode());
    // Release frame: the click is already counted when Update runs.
    EXPECT_EQ(w.seen, (std::vector<int>{0, 0, 1}));
}

TEST_F(WidgetFixture, ReleasingOutsideOrStartingOutsideDoesNotClick) {
    const Vec2 c = Centre(button->GetNode());
    h.DragScreen(c, {c.x + 200, c.y}, 4);
    EXPECT_EQ(clicks, 0);
    h.DragScreen({c.x + 200, c.y}, c, 4);
    EXPECT_EQ(clicks, 0);
    // Leaving and coming back before the release still clicks.
    h.TouchDown(c);
    h.Step();
    h.TouchMove({c.x + 200, c.y});
    h.Step();
    EXPECT_FALSE(button->IsPressed());
    h.TouchMove(c);
    h.Step();
    EXPECT_TRUE(button->IsPressed());
    h.TouchUp(c);
    h.Step();
    EXPECT_EQ(clicks, 1);
}

// A held button stays held wherever the pointer slides until it is released (the pan arrows
// keep going); only its pressed look follows the pointer.
TEST_F(WidgetFixture, AButtonStaysHeldUntilReleaseWhereverThePointerSlides) {
    const Vec2 c = Centre(button->GetNode());
    h.TouchDown(c);
    h.Step();
    h.TouchMove({c.x + 300, c.y});
    h.Step();
    EXPECT_FALSE(button->IsPressed()) << "the pressed look is off the button";
    EXPECT_TRUE(button->IsHeld());
    h.TouchUp({c.x + 300, c.y});
    h.Step();
    EXPECT_FALSE(button->IsHeld());
    EXPECT_EQ(clicks, 0);
}

// On a desktop the button under the mouse is drawn lighter; fingers never hover, a held mouse
// button shows the pressed look instead, and a disabled button does not light up.
TEST_F(WidgetFixture, TheButtonUnderTheMouseIsDrawnLighter) {
    const Vec2 c = Centre(button->GetNode());
    const Vec2 away{c.x + 300, c.y};
    SpriteRenderer& look = *button->GetNode().GetSprite();
    h.MouseMove(c);
    h.Step();
    EXPECT_TRUE(button->IsHovered());
    EXPECT_FLOAT_EQ(look.stateLighten, button->hoverLighten);
    h.GetBackend().SetKeepDrawList(true);
    h.Step();
    bool drawnLighter = false;
    for (const DrawItem& item : h.GetBackend().GetLastDrawList().items) {
        drawnLighter = drawnLighter || item.lighten == button->hoverLighten;
    }
    EXPECT_TRUE(drawnLighter) << "the draw list carries it";
    h.MouseDown(c);
    h.Step();
    EXPECT_FLOAT_EQ(look.stateLighten, 0.0f) << "pressed, not hovered";
    h.MouseUp(c);
    h.Step();
    h.MouseMove(away);
    h.Step();
    EXPECT_FALSE(button->IsHovered());
    EXPECT_FLOAT_EQ(look.stateLighten, 0.0f);

    h.TouchDown(c);
    h.Step();
    h.TouchUp(c);
    h.Step();
    EXPECT_FALSE(button->IsHovered()) << "a finger does not hover";

    button->SetInteractable(false);
    h.MouseMove(c);
    h.Step();
    EXPECT_FLOAT_EQ(look.stateLighten, 0.0f);
}

// The UI takes the pointer events that land on it and marks them; the rest stay for the game.
TEST_F(WidgetFixture, TheUiTakesTheEventsThatLandOnItAndLeavesTheRest) {
    const Vec2 c = Centre(button->GetNode());
    const Vec2 away{c.x + 300, c.y + 300};
    auto taken = [this] {
        std::vector<bool> out;
        for (const PointerEvent& e : h.GetEngine().GetPointerEvents()) {
            out.push_back(e.taken);
        }
        return out;
    };
    // A mouse press and release within one frame on the button: both taken, one click.
    h.MouseMove(c);
    h.MouseDown(c);
    h.MouseUp(c);
    h.Step();
    EXPECT_EQ(taken(), (std::vector<bool>{false, true, true})) << "the move onto it is a hover";
    EXPECT_EQ(clicks, 1);
    // Pressed away from the UI and released on it: the press is the game's, the release the UI's.
    h.TouchDown(away);
    h.Step();
    EXPECT_EQ(taken(), (std::vector<bool>{false}));
    h.TouchMove(c);
    h.TouchUp(c);
    h.Step();
    EXPECT_EQ(taken(), (std::vector<bool>{false, true}));
    EXPECT_EQ(clicks, 1) << "no click from a press elsewhere";
    // Pressed on the button and dragged away: every event of that finger is the UI's.
    h.TouchDown(c);
    h.Step();
    h.TouchMove(away);
    h.Step();
    EXPECT_EQ(taken(), (std::vector<bool>{true}));
    h.TouchUp(away);
    h.Step();
    EXPECT_EQ(taken(), (std::vector<bool>{true}));
    // A second finger on the button while the first is held elsewhere presses nothing.
    h.TouchDown(away, 0);
    h.Step();
    h.TouchDown(c, 1);
    h.Step();
    EXPECT_EQ(taken(), (std::vector<bool>{true})) << "it landed on the UI all the same";
    EXPECT_FALSE(button->IsPressed());
    h.TouchUp(c, 1);
    h.TouchUp(away, 0);
    h.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetFixture, ANonInteractableButtonIgnoresTapsButStillBlocks) {
    button->SetInteractable(false);
    EXPECT_EQ(button->GetNode().GetSprite()->stateTint, button->disabledColor);
    h.TapNode(button->GetNode());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(h.GetEngine().HitTestAll(Centre(button->GetNode())).empty());
    button->SetInteractable(true);
    CanvasGroup& group = canvas->AddBehaviour<CanvasGroup>();
    group.interactable = false;
    h.TapNode(button->GetNode());
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    h.TapNode(button->GetNode());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetFixture, TheFrontmostElementTakesThePress) {
    Node& cover = CreateImage(*canvas, "Cover", "", {400, 400});  // drawn over the button
    h.TapNode(button->GetNode());
    EXPECT_EQ(clicks, 0);
    cover.GetSprite()->raycastTarget = false;
    h.TapNode(button->GetNode());
    EXPECT_EQ(clicks, 1);
    // A tap on the button's label goes to the button (labels are not targets).
    button->GetNode().FindChild("Text")->GetText()->raycastTarget = true;
    h.TapNode(button->GetNode());
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetFixture, AButtonHiddenWhilePressedForgetsThePress) {
    const Vec2 c = Centre(button->GetNode());
    h.TouchDown(c);
    h.Step();
    button->GetNode().SetActive(false);
    h.TouchUp(c);
    h.Step();
    button->GetNode().SetActive(true);
    h.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
    // Destroyed while pressed: the release finds nothing.
    h.TouchDown(c);
    h.Step();
    button->GetNode().Destroy();
    h.Step();
    h.TouchUp(c);
    h.Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetFixture, SliderFollowsThePointerAlongItsWidth) {
    Slider& slider = CreateSlider(*canvas, "Zoom", {800, 40}, Color::Black(), Color::White());
    slider.GetNode().SetLocalPosition(0, -500);
    std::vector<float> values;
    subs.push_back(slider.onValueChanged.Subscribe([&](float v) { values.push_back(v); }));
    h.GetEngine().LayoutUi();
    const Rect r = slider.GetNode().GetRectTransform()->canvasRect;  // x 140 .. 940
    auto screenAt = [&](float fraction) {
        return Vec2{(r.x + r.width * fraction) * 0.5f, r.Center().y * 0.5f};
    };
    h.TouchDown(screenAt(0.25f));
    h.Step();
    EXPECT_NEAR(slider.GetValue(), 0.25f, 1e-3);
    EXPECT_TRUE(slider.IsDragging());
    h.TouchMove(screenAt(1.5f));  // past the end: clamped
    h.Step();
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    h.TouchUp(screenAt(0.5f));
    h.Step();
    EXPECT_NEAR(slider.GetValue(), 0.5f, 1e-3);
    ASSERT_EQ(values.size(), 3u);
    // The fill and handle show the value.
    h.GetEngine().LayoutUi();
    EXPECT_NEAR(slider.fillNode->GetRectTransform()->canvasRect.width, 400, 1e-2);
    EXPECT_NEAR(slider.handleNode->GetRectTransform()->canvasRect.Center().x, 540, 1e-2);
    slider.SetValue(0.2f, false);
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(WidgetFixture, TextInputTakesFocusAndTypedDigits) {
    TextInput& input = CreateTextInput(*canvas, "FirstBoardNum", {400, 100}, 50, "first");
    input.GetNode().SetLocalPosition(0, 400);
    input.contentType = TextInput::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    subs.push_back(input.onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); }));
    EXPECT_EQ(input.textNode->GetText()->text, "first");  // placeholder

    h.TapNode(input.GetNode());
    EXPECT_TRUE(input.IsFocused());
    EXPECT_TRUE(h.GetBackend().IsTextInputActive());
    h.TypeText("12a3");
    h.Step();
    EXPECT_EQ(input.GetText(), "123");
    h.KeyDown(Key::Backspace);
    h.Step();
    h.KeyUp(Key::Backspace);
    h.Step();
    EXPECT_EQ(input.GetText(), "12");
    h.KeyDown(Key::Return);
    h.Step();
    EXPECT_FALSE(input.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"12"}));
    EXPECT_EQ(input.textNode->GetText()->text, "12");
    EXPECT_FALSE(h.GetBackend().IsTextInputActive());

    h.TapNode(input.GetNode());
    h.TapScreen({10, 10});  // a tap elsewhere ends the edit
    EXPECT_FALSE(input.IsFocused());
    EXPECT_EQ(ended.size(), 2u);
}

// Degrees turned clockwise from `from` to `to`, within one turn.
float TurnedClockwise(float from, float to) {
    return std::fmod(from - to + 720.0f, 360.0f);
}

TEST(InfiniteRotationImageTest, TurnsClockwiseByTheFrameTimeAndRestsWhileHidden) {
    HeadlessHarness h;  // 1/24 s a frame
    Node* spinner = nullptr;
    h.StartScene([&](Scene& s) {
        Node& canvas = CreateCanvas(s);
        spinner = &CreateImage(canvas, "Spinner", "", {90.0f, 90.0f});
        spinner->AddBehaviour<InfiniteRotationImage>();
    });
    float before = spinner->GetLocalRotation();
    h.Step(24);
    EXPECT_NEAR(TurnedClockwise(before, spinner->GetLocalRotation()), 331.0f, 0.5f);
    EXPECT_GT(spinner->GetLocalRotation(), -360.0f) << "kept within one turn";

    spinner->SetActive(false);
    before = spinner->GetLocalRotation();
    h.Step(12);
    EXPECT_EQ(spinner->GetLocalRotation(), before);

    spinner->SetActive(true);
    spinner->GetBehaviour<InfiniteRotationImage>()->degreesPerSecond = 48.0f;
    h.Step(3);
    EXPECT_NEAR(TurnedClockwise(before, spinner->GetLocalRotation()), 6.0f, 0.01f);
}

}  // namespace
}  // namespace bivo
