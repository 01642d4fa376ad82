#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace bivo {

class BivoCurrentMatch;
// Defined by the tutorial library; the match only holds it.
class BivoTutorialManager;

// What a match needs from the rest of the game, handed in when it is built. The clock and the
// random source must outlive the match; a missing callback does nothing.
struct BivoMatchEnvironment {
    // Real time in seconds since the app started (error sound timer).
    const RealTimeClock* clock = nullptr;
    // Random choice among hint candidates.
    RandomSource* random = nullptr;
    // Shows a toast to the player; a damaged save raises "Error loading save".
    std::function<void(const std::string& text)> showToast;
    // Sends an analytics error code with no extra information ("ERROR_LOADING_SAVE_1_ 12").
    std::function<void(const std::string& errorCode)> sendErrorCode;
    // Sends a named analytics event ("BUG_FAILED_TO_CREATE_HINT").
    std::function<void(const std::string& eventName)> sendAnalyticsEvent;
    // Builds the tutorial manager of the tutorial board; without it the board has none.
    std::function<std::shared_ptr<BivoTutorialManager>(BivoCurrentMatch& match)>
        buildTutorialManager;
};

}  // namespace bivo
