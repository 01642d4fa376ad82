// The board hand and the explainer animations on the headless backend, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/core/game_error.h"
#include "platform/headless/test_harness.h"
#include "platform/scene/node_template.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "tutorial/explain_anim_drag_helper_script.h"
#include "tutorial/explain_anim_pinch_helper_script.h"
#include "tutorial/tutorial_hand_click_anim_helper.h"
#include "tutorial/tutorial_hand_layout.h"
#include "tutorial/tutorial_hand_script.h"
#include "tutorial/tutorial_illustrations_layout.h"
#include "tutorial/tutorial_tent_tree_placement_anim_helper.h"
#include "tutorial/tutorial_test_support.h"

namespace bivo {
namespace {

// The board hand under a square container, on the 5 x 5 tutorial board.
class TutorialHandTest : public ::testing::Test {
protected:
    // The match is built before the scene because the scene callback hands its address to the hand
    // script.
    void SetUp() override {
        BivoMatchEnvironment env;
        env.clock = &clock;
        match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(test::TUTORIAL_BOARD_LINE, false), 0, env);
        // The script gets its match and linked image inside the callback, while the scene is being
        // built, so both are in place before the tests step any frames.
        h.StartScene([this](Scene& scene) {
            Node& squares = scene.CreateRoot("WorldContainerSquares");
            Node& uiImage = scene.CreateRoot("HandImage");
            uiImage.AddSprite("hand_up.svg");
            handNode = &Instantiate(BuildTutorialHandWorld, squares, "TutorialHandWorld",
                                    {0.0f, 0.0f, BivoTutorialHandScript::HAND_POS_WORLD_Z});
            hand = handNode->GetBehaviour<BivoTutorialHandScript>();
            hand->currentMatch = match.get();
            hand->linkImage = &uiImage;
            image = uiImage.GetSprite();
        });
        // The board sprite and the linked interface image are kept apart, since the tests expect
        // the two to show the same picture and visibility.
        sprite = handNode->GetSprite();
    }

    // Steps k frames from where the animation was started.
    void StepFrames(int k) { h.Step(k); }
    Vec3 Pos() const { return handNode->GetLocalPosition(); }
    // The picture stays set while the sprite is disabled, so Up can be true for a hidden hand;
    // Visible has to be checked separately.
    bool Up() const { return sprite->sprite == "hand_up.svg"; }
    bool Down() const { return sprite->sprite == "hand_down.svg"; }
    bool Visible() const { return sprite->enabled; }

    // No test of this fixture advances this clock. The hand's timing follows the harness frames,
    // so stepping the harness is what moves an animation on.
    ManualClock clock;
    // Declared before the harness, so it is destroyed after it: the script's plain pointer to the
    // match stays valid for as long as the scene lives.
    std::unique_ptr<BivoCurrentMatch> match;
    HeadlessHarness h;  // 1/24 s per frame
    // These four point into objects the scene holds; they are set in SetUp and own nothing.
    Node* handNode = nullptr;
    BivoTutorialHandScript* hand = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* image = nullptr;
};

TEST_F(TutorialHandTest, HiddenUntilTheFirstAnimation) {
    // The start lies so far before the first frame that no animation of a second or two could
    // still be running.
    EXPECT_EQ(hand->currentAnimStartTime, -999.0);
    StepFrames(30);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(image->enabled);
    EXPECT_TRUE(Up());
    EXPECT_EQ(handNode->GetLocalPosition().z, -0.2f);
}

TEST_F(TutorialHandTest, ClickPressesInTheMiddleAndHidesAfterItsRest) {
    // Starting a few frames in makes the samples below depend on the animation's start and not on
    // the scene's.
    StepFrames(3);
    hand->StartHandAnimClickWorld(2, 3);
    // On the square's centre at once, up.
    EXPECT_TRUE(Visible());
    // The 5 x 5 board is centred on the origin with unit squares: x = column - 2 and y = 2 - line,
    // so (2, 3) lands on (1, 0).
    EXPECT_FLOAT_EQ(Pos().x, 1.0f);
    EXPECT_FLOAT_EQ(Pos().y, 0.0f);
    EXPECT_FLOAT_EQ(Pos().z, -0.2f);
    EXPECT_TRUE(Up());

    // Frames count from the start of the click, not from the previous sample.
    struct Sample {
        int frame;  // after the start, 1/24 s each
        bool visible;
        bool down;
    };
    // The last visible sample is at 1.083 s and the first hidden one at 1.125 s. Both are past the
    // click's own 0.9 s, which leaves a rest of about 0.2 s before the hand goes.
    const Sample samples[] = {
        {2, true, false},    // t + 0.08
        {10, true, true},    // t + 0.42
        {12, true, true},    // t + 0.50
        {17, true, false},   // t + 0.71
        {24, true, false},   // t + 1.00: resting
        {26, true, false},   // t + 1.08
        {27, false, false},  // t + 1.125: gone
        {60, false, false},
    };
    int at = 0;
    for (const Sample& s : samples) {
        // Steps just the difference to the last sample: from frame 12 to frame 17 that is 5
        // frames.
        StepFrames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(Visible(), s.visible) << "frame " << s.frame;
        EXPECT_EQ(image->enabled, s.visible) << "frame " << s.frame;
        // Picture and position matter only while the hand can be seen, so hidden samples skip
        // them.
        if (s.visible) {
            EXPECT_EQ(Down(), s.down) << "frame " << s.frame;
            EXPECT_EQ(image->sprite, sprite->sprite);
            EXPECT_FLOAT_EQ(Pos().x, 1.0f);
        }
    }
}

TEST_F(TutorialHandTest, DragWaitsGlidesAndRests) {
    hand->StartHandAnimDragWorld(0, 1, 4, 1);
    // The length covers a wait of 0.3 s, a glide of 1.1 s and the remaining 0.3 s at the end
    // square, without the rest before hiding.
    EXPECT_EQ(hand->GetTotalAnimTimeForCurrentAnim(), 1.7f);
    // Column 1 is at x = -1; line 0 at y = 2, line 4 at y = -2.
    StepFrames(6);  // t + 0.25
    EXPECT_FLOAT_EQ(Pos().x, -1.0f);
    EXPECT_FLOAT_EQ(Pos().y, 2.0f);
    EXPECT_TRUE(Up());
    StepFrames(14);  // t + 0.833: (0.833 - 0.3) / 1.1 of the way
    // About 0.48 of the 4 units are done, so y is near 0.06. The tolerance absorbs the rounding of
    // 20 / 24 s to 0.8333.
    EXPECT_NEAR(Pos().y, 2.0f - 4.0f * (0.8333f - 0.3f) / 1.1f, 1e-3f);
    EXPECT_FLOAT_EQ(Pos().x, -1.0f);
    EXPECT_TRUE(Down());
    StepFrames(1);  // t + 0.875
    // One frame later 0.575 / 1.1 of the way is done and y is about -0.09, so the hand has crossed
    // the middle line.
    EXPECT_LT(Pos().y, 0.0f);
    StepFrames(13);  // t + 1.417: arrived
    EXPECT_FLOAT_EQ(Pos().y, -2.0f);
    EXPECT_TRUE(Up());
    StepFrames(11);  // t + 1.875
    // 1.875 s is beyond the 1.7 s length but within the rest; the next frame, at 1.917 s, is past
    // it.
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(Pos().y, -2.0f);
    StepFrames(1);  // t + 1.917
    EXPECT_FALSE(Visible());
}

TEST_F(TutorialHandTest, NewClickTakesOverARunningDragAtOnce) {
    hand->StartHandAnimDragWorld(0, 1, 4, 1);
    // 0.625 s is inside the glide, so the hand is pressing and between squares when the click
    // arrives.
    StepFrames(15);
    ASSERT_TRUE(Down());
    hand->StartHandAnimClickOrDragWorld(4, 4);
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    EXPECT_FLOAT_EQ(Pos().y, -2.0f);
    EXPECT_TRUE(Up());
    // The drag's end square must be cleared; a leftover end would describe a glide that the click
    // does not make.
    EXPECT_EQ(hand->currentAnimPosEndLine, -1);
    EXPECT_EQ(hand->GetTotalAnimTimeForCurrentAnim(), 0.9f);
    // 27 frames are 1.125 s from the click. With the drag's 1.7 s still in force the hand would be
    // visible here.
    StepFrames(27);  // the click's own length counts now
    EXPECT_FALSE(Visible());
}

TEST_F(TutorialHandTest, UnknownAnimationTypeHasNoLength) {
    // The cast makes a value outside the known types, which the length lookup has to refuse
    // instead of returning some default.
    hand->currentAnimType = static_cast<BivoTutorialHandScript::HandAnimType>(5);
    try {
        hand->GetTotalAnimTimeForCurrentAnim();
        // Without this line a call that throws nothing would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "AnimType unknown: 5");
    }
    // The interface click shares the 0.9 s of the board click.
    hand->currentAnimType = BivoTutorialHandScript::HandAnimType::CLICK_UI;
    EXPECT_EQ(hand->GetTotalAnimTimeForCurrentAnim(), 0.9f);
}

// A scene with one element carrying the behaviour T, at a given frame length.
template <typename T>
struct Explainer {
    explicit Explainer(double frameSeconds) : h(540, 960, frameSeconds) {}
    void Start(std::function<void(Node&, T&)> setUp) {
        h.StartScene([&](Scene& scene) {
            node = &scene.CreateRoot("Element");
            node->AddSprite("hand_up.svg");
            script = &node->AddBehaviour<T>();
            // The caller sets the script's fields right after the behaviour is added, still inside
            // the scene callback.
            setUp(*node, *script);
        });
        // Samples are measured from here, so time that the harness spent on starting the scene
        // does not shift them.
        startTime = h.GetEngine().GetRealTimeSinceStartup();
    }
    // Steps to this many seconds after the scene's first frame.
    void At(double seconds) {
        // Summed frame lengths such as 0.1 can end a hair below the target, and the small margin
        // prevents one frame too many. The loop only moves forward, so callers must ask for rising
        // times.
        while (h.GetEngine().GetRealTimeSinceStartup() < startTime + seconds - 1e-9) {
            h.Step();
        }
    }
    HeadlessHarness h;
    Node* node = nullptr;
    T* script = nullptr;
    double startTime = 0.0;
};

TEST(TutorialExplainerTest, InterfaceHandTapsUpDownThenPauses) {
    // Frames of 0.05 s make one cycle of 1.0 s tap and 0.5 s pause exactly 30 frames.
    Explainer<BivoTutorialHandClickAnimHelper> e(0.05);
    e.Start([](Node& node, BivoTutorialHandClickAnimHelper& helper) {
        helper.timeClickAnim = 1.0f;
        helper.timeDelayBetweenClicks = 0.5f;
        helper.timeDelayToStartFirstAnim = 0.5f;
        // Hidden at first, so the first enabled frame marks the end of the start delay.
        node.GetSprite()->enabled = false;
    });
    SpriteRenderer& image = *e.node->GetSprite();
    // Frame by frame for 5 s: when the hand is up, pressing or hidden.
    std::vector<char> look;  // 'u', 'd', '-'
    double firstShown = -1.0;
    for (int frame = 0; frame < 100; ++frame) {
        e.h.Step();
        const char c = !image.enabled ? '-' : image.sprite == "hand_up.svg" ? 'u' : 'd';
        if (c != '-' && firstShown < 0.0) {
            firstShown = e.h.GetEngine().GetRealTimeSinceStartup() - e.startTime;
        }
        // Recording begins with the first visible frame, which aligns the cycles with multiples of
        // 30 in the list.
        if (firstShown >= 0.0) {
            look.push_back(c);
        }
    }
    EXPECT_NEAR(firstShown, 0.5, 0.1);  // the first tap waits for its delay
    // Each 1.5 s cycle (30 frames): up 0.2 s, down 0.8 s, hidden 0.5 s, give or take a frame.
    ASSERT_GE(look.size(), 60u);
    for (int cycle = 0; cycle < 2; ++cycle) {
        const auto begin = look.begin() + 30 * cycle;
        const auto ups = std::count(begin, begin + 30, 'u');
        const auto downs = std::count(begin, begin + 30, 'd');
        const auto hidden = std::count(begin, begin + 30, '-');
        EXPECT_NEAR(static_cast<double>(ups), 4.0, 1.0) << cycle;
        EXPECT_NEAR(static_cast<double>(downs), 16.0, 1.0) << cycle;
        EXPECT_NEAR(static_cast<double>(hidden), 10.0, 1.0) << cycle;
        // In that order: up, then down, then hidden.
        const std::string text(begin, begin + 30);
        // With 4 up, 16 down and 10 hidden, the first character that is not 'u' and the first 'd'
        // are both at 4. A pause between up and down would separate them.
        EXPECT_EQ(text.find_first_not_of('u'), text.find('d')) << text;
        // In the same example the last 'd' is at 19 and the first '-' at 20, so no hidden frame
        // may fall inside the press.
        EXPECT_EQ(text.find_last_of('d') + 1, text.find('-')) << text;
    }
}

TEST(TutorialExplainerTest, TentWalksRoundTheTreeShowingWhereItMayStand) {
    Node* valid = nullptr;
    Node* invalid = nullptr;
    Explainer<BivoTutorialTentTreePlacementAnimHelper> e(0.1);
    e.Start([&](Node& node, BivoTutorialTentTreePlacementAnimHelper& helper) {
        node.AddRectTransform();
        // The marks are children of the moving node, so they travel with the tent and just need
        // switching on and off.
        valid = &node.AddChild("MarkValid");
        invalid = &node.AddChild("MarkInvalid");
        helper.linkValid = valid;
        helper.linkInvalid = invalid;
    });
    // x grows with the column and y with the line: (2, 1) is x = 200, y = 400. A square is valid
    // when it shares a side with the middle square (1, 1).
    struct Square {
        float x, y;
        bool valid;
    };
    // (line, col): (2,1) (2,2) (1,2) (0,2) (0,1) (0,0) (1,0) (2,0), 200 units apart.
    const Square squares[] = {{200, 400, true}, {400, 400, false}, {400, 200, true},
                              {400, 0, false},  {200, 0, true},    {0, 0, false},
                              {0, 200, true},   {0, 400, false}};
    // One round takes 8 * 0.8 = 6.4 s; the second shows that the walk wraps to its first square
    // without drifting in time.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 8; ++k) {
            e.At(6.4 * round + 0.8 * k + 0.4);  // the middle of the square's 0.8 s
            const Square& s = squares[k];
            EXPECT_FLOAT_EQ(e.node->GetLocalPosition().x, s.x) << round << "/" << k;
            EXPECT_FLOAT_EQ(e.node->GetLocalPosition().y, s.y) << round << "/" << k;
            EXPECT_EQ(valid->IsActiveSelf(), s.valid) << round << "/" << k;
            // Checking both marks proves that exactly one of them is shown.
            EXPECT_EQ(invalid->IsActiveSelf(), !s.valid) << round << "/" << k;
        }
    }
}

TEST(TutorialExplainerTest, DragExplainerSwaysThirtyUnitsEachSide) {
    Explainer<BivoExplainAnimDragHelperScript> e(0.1);
    e.Start([](Node& node, BivoExplainAnimDragHelperScript&) {
        node.AddRectTransform();
        // A start away from the origin shows that the bounds are taken from the node's own
        // position: 100 - 30 and 100 + 30.
        node.SetLocalPosition(100.0f, 50.0f);
    });
    float minX = 100.0f, maxX = 100.0f;
    int turns = 0;
    // The sway begins to the right, so the opening direction is not counted as a turn.
    bool wasRight = true;
    for (int frame = 0; frame < 60; ++frame) {  // 6 s: 300 units of travel
        e.h.Step();
        const float x = e.node->GetLocalPosition().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        // The comparison adds 1 when the direction differs from the previous frame and 0
        // otherwise.
        turns += e.script->animRight != wasRight;
        wasRight = e.script->animRight;
        EXPECT_FLOAT_EQ(e.node->GetLocalPosition().y, 50.0f);
    }
    EXPECT_FLOAT_EQ(e.script->animMinX, 70.0f);
    EXPECT_FLOAT_EQ(e.script->animMaxX, 130.0f);
    // At 50 units a second a frame covers 5 units, so the node may pass an edge by up to one
    // frame's travel. The check after it demands that the edge is really reached.
    EXPECT_NEAR(maxX, 130.0f, 5.01f);
    EXPECT_GE(maxX, 130.0f - 1e-3f);
    EXPECT_NEAR(minX, 70.0f, 5.01f);
    EXPECT_LE(minX, 70.0f + 1e-3f);
    EXPECT_GE(turns, 4);  // 30 + 60 + 60 + 60 + 60 units: right, left, right, left, right
}

TEST(TutorialExplainerTest, PinchExplainerSwitchesPicturesEvery08Seconds) {
    // 0.0625 is a sixteenth and exact in binary, so the frame times add up without rounding.
    Explainer<BivoExplainAnimPinchHelperScript> e(0.0625);
    e.Start([](Node& node, BivoExplainAnimPinchHelperScript& helper) {
        helper.animA = "explain_pinch_apart.svg";
        helper.animB = "explain_pinch_together.svg";
        node.GetSprite()->sprite = helper.animA;
    });
    SpriteRenderer& image = *e.node->GetSprite();
    // The changes fall between 0.3 and 0.6 s, 1.1 and 1.4 s, and 1.9 and 2.2 s. They are 0.8 s
    // apart, but the first one comes well before 0.8 s.
    const std::pair<double, const char*> samples[] = {
        {0.3, "explain_pinch_apart.svg"},    {0.6, "explain_pinch_together.svg"},
        {1.1, "explain_pinch_together.svg"}, {1.4, "explain_pinch_apart.svg"},
        {1.9, "explain_pinch_apart.svg"},    {2.2, "explain_pinch_together.svg"},
    };
    for (const auto& [t, picture] : samples) {
        e.At(t);
        EXPECT_EQ(image.sprite, picture) << t;
    }
}

TEST(TutorialExplainerTest, PanelPicturesRunOnceBuilt) {
    HeadlessHarness h(540, 960, 0.1);
    h.StartScene([](Scene& scene) {
        Node& canvas = CreateCanvas(scene);
        BuildTutorialTentTreePlacementIllustration(canvas);
        // A start delay of 0 lets the tap cycle begin with the scene, so its pause falls where the
        // check below expects it.
        BuildTutorialHandClickUi(canvas, "TapHand", {120.0f, 120.0f}, 1.0f, 0.5f, 0.0f);
        BuildExplainDragIllustration(canvas);
    });
    Node& tent = h.Find("Canvas/TutorialTentAdjToTree/Tent");
    EXPECT_TRUE(h.Find("Canvas/TutorialTentAdjToTree/Tree").IsActiveSelf());
    // 1.15 s suits two pictures at once: the tent's second square lasts from 0.8 to 1.6 s, and the
    // tapping hand pauses from 1.0 to 1.5 s.
    h.StepSeconds(1.15);  // the second square, (2, 2): a diagonal one
    EXPECT_FLOAT_EQ(tent.GetLocalPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(tent.GetLocalPosition().y, 400.0f);
    EXPECT_FALSE(h.Find("Canvas/TutorialTentAdjToTree/Tent/MarkValid").IsActiveSelf());
    EXPECT_TRUE(h.Find("Canvas/TutorialTentAdjToTree/Tent/MarkInvalid").IsActiveSelf());
    // The tapping hand is in its hidden pause (1.0 ... 1.5 s of its cycle).
    EXPECT_FALSE(h.Find("Canvas/TapHand").GetSprite()->enabled);
    EXPECT_NE(h.Find("Canvas/ExplainDrag").GetLocalPosition().x, 0.0f);
}

}  // namespace
}  // namespace bivo
