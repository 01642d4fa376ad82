/*
 * Measures how readable and how distinct colours are. Luminance, the deficiency simulation and the
 * Lab distance first undo the sRGB curve, because their formulas work on linear light; the
 * simulation applies the curve again at the end. BlendOver instead mixes the sRGB values as they
 * are.
 */
#include "platform/render/color_vision.h"

#include <algorithm>
#include <cmath>

namespace bivo {

namespace {

using Matrix3 = std::array<std::array<float, 3>, 3>;

float ToLinear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c) {
    // The simulation matrices can leave the 0-1 range: pure green under protanopia gives a red of
    // 1.052583, pure blue one of -0.204868. Clamping brings these to 1 and 0 and keeps pow away
    // from negative input.
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Each row adds up to 1 within rounding, so greys and white pass through practically unchanged; an
// edited row should keep that sum.
const Matrix3& MatrixOf(ColorVisionDeficiency deficiency) {
    static const Matrix3 protanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                        {0.114503f, 0.786281f, 0.099216f},
                                        {-0.003882f, -0.048116f, 1.051998f}}};
    static const Matrix3 deuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                          {0.280085f, 0.672501f, 0.047413f},
                                          {-0.011820f, 0.042940f, 0.968881f}}};
    static const Matrix3 tritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                        {-0.078411f, 0.930809f, 0.147602f},
                                        {0.004733f, 0.691367f, 0.303900f}}};
    switch (deficiency) {
        case ColorVisionDeficiency::PROTANOPIA:
            return protanopia;
        case ColorVisionDeficiency::DEUTERANOPIA:
            return deuteranopia;
        case ColorVisionDeficiency::TRITANOPIA:
            break;
    }
    return tritanopia;
}

struct Lab {
    float l, a, b;
};

float LabF(float t) {
    constexpr float delta = 6.0f / 29.0f;
    // The cube root is replaced by a straight line near black, where it would be too steep. The
    // two pieces meet at t = (6/29)^3, both giving 6/29.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3.0f * delta * delta) + 4.0f / 29.0f;
}

Lab ToLab(Color c) {
    const float r = ToLinear(c.r);
    const float g = ToLinear(c.g);
    const float b = ToLinear(c.b);
    // Dividing by the white point makes x, y and z all about 1 for white, which gives a lightness
    // of 100 and a and b near 0.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    const float fx = LabF(x);
    const float fy = LabF(y);
    const float fz = LabF(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

}  // namespace

Color BlendOver(Color top, Color bottom) {
    // Only the top's alpha counts and the result is opaque: white at alpha 0.25 over black gives
    // 0.25 grey.
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + bottom.r * (1.0f - a), top.g * a + bottom.g * (1.0f - a),
            top.b * a + bottom.b * (1.0f - a), 1.0f};
}

float RelativeLuminance(Color c) {
    return 0.2126f * ToLinear(c.r) + 0.7152f * ToLinear(c.g) + 0.0722f * ToLinear(c.b);
}

float ContrastRatio(Color a, Color b) {
    const float la = RelativeLuminance(a);
    const float lb = RelativeLuminance(b);
    // Sorting by luminance makes the argument order irrelevant. White against black gives 1.05 /
    // 0.05 = 21, and the added 0.05 keeps the divisor above zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string_view ColorVisionDeficiencyName(ColorVisionDeficiency deficiency) {
    switch (deficiency) {
        case ColorVisionDeficiency::PROTANOPIA:
            return "protanopia";
        case ColorVisionDeficiency::DEUTERANOPIA:
            return "deuteranopia";
        case ColorVisionDeficiency::TRITANOPIA:
            break;
    }
    return "tritanopia";
}

Color SimulateColorVision(Color c, ColorVisionDeficiency deficiency) {
    const Matrix3& m = MatrixOf(deficiency);
    const std::array<float, 3> in = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    std::array<float, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    }
    return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2]), c.a};
}

float PerceptualDistance(Color a, Color b) {
    const Lab x = ToLab(a);
    const Lab y = ToLab(b);
    // Plain straight-line distance in Lab, so it is symmetric and 0 for equal colours; black to
    // white comes to about 100.
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

}  // namespace bivo
