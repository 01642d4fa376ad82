#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/math.h"

namespace bivo {

// Screen points are pixels with the origin at the lower-left corner of the screen, y up.

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in this frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // screen point now
    Vec2 deltaPosition;  // movement since the previous frame (zero in the frame it began)
};

// Keys the game reads. Back is Escape on a desktop and the back key on a phone.
enum class Key { Back, Return, Backspace, Space, Left, Right, Up, Down, Tab, Count };

// The raw input of one frame: touches, the mouse (left = button 0), the wheel, keys and typed
// text. Backends feed platform events between frames through the Feed... calls; NewFrame, at the
// start of every frame, turns what arrived into this frame's state, which then stays fixed for
// the whole frame.
//
// Touches are listed in the order their fingers went down, so index 0 stays the same finger
// while it is down. A finger that goes down and up between two frames is seen as Began in one
// frame and Ended in the next. Mouse flags: down and up report presses and releases since the
// previous frame (both can be true), held the button's state now.
class Input {
public:
    // --- This frame -------------------------------------------------------------------------
    int GetTouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }

    Vec2 GetMousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Wheel movement this frame: positive when turned away from the player (scroll up).
    float GetMouseScrollDelta() const { return wheel_; }

    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
    bool GetBackKeyDown() const { return GetKeyDown(Key::Back); }
    // While the back key is captured (a full-screen card over every screen, as a phone's advert
    // is), a press is not seen by GetBackKeyDown / GetKeyDown; only the captor's
    // GetCapturedBackKeyDown reports it. Takes effect from the next frame.
    void SetBackKeyCaptured(bool captured) { backKeyCaptured_ = captured; }
    bool IsBackKeyCaptured() const { return backKeyCaptured_; }
    bool GetCapturedBackKeyDown() const { return capturedBackKeyDown_; }
    // Text typed this frame (UTF-8).
    const std::string& GetTypedText() const { return typedText_; }

    // --- Feeding (backends) -----------------------------------------------------------------
    void FeedFingerDown(int fingerId, Vec2 position);
    void FeedFingerMove(int fingerId, Vec2 position);
    void FeedFingerUp(int fingerId, Vec2 position);
    void FeedFingerCancel(int fingerId);
    void FeedMouseMove(Vec2 position);
    void FeedMouseButton(int button, bool down, Vec2 position);
    void FeedWheel(float delta);
    void FeedKey(Key key, bool down);
    void FeedText(const std::string& text);

    // Starts a frame: what was fed since the last call becomes this frame's state.
    void NewFrame();

private:
    static constexpr int MOUSE_BUTTONS = 3;
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 framePosition;  // position at the start of the previous frame
        bool beganPending = false;
        bool upPending = false;
        bool canceledPending = false;
        bool endReported = false;  // its Ended / Canceled frame has been seen
        bool IsLive() const { return !upPending && !canceledPending && !endReported; }
    };
    Finger* FindLiveFinger(int fingerId);
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool pendingDown = false;
        bool pendingUp = false;
        bool pendingHeld = false;
        void Feed(bool isDown) {
            (isDown ? pendingDown : pendingUp) = true;
            pendingHeld = isDown;
        }
        void Latch() {
            down = pendingDown;
            up = pendingUp;
            held = pendingHeld;
            pendingDown = pendingUp = false;
        }
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_;
    Vec2 pendingMousePosition_;
    std::array<ButtonState, MOUSE_BUTTONS> mouse_{};
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys_{};
    float wheel_ = 0.0f;
    float pendingWheel_ = 0.0f;
    std::string typedText_;
    std::string pendingText_;
    bool backKeyCaptured_ = false;
    bool capturedBackKeyDown_ = false;
};

}  // namespace bivo
