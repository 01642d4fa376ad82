/*
 * Fixes the order in which the engine calls behaviours and runs the steps of a frame. Behaviours
 * write into a shared log, and the tests compare it with the exact list expected, so a lost, added
 * or moved call fails. StartScene already runs the first frame, which is why some tests clear the
 * log after it; each Step runs one more. Together the tests follow a behaviour from Awake through
 * activation changes to its deferred destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/test_harness.h"

namespace bivo {
namespace {

// Writes every callback it receives into a shared log.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    std::function<void()> onUpdate;

protected:
    void Awake() override { log_.push_back(tag_ + ".Awake"); }
    void OnEnable() override { log_.push_back(tag_ + ".OnEnable"); }
    void Start() override { log_.push_back(tag_ + ".Start"); }
    // The entry is written before the callback runs, so whatever the callback causes stands after
    // it in the log. The callback is optional, and calling an empty std::function would throw.
    void Update() override {
        log_.push_back(tag_ + ".Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDisable() override { log_.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { log_.push_back(tag_ + ".OnDestroy"); }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

TEST(FrameOrder, StepsRunInTheDocumentedOrder) {
    std::vector<std::string> log;  // outlives the harness: teardown still calls OnDestroy
    HeadlessHarness h;
    int presentsAtEndOfFrame = -1;
    struct Probe : Behaviour {
        std::vector<std::string>* log = nullptr;
        int* presents = nullptr;
        HeadlessBackend* backend = nullptr;
        // All three pieces of work fall due in frame 2, since 0.01 s is shorter than one frame.
        // The delayed call is requested first but logged after the sequence, which shows that the
        // frame's steps set the order and not the order of the requests.
        void Start() override {
            Invoke(0.01, [this] { log->push_back("delayed call"); });
            StartSequence(Frames());
            StartSequence(EndOfFrame());
        }
        void Update() override {
            if (GetEngine().GetFrameCount() == 2) {
                log->push_back("Update");
            }
        }
        Sequence Frames() {
            co_await WaitFrames(1);
            log->push_back("sequence");
        }
        Sequence EndOfFrame() {
            // The first wait leads into frame 2 and the second to its end; with the second alone,
            // the rest would belong to frame 1.
            co_await WaitFrames(1);
            co_await WaitEndOfFrame();
            *presents = backend->GetPresentCount();
            log->push_back("end of frame");
            // LoadScene only asks for the change: the name logged next is still "SceneA", and
            // SceneB is built after this step.
            GetEngine().LoadScene("SceneB");
            log->push_back(GetEngine().GetActiveSceneName());
        }
    };
    h.RegisterScene("SceneA", [&](Scene& s) {
        Probe& p = s.CreateRoot("Probe").AddBehaviour<Probe>();
        // Setting the fields after AddBehaviour is early enough, because the probe first uses them
        // in frame 2.
        p.log = &log;
        p.presents = &presentsAtEndOfFrame;
        p.backend = &h.GetBackend();
    });
    h.RegisterScene("SceneB", [&](Scene&) { log.push_back("SceneB built"); });
    h.StartScene("SceneA");  // frame 1: Start schedules everything
    log.clear();
    h.Step();  // frame 2
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "sequence", "delayed call", "end of frame",
                                             "SceneA", "SceneB built"}));
    EXPECT_EQ(presentsAtEndOfFrame, 2);  // the end-of-frame step runs after the frame was drawn
    EXPECT_EQ(h.GetEngine().GetActiveSceneName(), "SceneB");
}

TEST(FrameOrder, StartRunsOnceBeforeTheFirstUpdateAndNewBehavioursWaitForTheNextFrame) {
    std::vector<std::string> log;  // outlives the harness: teardown still calls OnDestroy
    HeadlessHarness h;
    Node* root = nullptr;
    h.StartScene([&](Scene& s) {
        root = &s.CreateRoot("Root");
        Recorder& a = root->AddBehaviour<Recorder>(log, "A");
        root->AddBehaviour<Recorder>(log, "B");
        // The flag lives inside the callback, hence mutable, and lets only the first Update add
        // the late child.
        a.onUpdate = [&, done = false]() mutable {
            if (!done) {
                done = true;
                root->AddChild("Late").AddBehaviour<Recorder>(log, "C");
            }
        };
    });
    // C is created in the middle of A's Update, so its Awake and OnEnable come at once, ahead of
    // B.Update. Its Start and Update are absent from this frame.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                             "A.Start", "B.Start", "A.Update", "C.Awake",
                                             "C.OnEnable", "B.Update"}));
    log.clear();
    h.Step();
    // C.Start comes before all updates of the frame, and A and B are not started again.
    EXPECT_EQ(log, (std::vector<std::string>{"C.Start", "A.Update", "B.Update", "C.Update"}));
}

TEST(FrameOrder, ActivationChangesCallOnEnableAndOnDisable) {
    std::vector<std::string> log;  // outlives the harness: teardown still calls OnDestroy
    HeadlessHarness h;
    Node* parent = nullptr;
    Node* child = nullptr;
    h.StartScene([&](Scene& s) {
        parent = &s.CreateRoot("Parent");
        child = &parent->AddChild("Child");
        child->AddBehaviour<Recorder>(log, "C");
    });
    log.clear();

    // Hiding the parent changes the child's state in the hierarchy but leaves the child's own flag
    // set.
    parent->SetActive(false);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());
    h.Step();
    // Hidden through its parent: disabled once and no Update.
    EXPECT_EQ(log, (std::vector<std::string>{"C.OnDisable"}));

    // Clearing the child's own flag while it is already hidden causes no second OnDisable, and
    // showing the parent again is then not enough to enable it.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log.size(), 1u);  // still hidden by its own flag
    child->SetActive(true);
    EXPECT_EQ(log.back(), "C.OnEnable");

    // This switches off the behaviour alone, not its node, and leads to the same OnDisable.
    child->GetBehaviour<Recorder>()->SetEnabled(false);
    EXPECT_EQ(log.back(), "C.OnDisable");
    log.clear();
    h.Step();
    EXPECT_TRUE(log.empty());  // a disabled behaviour gets no Update
}

TEST(FrameOrder, AwakeWaitsForTheFirstActivation) {
    std::vector<std::string> log;  // outlives the harness: teardown still calls OnDestroy
    HeadlessHarness h;
    Node* hidden = nullptr;
    h.StartScene([&](Scene& s) {
        hidden = &s.CreateRoot("Hidden");
        hidden->SetActive(false);
        hidden->AddBehaviour<Recorder>(log, "H");
    });
    // Three silent frames show that a behaviour added to an inactive node does not even get Awake.
    h.Step(3);
    EXPECT_TRUE(log.empty());
    hidden->SetActive(true);
    h.Step();
    // The log is read only after the step, so this fixes the order of the calls but not whether
    // Awake runs inside SetActive.
    EXPECT_EQ(log, (std::vector<std::string>{"H.Awake", "H.OnEnable", "H.Start", "H.Update"}));
}

TEST(FrameOrder, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the harness: teardown still calls OnDestroy
    HeadlessHarness h;
    Node* doomed = nullptr;
    h.StartScene([&](Scene& s) {
        Node& root = s.CreateRoot("Root");
        // Created first, so it updates first and destroys the subtree before that updates.
        root.AddBehaviour<Recorder>(log, "R").onUpdate = [&] {
            if (doomed != nullptr) {
                doomed->Destroy();
                doomed->Destroy();  // twice is harmless
                log.push_back("destroy asked");
                // Cleared so that later updates do not ask again through a pointer to a node that
                // is gone.
                doomed = nullptr;
            }
        };
        // Assigned after the callback was made, which works because the callback captures the
        // variable by reference and runs only once the frame does.
        doomed = &root.AddChild("Doomed");
        doomed->AddChild("Inner").AddBehaviour<Recorder>(log, "I");
    });
    // The destroyed subtree gets no Update after the request, and goes at the frame's end.
    EXPECT_EQ(std::count(log.begin(), log.end(), "I.Update"), 0);
    const auto asked = std::find(log.begin(), log.end(), "destroy asked");
    // Must stop the test here if the entry is missing, as asked + 1 would then step past the end
    // of the log.
    ASSERT_NE(asked, log.end());
    EXPECT_EQ(std::vector<std::string>(asked + 1, log.end()),
              (std::vector<std::string>{"I.OnDisable", "I.OnDestroy"}));
    EXPECT_EQ(h.TryFind("Root/Doomed"), nullptr);
    // Only the recorder on Root is left, so the inner behaviour has left the world along with its
    // node.
    EXPECT_EQ(h.GetWorld().GetBehaviourCount(), 1u);
}

}  // namespace
}  // namespace bivo
