/*
 * Connects a behaviour to the World of its node, which holds the scheduled calls, the running
 * sequences and the registry. The behaviour itself keeps just its flags and its node pointer. That
 * pointer is null until the node attaches the behaviour, so calls that may come earlier test it
 * and do nothing or return 0 or false.
 */
#include "platform/scene/behaviour.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace bivo {

// The world's records point back at this object, so they must go before its memory does.
Behaviour::~Behaviour() {
    if (registered_ && node_ != nullptr) {
        World& world = node_->GetWorld();
        world.StopSequencesOf(*this);
        world.DropInvokesOf(*this);
        world.ForgetBehaviour(*this);
    }
}

World& Behaviour::GetWorld() const {
    return node_->GetWorld();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Without a node just the flag is stored; Node::AttachBehaviour refreshes the state later.
    if (node_ != nullptr) {
        node_->GetWorld().RefreshBehaviourState(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ != nullptr && node_->IsActiveInHierarchy() &&
           !node_->IsDestroyed();
}

InvokeId Behaviour::Invoke(double delaySeconds, std::function<void()> fn) {
    // A hidden node is accepted here, unlike in StartSequence.
    if (destroyed_ || node_ == nullptr || node_->IsDestroyed()) {
        return 0;
    }
    World& world = node_->GetWorld();
    const InvokeId id = ++world.nextInvokeId_;
    world.invokes_.push_back({id, this, world.time_ + delaySeconds, std::move(fn)});
    return id;
}

void Behaviour::CancelInvoke(InvokeId id) {
    if (node_ == nullptr || id == 0) {
        return;
    }
    for (auto& rec : node_->GetWorld().invokes_) {
        // The record is blanked in place rather than erased, so the list keeps its size and order.
        // The owner test leaves another behaviour's call alone.
        if (rec.id == id && rec.owner == this) {
            rec.id = 0;
            rec.fn = nullptr;
        }
    }
}

void Behaviour::CancelAllInvokes() {
    if (node_ != nullptr) {
        node_->GetWorld().DropInvokesOf(*this);
    }
}

bool Behaviour::IsInvokePending(InvokeId id) const {
    if (node_ == nullptr || id == 0) {
        return false;
    }
    for (const auto& rec : node_->GetWorld().invokes_) {
        if (rec.id == id) {
            return true;
        }
    }
    return false;
}

SequenceId Behaviour::StartSequence(Sequence sequence) {
    // enabled_ is not tested: a disabled behaviour on an active node can still start a sequence.
    if (node_ == nullptr || destroyed_ || node_->IsDestroyed() || !node_->IsActiveInHierarchy()) {
        Log::Warning("A sequence cannot start on an inactive node: " +
                     (node_ != nullptr ? node_->GetPath() : std::string("(no node)")));
        return 0;
    }
    return node_->GetWorld().StartSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) {
    if (node_ != nullptr) {
        node_->GetWorld().StopSequence(id);
    }
}

void Behaviour::StopAllSequences() {
    if (node_ != nullptr) {
        node_->GetWorld().StopSequencesOf(*this);
    }
}

bool Behaviour::IsSequenceRunning(SequenceId id) const {
    return node_ != nullptr && node_->GetWorld().IsSequenceRunning(id);
}

}  // namespace bivo
