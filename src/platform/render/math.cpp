/*
 * Builds, inverts and takes apart 2D affine transforms, taking and returning angles in degrees
 * while the trigonometry works in radians.
 */
#include "platform/render/math.h"

#include <numbers>

namespace bivo {

Affine2 Affine2::Compose(Vec2 translation, float rotationDegrees, Vec2 scale) {
    Affine2 t;
    // b and c keep their default 0, so an unrotated transform stays exact.
    if (rotationDegrees == 0.0f) {
        t.a = scale.x;
        t.d = scale.y;
    } else {
        const float r = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        t.a = cs * scale.x;
        t.b = sn * scale.x;
        t.c = -sn * scale.y;
        t.d = cs * scale.y;
    }
    t.tx = translation.x;
    t.ty = translation.y;
    return t;
}

Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    // A zero scale on either axis lands here; the all-zero result sends points to the origin.
    if (det == 0.0f) {
        return Affine2{0, 0, 0, 0, 0, 0};
    }
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

float Affine2::RotationDegrees() const {
    return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>;
}

Vec2 Affine2::AxisScale() const {
    const float sx = std::sqrt(a * a + b * b);
    const float det = a * d - b * c;
    // The signed determinant puts a mirror into y: unrotated scale (-2, 3) reads back as (2, -3).
    const float sy = sx == 0.0f ? std::sqrt(c * c + d * d) : det / sx;
    return {sx, sy};
}

}  // namespace bivo
