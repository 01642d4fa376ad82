#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// Where a change of the match camera came from: the zoom slider, the player's touch or wheel, or
// the game itself (centring, hints).
enum class BivoZoomDragChangeSource : std::int32_t {
    FROM_SLIDER = 0,
    FROM_WORLD_TOUCH = 1,
    FROM_SYSTEM = 2
};

class BivoZoomDragChangeSourceMethods {
public:
    static constexpr std::array<std::string_view, 3> enumNames = {"FROM_SLIDER", "FROM_WORLD_TOUCH",
                                                                  "FROM_SYSTEM"};
    static std::string GetStringOfType(BivoZoomDragChangeSource type) {
        return BivoEnumNameTable<BivoZoomDragChangeSource, 3>::GetStringOfType(type, enumNames);
    }
    static BivoZoomDragChangeSource GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoZoomDragChangeSource, 3>::GetTypeFromString(text, enumNames);
    }
};

}  // namespace bivo
