/*
 * Pins down when a scene change takes effect and what lives through it. The fixture registers two
 * scenes whose roots carry a Marker, and building, updating and destroying all write to one log,
 * so the order across both scenes can be compared as a list. LoadScene on the engine makes a
 * request that is carried out at the end of the next Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_error.h"
#include "platform/headless/test_harness.h"

namespace bivo {
namespace {

struct Marker : Behaviour {
    // Has to be set right after the behaviour is added, since both overrides use it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Update() override { log->push_back(tag + ".Update"); }
    void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

struct SceneSwitchFixture : ::testing::Test {
    // Declared before the harness and so destroyed after it, which keeps the log alive for a
    // marker that still writes while the world is torn down.
    std::vector<std::string> log;
    HeadlessHarness h;
    void SetUp() override {
        for (const std::string name : {"SceneMainMenu", "SceneSelBoards"}) {
            // The name is captured by value because the loop variable is gone when the builder
            // runs.
            h.RegisterScene(name, [this, name](Scene& s) {
                log.push_back("build " + name);
                Marker& m = s.CreateRoot(name + "Root").AddBehaviour<Marker>();
                m.log = &log;
                m.tag = name;
            });
        }
    }
};

TEST_F(SceneSwitchFixture, TheSwitchHappensAtTheEndOfTheFrame) {
    h.StartScene("SceneMainMenu");
    log.clear();
    h.GetEngine().LoadScene("SceneSelBoards");
    EXPECT_EQ(h.GetEngine().GetActiveSceneName(), "SceneMainMenu");
    h.Step();
    // The old scene still updated in that frame, then went; the new one starts next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"SceneMainMenu.Update", "SceneMainMenu.OnDestroy",
                                             "build SceneSelBoards"}));
    EXPECT_EQ(h.GetEngine().GetActiveSceneName(), "SceneSelBoards");
    EXPECT_EQ(h.TryFind("SceneMainMenuRoot"), nullptr);
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"SceneSelBoards.Update"}));
}

TEST_F(SceneSwitchFixture, TheLastRequestOfAFrameWins) {
    h.StartScene("SceneMainMenu");
    h.GetEngine().LoadScene("SceneSelBoards");
    h.GetEngine().LoadScene("SceneMainMenu");
    // Cleared after both requests, so the build entry found below must come from Step and not from
    // LoadScene.
    log.clear();
    h.Step();
    EXPECT_EQ(log.back(), "build SceneMainMenu");  // reloading the same scene rebuilds it
    EXPECT_EQ(h.GetEngine().GetActiveSceneName(), "SceneMainMenu");
}

TEST_F(SceneSwitchFixture, AnUnknownSceneIsAClearError) {
    try {
        // The name is checked at the request, so the error appears where the wrong name was given
        // and not at the end of the frame.
        h.GetEngine().LoadScene("SceneNowhere");
        FAIL() << "expected an error";
    } catch (const GameError& e) {
        EXPECT_STREQ(e.what(), "Scene not registered: SceneNowhere");
    }
}

TEST_F(SceneSwitchFixture, KeptNodesSurviveSwitches) {
    int keptUpdates = 0;
    struct Counter : Behaviour {
        int* n = nullptr;
        void Update() override { ++*n; }
    };
    h.StartScene("SceneMainMenu");
    // Made outside the scene's builder, so rebuilding the scene would not bring it back. Finding
    // it at the same address later shows that the node itself was carried over.
    Node& kept = h.GetWorld().GetScene()->CreateRoot("Toast");
    kept.AddChild("Text").AddText("Error loading save");
    kept.AddBehaviour<Counter>().n = &keptUpdates;
    kept.SetKeepAcrossScenes();
    // A node with a parent is refused, so keeping is asked of a root and its children go along, as
    // the "Text" node does.
    Node& child = h.Find("SceneMainMenuRoot").AddChild("Child");
    EXPECT_THROW(child.SetKeepAcrossScenes(), std::invalid_argument);

    h.GetEngine().LoadScene("SceneSelBoards");
    // The switch falls at the end of the first of these two frames. With the second pair that
    // makes four frames, and no update is lost or doubled.
    h.Step(2);
    h.GetEngine().LoadScene("SceneMainMenu");
    h.Step(2);
    EXPECT_EQ(&h.Find("Toast"), &kept);
    EXPECT_EQ(h.Find("Toast/Text").GetText()->text, "Error loading save");
    EXPECT_EQ(keptUpdates, 4);  // every frame since it was made, across both switches
    EXPECT_EQ(h.TryFind("SceneSelBoardsRoot"), nullptr);
}

}  // namespace
}  // namespace bivo
