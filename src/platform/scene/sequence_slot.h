#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/sequence.h"

namespace bivo {

// One animated property of a behaviour (a colour, a scale, a position) and the one sequence that
// animates it now: starting the next sequence stops the previous one first, so two sequences
// never fight over the property. A sequence that starts the next one in its own slot ends at
// its next wait. Declare one per property as a member of the behaviour:
//
//   SequenceSlot colourSlot_{*this};
//   colourSlot_.Start(AnimateColourTo(target));
class SequenceSlot {
public:
    explicit SequenceSlot(Behaviour& owner) : owner_(owner) {}
    SequenceSlot(const SequenceSlot&) = delete;
    SequenceSlot& operator=(const SequenceSlot&) = delete;

    // Stops the running sequence, if any, and starts this one (0 when the owner's node is
    // inactive, as Behaviour::StartSequence).
    SequenceId Start(Sequence sequence) {
        Stop();
        id_ = owner_.StartSequence(std::move(sequence));
        return id_;
    }
    void Stop() {
        if (id_ != 0) {
            const SequenceId id = id_;
            id_ = 0;
            owner_.StopSequence(id);
        }
    }
    bool IsRunning() const { return id_ != 0 && owner_.IsSequenceRunning(id_); }

private:
    Behaviour& owner_;
    SequenceId id_ = 0;
};

}  // namespace bivo
