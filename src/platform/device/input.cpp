#include "platform/device/input.h"

#include <algorithm>

namespace bivo {

Input::Finger* Input::FindLiveFinger(int fingerId) {
    for (Finger& f : fingers_) {
        if (f.id == fingerId && f.IsLive()) {
            return &f;
        }
    }
    return nullptr;
}

void Input::FeedFingerDown(int fingerId, Vec2 position) {
    Finger f;
    f.id = fingerId;
    f.position = position;
    f.framePosition = position;
    f.beganPending = true;
    fingers_.push_back(f);
}

void Input::FeedFingerMove(int fingerId, Vec2 position) {
    if (Finger* f = FindLiveFinger(fingerId)) {
        f->position = position;
    }
}

void Input::FeedFingerUp(int fingerId, Vec2 position) {
    if (Finger* f = FindLiveFinger(fingerId)) {
        f->position = position;
        f->upPending = true;
    }
}

void Input::FeedFingerCancel(int fingerId) {
    if (Finger* f = FindLiveFinger(fingerId)) {
        f->canceledPending = true;
    }
}

void Input::FeedMouseMove(Vec2 position) {
    pendingMousePosition_ = position;
}

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
    pendingMousePosition_ = position;
    if (button >= 0 && button < MOUSE_BUTTONS) {
        mouse_[static_cast<std::size_t>(button)].Feed(down);
    }
}

void Input::FeedWheel(float delta) {
    pendingWheel_ += delta;
}

void Input::FeedKey(Key key, bool down) {
    if (key != Key::Count) {
        keys_[Index(key)].Feed(down);
    }
}

void Input::FeedText(const std::string& text) {
    pendingText_ += text;
}

void Input::NewFrame() {
    std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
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
        f.framePosition = f.position;
        touches_.push_back(t);
    }
    mousePosition_ = pendingMousePosition_;
    for (ButtonState& b : mouse_) {
        b.Latch();
    }
    for (ButtonState& k : keys_) {
        k.Latch();
    }
    ButtonState& back = keys_[Index(Key::Back)];
    capturedBackKeyDown_ = backKeyCaptured_ && back.down;
    if (backKeyCaptured_) {
        back.down = false;
    }
    wheel_ = pendingWheel_;
    pendingWheel_ = 0.0f;
    typedText_.swap(pendingText_);
    pendingText_.clear();
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(button)].up;
}

}  // namespace bivo
