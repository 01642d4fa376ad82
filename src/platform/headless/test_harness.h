#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/engine.h"
#include "platform/headless/headless_backend.h"

namespace bivo {

// Drives an engine on the headless backend for screen tests: build or load a scene, step
// frames, touch or click at screen, world or node positions, and read nodes.
//
//   HeadlessHarness h;
//   h.RegisterScene("SceneTest", [](Scene& s) { ... });
//   h.StartScene("SceneTest");           // loads it and runs its first frame
//   h.TapWorld({0.5f, -0.5f});           // finger down one frame, up the next
//   EXPECT_EQ(h.Find("Canvas/Title").GetText()->text, "...");
// Every label under the world's canvases drawn in the last frame whose text had to be cut short
// to fit its box ("Canvas/Panel/Label: text" each); a text made smaller still counts as fitting.
std::vector<std::string> CutLabelsOf(const World& world);

class HeadlessHarness {
public:
    explicit HeadlessHarness(int width = 540, int height = 960, double frameSeconds = 1.0 / 24.0);
    // With resources taken from a given folder.
    HeadlessHarness(ResourceLocator resources, int width = 540, int height = 960,
                    double frameSeconds = 1.0 / 24.0);

    Engine& GetEngine() { return *engine_; }
    HeadlessBackend& GetBackend() { return backend_; }
    World& GetWorld() { return engine_->GetWorld(); }

    void RegisterScene(std::string name, SceneBuilder builder);
    // Loads the scene and runs one frame (it is built at that frame's start).
    void StartScene(std::string_view name);
    // A scene built by the given function, run for one frame (a quick fixture).
    void StartScene(SceneBuilder builder, std::string name = "SceneTest");

    void Step(int frames = 1);
    // Steps whole frames until at least this much more clock time went by.
    void StepSeconds(double seconds);

    // --- Pointer (screen points: pixels, origin lower-left) -------------------------------
    // Input scripted by these calls reaches the engine at the start of the next Step.
    void TouchDown(Vec2 screenPoint, int fingerId = 0);
    void TouchMove(Vec2 screenPoint, int fingerId = 0);
    void TouchUp(Vec2 screenPoint, int fingerId = 0);
    void TouchCancel(int fingerId = 0);
    void MouseMove(Vec2 screenPoint);
    // Button 0 is the left one, 1 the right, 2 the middle.
    void MouseDown(Vec2 screenPoint, int button = 0);
    void MouseUp(Vec2 screenPoint, int button = 0);
    void Wheel(float delta);
    void KeyDown(Key key, KeyModifiers modifiers = {});
    void KeyUp(Key key);
    void TypeText(const std::string& text);

    // Whole gestures (they step frames): a tap is down in one frame and up in the next;
    // a drag goes down, moves in `frames` equal steps and goes up.
    void TapScreen(Vec2 screenPoint, int fingerId = 0);
    void TapWorld(Vec2 worldPoint);
    void ClickScreen(Vec2 screenPoint);
    void DragScreen(Vec2 from, Vec2 to, int frames = 5);
    void DragWorld(Vec2 from, Vec2 to, int frames = 5);
    // Two fingers (ids 0 and 1) on a horizontal line through the centre, going from one distance
    // apart to another in `frames` steps, then both lifted.
    void PinchScreen(Vec2 center, float fromDistance, float toDistance, int frames = 5);
    // Taps the centre of a UI node's rect (or, for a world node, its world position).
    void TapNode(const Node& node);
    // Back key down this frame and up the next (steps two frames).
    void PressBack();
    // A key down in one frame and up in the next (steps two frames).
    void PressKey(Key key, KeyModifiers modifiers = {});

    // --- Reading --------------------------------------------------------------------------
    Vec2 WorldToScreen(Vec2 worldPoint) const;
    // Centre of a node on screen: its rect's centre for a UI node, else its world position.
    Vec2 NodeScreenCenter(const Node& node) const;
    // The node at a path ("Canvas/Panel/Button"); fails the test run with a clear message
    // (std::runtime_error) when missing.
    Node& Find(std::string_view path) const;
    Node* TryFind(std::string_view path) const { return engine_->GetWorld().FindNode(path); }
    const std::vector<std::string>& PlayedClips() const;

private:
    HeadlessBackend backend_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace bivo
