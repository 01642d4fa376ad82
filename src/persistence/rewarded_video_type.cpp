/*
 * Turns a stored video name into its value without letting an unknown name throw: the error of
 * GetTypeFromString becomes a warning and an empty optional.
 */
#include "persistence/rewarded_video_type.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace bivo {

std::optional<BivoRewardedVideoType> BivoRewardedVideoTypeMethods::GetTypeFromCode(
    std::string_view text) {
    try {
        return GetTypeFromString(text);
    } catch (const GameError& e) {
        Log::Warning(FormatComposite("Parse - invalid video type. ElemString[{0}] {1}",
                                     std::string(text), std::string(e.what())));
        return std::nullopt;
    }
}

}  // namespace bivo
