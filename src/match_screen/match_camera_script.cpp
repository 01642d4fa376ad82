#include "match_screen/match_camera_script.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match_screen/camera_host.h"
#include "match_screen/match_time.h"
#include "model/current_match.h"
#include "platform/render/camera.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"

namespace bivo {

void BivoMatchCameraScript::Setup(BivoCurrentMatch* match, BivoMatchCameraHost* screen,
                                  Camera* camera, Node* matchBkg) {
    currentMatch_ = match;
    screen_ = screen;
    cachedCameraMain = camera;
    linkMatchBkg = matchBkg;
    if (currentMatch_ != nullptr && cachedCameraMain != nullptr) {
        RecalculateZoomLimits();
        RecalculateDragBoundaries();
        seenScreenWidth_ = cachedCameraMain->GetScreenWidth();
        seenScreenHeight_ = cachedCameraMain->GetScreenHeight();
    }
}

void BivoMatchCameraScript::RecalculateZoomLimits() {
    // At least 20; far enough out to show the whole board, counts and title, in the free area.
    const float fw = std::max(freeArea_.width, 0.05f);
    const float fh = std::max(freeArea_.height, 0.05f);
    const float width = static_cast<float>(currentMatch_->numCols) + 1.0f;
    const float height = static_cast<float>(currentMatch_->numLines) + 2.0f;
    const float whole = std::max(width / (2.0f * GetAspect() * fw), height / (2.0f * fh)) * 1.05f;
    boardMaxZoomOut = std::max(std::ceil(whole), 20.0f);
}

void BivoMatchCameraScript::HandleScreenResized() {
    // The screen's edges moved: the widest zoom, the first view while the player has not moved
    // the board, the bounds (which re-clamp the camera and re-place the floating headers) and
    // the background follow at once, not at the next move.
    RecalculateZoomLimits();
    cachedCameraMain->SetOrthographicSize(
        std::clamp(GetCameraOrtho(), boardMinZoomIn, boardMaxZoomOut));
    if (screen_ != nullptr) {
        screen_->UpdateCameraFreeArea();
    }
    ReframeIfUntouched();
    RecalculateDragBoundaries();
    RefreshBkgImageSize();
}

float BivoMatchCameraScript::GetAspect() const {
    // The portrait fallback also keeps divisions by the aspect valid when there is no camera.
    return cachedCameraMain != nullptr ? cachedCameraMain->GetAspect() : 9.0f / 16.0f;
}

float BivoMatchCameraScript::GetCanvasHeightUnits() const {
    if (cachedCameraMain == nullptr) {
        return CANVAS_REFERENCE_HEIGHT;
    }
    // The canvas holds the whole reference; its scale is the smaller of the two ratios.
    const float w = std::max(cachedCameraMain->GetScreenWidth(), 1.0f);
    const float h = std::max(cachedCameraMain->GetScreenHeight(), 1.0f);
    return h / std::min(w / CANVAS_REFERENCE_WIDTH, h / CANVAS_REFERENCE_HEIGHT);
}

float BivoMatchCameraScript::GetFrameTime() const {
    return MatchFrameTime(*this);
}

float BivoMatchCameraScript::GetCameraOrtho() const {
    return cachedCameraMain != nullptr ? cachedCameraMain->GetOrthographicSize() : 0.0f;
}

float BivoMatchCameraScript::GetSquareSizeCanvasUnits() const {
    const float zoom = GetCameraOrtho();
    return zoom > 0.0f ? GetCanvasHeightUnits() / (2.0f * zoom) : 0.0f;
}

Vec2 BivoMatchCameraScript::FreeCentreOffset(float zoom) const {
    return {zoom * GetAspect() * (2.0f * freeArea_.x + freeArea_.width - 1.0f),
            zoom * (2.0f * freeArea_.y + freeArea_.height - 1.0f)};
}

Vec2 BivoMatchCameraScript::FreeHalfSize(float zoom) const {
    return {zoom * GetAspect() * freeArea_.width, zoom * freeArea_.height};
}

Rect BivoMatchCameraScript::GetFreeWorldRect() const {
    if (cachedCameraMain == nullptr) {
        return {};
    }
    const float zoom = GetCameraOrtho();
    const Vec3 pos = cachedCameraMain->GetPosition();
    const Vec2 offset = FreeCentreOffset(zoom);
    const Vec2 half = FreeHalfSize(zoom);
    return {pos.x + offset.x - half.x, pos.y + offset.y - half.y, 2.0f * half.x, 2.0f * half.y};
}

void BivoMatchCameraScript::InitializeCameraCenterMatch() {
    FrameFirstView(true);
}

void BivoMatchCameraScript::FrameFirstView(bool decideWholeness) {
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
    const float fw = std::max(freeArea_.width, 0.05f);
    const float fh = std::max(freeArea_.height, 0.05f);

    // The whole board with 5 % to spare, when its squares are still a comfortable tap (boards
    // that cannot be moved or zoomed are always shown whole).
    const float wholeZoom =
        std::max((right - left) / (2.0f * aspect * fw), (top - bottom) / (2.0f * fh)) * 1.05f;
    const float canvasHeight = GetCanvasHeightUnits();
    if (decideWholeness) {
        firstViewWhole_ = !currentMatch_->IsZoomAndDragAllowed() ||
                          canvasHeight / (2.0f * wholeZoom) >= COMFORTABLE_SQUARE_CANVAS_UNITS;
    }
    const bool wholeBoard = firstViewWhole_;
    const float zoom = wholeBoard ? wholeZoom
                                  : std::min(canvasHeight / (2.0f * FIRST_VIEW_SQUARE_CANVAS_UNITS),
                                             boardMaxZoomOut);
    cachedCameraMain->SetOrthographicSize(zoom);
    const Vec2 offset = FreeCentreOffset(zoom);
    const Vec2 half = FreeHalfSize(zoom);
    const float margin = 0.025f * 2.0f * zoom;
    // Per axis: centred in the free area when it fits, else its left or top edge just inside.
    Vec2 centre;
    if (right - left <= 2.0f * half.x) {
        centre.x = (left + right) * 0.5f - offset.x;
    } else {
        centre.x = left - margin * aspect + half.x - offset.x;
    }
    if (top - bottom <= 2.0f * half.y) {
        centre.y = (top + bottom) * 0.5f - offset.y;
    } else {
        centre.y = top + margin - half.y - offset.y;
    }
    const Vec3 pos = cachedCameraMain->GetPosition();
    cachedCameraMain->SetPosition({centre.x, centre.y, pos.z});
    framedZoom_ = zoom;
    hasPlayerMovedCamera = false;
    RecalculateDragBoundaries();
    RecalculateFloatingHeaderPositions();
    RefreshBkgImageSize();
}

void BivoMatchCameraScript::ReframeIfUntouched() {
    if (framedZoom_ > 0.0f && !hasPlayerMovedCamera) {
        InitializeCameraCenterMatch();
    }
}

void BivoMatchCameraScript::SetCoveredScreenFractions(float top, float bottom) {
    const float t = std::clamp(top, 0.0f, 0.4f);
    const float b = std::clamp(bottom, 0.0f, 0.4f);
    SetFreeArea({0.0f, b, 1.0f, 1.0f - t - b});
}

void BivoMatchCameraScript::SetFreeArea(const Rect& freeFractions) {
    Rect area = freeFractions;
    area.width = std::clamp(area.width, 0.05f, 1.0f);
    area.height = std::clamp(area.height, 0.05f, 1.0f);
    area.x = std::clamp(area.x, 0.0f, 1.0f - area.width);
    area.y = std::clamp(area.y, 0.0f, 1.0f - area.height);
    if (area == freeArea_) {
        return;
    }
    const Rect before = GetFreeWorldRect();
    freeArea_ = area;
    coveredTopFraction = 1.0f - area.y - area.height;
    coveredBottomFraction = area.y;
    if (currentMatch_ == nullptr || cachedCameraMain == nullptr) {
        return;
    }
    RecalculateZoomLimits();
    if (framedZoom_ > 0.0f && !hasPlayerMovedCamera) {
        // Framed again as it was chosen: the move buttons arriving shrink a whole board into
        // the room between them rather than zooming in on its corner.
        FrameFirstView(false);
        return;
    }
    // The point in the middle of what was free stays in the middle of what is free now.
    const float zoom = GetCameraOrtho();
    const Vec2 offset = FreeCentreOffset(zoom);
    const Vec3 pos = cachedCameraMain->GetPosition();
    const Vec2 middle = before.Center();
    cachedCameraMain->SetPosition({middle.x - offset.x, middle.y - offset.y, pos.z});
    RecalculateDragBoundaries();
    RefreshBkgImageSize();
}

void BivoMatchCameraScript::CenterWorldPointInFreeArea(Vec2 worldPoint,
                                                       BivoZoomDragChangeSource changeSource) {
    const Vec2 offset = FreeCentreOffset(GetCameraOrtho());
    SetCameraPositionNow({worldPoint.x - offset.x, worldPoint.y - offset.y}, changeSource);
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

namespace {

// The range of the camera centre on one axis. The board spans [lo, hi]; the free area's middle
// is `offset` from the camera centre and `half` wide each way. A board smaller than the free
// area stays wholly inside it; a larger one may travel until its edge reaches the free area's
// middle, so at least half of the free area shows board on each axis (a quarter at a corner).
// A range narrower than one unit pins the board in the middle.
std::pair<float, float> CentreRange(float lo, float hi, float offset, float half) {
    const float middle = (lo + hi) * 0.5f;
    const float boardHalf = (hi - lo) * 0.5f;
    const float travel = boardHalf <= half ? half - boardHalf : boardHalf;
    if (travel < 0.5f) {
        return {middle - offset, middle - offset};
    }
    return {middle - travel - offset, middle + travel - offset};
}

}  // namespace

void BivoMatchCameraScript::RecalculateDragBoundaries() {
    if (currentMatch_ == nullptr || cachedCameraMain == nullptr) {
        return;
    }
    const float zoom = GetCameraOrtho();
    const float numCols = static_cast<float>(currentMatch_->numCols);
    const float numLines = static_cast<float>(currentMatch_->numLines);
    const Vec2 offset = FreeCentreOffset(zoom);
    const Vec2 half = FreeHalfSize(zoom);
    // The board with its counts: one column at the left, one line above.
    const auto [minX, maxX] = CentreRange(-numCols * 0.5f - 1.0f, numCols * 0.5f, offset.x, half.x);
    const auto [minY, maxY] =
        CentreRange(-numLines * 0.5f, numLines * 0.5f + 1.0f, offset.y, half.y);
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

    const float targetZoom =
        std::trunc((2.0f * static_cast<float>(currentMatch_->numCols + 1) + 8.0f) / 3.0f) /
        (2.0f * GetAspect()) * 1.05f;
    const float zoom = GetCameraOrtho();
    if (std::fabs(zoom - targetZoom) > 0.1f) {
        const float step = std::min(std::fabs(targetZoom - zoom), 3.0f * frameTime);
        SetCameraZoomToValue(zoom + (targetZoom > zoom ? step : -step),
                             BivoZoomDragChangeSource::FROM_SYSTEM);
        changed = true;
    }

    const int centerLine = refHint.GetCenterLine(currentMatch_->numLines, currentMatch_->numCols);
    const int centerCol = refHint.GetCenterCol(currentMatch_->numLines, currentMatch_->numCols);
    // The hinted line's middle goes to the free area's middle.
    const Vec2 offset = FreeCentreOffset(GetCameraOrtho());
    const Vec2 target{currentMatch_->ConvertSquareColToWorldX(centerCol) - offset.x,
                      currentMatch_->ConvertSquareLineToWorldY(centerLine) - offset.y};
    const Vec3 before = cachedCameraMain->GetPosition();
    if (std::fabs(before.x - target.x) > 0.01f || std::fabs(before.y - target.y) > 0.01f) {
        const Vec2 toTarget{target.x - before.x, target.y - before.y};
        const float distance = toTarget.Length();
        const float step = std::min(distance, 4.0f * frameTime);
        const Vec2 next{before.x + toTarget.x / distance * step,
                        before.y + toTarget.y / distance * step};
        SetCameraPositionNow(next, BivoZoomDragChangeSource::FROM_SYSTEM);
        const Vec3 after = cachedCameraMain->GetPosition();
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
