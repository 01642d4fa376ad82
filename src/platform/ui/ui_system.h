#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/math.h"

namespace bivo {

class Button;
class Canvas;
class Node;
class TextInput;
class UiPointerTarget;
class World;

// One event of the pointer stream as the UI sees it (screen pixels, lower-left origin). A finger
// and the mouse are pointers alike; `button` is the mouse button of a press or release (0 left).
enum class UiPointerPhase { Down, Move, Up, Cancel };
struct UiPointerEvent {
    int pointerId = 0;
    UiPointerPhase phase = UiPointerPhase::Down;
    int button = 0;
    Vec2 position;
};

// The keyboard as the UI sees it in one frame: what goes to the focused text input.
struct UiTypingFrame {
    std::string typedText;
    int backspaces = 0;
    bool submit = false;  // Return
};

// The keys the UI moves its focus with, in one frame.
struct UiKeyFrame {
    bool next = false;      // Tab
    bool previous = false;  // Shift+Tab
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool press = false;  // Return or Space
    // The pointer was used (a press, a touch): the focus ring hides until the next key.
    bool pointerUsed = false;
};

// Which of those keys the UI acted on (the engine takes them from the game's behaviours).
struct UiKeysUsed {
    bool next = false;
    bool previous = false;
    bool arrows = false;
    bool press = false;
};

// Lays out the canvases, answers hit tests, routes the pointer to buttons, sliders and text
// inputs, and builds each frame's draw list. Owned by the engine.
class UiSystem {
public:
    // Screen size and safe area in pixels (lower-left origin).
    void SetScreen(float widthPixels, float heightPixels, const Rect& safeAreaPixels);
    float GetScreenWidth() const { return screenWidth_; }
    float GetScreenHeight() const { return screenHeight_; }
    const Rect& GetSafeArea() const { return safeArea_; }

    // Sizes every canvas and computes the rect of every active UI node.
    void Layout(World& world);

    // Every UI element under a screen point, frontmost first: active nodes under a canvas whose
    // enabled sprite or text is a raycast target and whose rect contains the point, except
    // inside opacity groups that do not block raycasts. Clears `out` first.
    void HitTestAll(const World& world, Vec2 screenPoint, std::vector<Node*>& out) const;
    std::vector<Node*> HitTestAll(const World& world, Vec2 screenPoint) const;

    // Routes one event of the frame's pointer stream, in order. Returns true when the UI takes
    // it: a press that lands on a UI element (whether or not a button is there), every later
    // event of a pointer pressed on the UI up to its release, and any release that lands on the
    // UI. Only the first pointer held at a time presses buttons, sliders and text inputs (a
    // second finger never does); a press and release in one frame still click.
    bool ProcessPointerEvent(World& world, const UiPointerEvent& event);
    // The frame's typing (the focused text input).
    void ProcessTyping(const UiTypingFrame& frame);
    TextInput* GetFocusedInput() const { return focused_; }
    // Called by a text input that takes or loses the focus.
    void SetFocusedInput(TextInput* input);
    // Forgets a target that is going away.
    void ForgetTarget(const UiPointerTarget* target);

    // --- Keyboard focus (ui_keyboard.cpp) --------------------------------------------------
    // Tab and Shift+Tab walk the buttons of the screen in reading order, the arrows move to the
    // nearest button in their direction (within 45 degrees of it, else the nearest one on that
    // side), Return or Space presses the focused one. Only buttons a
    // tap at their centre would reach count, so a panel in front keeps the focus on its own
    // buttons. The ring around the focused button is drawn from the first key on and hidden by
    // the pointer.
    UiKeysUsed ProcessKeys(World& world, const UiKeyFrame& frame);
    // A screen that answers the arrows itself (a board with a cursor, pages) leaves them and
    // Return / Space to it while this is on, except that Return / Space still press a focused
    // button while its ring shows. Set by the screen when it starts; every new scene starts
    // without it.
    void SetScreenTakesArrows(bool on) { screenTakesArrows_ = on; }
    bool GetScreenTakesArrows() const { return screenTakesArrows_; }
    // How far the focus ring reaches outside its button, in pixels (a layout keeps buttons that
    // far apart so that a ring never covers a neighbour).
    static constexpr float FOCUS_RING_OUTSET_PIXELS = 10.0f;
    // The button with the keyboard focus (null: none) and whether its ring is drawn.
    Button* GetKeyFocus() const { return keyFocus_; }
    bool IsFocusRingVisible() const { return ringVisible_ && keyFocus_ != nullptr; }
    void HideFocusRing() { ringVisible_ = false; }
    // Every button the keys can reach now, in reading order.
    std::vector<Button*> ListKeyFocusTargets(const World& world) const;

    // The frame's picture: the world through the camera, then the canvases.
    void BuildDrawList(const World& world, const Camera& camera, DrawList& out);

    // How the backend lays a label's text out (size in pixels of the text broken at spaces to a
    // width, 0 for none). With it, labels that ask for it are fitted to their box.
    using TextMeasure = std::function<Vec2(std::string_view, float, bool, float)>;
    void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
    // The line height and text a label is drawn with in a box (pixels): its own, or smaller
    // down to its minimum scale until it fits, then cut with an ellipsis. Cached in the label.
    const TextFit& FitText(const TextRenderer& text, float fontPixels, Vec2 box);

    // The canvases found by the last layout pass, in drawing order.
    const std::vector<Canvas*>& GetCanvases() const { return canvases_; }

private:
    void CollectCanvases(const World& world);
    void AppendFocusRing(DrawList& out) const;
    float screenWidth_ = 540.0f;
    float screenHeight_ = 960.0f;
    Rect safeArea_{0, 0, 540.0f, 960.0f};
    std::vector<Canvas*> canvases_;
    UiPointerTarget* pressed_ = nullptr;
    UiPointerTarget* hovered_ = nullptr;  // under the mouse while no button is held
    std::vector<Node*> hoverHits_;
    Node* pressedNode_ = nullptr;
    int pressedPointer_ = 0;
    // Pointers held now, in the order they went down (mouse: while its left button is held),
    // and the pointers whose press the UI took (mouse: per button, as pointer ids below).
    std::vector<int> heldPointers_;
    std::vector<int> uiPointers_;
    TextInput* focused_ = nullptr;
    Button* keyFocus_ = nullptr;
    // Where the focused button was when it went away (hidden by its own press, as an on / off
    // pair swaps): the ring moves to the button nearest that spot.
    bool hasLostFocusAt_ = false;
    Vec2 lostFocusAt_;
    bool ringVisible_ = false;
    bool screenTakesArrows_ = false;
    // Reused buffers (no allocation per frame once warm).
    struct WorldItem {
        float negZ;           // far first
        std::uint32_t order;  // index in the frame's items: tree order
    };
    std::vector<WorldItem> worldItems_;
    std::vector<DrawItem> sortedScratch_;
    mutable std::vector<Node*> hitScratch_;  // one canvas's hits inside HitTestAll
    std::vector<Node*> pressHits_;
    TextMeasure measure_;
};

// The UI system that routes the pointer in a node's world (null in a bare world).
UiSystem* FindUiSystem(const Node& node);

}  // namespace bivo
