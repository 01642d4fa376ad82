#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// Which fill the board generator uses. A seed names one board list for each version, for good:
//   V1  the fill of the shipped lists, the daily board and the endless boards: up to 70 random
//       squares for each tree, then a scan, and a fill that gets stuck starts again; its draws
//       stay in their order forever.
//   V2  one draw for each tree among the squares that take one, and a fill that gets stuck takes
//       back a pair drawn from all of them instead of starting again; much faster at the largest
//       sizes, with other boards for the same seed. Chosen only when asked for.
// (The "V2" of BivoBoardGenerator::GenerateWithoutSolverV2 is that method's own name; it makes its
// board with the generator's version, like every other method.)
enum class BivoBoardgenVersion { V1, V2 };

class BivoBoardgenVersionMethods {
public:
    static constexpr std::array<BivoBoardgenVersion, 2> enumTypesArray = {BivoBoardgenVersion::V1,
                                                                          BivoBoardgenVersion::V2};
    static constexpr std::array<std::string_view, 2> enumNames = {"v1", "v2"};

    static std::string GetStringOfType(BivoBoardgenVersion type) {
        return BivoEnumNameTable<BivoBoardgenVersion, 2>::GetStringOfType(type, enumNames);
    }
    // Exact, case-sensitive match of the version name.
    static BivoBoardgenVersion GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoBoardgenVersion, 2>::GetTypeFromString(text, enumNames);
    }
};

}  // namespace bivo
