#pragma once

#include <array>
#include <deque>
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

// One pointer, merged once for fingers and the mouse: a finger keeps its id while it is down;
// the mouse is the pointer MOUSE_POINTER_ID, whatever button it presses.
inline constexpr int MOUSE_POINTER_ID = -1;

enum class PointerKind { Finger, Mouse };
// Down and Up carry the mouse button (0 left, 1 right, 2 middle; 0 for a finger). Move is a
// finger moving, or the mouse moving with or without a button held. Cancel ends a finger without
// a release. Wheel is the mouse wheel turned at the mouse's position.
enum class PointerPhase { Down, Move, Up, Cancel, Wheel };

// One event of the frame's pointer stream. `taken` is set by whoever handled it first (the UI,
// for events that land on it): later readers skip taken events.
struct PointerEvent {
    PointerKind kind = PointerKind::Finger;
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    int button = 0;
    Vec2 position;             // screen point
    Vec2 delta;                // Move: since this pointer's previous position
    float wheel = 0.0f;        // Wheel: positive when turned away from the player
    unsigned heldButtons = 0;  // mouse buttons held after this event (bit n = button n)
    bool taken = false;

    bool IsPress() const { return phase == PointerPhase::Down; }
    bool IsRelease() const { return phase == PointerPhase::Up || phase == PointerPhase::Cancel; }
};

// Keys the game reads. Back is Escape on a desktop and the back key on a phone. Plus and Minus are
// the keys that type + and - (on the main keys or the keypad); letters are named by what they
// type on a QWERTY layout.
enum class Key {
    Back,
    Return,
    Backspace,
    Space,
    Left,
    Right,
    Up,
    Down,
    Tab,
    PageUp,
    PageDown,
    Plus,
    Minus,
    A,
    D,
    G,
    H,
    N,
    Q,
    S,
    T,
    W,
    Y,
    Z,
    Count
};

// The modifier keys held when a key went down.
struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool operator==(const KeyModifiers&) const = default;
};

// The raw input of one frame: touches, the mouse (left = button 0), the wheel, keys and typed
// text. Backends feed platform events between frames through the Feed... calls; NewFrame, at the
// start of every frame, turns what arrived into this frame's state, which then stays fixed for
// the whole frame.
//
// Touches are listed in the order their fingers went down, so index 0 stays the same finger
// while it is down. A finger that goes down and up between two frames is seen as Began in one
// frame and Ended in the next. Mouse flags: down and up report presses and releases since the
// previous frame (both can be true), held the button's state now.
//
// The pointer stream: every finger and mouse event of the frame, in the order it arrived. A press
// and a release in one frame stay two events; successive moves of one pointer within a frame are
// one Move (at the last position, with the summed delta), and so are successive wheel turns.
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
    // The modifiers held at the key's last press (meaningful while GetKeyDown is true).
    KeyModifiers GetKeyModifiers(Key key) const { return keys_[Index(key)].modifiers; }
    bool GetKeyDownWithCtrl(Key key) const { return GetKeyDown(key) && GetKeyModifiers(key).ctrl; }
    // True once a key went down this frame (any key the game reads).
    bool AnyKeyDown() const;
    // The engine's UI takes the keys it acts on (focus moves, presses) before the game's
    // behaviours see them: a taken key reads as not pressed for the rest of the frame.
    void TakeKeyDown(Key key) { keys_[Index(key)].down = false; }
    bool GetBackKeyDown() const { return GetKeyDown(Key::Back); }
    // While the back key is captured (a full-screen card over every screen, as a phone's advert
    // is), a press is not seen by GetBackKeyDown / GetKeyDown; only the captor's
    // GetCapturedBackKeyDown reports it. Takes effect from the next frame.
    void SetBackKeyCaptured(bool captured) { backKeyCaptured_ = captured; }
    bool IsBackKeyCaptured() const { return backKeyCaptured_; }
    bool GetCapturedBackKeyDown() const { return capturedBackKeyDown_; }
    // Text typed this frame (UTF-8).
    const std::string& GetTypedText() const { return typedText_; }

    // This frame's pointer stream, in arrival order.
    const std::vector<PointerEvent>& GetPointerEvents() const { return pointerEvents_; }
    // Marks one of this frame's events as handled; readers after this one skip it.
    void TakePointerEvent(std::size_t index) { pointerEvents_.at(index).taken = true; }

    // --- Feeding (backends) -----------------------------------------------------------------
    void FeedFingerDown(int fingerId, Vec2 position);
    void FeedFingerMove(int fingerId, Vec2 position);
    void FeedFingerUp(int fingerId, Vec2 position);
    void FeedFingerCancel(int fingerId);
    void FeedMouseMove(Vec2 position);
    void FeedMouseButton(int button, bool down, Vec2 position);
    void FeedWheel(float delta);
    void FeedKey(Key key, bool down, KeyModifiers modifiers = {});
    // True while a press of the key waits for a later frame (a backend drops the key's
    // auto-repeat then, so a slow frame does not pile repeats up).
    bool HasPendingKeyDown(Key key) const;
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
        KeyModifiers modifiers;
        KeyModifiers pendingModifiers;
        void Feed(bool isDown) {
            (isDown ? pendingDown : pendingUp) = true;
            pendingHeld = isDown;
        }
        void Latch() {
            down = pendingDown;
            up = pendingUp;
            held = pendingHeld;
            if (pendingDown) {
                modifiers = pendingModifiers;
            }
            pendingDown = pendingUp = false;
        }
    };
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_;
    Vec2 pendingMousePosition_;
    std::array<ButtonState, MOUSE_BUTTONS> mouse_{};
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys_{};
    // Key presses and releases not yet latched, in the order they came. A frame takes them up to
    // (not including) its second press, so presses typed faster than the frames come are neither
    // merged nor reordered: each gets a frame of its own.
    struct KeyEvent {
        Key key;
        bool down;
        KeyModifiers modifiers;
    };
    std::deque<KeyEvent> pendingKeys_;
    void LatchKeys();
    float wheel_ = 0.0f;
    float pendingWheel_ = 0.0f;
    std::string typedText_;
    std::string pendingText_;
    bool backKeyCaptured_ = false;
    bool capturedBackKeyDown_ = false;
    // The pointer stream: what arrived since the last frame, and this frame's.
    void AppendPointerEvent(const PointerEvent& event);
    std::vector<PointerEvent> pendingPointerEvents_;
    std::vector<PointerEvent> pointerEvents_;
    Vec2 streamMousePosition_;
    unsigned streamMouseButtons_ = 0;
};

}  // namespace bivo
