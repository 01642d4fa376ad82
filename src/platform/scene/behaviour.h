#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/sequence.h"

namespace bivo {

class Engine;
class Node;
class World;

// Identifies a scheduled call (0 = none).
using InvokeId = std::uint64_t;

// Game logic attached to a node (a screen object). Derive from it, override the callbacks you
// need, and add it with Node::AddBehaviour<T>(...). The engine calls, on the main thread:
//   Awake      once, when the behaviour is added to an active node (else on first activation);
//   OnEnable   after Awake, and whenever it becomes active and enabled again;
//   Start      once, in the first Update step after it was added, before its first Update;
//   Update     once per frame while active and enabled, behaviours in creation order;
//   OnDisable  when it stops being active and enabled (node hidden, disabled, destroyed);
//   OnDestroy  once, when its node is destroyed (at the end of the frame) or its scene unloads.
// The constructor runs before the behaviour has a node: look nodes up in Awake or Start.
class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    Node& GetNode() const { return *node_; }
    World& GetWorld() const;
    // The engine: clock, input, audio, system services, scenes, camera, screen size.
    // Include "platform/device/engine.h" to use it.
    Engine& GetEngine() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // --- Scheduled calls ---------------------------------------------------------------------
    // Calls fn once, delaySeconds of real time from now, in the "delayed calls" step of the
    // first frame that is late enough (calls due in the same frame run in the order of their due
    // time, then of scheduling). Kept while the node is hidden; dropped when the behaviour is
    // destroyed.
    InvokeId Invoke(double delaySeconds, std::function<void()> fn);
    void CancelInvoke(InvokeId id);
    void CancelAllInvokes();
    bool IsInvokePending(InvokeId id) const;

    // --- Timed sequences ---------------------------------------------------------------------
    // Runs the sequence at once up to its first wait; it continues in later frames (see
    // Sequence). It ends when it returns, is stopped, its node becomes inactive, or the
    // behaviour is destroyed. Sequences cannot be started on an inactive behaviour's node
    // (the call logs a warning and returns 0).
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceId id) const;

    // --- Notifications -----------------------------------------------------------------------
    // Subscribes for as long as this behaviour lives.
    template <typename... Args, typename Fn>
    void Listen(Event<Args...>& event, Fn&& handler) {
        subscriptions_.push_back(event.Subscribe(std::forward<Fn>(handler)));
    }
    // Keeps a subscription alive as long as this behaviour.
    void KeepSubscription(Subscription subscription) {
        subscriptions_.push_back(std::move(subscription));
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class World;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCallbackState_ = false;  // whether OnEnable ran last (vs OnDisable / never)
    bool destroyed_ = false;
    std::size_t registryIndex_ = 0;
    bool registered_ = false;
    std::vector<Subscription> subscriptions_;
};

}  // namespace bivo
