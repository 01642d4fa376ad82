#pragma once

#include "match_screen/zoom_drag_change_source.h"
#include "model/hint_data.h"
#include "platform/render/math.h"
#include "platform/scene/behaviour.h"

namespace bivo {

class BivoCurrentMatch;
class BivoMatchCameraHost;
class Camera;
class Node;

// The camera that shows the board: its zoom (orthographic half-height in world units), its
// position, the bounds inside which it may be dragged, the size of the board's background and the
// automatic move that brings a hint into view. Every change of zoom or position goes through it;
// afterwards it keeps the camera inside the bounds and asks the screen to re-place its floating
// headers.
class BivoMatchCameraScript : public Behaviour {
public:
    static constexpr int MAX_VISIBLE_COLS_ON_MATCH_START = 8;
    // A square the first view shows whole must be at least this big: about 6.6 mm on a phone
    // 65 mm wide (a tenth of its width), a comfortable tap.
    static constexpr float COMFORTABLE_SQUARE_CANVAS_UNITS = 110.0f;
    // A board too big for that opens with squares of the size eight columns take across the
    // reference phone (1080 / (8 x 1.05)), its top-left corner in the free area's.
    static constexpr float FIRST_VIEW_SQUARE_CANVAS_UNITS = 128.0f;

    // Wires the camera to the board: the match, the screen to tell about moves (may be null), the
    // camera and the background picture (may be null). Computes the widest zoom and the bounds.
    void Setup(BivoCurrentMatch* match, BivoMatchCameraHost* screen, Camera* camera,
               Node* matchBkg);

    // The first view of the board. When the zoom limits allow it, the whole board (its counts
    // and title included) is framed between the top bar and the advert strip, centred in that
    // room; otherwise the camera shows `MAX_VISIBLE_COLS_ON_MATCH_START` columns (the widest zoom
    // for boards of 20 lines and more) with the board's top-left corner just inside the room.
    void InitializeCameraCenterMatch();
    // Frames the board again when the room changed (the advert strip arrived or grew), unless
    // the player has moved or zoomed the board since it was framed.
    void ReframeIfUntouched();
    // The free area: the part of the screen that no bar, panel, overlay or strip covers, as
    // fractions of the screen (x and y from the lower-left corner). The camera works in it: the
    // first view frames the board there, a centred point goes to its middle, and the bounds keep
    // some of the board inside it. When it changes, the first view is framed again while the
    // player has not moved the board; otherwise the world point at its middle stays there (the
    // assistant's bar arriving lifts the issue it centred with it).
    void SetFreeArea(const Rect& freeFractions);
    // The same for a free area between a bar at the top and one at the bottom, given as the
    // fractions of the screen height they cover.
    void SetCoveredScreenFractions(float top, float bottom);
    const Rect& GetFreeArea() const { return freeArea_; }
    // The free area in world units, as the camera now shows it.
    Rect GetFreeWorldRect() const;
    // Moves the camera so that the world point sits in the middle of the free area (as far as the
    // bounds allow).
    void CenterWorldPointInFreeArea(Vec2 worldPoint, BivoZoomDragChangeSource changeSource);
    // The size of one square on the screen, in canvas units, at the current zoom.
    float GetSquareSizeCanvasUnits() const;
    void SetCameraZoomToValue(float newZoom, BivoZoomDragChangeSource changeSource);
    void AddDeltaZoomToCamera(float addDelta, BivoZoomDragChangeSource changeSource);
    // The same, keeping the world point under a screen point where it is (as far as the bounds
    // let the camera move): the wheel zooms where the pointer points.
    void AddDeltaZoomAtScreenPoint(float addDelta, Vec2 screenPoint,
                                   BivoZoomDragChangeSource changeSource);
    void SetZoomFromSliderFactor(float newFactorValue);
    void MoveCameraByDelta(Vec2 deltaWorld, BivoZoomDragChangeSource changeSource);
    void SetCameraPositionNow(Vec2 newCameraPosition, BivoZoomDragChangeSource changeSource);
    // One frame of the hint move; false once the hinted line or column is framed.
    bool UpdateAdjustCameraForHint(const BivoHintData& refHint);

    // After a change of the window (or canvas) size, seen by the per-frame step.
    void HandleScreenResized();
    void RecalculateDragBoundaries();
    void MakeCameraStayInsideBoundaries();
    void RefreshBkgImageSize();
    void RecalculateFloatingHeaderPositions();

    bool IsHorizDragBarVisible() const { return dragScreenCenterMinX != dragScreenCenterMaxX; }
    bool IsVertDragBarVisible() const { return dragScreenCenterMinY != dragScreenCenterMaxY; }
    float GetCameraOrtho() const;
    Camera* GetCamera() const { return cachedCameraMain; }

    void Update() override;

    float boardMinZoomIn = 4.0f;
    float boardMaxZoomOut = 20.0f;
    float dragScreenCenterMinX = -5.0f;
    float dragScreenCenterMaxX = 5.0f;
    float dragScreenCenterMinY = -5.0f;
    float dragScreenCenterMaxY = 5.0f;
    Camera* cachedCameraMain = nullptr;
    Node* linkMatchBkg = nullptr;
    bool isMatchBkgZoomInitialized = false;
    // The free area's edges as fractions of the screen height (kept for the keyboard's view).
    float coveredTopFraction = 0.0f;
    float coveredBottomFraction = 0.0f;
    // The player zoomed or moved the board since the first view.
    bool hasPlayerMovedCamera = false;

private:
    float GetAspect() const;
    float GetCanvasHeightUnits() const;
    // The first view; whether it shows the whole board is chosen again only when asked.
    void FrameFirstView(bool decideWholeness);
    bool firstViewWhole_ = true;
    // Where the free area's middle is, relative to the camera centre, at a zoom; and its
    // half-size, in world units.
    Vec2 FreeCentreOffset(float zoom) const;
    Vec2 FreeHalfSize(float zoom) const;
    Rect freeArea_{0.0f, 0.0f, 1.0f, 1.0f};
    float GetFrameTime() const;
    void NoteChangeSource(BivoZoomDragChangeSource changeSource);
    // Where the first view put the camera, to tell a later move by the player.
    float framedZoom_ = -1.0f;
    void RecalculateZoomLimits();

    BivoCurrentMatch* currentMatch_ = nullptr;
    BivoMatchCameraHost* screen_ = nullptr;
    // The screen size the bounds and the background were computed for.
    float seenScreenWidth_ = 0.0f;
    float seenScreenHeight_ = 0.0f;
};

}  // namespace bivo
