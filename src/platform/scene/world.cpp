/*
 * Runs the scene tree frame by frame: starts and updates behaviours, fires due calls, and leaves
 * destruction and scene switches to the end of the frame. Destruction has two phases: a subtree is
 * flagged and silenced at once, while its callbacks and freeing come later. Callbacks may change
 * the lists being walked, so behaviours and calls are blanked in place and compacted afterwards.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_error.h"
#include "platform/core/log.h"

namespace bivo {

// --- Scene -------------------------------------------------------------------------------------

Scene::~Scene() = default;

Node& Scene::CreateRoot(std::string name) {
    roots_.push_back(std::unique_ptr<Node>(new Node(world_, nullptr, std::move(name))));
    return *roots_.back();
}

Node* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->GetName() == name) {
            return r.get();
        }
    }
    return nullptr;
}

// --- World: scenes -----------------------------------------------------------------------------

World::World() = default;

World::~World() {
    DestroyEverything();
}

void World::DestroyEverything() {
    if (scene_) {
        for (const auto& r : scene_->roots_) {
            MarkDestroyed(*r);
        }
    }
    for (const auto& r : keptRoots_) {
        MarkDestroyed(*r);
    }
    FinishFrameDestruction();
    // The scene goes last because DetachNode finds its roots through scene_.
    scene_.reset();
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    registry_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return registry_.find(name) != registry_.end();
}

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        throw GameError("Scene not registered: " + std::string(name));
    }
    // Only stores the request, replacing an earlier one; FinishFrame or a first BeginFrame carries
    // it out.
    pendingScene_ = std::string(name);
}

const std::string& World::GetActiveSceneName() const {
    static const std::string none;
    return scene_ ? scene_->GetName() : none;
}

Node* World::FindNode(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    Node* found = nullptr;
    // "Canvas/Panel/Title" looks for a root "Canvas", then "Panel/Title" below it. If that lookup
    // gives null, a later root with the same name is tried.
    ForEachRoot([&](Node& root) {
        if (found == nullptr && root.GetName() == rootName) {
            found =
                slash == std::string_view::npos ? &root : root.FindChild(path.substr(slash + 1));
        }
    });
    return found;
}

void World::SwitchScene(const std::string& name) {
    auto it = registry_.find(name);
    if (it == registry_.end()) {
        throw GameError("Scene not registered: " + name);
    }
    // The old scene is torn down completely before the new one exists, so its OnDestroy callbacks
    // still see it as current. The map iterator stays valid even if they register more scenes.
    if (scene_) {
        for (const auto& r : scene_->roots_) {
            MarkDestroyed(*r);
        }
        FinishFrameDestruction();
        scene_.reset();
    }
    scene_ = std::make_unique<Scene>(*this, name);
    Log::Dev("Scene loaded: " + name);
    const SceneBuilder builder = it->second;  // a copy: the builder may register scenes
    builder(*scene_);
}

void World::KeepRoot(Node& root) {
    if (root.kept_) {
        return;
    }
    // Detach before setting kept_: SiblingsOf chooses the list by that flag and would otherwise
    // search keptRoots_, where the node is not yet.
    std::unique_ptr<Node> owned = DetachNode(root);
    root.kept_ = true;
    keptRoots_.push_back(std::move(owned));
}

std::vector<std::unique_ptr<Node>>& World::SiblingsOf(const Node& node) {
    if (node.parent_ != nullptr) {
        return node.parent_->children_;
    }
    if (node.kept_ || !scene_) {
        return keptRoots_;
    }
    return scene_->roots_;
}

std::unique_ptr<Node> World::DetachNode(Node& node) {
    auto& list = SiblingsOf(node);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &node) {
            std::unique_ptr<Node> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    throw std::logic_error("Node not found among its siblings: " + node.GetPath());
}

// --- Behaviours --------------------------------------------------------------------------------

void World::RegisterBehaviour(Behaviour& b) {
    b.registryIndex_ = behaviours_.size();
    b.registered_ = true;
    behaviours_.push_back(&b);
}

void World::ForgetBehaviour(Behaviour& b) {
    if (!b.registered_) {
        return;
    }
    b.registered_ = false;
    if (b.registryIndex_ < behaviours_.size() && behaviours_[b.registryIndex_] == &b) {
        // The slot is nulled, not erased, so that the index loops in RunUpdates and the other
        // behaviours' registryIndex_ stay correct until CompactBehaviours.
        behaviours_[b.registryIndex_] = nullptr;
        ++forgottenBehaviours_;
    }
}

void World::CompactBehaviours() {
    if (forgottenBehaviours_ == 0) {
        return;
    }
    // Closes the gaps in creation order and renumbers: [A, null, C] becomes [A, C], with C's index
    // going from 2 to 1.
    std::size_t out = 0;
    for (Behaviour* b : behaviours_) {
        if (b != nullptr) {
            b->registryIndex_ = out;
            behaviours_[out++] = b;
        }
    }
    behaviours_.resize(out);
    forgottenBehaviours_ = 0;
}

void World::RefreshBehaviourState(Behaviour& b) {
    Node& node = *b.node_;
    const bool nodeActive = node.activeInHierarchy_ && !node.destroyed_ && !b.destroyed_;
    // Awake runs once, the first time the node is active, even if the behaviour itself is
    // disabled.
    if (nodeActive && !b.awoken_) {
        b.awoken_ = true;
        b.Awake();
    }
    // Computed after Awake, which may have disabled or destroyed the behaviour. The stored state
    // changes before each callback, so a nested refresh does not repeat it and OnEnable and
    // OnDisable stay paired.
    const bool want =
        b.enabled_ && b.awoken_ && node.activeInHierarchy_ && !node.destroyed_ && !b.destroyed_;
    if (want && !b.enabledCallbackState_) {
        b.enabledCallbackState_ = true;
        b.OnEnable();
    } else if (!want && b.enabledCallbackState_) {
        b.enabledCallbackState_ = false;
        b.OnDisable();
    }
    // Disabling just the behaviour leaves its sequences running; an inactive or destroyed node
    // stops them.
    if (!node.activeInHierarchy_ || node.destroyed_) {
        StopSequencesOf(b);
    }
}

std::size_t World::GetBehaviourCount() const {
    return behaviours_.size() - forgottenBehaviours_;
}

// --- Destruction -------------------------------------------------------------------------------

void World::MarkDestroyed(Node& node) {
    if (node.destroyed_) {
        return;
    }
    // Entries inside this subtree are covered by it now.
    std::erase_if(pendingDestroy_, [&](Node* n) {
        // If a child was marked before its parent, the child's entry is dropped here; otherwise it
        // would dangle once the parent is freed.
        for (const Node* p = n; p != nullptr; p = p->parent_) {
            if (p == &node) {
                return true;
            }
        }
        return false;
    });
    pendingDestroy_.push_back(&node);
    // Flag the subtree; its behaviours stop running at once.
    auto mark = [&](auto& self, Node& n) -> void {
        n.destroyed_ = true;
        for (const auto& b : n.behaviours_) {
            StopSequencesOf(*b);
            DropInvokesOf(*b);
        }
        for (const auto& c : n.children_) {
            self(self, *c);
        }
    };
    mark(mark, node);
}

void World::RunDestroyCallbacks(Node& node) {
    // Indexed, with the size read again each time, because callbacks may add behaviours or
    // children. Parents get their callbacks before their children.
    for (std::size_t i = 0; i < node.behaviours_.size(); ++i) {
        Behaviour& b = *node.behaviours_[i];
        if (b.destroyed_) {
            continue;
        }
        if (b.enabledCallbackState_) {
            b.enabledCallbackState_ = false;
            b.OnDisable();
        }
        b.destroyed_ = true;
        if (b.awoken_) {
            b.OnDestroy();
        }
        // Repeated after marking because OnDisable or OnDestroy may have started sequences or
        // scheduled calls.
        StopSequencesOf(b);
        DropInvokesOf(b);
        b.subscriptions_.clear();
    }
    for (std::size_t i = 0; i < node.children_.size(); ++i) {
        RunDestroyCallbacks(*node.children_[i]);
    }
}

void World::FinishFrameDestruction() {
    // Callbacks may destroy more nodes: repeat until nothing is left.
    while (!pendingDestroy_.empty()) {
        std::vector<Node*> batch;
        // Swapping gives nodes marked by the callbacks a fresh list for the next pass. All
        // callbacks of a batch finish before any of its nodes is freed, so they can still reach
        // each other.
        batch.swap(pendingDestroy_);
        for (Node* n : batch) {
            RunDestroyCallbacks(*n);
        }
        ReapSequences();
        for (Node* n : batch) {
            std::unique_ptr<Node> owned = DetachNode(*n);
            owned.reset();
        }
    }
    CompactBehaviours();
}

// --- Frame steps -------------------------------------------------------------------------------

void World::BeginFrame(double time, double deltaTime) {
    time_ = time;
    deltaTime_ = deltaTime;
    ++frame_;
    if (!scene_ && pendingScene_) {
        const std::string name = *pendingScene_;
        // Cleared before the switch, so a LoadScene made by the builder stays pending instead of
        // being lost.
        pendingScene_.reset();
        SwitchScene(name);
    }
}

void World::RunUpdates() {
    // The count is fixed for both loops: a behaviour created during this step waits for the next
    // frame. All due Start calls come before the first Update.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && !b->started_ && b->enabledCallbackState_ && !b->node_->destroyed_) {
            b->started_ = true;
            b->Start();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->started_ && b->enabledCallbackState_ && !b->node_->destroyed_) {
            b->Update();
        }
    }
    ReapSequences();
}

void World::RunDelayedCalls() {
    dueScratch_.clear();
    const InvokeId lastId = nextInvokeId_;
    for (const InvokeRecord& rec : invokes_) {
        // With the tolerance, a call due at 0.5 already runs at time 0.4999995.
        if (rec.id != 0 && rec.id <= lastId && rec.dueTime <= time_ + TIME_EPSILON) {
            dueScratch_.emplace_back(rec.dueTime, rec.id);
        }
    }
    if (!dueScratch_.empty()) {
        // Sorts by due time, then id: (1.0, 4), (0.5, 7), (0.5, 3) run as ids 3, 7, 4.
        std::sort(dueScratch_.begin(), dueScratch_.end());
        // Calls may schedule more calls (and grow the list): take one by id each time.
        std::vector<std::pair<double, InvokeId>> due;
        due.swap(dueScratch_);
        for (const auto& [dueTime, id] : due) {
            for (InvokeRecord& rec : invokes_) {
                if (rec.id == id) {
                    // The function is moved out and the id cleared before the call, since fn may
                    // grow invokes_ and invalidate rec. A call dropped by an earlier one has id 0
                    // and is no longer found.
                    std::function<void()> fn = std::move(rec.fn);
                    rec.id = 0;
                    if (fn) {
                        fn();
                    }
                    break;
                }
            }
        }
        due.swap(dueScratch_);
    }
    std::erase_if(invokes_, [](const InvokeRecord& r) { return r.id == 0; });
    ReapSequences();
}

void World::DropInvokesOf(const Behaviour& owner) {
    for (InvokeRecord& rec : invokes_) {
        if (rec.owner == &owner) {
            // Blanked rather than erased, because this can run from inside a delayed call while
            // RunDelayedCalls is still working through its list.
            rec.id = 0;
            rec.fn = nullptr;
        }
    }
}

std::size_t World::GetPendingInvokeCount() const {
    return static_cast<std::size_t>(std::count_if(invokes_.begin(), invokes_.end(),
                                                  [](const InvokeRecord& r) { return r.id != 0; }));
}

void World::FinishFrame() {
    // Destruction comes first, so a LoadScene made in an OnDestroy callback is still honoured in
    // this frame.
    FinishFrameDestruction();
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        SwitchScene(name);
    }
    ReapSequences();
    std::erase_if(invokes_, [](const InvokeRecord& r) { return r.id == 0; });
}

}  // namespace bivo
