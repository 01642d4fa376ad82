#pragma once

#include <cstdint>

#include "match_screen/match_command.h"
#include "model/hint_data.h"
#include "platform/scene/sequence.h"
#include "platform/scene/sequence_slot.h"

namespace bivo {

class Behaviour;
class BivoBoardViews;
class BivoCurrentMatch;
class BivoMatchAssistantOverlayScript;
class BivoMatchCameraScript;

// What a hint's sequence asks of the match screen: the epoch its commands carry, the inbox they
// go to, the guard that holds taps off while it runs, and the camera and assistant it moves.
class BivoHintSequenceHost {
public:
    virtual std::uint32_t GetCommandEpoch() const = 0;
    virtual void PostCommandForEpoch(BivoMatchCommand command, std::uint32_t epoch) = 0;
    virtual void MarkHintAnimationActiveNow() = 0;
    virtual BivoMatchCameraScript* GetCameraScript() const = 0;
    virtual BivoMatchAssistantOverlayScript* GetAssistantScript() const = 0;

protected:
    ~BivoHintSequenceHost() = default;
};

// A hint on the board: the camera moves to the hinted row or column, its squares flash, then
// each one is set to the board's answer in turn (tents linked to their trees where the match
// uses links) while the player's taps are held off. Each change is a command posted to the
// screen's inbox with the epoch the hint started in. One hint runs at a time; starting one stops
// the one before, as does Stop (the squares it set so far stay).
class BivoHintSequence {
public:
    BivoHintSequence(Behaviour& owner, BivoHintSequenceHost& host, BivoBoardViews& views)
        : owner_(owner), host_(host), views_(views), slot_(owner) {}

    void Start(BivoCurrentMatch& match, BivoHintData hint);
    void Stop();
    bool IsRunning() const { return slot_.IsRunning(); }

private:
    Sequence Animate(BivoCurrentMatch& match, BivoHintData hint);

    Behaviour& owner_;
    BivoHintSequenceHost& host_;
    BivoBoardViews& views_;
    SequenceSlot slot_;
};

}  // namespace bivo
