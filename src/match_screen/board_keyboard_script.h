#pragma once

#include "platform/render/math.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoMatchScreenScript;
class Input;
class Node;

// The board by keyboard: a cursor square, drawn once a key is used and hidden again by a tap or
// a click, that the arrows (or W A S D) move over the squares and onto the row and column
// counts. Every key acts through the screen's own entry points, exactly as the tap on that
// square would (so undo groups, sounds, validation, saves and the tutorial's gates are the
// same):
//
//   Space, Return   a square: the tap (grass, tent, empty); a tree: its link moves on;
//                   a count: the fill of its row or column
//   G, T            the square becomes grass / a tent, as the taps that get there would
//   Ctrl+Z, Backspace   undo, as the undo button
//   H               the assistant bar opens or closes; while it shows an issue, Left and Right
//                   step through the issues
//   N               the next step (while no rule is broken), as the bar's "Next step"
//   + and -         zoom in and out (boards that zoom)
//
// The camera follows the cursor when it leaves the view. While a panel is open the keys belong
// to the panel (the UI's focus ring) and the cursor waits.
class BivoBoardKeyboardScript : public Behaviour {
public:
    // World units of zoom per press of + or - (a wheel notch is one).
    static constexpr float ZOOM_STEP = 1.0f;
    // The view keeps this much room (in squares) around the cursor when it follows it.
    static constexpr float FOLLOW_MARGIN = 1.5f;

    explicit BivoBoardKeyboardScript(BivoMatchScreenScript& screen) : screen_(screen) {}

    // The cursor's square: a line and column of the board, or -1 for the counts (line -1: the
    // column counts above the board; column -1: the row counts beside it).
    int GetCursorLine() const { return line_; }
    int GetCursorCol() const { return col_; }
    bool IsCursorShown() const { return shown_; }
    void SetCursor(int line, int col);
    // One frame of the keys: the controller calls it in its tick before it drains its inbox, so a
    // key's command is applied in the frame the key is pressed, as a tap's.
    void ReadKeys();

    Node* linkCursor = nullptr;

protected:
    void Start() override;

private:
    bool AreBoardKeysActive() const;
    void HandleKeys(const Input& input);
    void Move(int dLine, int dCol);
    void Act();
    void SetTo(bool tent);
    void Zoom(float delta);
    void FollowWithCamera();
    void PlaceCursorNode();
    Vec2 CursorWorldPosition() const;

    BivoMatchScreenScript& screen_;
    int line_ = 0;
    int col_ = 0;
    bool shown_ = false;
};

}  // namespace bivo
