#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// The colours the board is drawn in, chosen in the settings panel: the standard greens, a
// palette whose states stay apart for players who do not tell red from green (and are told apart
// by shape and weight as well), and a dark one for evening play.
enum class BivoPaletteType : std::int32_t { STANDARD = 0, COLOR_BLIND = 1, DARK = 2 };

class BivoPaletteTypeMethods {
public:
    static constexpr std::array<BivoPaletteType, 3> enumTypesArray = {
        BivoPaletteType::STANDARD, BivoPaletteType::COLOR_BLIND, BivoPaletteType::DARK};
    static constexpr std::array<std::string_view, 3> enumNames = {"STANDARD", "COLOR_BLIND",
                                                                  "DARK"};

    static std::string GetStringOfType(BivoPaletteType type) {
        return BivoEnumNameTable<BivoPaletteType, 3>::GetStringOfType(type, enumNames);
    }
    // Fails with "Unknown type: " + text.
    static BivoPaletteType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoPaletteType, 3>::GetTypeFromString(text, enumNames);
    }
    // The palette after this one, in the order the settings line cycles through them.
    static BivoPaletteType Next(BivoPaletteType type) {
        return enumTypesArray[(static_cast<std::size_t>(type) + 1) % enumTypesArray.size()];
    }
};

}  // namespace bivo
