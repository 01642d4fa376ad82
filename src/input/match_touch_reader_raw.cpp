#include "input/match_touch_reader_raw.h"

#include <algorithm>

#include "platform/device/engine.h"

namespace bivo {

BivoMatchTouchReaderRaw::BivoMatchTouchReaderRaw() {
    drag_.SetGestures(&gestures_);
    click_.SetGestures(&gestures_);
    mouse_.SetGestures(&gestures_);
}

void BivoMatchTouchReaderRaw::Setup(BivoCurrentMatch* match, Camera* camera) {
    currentMatch_ = match;
    camera_ = camera;
    pinch_.SetMatch(match);
    mouse_.SetMatch(match);
    drag_.SetMatch(match);
    click_.SetMatch(match);
}

Vec2 BivoMatchTouchReaderRaw::ProjectToWorld(Vec2 screenPos) const {
    const Camera& camera = camera_ != nullptr ? *camera_ : GetEngine().GetCamera();
    return camera.ScreenToWorld(screenPos).XY();
}

BivoTouchFrame BivoMatchTouchReaderRaw::BuildFrame(const std::vector<PointerEvent>& events) const {
    BivoTouchFrame frame;
    frame.now = static_cast<float>(GetEngine().GetRealTimeSinceStartup());
    frame.camera = camera_ != nullptr ? camera_ : &GetEngine().GetCamera();
    frame.screenWidth = GetEngine().GetScreenWidth();
    // The fingers held since earlier frames, then this frame's events in the order they came: a
    // press taken by the UI is known as such in the frame it lands.
    for (const HeldPointer& p : held_) {
        if (p.kind == PointerKind::Finger) {
            frame.fingers.push_back({p.pointerId, p.position, {}, p.isUiPointer});
        }
    }
    for (const PointerEvent& e : events) {
        if (e.kind != PointerKind::Finger || e.phase == PointerPhase::Wheel) {
            continue;
        }
        auto finger = std::find_if(frame.fingers.begin(), frame.fingers.end(),
                                   [&e](const BivoFinger& f) { return f.fingerId == e.pointerId; });
        if (e.phase == PointerPhase::Down) {
            if (finger == frame.fingers.end()) {
                frame.fingers.push_back({e.pointerId, e.position, {}, e.taken});
            }
        } else if (finger != frame.fingers.end()) {
            finger->delta = finger->delta + (e.position - finger->position);
            finger->position = e.position;
        }
    }
    return frame;
}

const BivoMatchTouchReaderRaw::HeldPointer* BivoMatchTouchReaderRaw::Primary(
    const PointerEvent* press) const {
    // A pointer released and pressed again within one frame has two entries. Skipping the lifted
    // one lets the new press be found as the primary and start its own gesture.
    auto skipped = [press](const HeldPointer& p) {
        return p.isLifted && press != nullptr && p.kind == press->kind &&
               p.pointerId == press->pointerId;
    };
    for (const HeldPointer& p : held_) {
        if (p.kind == PointerKind::Finger && !skipped(p)) {
            return &p;  // a finger wins over the mouse
        }
    }
    for (const HeldPointer& p : held_) {
        if (!skipped(p)) {
            return &p;
        }
    }
    return nullptr;
}

// Lifted entries do not match, so a later press with the same id gets a new entry. The result
// points into held_ and is invalid after an entry is added or erased.
BivoMatchTouchReaderRaw::HeldPointer* BivoMatchTouchReaderRaw::FindHeld(PointerKind kind,
                                                                        int pointerId) {
    for (HeldPointer& p : held_) {
        if (p.kind == kind && p.pointerId == pointerId && !p.isLifted) {
            return &p;
        }
    }
    return nullptr;
}

void BivoMatchTouchReaderRaw::Sample(const BivoTouchFrame& frame, ZarnTouchState state,
                                     Vec2 screenPos, Vec2 delta, bool isBlockedByUi) {
    // A sample has const members and cannot be assigned, so the optional is emptied and built
    // anew.
    state_.touchCurrent.reset();
    state_.touchCurrent.emplace(state, screenPos, ProjectToWorld(screenPos), delta, frame.now,
                                isBlockedByUi);
    if (state == ZarnTouchState::START) {
        state_.lastTouchStart.reset();
        state_.lastTouchStart.emplace(*state_.touchCurrent);
        state_.isTouchForceFinished = false;
    }
    // The drag goes first, so whatever it writes to the shared state is there when the tap handles
    // the same sample.
    drag_.Step(frame, state_);
    click_.Step(frame, state_, pinch_.isBlockingClickUntilZeroTouches);
}

void BivoMatchTouchReaderRaw::Update() {
    gestures_.clear();
    if (currentMatch_ == nullptr) {
        return;
    }
    const std::vector<PointerEvent>& events = GetEngine().GetPointerEvents();
    const BivoTouchFrame frame = BuildFrame(events);

    // 1. Two fingers and the wheel, once per frame; then the mouse's right and middle buttons.
    float wheel = 0.0f;
    Vec2 wheelAt;
    for (const PointerEvent& e : events) {
        if (e.phase == PointerPhase::Wheel && !e.taken) {
            wheel += e.wheel;
            wheelAt = e.position;
        }
    }
    pinch_.Step(frame, state_, wheel, wheelAt);
    mouse_.Step(frame, events);

    // 2. The drag and the tap, for each sample of the board's pointer in the order it came.
    state_.touchCurrent.reset();
    bool sampled = false;
    for (const PointerEvent& e : events) {
        const bool isMouse = e.kind == PointerKind::Mouse;
        if (e.phase == PointerPhase::Wheel ||
            (isMouse && e.button != 0 && e.phase != PointerPhase::Move)) {
            continue;  // the board reads the left button only
        }
        if (e.phase == PointerPhase::Down) {
            if (FindHeld(e.kind, e.pointerId) == nullptr) {
                held_.push_back({e.kind, e.pointerId, e.position, e.taken, false});
            }
            const HeldPointer* primary = Primary(&e);
            if (primary == nullptr || primary != FindHeld(e.kind, e.pointerId)) {
                continue;
            }
            if (primary->isUiPointer) {
                // A press the UI took still starts the board's gesture, as a blocked one: what
                // this pointer (or the finger that follows it as the first) does next is no
                // drag and no tap, and no later drag measures from an older gesture's start.
                state_.lastTouchStart.reset();
                state_.lastTouchStart.emplace(ZarnTouchState::START, e.position,
                                              ProjectToWorld(e.position), Vec2{}, frame.now, true);
                state_.isTouchForceFinished = false;
                continue;
            }
            Sample(frame, ZarnTouchState::START, e.position, {}, e.taken);
            sampled = true;
            continue;
        }
        HeldPointer* pointer = FindHeld(e.kind, e.pointerId);
        if (pointer == nullptr) {
            continue;  // a hovering mouse, or a pointer that went down before the screen
        }
        const HeldPointer* primary = Primary();
        const bool isPrimary = primary == pointer && !pointer->isUiPointer;
        if (e.phase == PointerPhase::Move) {
            pointer->position = e.position;
            if (isPrimary) {
                Sample(frame, ZarnTouchState::MOVING, e.position, e.delta, e.taken);
                sampled = true;
            }
            continue;
        }
        // Up or Cancel.
        if (isPrimary) {
            Sample(frame, ZarnTouchState::FINISH, e.position, {}, e.taken);
            sampled = true;
        }
        pointer->isLifted = true;
    }
    std::erase_if(held_, [](const HeldPointer& p) { return p.isLifted; });
    // A pointer held still (or one that became the first after the first was lifted) is still
    // sampled every frame: time alone turns a press into a drag.
    if (!sampled) {
        const HeldPointer* primary = Primary();
        if (primary != nullptr && !primary->isUiPointer) {
            Sample(frame, ZarnTouchState::MOVING, primary->position, {}, false);
        }
    }
}

}  // namespace bivo
