#pragma once

#include "platform/render/color.h"
#include "platform/render/math.h"

namespace bivo {

// The orthographic world camera. Its orthographic size is half the visible height in world
// units; the visible width follows from the aspect (screen width / height). Screen points are in
// pixels with the origin at the bottom-left corner of the screen and y growing upwards.
class Camera {
public:
    float GetOrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    // Centre of the view in world units; z is kept for completeness and not used for drawing.
    Vec3 GetPosition() const { return position_; }
    void SetPosition(Vec3 position) { position_ = position; }

    // The screen size in pixels; the engine sets it every frame before any behaviour runs.
    void SetScreenSize(float widthPixels, float heightPixels);
    float GetScreenWidth() const { return screenWidth_; }
    float GetScreenHeight() const { return screenHeight_; }
    float GetAspect() const { return screenHeight_ > 0 ? screenWidth_ / screenHeight_ : 1.0f; }

    // World units per pixel (and its inverse) at the current zoom.
    float WorldUnitsPerPixel() const;
    float PixelsPerWorldUnit() const;

    // Conversions. ScreenToWorld gives depth z = 0 in the returned point.
    Vec3 ScreenToWorld(Vec2 screenPoint) const;
    Vec2 WorldToScreen(Vec2 worldPoint) const;
    // Viewport points go from (0, 0) at the bottom-left to (1, 1) at the top-right.
    Vec3 ViewportToWorld(Vec2 viewportPoint) const;
    Vec2 WorldToViewport(Vec2 worldPoint) const;
    // The visible world rectangle.
    Rect VisibleWorldRect() const;

    // Colour the screen is cleared with before the world is drawn.
    Color GetBackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

private:
    float orthographicSize_ = 5.0f;
    Vec3 position_{0.0f, 0.0f, -10.0f};
    float screenWidth_ = 540.0f;
    float screenHeight_ = 960.0f;
    Color backgroundColor_ = Color::FromBytes(0x1b, 0x5e, 0x35);
};

}  // namespace bivo
