#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"
#include "platform/scene/sequence.h"

namespace bivo {

class Engine;
class Scene;
class UiSystem;

// Builds a screen: creates its root nodes (the world container, the "Canvas", ...) and the
// behaviours on them. Registered by name; run when the scene is loaded.
using SceneBuilder = std::function<void(Scene&)>;

// One loaded screen: its name and its root nodes, destroyed together when another scene loads.
class Scene {
public:
    Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& GetName() const { return name_; }
    World& GetWorld() const { return world_; }
    Engine& GetEngine() const;

    // Creates a root node of this scene, after the existing ones.
    Node& CreateRoot(std::string name);
    std::size_t GetRootCount() const { return roots_.size(); }
    Node& GetRoot(std::size_t index) const { return *roots_[index]; }
    // The first root with this name, or null.
    Node* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class Node;
    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
};

namespace detail {
// A started sequence: the coroutine it began with and the innermost one waiting now.
struct SequenceRecord {
    enum class Wait { Running, Frames, Seconds, EndOfFrame, Done };
    SequenceId id = 0;
    Behaviour* owner = nullptr;
    World* world = nullptr;
    std::coroutine_handle<Sequence::promise_type> root;
    std::coroutine_handle<Sequence::promise_type> current;
    Wait wait = Wait::Running;
    std::uint64_t resumeFrame = 0;
    double resumeTime = 0.0;
    std::uint64_t endOfFramePass = 0;  // the end-of-frame pass the wait belongs to
};
}  // namespace detail

// The scene tree and everything that runs in it: the current scene and the nodes kept across
// scenes, every behaviour in creation order, scheduled calls and timed sequences, and the scene
// registry. The engine drives it once per frame through the step functions below; tests of pure
// scene logic can drive it directly.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- Scenes ------------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Asks for a scene switch at the end of the frame (the last request of a frame wins).
    // Fails with GameError "Scene not registered: NAME" for an unknown name.
    void LoadScene(std::string_view name);
    // The current scene, or null before the first one was loaded.
    Scene* GetScene() const { return scene_.get(); }
    // Name of the current scene ("" before the first).
    const std::string& GetActiveSceneName() const;
    std::optional<std::string> GetPendingSceneName() const { return pendingScene_; }

    // Root nodes kept across scenes, in the order they were kept.
    std::size_t GetKeptRootCount() const { return keptRoots_.size(); }
    Node& GetKeptRoot(std::size_t index) const { return *keptRoots_[index]; }
    // Visits every root: the current scene's, then the kept ones.
    template <typename Fn>
    void ForEachRoot(Fn&& fn) const {
        if (scene_) {
            for (const auto& r : scene_->roots_) {
                fn(*r);
            }
        }
        for (const auto& r : keptRoots_) {
            fn(*r);
        }
    }
    // A node by path from a root: "Canvas/Panel/Title" (current scene first, then kept roots).
    Node* FindNode(std::string_view path) const;
    // The first behaviour of type T on any node (creation order), or null.
    template <typename T>
    T* FindBehaviour() const {
        for (Behaviour* b : behaviours_) {
            if (b != nullptr && !b->destroyed_) {
                if (auto* t = dynamic_cast<T*>(b)) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    // --- Clock of the frame ------------------------------------------------------------------
    // The real time at the start of the current frame, the time since the previous frame began
    // (the frame duration animations advance by) and the frame number (1 for the first).
    double GetTime() const { return time_; }
    double GetDeltaTime() const { return deltaTime_; }
    std::uint64_t GetFrameCount() const { return frame_; }

    // --- Frame steps, in this order (the engine's frame loop) --------------------------------
    // BeginFrame also applies a first scene request made before any frame.
    void BeginFrame(double time, double deltaTime = 0.0);
    void RunUpdates();       // Start of new behaviours, then every Update
    void RunSequences();     // WaitFrames / WaitSeconds that are due
    void RunDelayedCalls();  // Invoke calls that are due
    void RunEndOfFrame();    // WaitEndOfFrame
    void FinishFrame();      // destroys nodes marked by Destroy, then switches scene

    // Numbers for tests and the frame statistics.
    std::size_t GetBehaviourCount() const;
    std::size_t GetRunningSequenceCount() const;
    std::size_t GetPendingInvokeCount() const;

    // The engine that drives this world (set by the engine; null in bare world tests).
    Engine* GetEngine() const { return engine_; }
    void SetEngine(Engine* engine) { engine_ = engine; }
    // The UI system that routes the pointer in this world (set by the engine; may be null).
    UiSystem* GetUiSystem() const { return uiSystem_; }
    void SetUiSystem(UiSystem* ui) { uiSystem_ = ui; }

private:
    friend class Node;
    friend class Behaviour;
    friend class Scene;
    friend struct Sequence::promise_type;
    friend struct Sequence::promise_type::FinalAwaiter;
    friend struct WaitFramesAwaiter;
    friend struct WaitSecondsAwaiter;
    friend struct WaitEndOfFrameAwaiter;

    // Waits and scheduled calls due within this much of the frame time run in that frame, so
    // that sums of frame durations (0.5 s = 12 frames of 1/24 s) do not miss by a rounding error.
    static constexpr double TIME_EPSILON = 1e-6;

    struct InvokeRecord {
        InvokeId id;
        Behaviour* owner;
        double dueTime;
        std::function<void()> fn;
    };

    void RegisterBehaviour(Behaviour& b);
    void ForgetBehaviour(Behaviour& b);
    // Runs Awake / OnEnable / OnDisable as the behaviour's state now requires.
    void RefreshBehaviourState(Behaviour& b);
    std::unique_ptr<Node> DetachNode(Node& node);
    std::vector<std::unique_ptr<Node>>& SiblingsOf(const Node& node);
    void MarkDestroyed(Node& node);
    void RunDestroyCallbacks(Node& node);
    void FreeNode(Node& node);
    void KeepRoot(Node& root);
    void SwitchScene(const std::string& name);
    void StopSequencesOf(const Behaviour& owner);
    void DropInvokesOf(const Behaviour& owner);
    void DestroyEverything();
    void FinishFrameDestruction();
    void CompactBehaviours();

    SequenceId StartSequence(Behaviour& owner, Sequence sequence);
    void StopSequence(SequenceId id);
    bool IsSequenceRunning(SequenceId id) const;
    void ResumeRecord(detail::SequenceRecord& record);
    void ReapSequences();

    std::map<std::string, SceneBuilder, std::less<>> registry_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Node>> keptRoots_;
    std::optional<std::string> pendingScene_;

    std::vector<Behaviour*> behaviours_;  // creation order; null where one was forgotten
    std::size_t forgottenBehaviours_ = 0;

    std::vector<std::unique_ptr<detail::SequenceRecord>> sequences_;
    bool sequencesHaveDone_ = false;
    SequenceId nextSequenceId_ = 0;
    std::uint64_t endOfFramePass_ = 0;
    bool inEndOfFrame_ = false;

    std::vector<InvokeRecord> invokes_;
    InvokeId nextInvokeId_ = 0;

    std::vector<Node*> pendingDestroy_;  // tops of subtrees destroyed this frame
    std::vector<std::pair<double, InvokeId>> dueScratch_;

    double time_ = 0.0;
    double deltaTime_ = 0.0;
    std::uint64_t frame_ = 0;
    Engine* engine_ = nullptr;
    UiSystem* uiSystem_ = nullptr;
};

}  // namespace bivo
