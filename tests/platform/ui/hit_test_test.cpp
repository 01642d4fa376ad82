/*
 * Checks which UI elements lie under a screen point and in what order they are reported. The
 * fixture centres a panel on the canvas and puts a button and a label at the panel's centre, so
 * one point can meet all three. The tests change visibility, target flags, canvas order or
 * position, then query through NamesAt(), which keeps the engine's front-to-back order.
 */
#include <gtest/gtest.h>

#include "platform/headless/test_harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// 540 x 960 screen, canvas 1080 x 1920: a canvas unit is half a pixel.
struct HitTestFixture : ::testing::Test {
    HeadlessHarness h;
    Node* canvas = nullptr;
    Node* panel = nullptr;
    Node* button = nullptr;
    Node* label = nullptr;
    void SetUp() override {
        h.StartScene([this](Scene& s) {
            s.CreateRoot("World").AddSprite("tree_1.svg");  // world sprites are never hit
            canvas = &CreateCanvas(s);
            panel = &CreateImage(*canvas, "Panel", "", {800, 800});
            button = &CreateImage(*panel, "Button", "", {200, 200});
            // Added after the button, so the label is in front of it wherever both are targets.
            label = &CreateLabel(*panel, "Label", "text", {800, 100}, 40);
        });
    }
    std::vector<std::string> NamesAt(Vec2 screen) {
        std::vector<std::string> names;
        for (Node* n : h.GetEngine().HitTestAll(screen)) {
            names.push_back(n->GetName());
        }
        return names;
    }
};

TEST_F(HitTestFixture, ListsEveryElementUnderThePointFrontmostFirst) {
    const Vec2 centre{270, 480};
    EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Button", "Panel"}));
    // The button's 200 units reach 50 pixels from the centre and the panel's 800 reach 200, so a
    // point 80 pixels away meets the panel alone.
    EXPECT_EQ(NamesAt({270, 480 + 80}), (std::vector<std::string>{"Panel"}));  // beside the button
    EXPECT_TRUE(NamesAt({10, 10}).empty());                                    // nothing there

    label->GetText()->raycastTarget = true;  // labels are targets only when asked
    EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Label", "Button", "Panel"}));
}

TEST_F(HitTestFixture, HiddenDisabledAndSeeThroughElementsAreSkipped) {
    const Vec2 centre{270, 480};
    button->SetActive(false);
    EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Panel"}));
    button->SetActive(true);
    // The node stays active here: switching off its sprite is enough to take it out of the
    // results.
    button->GetSprite()->enabled = false;
    EXPECT_EQ(NamesAt(centre), (std::vector<std::string>{"Panel"}));
    button->GetSprite()->enabled = true;
    button->GetSprite()->color.a = 0.0f;  // invisible but still a target
    EXPECT_EQ(NamesAt(centre).size(), 2u);

    CanvasGroup& group = panel->AddBehaviour<CanvasGroup>();
    // The flag covers the group's own node and what is below it, so the panel and the button both
    // vanish.
    group.blocksRaycasts = false;
    EXPECT_TRUE(NamesAt(centre).empty());
    group.blocksRaycasts = true;
    group.SetAlpha(0.0f);  // transparent groups still block
    EXPECT_EQ(NamesAt(centre).size(), 2u);
}

TEST_F(HitTestFixture, HigherSortingOrderCanvasesComeFirst) {
    Node& overlay = CreateCanvas(*h.GetWorld().GetScene(), "Overlay", 10);
    CreateImage(overlay, "Card", "", {1080, 1920});
    // Created last yet listed last: the sorting order outweighs the order of creation, and the
    // fixture's canvas falls between -5 and 10.
    Node& under = CreateCanvas(*h.GetWorld().GetScene(), "Under", -5);
    CreateImage(under, "Back", "", {1080, 1920});
    h.Step();
    EXPECT_EQ(NamesAt({270, 480}), (std::vector<std::string>{"Card", "Button", "Panel", "Back"}));
}

TEST_F(HitTestFixture, RectsFollowMovementWithinTheFrame) {
    button->SetLocalPosition(300, 0);  // 150 px to the right
    // Rects are refreshed by layout, so it is run here directly instead of stepping a whole frame.
    h.GetEngine().LayoutUi();
    // The button now spans x 370 to 470. Its old place ended at 320, so a stale rect would miss
    // this point.
    EXPECT_EQ(NamesAt({270 + 150, 480}), (std::vector<std::string>{"Button", "Panel"}));
}

}  // namespace
}  // namespace bivo
