#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

enum class BivoHintType : std::int32_t { HINT_OPEN_HORIZ_BLOCK = 0, HINT_OPEN_VERT_BLOCK = 1 };

class BivoHintTypeMethods {
public:
    static constexpr std::array<std::string_view, 2> enumNames = {"HINT_OPEN_HORIZ_BLOCK",
                                                                  "HINT_OPEN_VERT_BLOCK"};
    static std::string GetStringOfType(BivoHintType type) {
        return BivoEnumNameTable<BivoHintType, 2>::GetStringOfType(type, enumNames);
    }
    static BivoHintType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoHintType, 2>::GetTypeFromString(text, enumNames);
    }
};

// A line (HINT_OPEN_HORIZ_BLOCK) or column (HINT_OPEN_VERT_BLOCK) of the answer to reveal.
struct BivoHintData {
    BivoHintType hintType = BivoHintType::HINT_OPEN_HORIZ_BLOCK;
    std::int32_t openLineOrCol = 0;

    // The square the camera centres on: the middle of the revealed line or column.
    std::int32_t GetCenterLine(std::int32_t matchLines, std::int32_t /*matchCols*/) const {
        return hintType == BivoHintType::HINT_OPEN_HORIZ_BLOCK ? openLineOrCol : matchLines / 2;
    }
    std::int32_t GetCenterCol(std::int32_t /*matchLines*/, std::int32_t matchCols) const {
        return hintType == BivoHintType::HINT_OPEN_VERT_BLOCK ? openLineOrCol : matchCols / 2;
    }

    friend bool operator==(const BivoHintData&, const BivoHintData&) = default;
};

}  // namespace bivo
