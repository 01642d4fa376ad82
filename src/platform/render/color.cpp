/*
 * Reads HTML colour codes digit by digit into 0-1 components, and blends colours component by
 * component.
 */
#include "platform/render/color.h"

namespace bivo {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // A negative value marks a character that is not a hex digit; ParseHtmlColor then rejects the
    // whole text.
    return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    int digits[8] = {};
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    if (text.size() == 3) {
        // Multiplying by 17 repeats the digit, as the short form means: 8 becomes 136 (0x88) and f
        // becomes 255.
        return Color::FromBytes(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    }
    const int a = text.size() == 8 ? digits[6] * 16 + digits[7] : 255;
    return Color::FromBytes(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3],
                            digits[4] * 16 + digits[5], a);
}

Color LerpColor(Color a, Color b, float t) {
    // t is not clamped, so values outside 0-1 go beyond the two colours.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace bivo
