/*
 * Turns test actions into scripted input and whole engine frames, so a gesture takes a known
 * number of frames. The input calls only queue a lambda on the backend, and a Step must follow
 * before the engine sees it; the gesture methods therefore alternate queueing and stepping. World
 * and node positions are first converted to screen pixels and then take the same path as screen
 * gestures. The backend is the shared hub: the engine runs on it, input is scripted into it, and
 * the clock and the played clips are read back from it.
 */
#include "platform/headless/test_harness.h"

#include <stdexcept>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace bivo {

std::vector<std::string> CutLabelsOf(const World& world) {
    std::vector<std::string> cut;
    // The lambda receives itself as `self` because a lambda has no name to call itself by. The
    // path grows by one node name per level, so a message reads from the root down.
    const auto visit = [&](auto& self, const Node& node, const std::string& path) -> void {
        // Returning here skips the children as well, so a label that is active itself but sits
        // under an inactive parent is not reported.
        if (!node.IsActiveSelf()) {
            return;
        }
        const TextRenderer* text = node.GetText();
        if (text != nullptr && node.GetRectTransform() != nullptr && text->enabled &&
            !text->text.empty() && text->fit.cut) {
            cut.push_back(path + ": " + text->text);
        }
        for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
            self(self, node.GetChild(i), path + "/" + node.GetChild(i).GetName());
        }
    };
    world.ForEachRoot([&](Node& root) {
        // Only roots that carry a Canvas themselves are walked; text in other root trees is left
        // out.
        if (root.GetBehaviour<Canvas>() != nullptr) {
            visit(visit, root, root.GetName());
        }
    });
    return cut;
}

// The engine is built from backend_, so backend_ must stay declared before engine_: members are
// constructed in declaration order and destroyed in reverse.
HeadlessHarness::HeadlessHarness(int width, int height, double frameSeconds)
    : backend_(width, height, frameSeconds), engine_(std::make_unique<Engine>(backend_)) {}

HeadlessHarness::HeadlessHarness(ResourceLocator resources, int width, int height,
                                 double frameSeconds)
    : backend_(width, height, frameSeconds),
      engine_(std::make_unique<Engine>(backend_, std::move(resources))) {}

void HeadlessHarness::RegisterScene(std::string name, SceneBuilder builder) {
    engine_->RegisterScene(std::move(name), std::move(builder));
}

void HeadlessHarness::StartScene(std::string_view name) {
    // Must be read before LoadScene and Step, which change the answer. A first start takes one
    // frame, a start over a running scene takes two.
    const bool hadScene = GetWorld().GetScene() != nullptr;
    engine_->LoadScene(name);
    Step();
    if (hadScene) {
        // The switch happened at the end of that frame; run the new scene's first frame.
        Step();
    }
}

void HeadlessHarness::StartScene(SceneBuilder builder, std::string name) {
    // The name is moved into RegisterScene, so a copy is kept to look the scene up afterwards.
    const std::string copy = name;
    RegisterScene(std::move(name), std::move(builder));
    StartScene(copy);
}

void HeadlessHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->RunFrame();
    }
}

void HeadlessHarness::StepSeconds(double seconds) {
    // The small tolerance absorbs rounding in the summed frame times: with frames of 1/24 s, one
    // second should end after 24 frames, not run a 25th because the sum came out a hair under 1.
    const double target = backend_.GetManualClock().GetRealTimeSinceStartup() + seconds - 1e-9;
    // The test comes after the step, so at least one frame runs even for zero seconds.
    do {
        Step();
    } while (backend_.GetManualClock().GetRealTimeSinceStartup() < target);
}

void HeadlessHarness::TouchDown(Vec2 p, int id) {
    // Captured by value, here and in the calls below, because the lambda may run after this method
    // has returned.
    backend_.Script([=](Input& in) { in.FeedFingerDown(id, p); });
}
void HeadlessHarness::TouchMove(Vec2 p, int id) {
    backend_.Script([=](Input& in) { in.FeedFingerMove(id, p); });
}
void HeadlessHarness::TouchUp(Vec2 p, int id) {
    backend_.Script([=](Input& in) { in.FeedFingerUp(id, p); });
}
void HeadlessHarness::TouchCancel(int id) {
    backend_.Script([=](Input& in) { in.FeedFingerCancel(id); });
}
void HeadlessHarness::MouseMove(Vec2 p) {
    backend_.Script([=](Input& in) { in.FeedMouseMove(p); });
}
void HeadlessHarness::MouseDown(Vec2 p, int button) {
    backend_.Script([=](Input& in) { in.FeedMouseButton(button, true, p); });
}
void HeadlessHarness::MouseUp(Vec2 p, int button) {
    backend_.Script([=](Input& in) { in.FeedMouseButton(button, false, p); });
}
void HeadlessHarness::Wheel(float delta) {
    backend_.Script([=](Input& in) { in.FeedWheel(delta); });
}
void HeadlessHarness::KeyDown(Key key, KeyModifiers modifiers) {
    backend_.Script([=](Input& in) { in.FeedKey(key, true, modifiers); });
}
void HeadlessHarness::KeyUp(Key key) {
    backend_.Script([=](Input& in) { in.FeedKey(key, false); });
}
void HeadlessHarness::TypeText(const std::string& text) {
    // Although `text` is a reference, the by-value capture copies the string itself, so the
    // caller's may go away before the next Step.
    backend_.Script([=](Input& in) { in.FeedText(text); });
}

void HeadlessHarness::TapScreen(Vec2 p, int fingerId) {
    TouchDown(p, fingerId);
    Step();
    TouchUp(p, fingerId);
    Step();
}

void HeadlessHarness::TapWorld(Vec2 worldPoint) {
    TapScreen(WorldToScreen(worldPoint));
}

void HeadlessHarness::ClickScreen(Vec2 p) {
    // The move is queued ahead of the press and both go into the same frame, so the pointer is
    // already at the point when the button goes down.
    MouseMove(p);
    MouseDown(p);
    Step();
    MouseUp(p);
    Step();
}

void HeadlessHarness::DragScreen(Vec2 from, Vec2 to, int frames) {
    TouchDown(from);
    Step();
    // Starts at 1 because the press already covered the start point. With 5 frames t runs 0.2, 0.4
    // … 1.0, so the last move lands on `to`; the whole drag takes frames + 2 steps. With 0 frames
    // the loop is skipped and nothing is divided by zero.
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        TouchMove(from + (to - from) * t);
        Step();
    }
    TouchUp(to);
    Step();
}

void HeadlessHarness::DragWorld(Vec2 from, Vec2 to, int frames) {
    DragScreen(WorldToScreen(from), WorldToScreen(to), frames);
}

void HeadlessHarness::PinchScreen(Vec2 center, float fromDistance, float toDistance, int frames) {
    // Each finger sits half the distance from the centre, `side` choosing left (-1) or right (1):
    // centre x 270 and distance 100 give 220 and 320.
    auto at = [&](float distance, float side) {
        return Vec2{center.x + side * distance * 0.5f, center.y};
    };
    TouchDown(at(fromDistance, -1), 0);
    TouchDown(at(fromDistance, 1), 1);
    Step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        const float d = fromDistance + (toDistance - fromDistance) * t;
        TouchMove(at(d, -1), 0);
        TouchMove(at(d, 1), 1);
        Step();
    }
    TouchUp(at(toDistance, -1), 0);
    TouchUp(at(toDistance, 1), 1);
    Step();
}

void HeadlessHarness::TapNode(const Node& node) {
    TapScreen(NodeScreenCenter(node));
}

void HeadlessHarness::PressBack() {
    KeyDown(Key::Back);
    Step();
    KeyUp(Key::Back);
    Step();
}

void HeadlessHarness::PressKey(Key key, KeyModifiers modifiers) {
    KeyDown(key, modifiers);
    Step();
    KeyUp(key);
    Step();
}

Vec2 HeadlessHarness::WorldToScreen(Vec2 worldPoint) const {
    return engine_->GetCamera().WorldToScreen(worldPoint);
}

// The canvas route needs both a rect on the node and a Canvas on its topmost ancestor. When either
// is missing, the node's world position goes through the camera instead.
Vec2 HeadlessHarness::NodeScreenCenter(const Node& node) const {
    if (const RectTransform* rt = node.GetRectTransform()) {
        const Node* root = &node;
        while (root->GetParent() != nullptr) {
            root = root->GetParent();
        }
        if (const Canvas* canvas = root->GetBehaviour<Canvas>()) {
            // Layout runs before canvasRect is read, so that changes made since the last frame
            // count in the position.
            engine_->LayoutUi();
            return canvas->CanvasToScreen(rt->canvasRect.Center());
        }
    }
    const Vec3 w = node.GetWorldPosition();
    return WorldToScreen(w.XY());
}

Node& HeadlessHarness::Find(std::string_view path) const {
    Node* node = TryFind(path);
    if (node == nullptr) {
        throw std::runtime_error("No node at path: " + std::string(path));
    }
    return *node;
}

const std::vector<std::string>& HeadlessHarness::PlayedClips() const {
    return backend_.GetRecordingAudio().plays;
}

}  // namespace bivo
