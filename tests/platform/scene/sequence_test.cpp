/*
 * Pins down the timing of sequences, which are coroutines, and of calls scheduled with Invoke, by
 * noting the frame number in which a step ran. StartScene has already used frame 1, and
 * StartSequence runs the body at once up to its first wait, so early notes read "@1" and later
 * ones follow as Step moves the frames on. The second half covers how such work ends: stopped by
 * its id, by hiding the node, by a scene switch, by destroying the node or by an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_error.h"
#include "platform/headless/test_harness.h"

namespace bivo {
namespace {

// A behaviour whose sequences and scheduled calls write the frame number they ran in.
class Timeline : public Behaviour {
public:
    std::vector<std::string> log;

    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(GetEngine().GetFrameCount()));
    }
    // The text is taken by value because the coroutine keeps its own copy of it. A reference could
    // point to a temporary that is gone when the wait ends.
    Sequence WaitFramesThenNote(int frames, std::string what) {
        co_await WaitFrames(frames);
        Note(what);
    }
    Sequence WaitSecondsThenNote(double seconds, std::string what) {
        co_await WaitSeconds(seconds);
        Note(what);
    }
    // Has no end of its own, so it serves the tests that end a sequence from outside.
    Sequence Loop() {
        while (true) {
            Note("tick");
            co_await WaitFrames(1);
        }
    }
    Sequence Child() {
        Note("child start");
        co_await WaitFrames(2);
        Note("child end");
    }
    Sequence Parent() {
        Note("parent start");
        // Waiting on another sequence holds the parent until the child has finished.
        co_await Child();
        Note("parent after child");
        co_await WaitFrames(1);
        Note("parent end");
    }
};

struct SequenceFixture : ::testing::Test {
    HeadlessHarness h;
    Timeline* timeline = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        h.StartScene([this](Scene& s) {
            node = &s.CreateRoot("Timeline");
            timeline = &node->AddBehaviour<Timeline>();
        });
        // Frame 1 has run; the next frame is 2.
    }
};

TEST_F(SequenceFixture, WaitFramesResumesThatManyFramesLater) {
    // All three start in frame 1, so a wait of n frames ends in frame 1 + n: 1 gives frame 2 and 3
    // gives frame 4.
    timeline->StartSequence(timeline->WaitFramesThenNote(1, "one"));
    timeline->StartSequence(timeline->WaitFramesThenNote(3, "three"));
    timeline->StartSequence(timeline->WaitFramesThenNote(0, "zero"));  // no wait at all
    h.Step(4);
    EXPECT_EQ(timeline->log, (std::vector<std::string>{"zero@1", "one@2", "three@4"}));
    EXPECT_EQ(h.GetWorld().GetRunningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, WaitSecondsResumesInTheFirstFrameLateEnough) {
    // Frames are 1/24 s apart: frame 1 is at t = 0, frame n at (n - 1) / 24.
    timeline->StartSequence(timeline->WaitSecondsThenNote(0.5, "half"));       // 12 frames
    // Frame 2 comes at 0.042 s, too early for 0.05, so this resumes in frame 3 at 0.083 s. The
    // half second above is met exactly by frame 13 at 12 / 24.
    timeline->StartSequence(timeline->WaitSecondsThenNote(0.05, "shortest"));  // > 1 frame
    h.Step(14);
    EXPECT_EQ(timeline->log, (std::vector<std::string>{"shortest@3", "half@13"}));
}

TEST_F(SequenceFixture, NestedSequenceRunsToItsEndInsideItsParent) {
    // Nesting costs no extra frame: the child starts in its parent's frame 1, and the parent goes
    // on in frame 3, where the child ends. Its own wait of one frame then leads to frame 4.
    timeline->StartSequence(timeline->Parent());
    h.Step(4);
    EXPECT_EQ(timeline->log,
              (std::vector<std::string>{"parent start@1", "child start@1", "child end@3",
                                        "parent after child@3", "parent end@4"}));
}

TEST_F(SequenceFixture, StoppedSequencesNeverRunAgain) {
    const SequenceId loop = timeline->StartSequence(timeline->Loop());
    h.Step(2);
    EXPECT_TRUE(timeline->IsSequenceRunning(loop));
    // Stopping works at once and not at the next frame: the id reads as not running straight away,
    // and no tick follows the one in frame 3.
    timeline->StopSequence(loop);
    EXPECT_FALSE(timeline->IsSequenceRunning(loop));
    h.Step(3);
    EXPECT_EQ(timeline->log, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(SequenceFixture, HidingTheNodeEndsItsSequencesButKeepsItsScheduledCalls) {
    timeline->StartSequence(timeline->Loop());
    timeline->Invoke(0.2, [this] { timeline->Note("call"); });
    // The loop is ended here, while the call stays due at 0.2 s. Frame 5 is at 0.167 s and frame 6
    // at 0.208 s, so it runs in frame 6.
    node->SetActive(false);
    h.Step(8);
    EXPECT_EQ(timeline->log, (std::vector<std::string>{"tick@1", "call@6"}));
    EXPECT_EQ(h.GetWorld().GetRunningSequenceCount(), 0u);
    // An inactive node cannot start one.
    EXPECT_EQ(timeline->StartSequence(timeline->Loop()), 0u);
}

TEST_F(SequenceFixture, ScheduledCallsRunInDueOrderAndCanBeCancelled) {
    timeline->Invoke(0.1, [this] { timeline->Note("b"); });
    timeline->Invoke(0.05, [this] { timeline->Note("a"); });
    const InvokeId cancelled = timeline->Invoke(0.05, [this] { timeline->Note("never"); });
    // A delay of zero means the next frame, not now. The call scheduled from inside it waits for
    // the frame after that, so it does not run in the same pass as its maker.
    timeline->Invoke(0.0, [this] {
        timeline->Note("now");
        timeline->Invoke(0.0, [this] { timeline->Note("scheduled from a call"); });
    });
    EXPECT_TRUE(timeline->IsInvokePending(cancelled));
    timeline->CancelInvoke(cancelled);
    EXPECT_FALSE(timeline->IsInvokePending(cancelled));
    // In frame 3 the inner call comes before "a" because it was due earlier, at 1/24 = 0.042 s
    // against 0.05 s. "b" is due at 0.1 s and has to wait for frame 4 at 0.125 s.
    h.Step(4);
    EXPECT_EQ(timeline->log,
              (std::vector<std::string>{"now@2", "scheduled from a call@3", "a@3", "b@4"}));
}

TEST_F(SequenceFixture, SequencesAndCallsEndWithTheirScene) {
    int destroyedFrames = 0;
    struct Counter {
        int* count;
        ~Counter() { ++*count; }
    };
    struct Owner : Behaviour {
        int* ran = nullptr;
        int* destroyed = nullptr;
        Sequence Forever() {
            // Lives in the coroutine's own frame. The loop never ends, so its destructor runs when
            // that frame is destroyed from outside, and the count proves that this happened.
            Counter c{destroyed};
            while (true) {
                ++*ran;
                co_await WaitSeconds(0.1);
            }
        }
    };
    int ran = 0;
    h.RegisterScene("SceneNext", [](Scene&) {});
    Owner& owner = node->AddBehaviour<Owner>();
    owner.ran = &ran;
    owner.destroyed = &destroyedFrames;
    owner.StartSequence(owner.Forever());
    owner.Invoke(1.0, [&ran] { ran += 1000; });
    h.GetEngine().LoadScene("SceneNext");
    h.Step();
    EXPECT_EQ(destroyedFrames, 1);  // the coroutine frame was destroyed with the scene
    // The loop body has already run, so the test compares with this value and not with zero. The
    // two seconds that follow go well past both the 0.1 s wait and the call at 1 s, which would
    // add 1000.
    const int before = ran;
    h.StepSeconds(2.0);
    EXPECT_EQ(ran, before);
    EXPECT_EQ(h.GetWorld().GetRunningSequenceCount(), 0u);
    EXPECT_EQ(h.GetWorld().GetPendingInvokeCount(), 0u);
}

TEST_F(SequenceFixture, ASequenceMayDestroyItsOwnNode) {
    struct SelfDestroy : Behaviour {
        int* steps = nullptr;
        Sequence Run() {
            co_await WaitFrames(1);
            GetNode().Destroy();
            ++*steps;  // the step runs on to its next wait ...
            co_await WaitFrames(1);
            ++*steps;  // ... and nothing after it runs
        }
    };
    int steps = 0;
    SelfDestroy& b = node->AddChild("Doomed").AddBehaviour<SelfDestroy>();
    b.steps = &steps;
    b.StartSequence(b.Run());
    // This frame ends the first wait and destroys the node. When Step returns, the node can no
    // longer be found, although its sequence was still running when it asked for this.
    h.Step();
    EXPECT_EQ(h.TryFind("Timeline/Doomed"), nullptr);
    h.Step(2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(h.GetWorld().GetRunningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, ExceptionInASequenceReachesTheFrameLoop) {
    struct Thrower : Behaviour {
        Sequence Run() {
            // The wait moves the throw out of StartSequence and into a frame, so the exception has
            // to come out of Step.
            co_await WaitFrames(1);
            throw GameError("broken step");
        }
    };
    Thrower& t = node->AddBehaviour<Thrower>();
    t.StartSequence(t.Run());
    EXPECT_THROW(h.Step(), GameError);
    // The failed sequence has been removed, so the next Step does not meet the same exception
    // again.
    EXPECT_EQ(h.GetWorld().GetRunningSequenceCount(), 0u);
    h.Step();  // the loop goes on afterwards
}

}  // namespace
}  // namespace bivo
