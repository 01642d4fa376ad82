#pragma once

#include <optional>
#include <string_view>

namespace bivo {

// A colour with components 0-1 (red, green, blue, opacity).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0-255 components.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend bool operator==(Color x, Color y) = default;
};

// Parses an HTML colour code: "#rgb", "#rrggbb" or "#rrggbbaa" (the '#' may be left out).
std::optional<Color> ParseHtmlColor(std::string_view text);

// Linear blend: t = 0 gives a, t = 1 gives b.
Color LerpColor(Color a, Color b, float t);

}  // namespace bivo
