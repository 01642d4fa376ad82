#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/types.h"

namespace bivo {

// The purpose of a rewarded video, remembered in the preferences while the video plays.
enum class BivoRewardedVideoType : std::int32_t {
    NO_VIDEO = 0,
    MATCH_HINTS = 1,
    DAILY_EXTRA_HINTS = 2
};

class BivoRewardedVideoTypeMethods {
public:
    static constexpr std::array<BivoRewardedVideoType, 3> enumTypesArray = {
        BivoRewardedVideoType::NO_VIDEO, BivoRewardedVideoType::MATCH_HINTS,
        BivoRewardedVideoType::DAILY_EXTRA_HINTS};
    static constexpr std::array<std::string_view, 3> enumNames = {"NO_VIDEO", "MATCH_HINTS",
                                                                  "DAILY_EXTRA_HINTS"};

    static std::string GetStringOfType(BivoRewardedVideoType type) {
        return BivoEnumNameTable<BivoRewardedVideoType, 3>::GetStringOfType(type, enumNames);
    }
    // Fails with "Unknown type: " + text.
    static BivoRewardedVideoType GetTypeFromString(std::string_view text) {
        return BivoEnumNameTable<BivoRewardedVideoType, 3>::GetTypeFromString(text, enumNames);
    }
    // The value named by the text, or none; a text that names no value writes the log line
    // "Parse - invalid video type. ElemString[{text}] {message}".
    static std::optional<BivoRewardedVideoType> GetTypeFromCode(std::string_view text);
};

}  // namespace bivo
