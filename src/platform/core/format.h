#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/game_error.h"

namespace bivo {

// Turns a composite format text written with numbered slots ("{0} #{1}", "{0:00}:{1:00}") into
// fmt's syntax: "{N:00}" (at least two digits) becomes "{N:02}"; other slots pass unchanged.
std::string ToFmtSyntax(std::string_view composite);

// Formats a composite text with the given arguments; a malformed text or a slot without an
// argument fails with a GameError naming the text.
template <typename... Args>
std::string FormatComposite(std::string_view composite, const Args&... args) {
    const std::string converted = ToFmtSyntax(composite);
    try {
        return fmt::format(fmt::runtime(converted), args...);
    } catch (const fmt::format_error& e) {
        throw GameError("Bad format text: " + std::string(composite) + " (" + e.what() + ")");
    }
}

}  // namespace bivo
