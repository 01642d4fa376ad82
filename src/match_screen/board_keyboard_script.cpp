#include "match_screen/board_keyboard_script.h"

#include <algorithm>

#include "match_screen/assistant_overlay_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/next_step_script.h"
#include "match_screen/tutorial_actions_script.h"
#include "model/current_match.h"
#include "platform/device/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/ui/ui_system.h"

namespace bivo {

void BivoBoardKeyboardScript::Start() {
    if (linkCursor != nullptr) {
        linkCursor->SetActive(false);
    }
}

void BivoBoardKeyboardScript::SetCursor(int line, int col) {
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    if (match == nullptr) {
        return;
    }
    line_ = std::clamp(line, -1, match->numLines - 1);
    col_ = std::clamp(col, -1, match->numCols - 1);
    if (line_ == -1 && col_ == -1) {
        col_ = 0;  // the corner between the two bands of counts is no place
    }
}

bool BivoBoardKeyboardScript::AreBoardKeysActive() const {
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    return match != nullptr && !match->hasFinished && !screen_.IsAnyPanelVisible() &&
           !screen_.Tutorial().IsTutorialPanelFullscreenOpen() && !screen_.IsShowingBigStar();
}

void BivoBoardKeyboardScript::ReadKeys() {
    Engine& engine = GetEngine();
    const Input& input = engine.GetInput();
    const bool active = AreBoardKeysActive();
    // The arrows, Return and Space are the board's while nothing is in front of it; the next
    // frame's UI leaves them alone.
    engine.GetUi().SetScreenTakesArrows(active);
    // A tap or a click anywhere puts the cursor away until the next key.
    const std::vector<PointerEvent>& events = engine.GetPointerEvents();
    if (std::any_of(events.begin(), events.end(),
                    [](const PointerEvent& e) { return e.IsPress(); })) {
        shown_ = false;
    }
    if (active) {
        HandleKeys(input);
    }
    PlaceCursorNode();
}

void BivoBoardKeyboardScript::HandleKeys(const Input& input) {
    const bool left = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A);
    const bool right = input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D);
    const bool up = input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::W);
    const bool down = input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::S);

    // While the assistant shows an issue, Left and Right step through the issues.
    BivoMatchAssistantOverlayScript* assistant = screen_.assistantScript;
    const bool assistantOpen =
        assistant != nullptr && assistant->IsActiveAndVisible() && assistant->IsShowingIssueInfo();
    if (assistantOpen && (input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::Right))) {
        assistant->HandleClickNextPrevIssue(input.GetKeyDown(Key::Right));
        return;
    }
    // N: the next step, while no rule is broken; with a broken rule it opens the bar on it (a
    // step is never worked out from a broken rule, and the bar says what is wrong).
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    if (input.GetKeyDown(Key::N) && screen_.nextStepScript != nullptr && match != nullptr) {
        if (match->activeValidationIssues.empty()) {
            screen_.nextStepScript->HandleClickNextStep();
        } else if (assistant != nullptr && !assistant->IsActiveAndVisible()) {
            assistant->HandleClickTopBarButton();
        }
        return;
    }
    if (input.GetKeyDown(Key::H)) {
        screen_.HandleClickTopBarHint();
        return;
    }
    // Ctrl+Y and Ctrl+Shift+Z redo; Ctrl+Z and Backspace undo.
    const bool ctrlZ = input.GetKeyDownWithCtrl(Key::Z);
    if (input.GetKeyDownWithCtrl(Key::Y) || (ctrlZ && input.GetKeyModifiers(Key::Z).shift)) {
        screen_.HandleClickTopBarRedo();
        return;
    }
    if (input.GetKeyDown(Key::Backspace) || ctrlZ) {
        screen_.HandleClickTopBarUndo();
        return;
    }
    if (input.GetKeyDown(Key::Plus)) {
        Zoom(-ZOOM_STEP);
        return;
    }
    if (input.GetKeyDown(Key::Minus)) {
        Zoom(ZOOM_STEP);
        return;
    }
    if (left || right || up || down) {
        // The keys are the board's now: the top bar's focus ring goes, so Space and Return act
        // on the cursor's square. While the ring showed, the cursor stood aside: the first
        // arrow only brings it back.
        UiSystem& ui = GetEngine().GetUi();
        const bool ringWasShown = ui.IsFocusRingVisible();
        ui.HideFocusRing();
        if (!shown_ || ringWasShown) {
            shown_ = true;  // the first key shows where the cursor is
        } else {
            Move(down ? 1 : up ? -1 : 0, right ? 1 : left ? -1 : 0);
        }
        FollowWithCamera();
        return;
    }
    const bool act = input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Return);
    const bool grass = input.GetKeyDown(Key::G);
    const bool tent = input.GetKeyDown(Key::T);
    if (!act && !grass && !tent) {
        return;
    }
    // A key for the square while the cursor is not in sight (not shown yet, or standing aside
    // for the top bar's ring) only brings it back: nothing changes where the player cannot see.
    UiSystem& ui = GetEngine().GetUi();
    if (!shown_ || ui.IsFocusRingVisible()) {
        shown_ = true;
        ui.HideFocusRing();
        FollowWithCamera();
        return;
    }
    if (act) {
        Act();
    } else {
        SetTo(tent);
    }
}

void BivoBoardKeyboardScript::Move(int dLine, int dCol) {
    int line = line_ + dLine;
    int col = col_ + dCol;
    if (line == -1 && col == -1) {
        return;  // the empty corner: stay
    }
    SetCursor(line, col);
}

void BivoBoardKeyboardScript::Act() {
    // Exactly a tap on the square's (or the count's) place.
    const BivoCurrentMatch& match = *screen_.GetCurrentMatch();
    screen_.HandleClickAtWorld(match.ConvertSquareColToWorldX(col_),
                               match.ConvertSquareLineToWorldY(line_));
}

void BivoBoardKeyboardScript::SetTo(bool tent) {
    if (line_ >= 0 && col_ >= 0) {
        screen_.HandleSetSquareAtLineCol(line_, col_,
                                         tent ? BivoSquareState::TENT : BivoSquareState::GRASS);
    }
}

void BivoBoardKeyboardScript::Zoom(float delta) {
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    if (match == nullptr || !match->IsZoomAndDragAllowed() || screen_.cameraScript == nullptr) {
        return;
    }
    screen_.cameraScript->AddDeltaZoomToCamera(delta, BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    if (shown_) {
        FollowWithCamera();
    }
}

Vec2 BivoBoardKeyboardScript::CursorWorldPosition() const {
    const BivoCurrentMatch& match = *screen_.GetCurrentMatch();
    Vec2 p{match.ConvertSquareColToWorldX(col_), match.ConvertSquareLineToWorldY(line_)};
    // The counts show at their fixed place or, when that is out of view, in their floating
    // band; the screen keeps where the band is (its fixed place while it does not float).
    if (col_ == -1 && screen_.GetFloatingLineX() > -999.0f) {
        p.x = screen_.GetFloatingLineX();
    }
    if (line_ == -1 && screen_.GetFloatingColY() > -999.0f) {
        p.y = screen_.GetFloatingColY();
    }
    return p;
}

void BivoBoardKeyboardScript::FollowWithCamera() {
    const BivoCurrentMatch* match = screen_.GetCurrentMatch();
    BivoMatchCameraScript* cameraScript = screen_.cameraScript;
    if (match == nullptr || !match->IsZoomAndDragAllowed() || cameraScript == nullptr ||
        cameraScript->GetCamera() == nullptr) {
        return;
    }
    const Camera& camera = *cameraScript->GetCamera();
    const float halfHeight = camera.GetOrthographicSize();
    const float halfWidth = halfHeight * camera.GetAspect();
    const Vec3 at = camera.GetPosition();
    // The room the board shows in: below the top bar, above the advert strip, and inside the
    // band the floating counts take at the left and top edges.
    const float top = at.y + halfHeight - 2.0f * halfHeight * cameraScript->coveredTopFraction;
    const float bottom =
        at.y - halfHeight + 2.0f * halfHeight * cameraScript->coveredBottomFraction;
    const float leftEdge = at.x - halfWidth;
    const float rightEdge = at.x + halfWidth;
    // A square of the board needs the floating band's room kept; a count is that band.
    const float bandX = col_ >= 0 ? 1.0f : 0.0f;
    const float bandY = line_ >= 0 ? 1.0f : 0.0f;
    const Vec2 target{match->ConvertSquareColToWorldX(std::max(col_, 0)),
                      match->ConvertSquareLineToWorldY(std::max(line_, 0))};
    // The room wanted around the cursor never reaches past the board's own edges (its counts
    // included): a board that shows whole stays where it is.
    const float margin = FOLLOW_MARGIN;
    const float boardLeft = match->ConvertSquareColToWorldX(-1) - 0.5f;
    const float boardRight = match->ConvertSquareColToWorldX(match->numCols - 1) + 0.5f;
    const float boardTop = match->ConvertSquareLineToWorldY(-1) + 0.5f;
    const float boardBottom = match->ConvertSquareLineToWorldY(match->numLines - 1) - 0.5f;
    const float wantLeft = std::max(target.x - margin - bandX, boardLeft);
    const float wantRight = std::min(target.x + margin, boardRight);
    const float wantTop = std::min(target.y + margin + bandY, boardTop);
    const float wantBottom = std::max(target.y - margin, boardBottom);
    Vec2 delta{0.0f, 0.0f};
    if (col_ >= 0) {
        if (wantLeft < leftEdge) {
            delta.x = wantLeft - leftEdge;
        } else if (wantRight > rightEdge) {
            delta.x = wantRight - rightEdge;
        }
    }
    if (line_ >= 0) {
        if (wantTop > top) {
            delta.y = wantTop - top;
        } else if (wantBottom < bottom) {
            delta.y = wantBottom - bottom;
        }
    }
    if (delta.x != 0.0f || delta.y != 0.0f) {
        cameraScript->SetCameraPositionNow({at.x + delta.x, at.y + delta.y},
                                           BivoZoomDragChangeSource::FROM_WORLD_TOUCH);
    }
}

void BivoBoardKeyboardScript::PlaceCursorNode() {
    if (linkCursor == nullptr) {
        return;
    }
    const bool visible =
        shown_ && AreBoardKeysActive() && !GetEngine().GetUi().IsFocusRingVisible();
    if (linkCursor->IsActiveSelf() != visible) {
        linkCursor->SetActive(visible);
    }
    if (visible) {
        const Vec2 p = CursorWorldPosition();
        const Vec3 now = linkCursor->GetLocalPosition();
        linkCursor->SetLocalPosition({p.x, p.y, now.z});
    }
}

}  // namespace bivo
