/*
 * Feeds touches, mouse clicks and wheel turns to the touch reader on a headless engine and checks
 * what comes out frame by frame. Input is queued on the harness and takes effect at the next step,
 * so the number of steps between two calls decides which frame sees them. The reader turns it into
 * a current sample, a remembered start and queued gestures; a sink records the taps, while the
 * pinch hooks record pans and zooms without moving the camera. Tests also read, and at times
 * write, the reader's gesture state, which carries times from one recogniser to another.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gesture_sink.h"
#include "input/match_touch_reader_raw.h"
#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/device/engine.h"
#include "platform/headless/test_harness.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// The reader with its pinch guard and tap recogniser on a bare screen with a button in the
// lower-left corner of the UI; taps are recorded in world coordinates.
class MatchTouchTest : public ::testing::Test {
protected:
    // The order matters: the scene callback assigns `reader`, so the setup, the hooks and the
    // pinch pointer must come after the scene has started.
    void SetUp() override {
        BivoMatchEnvironment env;
        env.clock = &h.GetBackend().GetManualClock();
        // The leading 2 is the difficulty number. It must not be 1, because on an easy board two
        // fingers and the wheel neither pan nor zoom.
        match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine("2;3;3;3;1;0;1,0,0;0,1,0;1;;;", false), 0, env);
        h.StartScene([this](Scene& scene) {
            Node& root = scene.CreateRoot("Touch");
            reader = &root.AddBehaviour<BivoMatchTouchReaderRaw>();
            root.AddBehaviour<test::GestureSink>(*reader, [this](const BivoBoardGesture& g) {
                if (g.type == BivoBoardGestureType::TAP_AT_WORLD) {
                    taps.push_back(g.world);
                }
            });
            Node& canvas = CreateCanvas(scene);
            // A plain image is enough to take a press. It has to cover the point `button` and
            // leave the point `board` free, since the tests press both.
            Node& button = CreateImage(canvas, "Button", "", {200.0f, 200.0f});
            button.GetRectTransform()->SetFixed({0.0f, 0.0f}, {200.0f, 200.0f});
        });
        Camera* camera = &h.GetEngine().GetCamera();
        reader->Setup(match.get(), camera);
        BivoPinchHooks hooks;
        hooks.moveCameraByDelta = [this](Vec2 d) { moves.push_back(d); };
        hooks.addDeltaZoomToCamera = [this](float d) { zooms.push_back(d); };
        hooks.setShowHeaderSeqNumDueToDrag = [this](bool on) { dragFlag = on; };
        hooks.setHasUsedTwoFingerToZoom = [this] { ++usedZoom; };
        hooks.setHasUsedTwoFingerToDrag = [this] { ++usedDrag; };
        reader->SetPinchHooks(std::move(hooks));
        pinch = &reader->GetPinch();
    }
    // A live reference, not a copy: tests write times through it to stage a state, such as a drag
    // that has just ended.
    BivoTouchGestureState& gesture() { return reader->GetGestureState(); }
    float Now() { return static_cast<float>(h.GetEngine().GetRealTimeSinceStartup()); }

    HeadlessHarness h;
    std::unique_ptr<BivoCurrentMatch> match;
    BivoMatchTouchReaderRaw* reader = nullptr;
    const BivoMatchTouchPinchHandler* pinch = nullptr;
    std::vector<Vec2> taps;
    std::vector<Vec2> moves;
    std::vector<float> zooms;
    // Starts true, so a false seen later can only have come from the hook.
    bool dragFlag = true;
    int usedZoom = 0;
    int usedDrag = 0;
    const Vec2 board{270.0f, 480.0f};  // the middle of the screen, away from the button
    const Vec2 button{40.0f, 40.0f};
};

TEST_F(MatchTouchTest, AFingerIsSampledEveryFrameFromStartToFinish) {
    h.TouchDown(board);
    h.Step();
    ASSERT_TRUE(gesture().touchCurrent.has_value());
    EXPECT_EQ(gesture().touchCurrent->touchState, ZarnTouchState::START);
    EXPECT_FALSE(gesture().touchCurrent->isBlockedByUI);
    // No event is queued for this frame, yet the finger that is still down gets a new sample with
    // a zero delta.
    h.Step();
    ASSERT_TRUE(gesture().touchCurrent.has_value());
    EXPECT_EQ(gesture().touchCurrent->touchState, ZarnTouchState::MOVING) << "a resting finger";
    EXPECT_EQ(gesture().touchCurrent->deltaScreen, (Vec2{0.0f, 0.0f}));
    h.TouchCancel();
    h.Step();
    ASSERT_TRUE(gesture().touchCurrent.has_value());
    EXPECT_EQ(gesture().touchCurrent->touchState, ZarnTouchState::FINISH) << "cancel ends too";
    // The FINISH sample lasts a single frame; the next one empties the current touch but leaves
    // the remembered start.
    h.Step();
    EXPECT_FALSE(gesture().touchCurrent.has_value());
    ASSERT_TRUE(gesture().lastTouchStart.has_value()) << "the last gesture's start is kept";
    EXPECT_EQ(gesture().lastTouchStart->screenPos, board);
}

TEST_F(MatchTouchTest, ASecondFingerNeverReplacesTheFirstAndBlocksTapsUntilNoFingerIsDown) {
    h.TouchDown(board, 0);
    h.Step();
    h.TouchDown({400.0f, 700.0f}, 1);
    h.Step();
    EXPECT_EQ(gesture().touchCurrent->screenPos, board);
    EXPECT_TRUE(pinch->isBlockingClickUntilZeroTouches);
    EXPECT_FLOAT_EQ(gesture().lastWasPinchingTime, Now());
    h.TouchUp({400.0f, 700.0f}, 1);
    h.TouchUp(board, 0);
    // Two frames are needed: the first still sees both fingers ending, the second sees none and
    // lifts the block on taps.
    h.Step(2);
    EXPECT_TRUE(taps.empty()) << "the lift that ends a two-finger gesture is no tap";
    EXPECT_FALSE(pinch->isBlockingClickUntilZeroTouches);
    h.TapScreen(board);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MatchTouchTest, ATapIsShortNotRightAfterADragAndTouchesNoUi) {
    // TapScreen runs its own frames, so the tap is already recorded when it returns.
    h.TapScreen(board);
    ASSERT_EQ(taps.size(), 1u);
    const Vec2 expected = h.GetEngine().GetCamera().ScreenToWorld(board).XY();
    EXPECT_FLOAT_EQ(taps[0].x, expected.x);
    EXPECT_FLOAT_EQ(taps[0].y, expected.y);

    h.TouchDown(board);
    h.StepSeconds(0.31);
    h.TouchUp(board);
    h.Step();
    EXPECT_EQ(taps.size(), 1u) << "held 0.31 s";

    // Stands in for a real drag that ended this very moment. The tap below is refused, and after a
    // further 0.2 s the next one counts.
    gesture().lastProcessedDragTime = Now();
    h.TapScreen(board);
    EXPECT_EQ(taps.size(), 1u) << "right after a drag";
    h.StepSeconds(0.2);
    h.TapScreen(board);
    EXPECT_EQ(taps.size(), 2u);

    // Starting or ending on the button is no tap.
    h.TouchDown(button);
    h.Step();
    ASSERT_EQ(h.GetEngine().GetPointerEvents().size(), 1u);
    EXPECT_TRUE(h.GetEngine().GetPointerEvents()[0].taken) << "the UI takes a press on it";
    EXPECT_FALSE(gesture().touchCurrent.has_value()) << "the board never sees it";
    h.TouchMove(board);
    h.Step();
    h.TouchUp(board);
    h.Step();
    // The reverse path: this press lands on the board and is sampled, but the release over the
    // button still rules out the tap.
    h.TouchDown(board);
    h.Step();
    h.TouchMove(button);
    h.Step();
    h.TouchUp(button);
    h.Step();
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(MatchTouchTest, TheMouseWorksAsOneFinger) {
    // Both events fall into one frame, so the START sample is never visible from outside; only the
    // remembered start shows that the press was handled before the release.
    h.MouseDown(board);
    h.MouseUp(board);
    h.Step();
    ASSERT_TRUE(gesture().touchCurrent.has_value());
    EXPECT_EQ(gesture().touchCurrent->touchState, ZarnTouchState::FINISH)
        << "press and release in one frame: a start and a finish";
    EXPECT_EQ(gesture().lastTouchStart->screenPos, board);
    EXPECT_EQ(taps.size(), 1u) << "a quick click is a tap";
    h.Step();
    EXPECT_FALSE(gesture().touchCurrent.has_value());
    EXPECT_EQ(taps.size(), 1u);

    h.MouseDown(board);
    h.Step();
    // From (270, 480) to (280, 470) gives the delta (10, -10). So small a move does not stop the
    // release from counting as a click.
    h.MouseMove({280.0f, 470.0f});
    h.Step();
    ASSERT_TRUE(gesture().touchCurrent.has_value());
    EXPECT_EQ(gesture().touchCurrent->touchState, ZarnTouchState::MOVING);
    EXPECT_EQ(gesture().touchCurrent->deltaScreen, (Vec2{10.0f, -10.0f}));
    h.MouseUp({280.0f, 470.0f});
    h.Step();
    EXPECT_EQ(gesture().touchCurrent->touchState, ZarnTouchState::FINISH);
    EXPECT_EQ(taps.size(), 2u) << "a click is a tap";
}

TEST_F(MatchTouchTest, SamplesKeepTheWorldPositionOfTheirFrame) {
    h.TouchDown(board);
    h.Step();
    const Vec2 before = gesture().lastTouchStart->worldPos;
    Camera& camera = h.GetEngine().GetCamera();
    // Only x and y change. The finger rests on the same screen point, so its new sample maps to
    // another world point while the stored start keeps the one computed when it was taken.
    camera.SetPosition({3.0f, 1.0f, camera.GetPosition().z});
    h.Step();
    EXPECT_EQ(gesture().lastTouchStart->worldPos, before);
    EXPECT_NE(gesture().touchCurrent->worldPos, before);
}

TEST_F(MatchTouchTest, TwoFingersThatSpreadZoomFromThenOnAndTheLiftEndsTheGesture) {
    h.TouchDown({200.0f, 480.0f}, 0);
    h.TouchDown({340.0f, 480.0f}, 1);
    h.Step();
    EXPECT_EQ(pinch->pinchState, BivoTouchPinchState::STARTING_PINCH);
    h.TouchMove({180.0f, 480.0f}, 0);
    h.TouchMove({360.0f, 480.0f}, 1);  // 140 -> 180 pixels apart: more than 1.2 times
    // 180 / 140 is about 1.29, past the 1.2 limit. This frame only switches the state and reports
    // the use; zoom deltas begin with the next frame.
    h.Step();
    EXPECT_EQ(pinch->pinchState, BivoTouchPinchState::PINCH_ZOOM);
    EXPECT_EQ(usedZoom, 1);
    EXPECT_TRUE(zooms.empty());
    h.TouchMove({170.0f, 480.0f}, 0);
    h.TouchMove({370.0f, 480.0f}, 1);  // 20 pixels further apart
    h.Step();
    ASSERT_EQ(zooms.size(), 1u);
    // The distance went from 180 to 200 pixels, and 20 * 0.04 gives 0.8. The sign is negative
    // because a negative delta zooms in, as with the wheel.
    EXPECT_FLOAT_EQ(zooms[0], -20.0f * 0.04f) << "apart zooms in";
    EXPECT_TRUE(dragFlag);
    h.TouchUp({370.0f, 480.0f}, 1);
    h.Step(2);  // the lifted finger is seen ending in the first frame, gone in the next
    EXPECT_EQ(pinch->pinchState, BivoTouchPinchState::NOT_PINCHING);
    EXPECT_FALSE(dragFlag);
    EXPECT_FLOAT_EQ(gesture().lastWasPinchingTime, Now());
    EXPECT_TRUE(pinch->isBlockingClickUntilZeroTouches) << "one finger is still down";
}

TEST_F(MatchTouchTest, TwoFingersMovingTogetherFarEnoughPanAndSmallMovesDoNothing) {
    h.TouchDown({200.0f, 480.0f}, 0);
    h.TouchDown({340.0f, 480.0f}, 1);
    h.Step();
    h.TouchMove({230.0f, 480.0f}, 0);
    h.TouchMove({370.0f, 480.0f}, 1);  // 30 pixels: less than a tenth of 540
    h.Step();
    EXPECT_EQ(pinch->pinchState, BivoTouchPinchState::STARTING_PINCH);
    // The travel is measured from the start of the gesture, not per frame: 30 + 30 = 60 pixels
    // passes the limit of 54, though each step alone stays below it. The fingers stay 140 apart,
    // so this can't turn into a zoom.
    h.TouchMove({260.0f, 480.0f}, 0);
    h.TouchMove({400.0f, 480.0f}, 1);
    h.Step();
    EXPECT_EQ(pinch->pinchState, BivoTouchPinchState::PINCH_DRAG);
    EXPECT_EQ(usedDrag, 1);
    h.TouchMove({270.0f, 490.0f}, 0);
    h.TouchMove({410.0f, 490.0f}, 1);
    h.Step();
    ASSERT_EQ(moves.size(), 1u);
    const Camera& camera = h.GetEngine().GetCamera();
    // The hook only records the move, so the camera has not shifted and the world size of a pixel
    // measured here is the one the pan used. The expected move has the same sign as the fingers'
    // own.
    const float worldPerPixel = camera.ScreenToWorld({1, 1}).x - camera.ScreenToWorld({0, 0}).x;
    EXPECT_FLOAT_EQ(moves[0].x, 10.0f * worldPerPixel);
    EXPECT_FLOAT_EQ(moves[0].y, 10.0f * worldPerPixel);
    EXPECT_TRUE(zooms.empty());
}

TEST_F(MatchTouchTest, TheWheelZoomsInWhenTurnedForwardAndNotOnAFinishedMatch) {
    h.Wheel(2.0f);
    h.Step();
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_FLOAT_EQ(zooms[0], -2.0f);
    // A turn this small is dropped as noise, so the count stays at one.
    h.Wheel(0.00001f);
    h.Step();
    EXPECT_EQ(zooms.size(), 1u);
    // Finishing the match is the only change before the next turn, which is large enough to zoom
    // on a running match.
    match->FinishForDebug();
    h.Wheel(-1.0f);
    h.Step();
    EXPECT_EQ(zooms.size(), 1u);
}

TEST(MatchPinchEasyTest, OnAnEasyBoardTwoFingersNeitherPanNorZoomButStillBlockTheTap) {
    HeadlessHarness h;
    BivoMatchEnvironment env;
    env.clock = &h.GetBackend().GetManualClock();
    // The leading 1 makes this the easy board; the rest of the line equals the fixture's.
    auto match = BivoCurrentMatch::BuildFromStatic(
        BivoStaticBoardRaw::BuildFromTextLine("1;3;3;3;1;0;1,0,0;0,1,0;1;;;", false), 0, env);
    BivoMatchTouchReaderRaw* reader = nullptr;
    h.StartScene([&](Scene& scene) {
        reader = &scene.CreateRoot("Touch").AddBehaviour<BivoMatchTouchReaderRaw>();
    });
    int zooms = 0;
    BivoPinchHooks hooks;
    hooks.addDeltaZoomToCamera = [&](float) { ++zooms; };
    reader->Setup(match.get(), &h.GetEngine().GetCamera());
    reader->SetPinchHooks(std::move(hooks));
    const BivoMatchTouchPinchHandler* pinch = &reader->GetPinch();
    h.TouchDown({200.0f, 480.0f}, 0);
    h.TouchDown({340.0f, 480.0f}, 1);
    h.Step();
    // The distance grows from 140 to 240 pixels, about 1.7 times, which would start a zoom on the
    // fixture's board. The unchanged pinch state below therefore comes from the difficulty and not
    // from too small a move.
    h.TouchMove({100.0f, 480.0f}, 0);
    h.Step();
    h.Wheel(1.0f);
    h.Step();
    EXPECT_EQ(pinch->pinchState, BivoTouchPinchState::NOT_PINCHING);
    EXPECT_TRUE(pinch->isBlockingClickUntilZeroTouches);
    EXPECT_EQ(zooms, 0);
}

// Names are matched with their exact case, and an unknown name throws instead of falling back to
// one of the states.
TEST(ZarnTouchTest, TheThreeStatesHaveTheirNames) {
    EXPECT_EQ(ZarnTouchStateMethods::GetTypeFromString("MOVING"), ZarnTouchState::MOVING);
    EXPECT_EQ(ZarnTouchStateMethods::GetStringOfType(ZarnTouchState::FINISH), "FINISH");
    EXPECT_THROW(ZarnTouchStateMethods::GetTypeFromString("moving"), GameError);
}

}  // namespace
}  // namespace bivo
