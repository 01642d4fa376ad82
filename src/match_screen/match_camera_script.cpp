/*
 * Keeps the view of the board consistent while zoom, position and screen size change. Setup comes
 * first, since most steps do nothing without a match and a camera; the first framing then sets
 * zoom and position directly. Later changes pass through SetCameraZoomToValue or
 * SetCameraPositionNow, which mark the view as moved, clamp the camera to bounds that depend on
 * the zoom, and have the floating headers and the background follow. Update watches for a new
 * screen size and keeps the background centred on the camera.
 */
#include "match_screen/match_camera_script.h"

#include <algorithm>
#include <cmath>

#include "match_screen/match_screen_script.h"
#include "match_screen/match_time.h"
#include "model/current_match.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"

namespace bivo {

void BivoMatchCameraScript::Setup(BivoCurrentMatch* match, BivoMatchScreenScript* screen,
                                  Camera* camera, Node* matchBkg) {
    currentMatch_ = match;
    screen_ = screen;
    cachedCameraMain = camera;
    linkMatchBkg = matchBkg;
    if (currentMatch_ != nullptr && cachedCameraMain != nullptr) {
        RecalculateZoomLimits();
        RecalculateDragBoundaries();
        // Recording the size here keeps the first Update from taking the initial screen for a
        // resize.
        seenScreenWidth_ = cachedCameraMain->GetScreenWidth();
        seenScreenHeight_ = cachedCameraMain->GetScreenHeight();
    }
}

void BivoMatchCameraScript::RecalculateZoomLimits() {
    // At least 20; tall boards on narrow screens may need more to show every line.
    const float fit = std::trunc(static_cast<float>(currentMatch_->numLines) * 0.5f / GetAspect());
    // The orthographic size is half the visible height. With an aspect of 0.5, 30 lines give 15 /
    // 0.5 + 2 = 32, while 10 lines give 12 and are raised to 20. The match must not be null here;
    // Setup and Update check that before they get this far.
    boardMaxZoomOut = std::max(fit + 2.0f, 20.0f);
}

void BivoMatchCameraScript::HandleScreenResized() {
    // The screen's edges moved: the widest zoom, the first view while the player has not moved
    // the board, the bounds (which re-clamp the camera and re-place the floating headers) and
    // the background follow at once, not at the next move.
    RecalculateZoomLimits();
    // A zoom allowed on the old screen may lie outside the new limits, so it is clamped even when
    // the player's own view is kept.
    cachedCameraMain->SetOrthographicSize(
        std::clamp(GetCameraOrtho(), boardMinZoomIn, boardMaxZoomOut));
    // The covered fractions depend on the screen and the reframing below reads them, so the screen
    // gets its turn first.
    if (screen_ != nullptr) {
        screen_->SetCameraCoveredScreenFractions();
    }
    ReframeIfUntouched();
    // Reframing does this itself, but it is skipped once the camera has been moved, and the bounds
    // must follow the new aspect in that case too.
    RecalculateDragBoundaries();
    RefreshBkgImageSize();
}

float BivoMatchCameraScript::GetAspect() const {
    // The portrait fallback also keeps divisions by the aspect valid when there is no camera.
    return cachedCameraMain != nullptr ? cachedCameraMain->GetAspect() : 9.0f / 16.0f;
}

float BivoMatchCameraScript::GetFrameTime() const {
    return MatchFrameTime(*this);
}

float BivoMatchCameraScript::GetCameraOrtho() const {
    return cachedCameraMain != nullptr ? cachedCameraMain->GetOrthographicSize() : 0.0f;
}

void BivoMatchCameraScript::InitializeCameraCenterMatch() {
    if (currentMatch_ == nullptr || cachedCameraMain == nullptr) {
        return;
    }
    const float aspect = GetAspect();
    const float numCols = static_cast<float>(currentMatch_->numCols);
    const float numLines = static_cast<float>(currentMatch_->numLines);
    // What the first view shows: the squares, the row counts at the left, the column counts and
    // the title above (the title's top stands 2 units above the top line).
    const float left = -numCols * 0.5f - 1.0f;
    const float right = numCols * 0.5f;
    const float top = numLines * 0.5f + 2.0f;
    const float bottom = -numLines * 0.5f;
    // The share of the screen height left between the bars. The floor keeps the division below
    // valid even if the two public fractions were set to cover everything.
    const float room = std::max(0.2f, 1.0f - coveredTopFraction - coveredBottomFraction);

    // The whole board with 5 % to spare, if the widest zoom allows it.
    const float wholeWidthZoom = (right - left) / (2.0f * aspect) * 1.05f;
    // Zoom is a half-height and zoom times aspect a half-width, hence the factor 2. For 8 by 8
    // squares, aspect 0.5 and room 0.8, the width needs 9 / 1 * 1.05 = 9.45 and the height 10 /
    // 1.6 * 1.05 = 6.56. The larger one is taken, because both directions must fit.
    const float wholeHeightZoom = (top - bottom) / (2.0f * room) * 1.05f;
    float zoom = std::max(wholeWidthZoom, wholeHeightZoom);
    const bool wholeBoard = zoom <= boardMaxZoomOut;
    if (!wholeBoard) {
        const int numColsInt = currentMatch_->numCols;
        // The extra column is the one with the row counts. The cap applies only when the player
        // can drag to the remaining columns; otherwise all of them count. Eight columns at aspect
        // 0.5 give a zoom of 8.4.
        const int visibleCols = currentMatch_->IsZoomAndDragAllowed()
                                    ? std::min(numColsInt + 1, MAX_VISIBLE_COLS_ON_MATCH_START)
                                    : numColsInt + 1;
        zoom = static_cast<float>(visibleCols) / (2.0f * aspect) * 1.05f;
        if (currentMatch_->numLines >= 20) {
            zoom = boardMaxZoomOut;
        }
    }
    cachedCameraMain->SetOrthographicSize(zoom);
    // The room between the bars, in world units relative to the camera centre.
    const float roomTop = zoom * (1.0f - 2.0f * coveredTopFraction);
    // The whole height is 2 * zoom, so a bar covering 0.2 of it at zoom 10 moves the lower edge
    // from -10 to -6.
    const float roomBottom = -zoom * (1.0f - 2.0f * coveredBottomFraction);
    const float halfWidth = zoom * aspect;
    // This is 2.5 % of the visible height; multiplied by the aspect below, it becomes the same
    // share of the visible width.
    const float margin = 0.025f * 2.0f * zoom;
    Vec2 centre;
    if (wholeBoard || right - left <= 2.0f * halfWidth) {
        centre.x = (left + right) * 0.5f;
    } else {
        centre.x = left - margin * aspect + halfWidth;
    }
    if (top - bottom <= roomTop - roomBottom) {
        // Unequal bars put the middle of the room off the camera centre, and the camera is shifted
        // to make up for it. A room from -6 to 8 has its middle at 1, so the camera stands 1 unit
        // below the board's middle.
        centre.y = (top + bottom) * 0.5f - (roomTop + roomBottom) * 0.5f;
    } else {
        // Solved from centre.y + roomTop = top + margin, which puts the title just under the top
        // bar.
        centre.y = top + margin - roomTop;
    }
    const Vec3 pos = cachedCameraMain->GetPosition();
    // Position and zoom are set on the camera directly, because the class's own setters would mark
    // this framing as a move.
    cachedCameraMain->SetPosition({centre.x, centre.y, pos.z});
    // A positive value records that a first view exists. Until then it is -1, and
    // ReframeIfUntouched does nothing.
    framedZoom_ = zoom;
    hasPlayerMovedCamera = false;
    // The bounds depend on the zoom just set, and recomputing them may still clamp the position
    // chosen above.
    RecalculateDragBoundaries();
    RecalculateFloatingHeaderPositions();
    RefreshBkgImageSize();
}

void BivoMatchCameraScript::ReframeIfUntouched() {
    if (framedZoom_ > 0.0f && !hasPlayerMovedCamera) {
        InitializeCameraCenterMatch();
    }
}

// Capping each bar at 0.4 leaves at least a fifth of the height for the board. The values are only
// stored; the view changes at the next framing.
void BivoMatchCameraScript::SetCoveredScreenFractions(float top, float bottom) {
    coveredTopFraction = std::clamp(top, 0.0f, 0.4f);
    coveredBottomFraction = std::clamp(bottom, 0.0f, 0.4f);
}

void BivoMatchCameraScript::NoteChangeSource(BivoZoomDragChangeSource) {
    // Whatever moved the camera after the first view (the player, a hint, the assistant), its
    // view is kept.
    hasPlayerMovedCamera = true;
}

void BivoMatchCameraScript::SetCameraZoomToValue(float newZoom,
                                                 BivoZoomDragChangeSource changeSource) {
    if (cachedCameraMain == nullptr) {
        return;
    }
    NoteChangeSource(changeSource);
    cachedCameraMain->SetOrthographicSize(std::clamp(newZoom, boardMinZoomIn, boardMaxZoomOut));
    // The bounds are computed from the camera's current zoom, so this has to come after the zoom
    // is set. It also pulls the camera back inside if the new bounds are tighter.
    RecalculateDragBoundaries();
    RecalculateFloatingHeaderPositions();
    RefreshBkgImageSize();
}

void BivoMatchCameraScript::AddDeltaZoomToCamera(float addDelta,
                                                 BivoZoomDragChangeSource changeSource) {
    SetCameraZoomToValue(GetCameraOrtho() + addDelta, changeSource);
}

void BivoMatchCameraScript::SetZoomFromSliderFactor(float newFactorValue) {
    const float factor = std::clamp(newFactorValue, 0.0f, 1.0f);
    // Factor 0 is the closest view and 1 the widest. With limits 4 and 20, a factor of 0.25 gives
    // a zoom of 8.
    SetCameraZoomToValue(boardMinZoomIn + (boardMaxZoomOut - boardMinZoomIn) * factor,
                         BivoZoomDragChangeSource::FROM_SLIDER);
}

void BivoMatchCameraScript::AddDeltaZoomAtScreenPoint(float addDelta, Vec2 screenPoint,
                                                      BivoZoomDragChangeSource changeSource) {
    if (cachedCameraMain == nullptr) {
        return;
    }
    const Vec2 before = cachedCameraMain->ScreenToWorld(screenPoint).XY();
    AddDeltaZoomToCamera(addDelta, changeSource);
    // Read after the zoom, so it includes any shift the clamping caused. If the point under the
    // pointer went from x = 3 to x = 5, the camera moves by -2 to bring 3 back under it.
    const Vec2 after = cachedCameraMain->ScreenToWorld(screenPoint).XY();
    const Vec3 pos = cachedCameraMain->GetPosition();
    SetCameraPositionNow({pos.x + before.x - after.x, pos.y + before.y - after.y}, changeSource);
}

void BivoMatchCameraScript::MoveCameraByDelta(Vec2 deltaWorld,
                                              BivoZoomDragChangeSource changeSource) {
    if (cachedCameraMain == nullptr) {
        return;
    }
    // The board follows the finger: the camera moves the other way.
    const Vec3 pos = cachedCameraMain->GetPosition();
    SetCameraPositionNow({pos.x - deltaWorld.x, pos.y - deltaWorld.y}, changeSource);
}

void BivoMatchCameraScript::SetCameraPositionNow(Vec2 newCameraPosition,
                                                 BivoZoomDragChangeSource changeSource) {
    if (cachedCameraMain == nullptr) {
        return;
    }
    NoteChangeSource(changeSource);
    const Vec3 pos = cachedCameraMain->GetPosition();
    cachedCameraMain->SetPosition({newCameraPosition.x, newCameraPosition.y, pos.z});
    MakeCameraStayInsideBoundaries();
    RefreshBkgImageSize();
}

void BivoMatchCameraScript::RecalculateDragBoundaries() {
    if (currentMatch_ == nullptr || cachedCameraMain == nullptr) {
        return;
    }
    const float zoom = GetCameraOrtho();
    const float halfWidth = zoom * GetAspect();
    const float numCols = static_cast<float>(currentMatch_->numCols);
    const float numLines = static_cast<float>(currentMatch_->numLines);
    // The board is centred on the origin, and the view's edge may go 5 units past its sides and 7
    // past its top and bottom. With 10 columns and a half-width of 4 the limit is -(5 + 5 - 4) =
    // -6, where the view's left edge is at -10.
    float minX = -(numCols * 0.5f + 5.0f - halfWidth);
    float minY = -(numLines * 0.5f + 7.0f - zoom);
    // Large boards seen from far may travel further, so their edges can be brought to the middle.
    if (halfWidth >= 6.0f && currentMatch_->numCols >= 10) {
        minX -= 5.0f;
    }
    if (zoom >= 6.0f && currentMatch_->numLines >= 10) {
        minY -= 5.0f;
    }
    float maxX = -minX;
    float maxY = -minY;
    // A range narrower than one unit pins the camera to the board's centre line.
    if (minX > maxX - 1.0f) {
        // When the view is wider than the allowed area, the limits cross: 6 columns and a
        // half-width of 9 give 1 and -1, which become 0 and 0. This is required because std::clamp
        // is undefined for a lower limit above the upper one. The exact equality is also what
        // hides the drag bars.
        minX = maxX = (minX + maxX) / 2.0f;
    }
    if (minY > maxY - 1.0f) {
        minY = maxY = (minY + maxY) / 2.0f;
    }
    dragScreenCenterMinX = minX;
    dragScreenCenterMaxX = maxX;
    dragScreenCenterMinY = minY;
    dragScreenCenterMaxY = maxY;
    MakeCameraStayInsideBoundaries();
}

// Uses the bounds as last computed, so after a change of zoom or screen size they must be
// recalculated first.
void BivoMatchCameraScript::MakeCameraStayInsideBoundaries() {
    if (cachedCameraMain == nullptr) {
        return;
    }
    const Vec3 pos = cachedCameraMain->GetPosition();
    cachedCameraMain->SetPosition({std::clamp(pos.x, dragScreenCenterMinX, dragScreenCenterMaxX),
                                   std::clamp(pos.y, dragScreenCenterMinY, dragScreenCenterMaxY),
                                   pos.z});
    RecalculateFloatingHeaderPositions();
}

void BivoMatchCameraScript::RefreshBkgImageSize() {
    // Set even without a background, so that Update does not keep asking for the size.
    isMatchBkgZoomInitialized = true;
    if (linkMatchBkg == nullptr) {
        return;
    }
    // Twice the zoom times the aspect is the visible width, with 10 % added. The aspect counts as
    // at least 9:16, so on a narrower screen the scale still follows the height: zoom 10 at aspect
    // 0.5 gives 12.375.
    const float size = 2.0f * GetCameraOrtho() * std::max(GetAspect(), 9.0f / 16.0f) * 1.1f;
    linkMatchBkg->SetLocalScale({size, size});
}

void BivoMatchCameraScript::RecalculateFloatingHeaderPositions() {
    if (screen_ != nullptr) {
        screen_->RecalculateFloatingHeaderPositions();
    }
}

bool BivoMatchCameraScript::UpdateAdjustCameraForHint(const BivoHintData& refHint) {
    if (currentMatch_ == nullptr || cachedCameraMain == nullptr) {
        return false;
    }
    const float frameTime = GetFrameTime();
    bool changed = false;

    // The number of columns to show is two thirds of the board with its count column plus a third
    // of 8, rounded down. With 11 columns that is (24 + 8) / 3, so 10, and at aspect 0.5 a zoom of
    // 10.5.
    const float targetZoom =
        std::trunc((2.0f * static_cast<float>(currentMatch_->numCols + 1) + 8.0f) / 3.0f) /
        (2.0f * GetAspect()) * 1.05f;
    const float zoom = GetCameraOrtho();
    if (std::fabs(zoom - targetZoom) > 0.1f) {
        // The step is limited by the frame time for an even pace, and by the remaining distance so
        // that it does not overshoot.
        const float step = std::min(std::fabs(targetZoom - zoom), 3.0f * frameTime);
        SetCameraZoomToValue(zoom + (targetZoom > zoom ? step : -step),
                             BivoZoomDragChangeSource::FROM_SYSTEM);
        changed = true;
    }

    const int centerLine = refHint.GetCenterLine(currentMatch_->numLines, currentMatch_->numCols);
    const int centerCol = refHint.GetCenterCol(currentMatch_->numLines, currentMatch_->numCols);
    const Vec2 target{currentMatch_->ConvertSquareColToWorldX(centerCol),
                      currentMatch_->ConvertSquareLineToWorldY(centerLine)};
    // Read after the zoom step, so a shift caused by the new bounds is not taken for progress
    // towards the target.
    const Vec3 before = cachedCameraMain->GetPosition();
    if (std::fabs(before.x - target.x) > 0.01f || std::fabs(before.y - target.y) > 0.01f) {
        const Vec2 toTarget{target.x - before.x, target.y - before.y};
        // At least one axis is more than 0.01 off here, so the distance is not zero and can be
        // divided by.
        const float distance = toTarget.Length();
        const float step = std::min(distance, 4.0f * frameTime);
        const Vec2 next{before.x + toTarget.x / distance * step,
                        before.y + toTarget.y / distance * step};
        SetCameraPositionNow(next, BivoZoomDragChangeSource::FROM_SYSTEM);
        const Vec3 after = cachedCameraMain->GetPosition();
        // Only real movement counts. If the target lies outside the bounds, the clamp holds the
        // camera still, and this part stops reporting a change instead of trying forever.
        if (std::fabs(after.x - before.x) > 0.001f || std::fabs(after.y - before.y) > 0.001f) {
            changed = true;
        }
    }

    if (changed) {
        RefreshBkgImageSize();
    }
    return changed;
}

void BivoMatchCameraScript::Update() {
    if (currentMatch_ == nullptr || cachedCameraMain == nullptr) {
        return;
    }
    if (cachedCameraMain->GetScreenWidth() != seenScreenWidth_ ||
        cachedCameraMain->GetScreenHeight() != seenScreenHeight_) {
        seenScreenWidth_ = cachedCameraMain->GetScreenWidth();
        seenScreenHeight_ = cachedCameraMain->GetScreenHeight();
        HandleScreenResized();
    }
    if (!isMatchBkgZoomInitialized) {
        RefreshBkgImageSize();
    }
    if (linkMatchBkg != nullptr) {
        const Vec3 cam = cachedCameraMain->GetPosition();
        const Vec3 bkg = linkMatchBkg->GetLocalPosition();
        // The background follows the camera in x and y and keeps its own z, so its depth in the
        // scene does not change.
        linkMatchBkg->SetLocalPosition({cam.x, cam.y, bkg.z});
    }
}

}  // namespace bivo
