// The keyboard focus of the UI: Tab order, arrows, Return / Space, panels in front, the ring.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/headless/test_harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// Five buttons: a top row of three, two below; the ring's light line is gold.
struct KeyboardFocusTest : ::testing::Test {
    HeadlessHarness h;
    Node* canvas = nullptr;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
    std::vector<Subscription> subs;

    Button& Add(Node& parent, const std::string& name, float x, float y) {
        Button& b = CreateButton(parent, name, "", {160, 120}, name);
        b.GetNode().SetLocalPosition(x, y);
        buttons[name] = &b;
        subs.push_back(b.onClick.Subscribe([this, name] { ++clicks[name]; }));
        return b;
    }
    void SetUp() override {
        h.StartScene([this](Scene& s) {
            canvas = &CreateCanvas(s);
            Add(*canvas, "TopLeft", -300, 600);
            Add(*canvas, "TopMiddle", 0, 610);  // a little higher: still the same line
            Add(*canvas, "TopRight", 300, 600);
            Add(*canvas, "Low", -300, 0);
            Add(*canvas, "Lower", 300, -400);
        });
    }
    std::string Focus() {
        Button* f = h.GetEngine().GetUi().GetKeyFocus();
        return f == nullptr ? "" : f->GetNode().GetName();
    }
    bool RingShown() { return h.GetEngine().GetUi().IsFocusRingVisible(); }
    int RingPieces() {
        int n = 0;
        for (const DrawItem& item : h.GetEngine().GetLastDrawList().items) {
            n += item.kind == DrawKind::SolidRect && item.color == Color::FromBytes(255, 214, 64);
        }
        return n;
    }
};

TEST_F(KeyboardFocusTest, TabWalksTheButtonsInReadingOrderAndShiftTabWalksBack) {
    EXPECT_EQ(RingPieces(), 0) << "no ring before a key is used";
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        h.PressKey(Key::Tab);
        seen.push_back(Focus());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "TopMiddle", "TopRight", "Low", "Lower",
                                              "TopLeft"}));
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(RingPieces(), 4);
    h.PressKey(Key::Tab, {false, true});
    EXPECT_EQ(Focus(), "Lower") << "Shift+Tab from the first goes round to the last";
    h.PressKey(Key::Tab, {false, true});
    EXPECT_EQ(Focus(), "Low");
    EXPECT_TRUE(clicks.empty()) << "moving the focus presses nothing";
}

TEST_F(KeyboardFocusTest, ArrowsGoToTheNearestButtonInTheirDirection) {
    h.PressKey(Key::Down);  // the first key only shows where the focus is
    EXPECT_EQ(Focus(), "TopLeft");
    const struct {
        Key key;
        const char* to;
    } steps[] = {
        {Key::Right, "TopMiddle"}, {Key::Right, "TopRight"},
        {Key::Right, "TopRight"},  // nothing further right
        {Key::Down, "Lower"},      {Key::Left, "Low"},
        {Key::Down, "Lower"},  // nothing within 45 degrees below: the nearest one below
        {Key::Left, "Low"},        {Key::Up, "TopLeft"},
        {Key::Up, "TopLeft"},
    };
    for (const auto& step : steps) {
        h.PressKey(step.key);
        EXPECT_EQ(Focus(), step.to);
    }
}

TEST_F(KeyboardFocusTest, ReturnOrSpacePressTheFocusedButtonOnlyWhileItsRingShows) {
    h.PressKey(Key::Return);  // no ring yet: shows it on the first button, presses nothing
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focus(), "TopLeft");
    h.PressKey(Key::Return);
    h.PressKey(Key::Tab);
    h.PressKey(Key::Space);
    EXPECT_EQ(clicks["TopLeft"], 1);
    EXPECT_EQ(clicks["TopMiddle"], 1);

    // A tap hides the ring; the next key shows it where the focus was, then moves on.
    h.TapNode(buttons["Lower"]->GetNode());
    EXPECT_EQ(clicks["Lower"], 1);
    EXPECT_FALSE(RingShown());
    h.Step();
    EXPECT_EQ(RingPieces(), 0);
    h.PressKey(Key::Space);
    EXPECT_EQ(clicks["TopMiddle"], 1) << "the first key after the pointer only shows the ring";
    EXPECT_TRUE(RingShown());
    h.PressKey(Key::Tab);
    EXPECT_EQ(Focus(), "TopRight");
}

TEST_F(KeyboardFocusTest, WhenAPressSwapsItsButtonForAnotherTheRingGoesToTheNewOne) {
    // An on / off pair in one place, as the settings' sound line: a press shows the other one.
    Button& on = Add(*canvas, "SoundOn", 0, -800);
    Button& off = Add(*canvas, "SoundOff", 0, -800);
    off.GetNode().SetActive(false);
    subs.push_back(on.onClick.Subscribe([&] {
        on.GetNode().SetActive(false);
        off.GetNode().SetActive(true);
    }));
    subs.push_back(off.onClick.Subscribe([&] {
        off.GetNode().SetActive(false);
        on.GetNode().SetActive(true);
    }));
    h.Step();
    for (int i = 0; i < 6; ++i) {
        h.PressKey(Key::Tab);
    }
    ASSERT_EQ(Focus(), "SoundOn");
    h.PressKey(Key::Return);
    h.Step();
    EXPECT_EQ(Focus(), "SoundOff");
    EXPECT_TRUE(RingShown());
    h.PressKey(Key::Return);
    h.Step();
    EXPECT_EQ(clicks["SoundOff"], 1);
    EXPECT_EQ(Focus(), "SoundOn");
}

TEST_F(KeyboardFocusTest, APanelInFrontKeepsTheFocusOnItsOwnButtons) {
    // A full-screen dimmer with a panel on it, as the game's modal panels are built.
    Node& dim = CreateImage(*canvas, "Dim", "", {0, 0}, Color::FromBytes(0, 0, 0, 150));
    StretchToParent(dim);
    Add(dim, "PanelYes", -150, 0);
    Add(dim, "PanelNo", 150, 0);
    h.Step();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        h.PressKey(Key::Tab);
        seen.push_back(Focus());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"PanelYes", "PanelNo", "PanelYes"}));

    // Hidden, disabled or see-through buttons are not offered either.
    dim.SetActive(false);
    buttons["TopMiddle"]->SetInteractable(false);
    buttons["TopRight"]->GetNode().AddBehaviour<CanvasGroup>().SetAlpha(0.0f);
    h.Step();
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        h.PressKey(Key::Tab);
        seen.push_back(Focus());
    }
    // The ring stayed up when the panel went: it went to the button nearest the one it was on
    // (Low, beside PanelYes), and Tab walks on from there.
    EXPECT_EQ(seen, (std::vector<std::string>{"Lower", "TopLeft", "Low"}));
}

TEST_F(KeyboardFocusTest, AScreenThatTakesTheArrowsKeepsThemAndTheyReachItsBehaviours) {
    h.GetEngine().GetUi().SetScreenTakesArrows(true);
    h.KeyDown(Key::Right);
    h.Step();
    EXPECT_TRUE(h.GetEngine().GetInput().GetKeyDown(Key::Right)) << "left for the screen";
    EXPECT_EQ(Focus(), "");
    h.KeyUp(Key::Right);
    h.KeyDown(Key::Space);
    h.Step();
    EXPECT_TRUE(h.GetEngine().GetInput().GetKeyDown(Key::Space));
    EXPECT_TRUE(clicks.empty());
    h.KeyUp(Key::Space);
    h.Step();
    // Tab still moves the focus; then Space presses the focused button and is taken.
    h.PressKey(Key::Tab);
    h.KeyDown(Key::Space);
    h.Step();
    EXPECT_FALSE(h.GetEngine().GetInput().GetKeyDown(Key::Space));
    EXPECT_EQ(clicks["TopLeft"], 1);
    h.KeyUp(Key::Space);
    h.Step();
    // Without the screen's claim the UI takes an arrow: the screen's behaviours never see it.
    h.GetEngine().GetUi().SetScreenTakesArrows(false);
    h.KeyDown(Key::Right);
    h.Step();
    EXPECT_FALSE(h.GetEngine().GetInput().GetKeyDown(Key::Right));
    EXPECT_EQ(Focus(), "TopMiddle");
}

}  // namespace
}  // namespace bivo
