/*
 * Checks the headless harness that other tests can build on: its fixed clock, its simulated
 * touches, back key and wheel, and its record of system requests. The fixture starts a scene with
 * a Sampler, which stores what the engine reports in each Update; the tests then simulate input
 * and compare the samples frame by frame. StartScene runs frame 1 and the fixture drops that
 * sample, so samples[0] belongs to frame 2.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/test_harness.h"

namespace bivo {
namespace {

// Samples what a screen's per-frame code sees.
struct Sampler : Behaviour {
    struct Sample {
        std::uint64_t frame;
        double time;
        double delta;
        int touches;
        TouchPhase phase;
        Vec3 world;
        bool back;
        float wheel;
    };
    std::vector<Sample> samples;
    void Update() override {
        Engine& e = GetEngine();
        const Input& in = e.GetInput();
        // Began and the zero position are only fillers for frames without a touch, so look at
        // touches before trusting phase or world.
        Sample s{e.GetFrameCount(), e.GetTime(), e.GetDeltaTime(),    in.GetTouchCount(),
                 TouchPhase::Began, {},          in.GetBackKeyDown(), in.GetMouseScrollDelta()};
        if (in.GetTouchCount() > 0) {
            s.phase = in.GetTouch(0).phase;
            // Converted during the frame, with the camera as it stands at that moment.
            s.world = e.GetCamera().ScreenToWorld(in.GetTouch(0).position);
        }
        samples.push_back(s);
    }
};

struct HarnessFixture : ::testing::Test {
    HeadlessHarness h;
    Sampler* sampler = nullptr;
    void SetUp() override {
        h.StartScene(
            [this](Scene& s) { sampler = &s.CreateRoot("Screen").AddBehaviour<Sampler>(); });
        // A camera away from the origin makes the touch tests fail if a conversion leaves out its
        // position.
        h.GetEngine().GetCamera().SetOrthographicSize(8);
        h.GetEngine().GetCamera().SetPosition({2, 1, -10});
        sampler->samples.clear();
    }
};

TEST_F(HarnessFixture, TheClockStepsOneTwentyFourthPerFrame) {
    h.Step(3);
    ASSERT_EQ(sampler->samples.size(), 3u);
    // Time is 0 in frame 1, so the first sample kept has 1/24 and the third, in frame 4, has 3/24.
    EXPECT_DOUBLE_EQ(sampler->samples[0].time, 1.0 / 24);
    EXPECT_DOUBLE_EQ(sampler->samples[2].time, 3.0 / 24);
    EXPECT_DOUBLE_EQ(sampler->samples[2].delta, 1.0 / 24);
    EXPECT_EQ(sampler->samples[2].frame, 4u);
    h.StepSeconds(0.5);  // exactly 12 frames
    // 0.5 s * 24 = 12 frames, added to the 3 samples from before.
    EXPECT_EQ(sampler->samples.size(), 15u);
    EXPECT_DOUBLE_EQ(h.GetEngine().GetTime(), 15.0 / 24);
}

TEST_F(HarnessFixture, TapAtAWorldPointArrivesThere) {
    h.TapWorld({-3.5f, 4.25f});
    // A tap takes two frames, one for Began and one for Ended; the frame after it has no touch.
    ASSERT_EQ(sampler->samples.size(), 2u);
    EXPECT_EQ(sampler->samples[0].phase, TouchPhase::Began);
    EXPECT_EQ(sampler->samples[1].phase, TouchPhase::Ended);
    EXPECT_NEAR(sampler->samples[0].world.x, -3.5f, 1e-4);
    EXPECT_NEAR(sampler->samples[0].world.y, 4.25f, 1e-4);
    h.Step();
    EXPECT_EQ(sampler->samples[2].touches, 0);
}

TEST_F(HarnessFixture, DragMovesThroughTheSteps) {
    h.DragWorld({0, 0}, {4, 0}, 4);
    // One frame for Began, four for the moves and one for Ended make 6.
    ASSERT_EQ(sampler->samples.size(), 6u);
    EXPECT_EQ(sampler->samples[0].phase, TouchPhase::Began);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(sampler->samples[i].phase, TouchPhase::Moved);
        // Four units in four steps move the finger by 1 each time, so the last Moved frame is
        // already at the target.
        EXPECT_NEAR(sampler->samples[i].world.x, static_cast<float>(i), 1e-4);
    }
    EXPECT_EQ(sampler->samples[5].phase, TouchPhase::Ended);
}

TEST_F(HarnessFixture, PinchMovesTwoFingersApart) {
    // Records the distance between the fingers in each frame that has exactly two touches.
    struct Spread : Behaviour {
        std::vector<float> distances;
        void Update() override {
            const Input& in = GetEngine().GetInput();
            if (in.GetTouchCount() == 2) {
                distances.push_back((in.GetTouch(1).position - in.GetTouch(0).position).Length());
            }
        }
    };
    Spread& spread = h.Find("Screen").AddBehaviour<Spread>();
    h.PinchScreen({270, 480}, 100, 300, 2);
    // The distance grows by (300 - 100) / 2 = 100 pixels a step. The last 300 comes from the frame
    // in which the fingers lift, where both touches still count.
    EXPECT_EQ(spread.distances, (std::vector<float>{100, 200, 300, 300}));
    EXPECT_EQ(h.GetEngine().GetInput().GetTouchCount(), 2);  // the lift frame: both Ended
    h.Step();
    EXPECT_EQ(h.GetEngine().GetInput().GetTouchCount(), 0);
}

TEST_F(HarnessFixture, BackKeyAndWheelLastOneFrame) {
    h.PressBack();
    h.Wheel(-2.0f);
    h.Step(2);
    // Step(2) accounts for two samples, so the two input calls ran two frames between them. The
    // key shows in the first sample and the wheel in the third, and each is gone one frame later.
    ASSERT_EQ(sampler->samples.size(), 4u);
    EXPECT_TRUE(sampler->samples[0].back);
    EXPECT_FALSE(sampler->samples[1].back);
    EXPECT_FLOAT_EQ(sampler->samples[2].wheel, -2.0f);
    EXPECT_FLOAT_EQ(sampler->samples[3].wheel, 0.0f);
}

TEST_F(HarnessFixture, SystemRequestsAreRecorded) {
    SystemServices& system = h.GetEngine().GetSystem();
    system.OpenUrl("market://details?id=bivo.tents");
    system.MoveToBackground();
    system.SetTargetFrameRate(24);
    h.GetEngine().GetAudio().PlayClip("Sounds/button_press");
    // The backend just stores the address, so a test can read back what the game asked to open.
    EXPECT_EQ(h.GetBackend().GetOpenedUrls(),
              (std::vector<std::string>{"market://details?id=bivo.tents"}));
    EXPECT_EQ(h.GetBackend().GetMoveToBackgroundCount(), 1);
    EXPECT_EQ(system.GetTargetFrameRate(), 24);
    EXPECT_EQ(h.PlayedClips(), (std::vector<std::string>{"Sounds/button_press"}));
    // Find throws for a path that does not exist, whereas TryFind returns null.
    EXPECT_THROW(h.Find("Screen/Missing"), std::runtime_error);
    system.Quit();
    EXPECT_TRUE(h.GetBackend().IsQuitRequested());
}

// Going to the background is told once, at the start of the next frame, whoever caused it.
TEST_F(HarnessFixture, GoingToTheBackgroundIsRaisedOnceOnTheNextFrame) {
    int raised = 0;
    Subscription token = h.GetEngine().OnWentToBackground.Subscribe([&] { ++raised; });
    h.Step();
    EXPECT_EQ(raised, 0);
    h.GetBackend().SimulateGoToBackground();
    // The handler has not run yet: the backend's event waits for the next frame.
    EXPECT_EQ(raised, 0);
    h.Step();
    EXPECT_EQ(raised, 1);
    h.Step();
    EXPECT_EQ(raised, 1);
    // A request from the game itself is raised in the same way, so the count grows once for each
    // trip to the background.
    h.GetEngine().GetSystem().MoveToBackground();
    h.Step();
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace bivo
