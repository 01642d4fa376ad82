/*
 * Converts between screen pixels, world units and viewport fractions. One scale, taken from the
 * screen height, serves both axes, and offsets are measured from the screen centre, where the
 * camera's position appears.
 */
#include "platform/render/camera.h"

namespace bivo {

void Camera::SetScreenSize(float widthPixels, float heightPixels) {
    screenWidth_ = widthPixels;
    screenHeight_ = heightPixels;
}

float Camera::WorldUnitsPerPixel() const {
    // Size 5 on 960 pixels gives 10 / 960, about 0.0104 units per pixel; a screen without height
    // gives 0 instead of dividing by zero.
    return screenHeight_ > 0 ? 2.0f * orthographicSize_ / screenHeight_ : 0.0f;
}

float Camera::PixelsPerWorldUnit() const {
    return orthographicSize_ > 0 ? screenHeight_ / (2.0f * orthographicSize_) : 0.0f;
}

Vec3 Camera::ScreenToWorld(Vec2 p) const {
    const float k = WorldUnitsPerPixel();
    return {position_.x + (p.x - screenWidth_ * 0.5f) * k,
            position_.y + (p.y - screenHeight_ * 0.5f) * k, 0.0f};
}

Vec2 Camera::WorldToScreen(Vec2 w) const {
    const float k = PixelsPerWorldUnit();
    return {screenWidth_ * 0.5f + (w.x - position_.x) * k,
            screenHeight_ * 0.5f + (w.y - position_.y) * k};
}

Vec3 Camera::ViewportToWorld(Vec2 v) const {
    return ScreenToWorld({v.x * screenWidth_, v.y * screenHeight_});
}

Vec2 Camera::WorldToViewport(Vec2 w) const {
    const Vec2 s = WorldToScreen(w);
    return {screenWidth_ > 0 ? s.x / screenWidth_ : 0.0f,
            screenHeight_ > 0 ? s.y / screenHeight_ : 0.0f};
}

Rect Camera::VisibleWorldRect() const {
    const float halfH = orthographicSize_;
    // At 540 x 960 the aspect is 0.5625, so size 5 shows 5.625 by 10 units.
    const float halfW = orthographicSize_ * GetAspect();
    return {position_.x - halfW, position_.y - halfH, 2 * halfW, 2 * halfH};
}

}  // namespace bivo
