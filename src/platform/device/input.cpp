/*
 * Collects raw input between frames and turns it into fixed per-frame state. A finger or mouse
 * feed usually does two jobs: it updates the state that NewFrame will latch and appends an event
 * to the pending pointer stream. The stream tracks its own mouse position and button mask, so each
 * event carries the values that held when it arrived. NewFrame then publishes touches, mouse,
 * keys, wheel, text and pointer events together. Keys differ from the rest: they wait in a queue,
 * and part of it may stay for later frames.
 */
#include "platform/device/input.h"

#include <algorithm>

namespace bivo {

// A finger whose end is pending or already reported is passed over, so an id reused within one
// frame finds the new finger and not the old one. The pointer aims into fingers_, so use it before
// that vector changes.
Input::Finger* Input::FindLiveFinger(int fingerId) {
    for (Finger& f : fingers_) {
        if (f.id == fingerId && f.IsLive()) {
            return &f;
        }
    }
    return nullptr;
}

void Input::AppendPointerEvent(const PointerEvent& event) {
    if (event.phase == PointerPhase::Move || event.phase == PointerPhase::Wheel) {
        // Folded into this pointer's previous event of the frame when that was the same kind.
        for (auto it = pendingPointerEvents_.rbegin(); it != pendingPointerEvents_.rend(); ++it) {
            // Events of other pointers do not stop the search: two fingers moving in turn still
            // end up with one Move each.
            if (it->kind != event.kind || it->pointerId != event.pointerId) {
                continue;
            }
            // The merged event keeps its earlier place in the stream. Moves with deltas (2,0) and
            // (3,1) become one with (5,1) at the newer position.
            if (it->phase == event.phase) {
                it->position = event.position;
                it->delta = it->delta + event.delta;
                it->wheel += event.wheel;
                it->heldButtons = event.heldButtons;
                return;
            }
            // A Down, Up or Cancel ends the search, so movement before a press is not mixed with
            // movement after it. A Move also stops at a Wheel, while a Wheel goes on past a Move:
            // wheel, move, wheel gives one Wheel followed by one Move.
            if (event.phase == PointerPhase::Move || it->phase != PointerPhase::Move) {
                break;
            }
            // A wheel turn looks past the moves of the mouse in between.
        }
    }
    pendingPointerEvents_.push_back(event);
}

void Input::FeedFingerDown(int fingerId, Vec2 position) {
    PointerEvent e;
    e.kind = PointerKind::Finger;
    e.pointerId = fingerId;
    e.phase = PointerPhase::Down;
    e.position = position;
    AppendPointerEvent(e);
    Finger f;
    f.id = fingerId;
    f.position = position;
    // Starting framePosition at the touch point keeps the first delta from being measured from the
    // origin.
    f.framePosition = position;
    f.beganPending = true;
    fingers_.push_back(f);
}

void Input::FeedFingerMove(int fingerId, Vec2 position) {
    if (Finger* f = FindLiveFinger(fingerId)) {
        PointerEvent e;
        e.kind = PointerKind::Finger;
        e.pointerId = fingerId;
        e.phase = PointerPhase::Move;
        e.position = position;
        // The delta is taken from the last fed position, so f->position must be updated after this
        // and not before.
        e.delta = position - f->position;
        AppendPointerEvent(e);
        f->position = position;
    }
}

void Input::FeedFingerUp(int fingerId, Vec2 position) {
    if (Finger* f = FindLiveFinger(fingerId)) {
        PointerEvent e;
        e.kind = PointerKind::Finger;
        e.pointerId = fingerId;
        e.phase = PointerPhase::Up;
        e.position = position;
        AppendPointerEvent(e);
        f->position = position;
        // From here the finger is no longer live, so later moves or a second release for this id
        // are ignored. The entry stays in fingers_ until NewFrame has reported its end.
        f->upPending = true;
    }
}

void Input::FeedFingerCancel(int fingerId) {
    if (Finger* f = FindLiveFinger(fingerId)) {
        PointerEvent e;
        e.kind = PointerKind::Finger;
        e.pointerId = fingerId;
        e.phase = PointerPhase::Cancel;
        // A cancel brings no position of its own, so the last known one is used.
        e.position = f->position;
        AppendPointerEvent(e);
        f->canceledPending = true;
    }
}

void Input::FeedMouseMove(Vec2 position) {
    pendingMousePosition_ = position;
    // An unchanged position adds no event. FeedMouseButton relies on this, as it feeds a move
    // before every press and release.
    if (position.x == streamMousePosition_.x && position.y == streamMousePosition_.y) {
        return;
    }
    PointerEvent e;
    e.kind = PointerKind::Mouse;
    e.pointerId = MOUSE_POINTER_ID;
    e.phase = PointerPhase::Move;
    e.position = position;
    e.delta = position - streamMousePosition_;
    e.heldButtons = streamMouseButtons_;
    AppendPointerEvent(e);
    streamMousePosition_ = position;
}

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
    // Buttons outside 0 to 2 have no slot in mouse_, so only the polled position is updated.
    if (button < 0 || button >= MOUSE_BUTTONS) {
        pendingMousePosition_ = position;
        return;
    }
    FeedMouseMove(position);  // a press elsewhere than the last position moved there first
    mouse_[static_cast<std::size_t>(button)].Feed(down);
    const unsigned bit = 1u << static_cast<unsigned>(button);
    // Compares the wanted state with the mask. With the left button held the mask is 1; pressing
    // button 1 (bit 2) passes and makes it 3, while pressing the left button again stops here.
    if (down == ((streamMouseButtons_ & bit) != 0)) {
        return;  // a second press without a release, or a release without a press
    }
    streamMouseButtons_ = down ? (streamMouseButtons_ | bit) : (streamMouseButtons_ & ~bit);
    PointerEvent e;
    e.kind = PointerKind::Mouse;
    e.pointerId = MOUSE_POINTER_ID;
    e.phase = down ? PointerPhase::Down : PointerPhase::Up;
    e.button = button;
    e.position = position;
    e.heldButtons = streamMouseButtons_;
    AppendPointerEvent(e);
}

void Input::FeedWheel(float delta) {
    pendingWheel_ += delta;
    PointerEvent e;
    e.kind = PointerKind::Mouse;
    e.pointerId = MOUSE_POINTER_ID;
    e.phase = PointerPhase::Wheel;
    e.position = streamMousePosition_;
    e.wheel = delta;
    e.heldButtons = streamMouseButtons_;
    AppendPointerEvent(e);
}

void Input::FeedKey(Key key, bool down, KeyModifiers modifiers) {
    // Key::Count is the size of keys_, so using it as an index would run past the end.
    if (key != Key::Count) {
        pendingKeys_.push_back({key, down, modifiers});
    }
}

bool Input::HasPendingKeyDown(Key key) const {
    return std::any_of(pendingKeys_.begin(), pendingKeys_.end(),
                       [key](const KeyEvent& e) { return e.key == key && e.down; });
}

// Applies queued keys in order and stops before the second press. For A down, A up, B down, this
// frame gets A with down and up set and held false, and B waits for the next one. Releases ahead
// of the first press are applied too.
void Input::LatchKeys() {
    for (ButtonState& k : keys_) {
        k.down = false;
        k.up = false;
    }
    bool pressTaken = false;
    while (!pendingKeys_.empty()) {
        // Copied because pop_front destroys the queued element before its fields are read.
        const KeyEvent e = pendingKeys_.front();
        if (e.down && pressTaken) {
            break;  // the next press waits for the next frame
        }
        pendingKeys_.pop_front();
        ButtonState& state = keys_[Index(e.key)];
        if (e.down) {
            state.down = true;
            state.held = true;
            state.modifiers = e.modifiers;
            pressTaken = true;
        } else {
            state.up = true;
            state.held = false;
        }
    }
}

bool Input::AnyKeyDown() const {
    return std::any_of(keys_.begin(), keys_.end(), [](const ButtonState& k) { return k.down; });
}

void Input::FeedText(const std::string& text) {
    pendingText_ += text;
}

void Input::NewFrame() {
    // Fingers whose end was shown in the previous frame go now. The others keep their order, which
    // keeps touch indexes in the order the fingers went down.
    std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // The pending end flags are left alone here, so a finger that already lifted gets its
        // Ended or Canceled in the next frame.
        if (f.beganPending) {
            // Began always gets a frame of its own, even when the finger already lifted.
            f.beganPending = false;
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = f.position - f.framePosition;
            if (f.canceledPending) {
                t.phase = TouchPhase::Canceled;
                f.endReported = true;
            } else if (f.upPending) {
                t.phase = TouchPhase::Ended;
                f.endReported = true;
            } else {
                const bool moved = t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f;
                t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        // Movement fed before the Began frame is absorbed here and does not show up as a delta in
        // the next frame.
        f.framePosition = f.position;
        touches_.push_back(t);
    }
    mousePosition_ = pendingMousePosition_;
    for (ButtonState& b : mouse_) {
        b.Latch();
    }
    LatchKeys();
    ButtonState& back = keys_[Index(Key::Back)];
    // The press is recorded for the captor before it is cleared below. Only down is hidden; held
    // and up still show the key's real state.
    capturedBackKeyDown_ = backKeyCaptured_ && back.down;
    if (backKeyCaptured_) {
        back.down = false;
    }
    wheel_ = pendingWheel_;
    pendingWheel_ = 0.0f;
    // The swap publishes the pending text, and the clear drops the previous frame's text that came
    // back in exchange. The pointer events below work the same way.
    typedText_.swap(pendingText_);
    pendingText_.clear();
    pointerEvents_.swap(pendingPointerEvents_);
    pendingPointerEvents_.clear();
}

bool Input::GetMouseButton(int button) const {
    // The range check comes first, so an unknown button reads as not held instead of indexing
    // outside mouse_.
    return button >= 0 && button < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(button)].up;
}

}  // namespace bivo
