/*
 * Converts between a language value and its code by position in two parallel arrays, so kNames
 * here and enumTypesArray in the header must keep the same order and length. The two directions
 * differ on bad input: an unknown value throws, while an unknown code ends as EN.
 */
#include "services/language_type.h"

#include <cctype>

#include "platform/core/game_error.h"
#include "platform/core/log.h"

namespace bivo {
namespace {

constexpr std::array<std::string_view, 3> kNames = {"EN", "PT", "ES"};

// A code made of an optional sign and digits parses as a number (which may name no value).
bool IsNumber(std::string_view code) {
    std::size_t i = (!code.empty() && (code[0] == '-' || code[0] == '+')) ? 1 : 0;
    if (i >= code.size()) {
        return false;
    }
    for (; i < code.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(code[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string BivoLanguageTypeMethods::GetStringOfType(BivoLanguageType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative value becomes a huge index when cast to std::size_t, so the one test below covers
    // both ends.
    if (index >= kNames.size()) {
        throw GameError("Unknown type: " + std::to_string(static_cast<int>(type)));
    }
    return std::string(kNames[index]);
}

BivoLanguageType BivoLanguageTypeMethods::GetTypeFromCode(std::string_view code) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == code) {
            return enumTypesArray[i];
        }
    }
    if (IsNumber(code)) {
        const std::string digits(code);
        // A code over 12 characters becomes -1 without parsing, since std::stoll throws on a
        // number too large for long long. "+2" gives 2 and so ES; "7" ends as EN.
        const long long value = code.size() > 12 ? -1 : std::stoll(digits);
        if (value >= 0 && value < static_cast<long long>(kNames.size())) {
            return enumTypesArray[static_cast<std::size_t>(value)];
        }
        return BivoLanguageType::EN;  // a number that names no language
    }
    const std::string error = code.empty()
                                  ? "Must specify valid information for parsing in the string."
                                  : "Requested value '" + std::string(code) + "' was not found.";
    Log::Warning("BivoLanguageType Error enum: " + error);
    return BivoLanguageType::EN;
}

}  // namespace bivo
