/*
 * Sends each usage event or error code over two independent routes, the analytics SDK and the
 * platform's own analytics. Every send first shortens the name, then goes through GuardSdk and
 * SendPlatform, which catch standard exceptions so that a failing route neither stops the other
 * nor reaches the game.
 */
#include "services/analytics_manager.h"

#include <exception>

#include "platform/core/log.h"

namespace bivo {

BivoAnalyticsManager::BivoAnalyticsManager(BivoGameManager* gameManagerParam,
                                           const std::atomic<bool>* sdkReady, AnalyticsSdk* sdk,
                                           PlatformAnalytics* platform)
    : gameManager(gameManagerParam), sdkReady_(sdkReady), sdk_(sdk), platform_(platform) {}

std::string BivoAnalyticsManager::ApplyNameRule(std::string_view name) {
    // A name of exactly MAX_NAME_CHARS passes whole; a longer one keeps its first CUT_NAME_CHARS,
    // so long names that differ only after that point arrive as the same event.
    if (name.size() > MAX_NAME_CHARS) {
        return std::string(name.substr(0, CUT_NAME_CHARS));
    }
    return std::string(name);
}

template <typename Fn>
void BivoAnalyticsManager::GuardSdk(Fn&& fn) {
    // Until the SDK is ready its events are dropped, not queued; the platform route doesn't wait
    // for it.
    if (sdk_ == nullptr || !IsSdkReady()) {
        return;
    }
    try {
        fn(*sdk_);
        sdkFailing_ = false;
    } catch (const std::exception& e) {
        // Only the first failure in a row is logged; a successful call clears the flag, so a later
        // failure is logged again.
        if (!sdkFailing_) {
            Log::Error(std::string("Analytics SDK error: ") + e.what());
        }
        sdkFailing_ = true;
    }
}

void BivoAnalyticsManager::SendPlatform(const std::string& name,
                                        const std::map<std::string, std::string>& data) {
    if (platform_ == nullptr) {
        return;
    }
    try {
        platform_->CustomEvent(name, data);
    } catch (const std::exception& e) {
        Log::Error(std::string("Platform analytics error: ") + e.what());
    }
}

void BivoAnalyticsManager::SendEvent(BivoAnalyticsEvent eventType) {
    const std::string name = ApplyNameRule(BivoAnalyticsEventMethods::GetStringOfType(eventType));
    // Capturing by reference is sound because GuardSdk runs the lambda before it returns, or not
    // at all.
    GuardSdk([&](AnalyticsSdk& sdk) { sdk.LogEvent(name); });
    SendPlatform(name, {});
}

void BivoAnalyticsManager::SendEventWithParam(BivoAnalyticsEvent eventType,
                                              const std::string& paramName, std::int32_t paramVal) {
    const std::string name = ApplyNameRule(BivoAnalyticsEventMethods::GetStringOfType(eventType));
    // The parameter goes to the SDK alone; the platform gets just the name.
    GuardSdk([&](AnalyticsSdk& sdk) { sdk.LogEvent(name, paramName, paramVal); });
    SendPlatform(name, {});
}

void BivoAnalyticsManager::SendErrorCode(const std::string& errorCode,
                                         const std::optional<std::string>& extraInfo) {
    const std::string name = ApplyNameRule(errorCode);
    // Tests presence, not content: an empty text is still sent as a parameter. The name rule cuts
    // the code but not this text.
    if (extraInfo) {
        GuardSdk([&](AnalyticsSdk& sdk) { sdk.LogEvent(name, EXTRA_INFO_PARAM, *extraInfo); });
        SendPlatform(name, {{EXTRA_INFO_PARAM, *extraInfo}});
        return;
    }
    GuardSdk([&](AnalyticsSdk& sdk) { sdk.LogEvent(name); });
    SendPlatform(name, {});
}

void BivoAnalyticsManager::SendSelectBoardScreenEvent(BivoDifficultyType diffType) {
    const auto value = static_cast<std::int32_t>(diffType);
    // Keeps the sum below inside the board events: −1, for instance, would give 14,
    // STARTED_TUTORIAL_MATCH.
    if (value < 0 || value > static_cast<std::int32_t>(BivoDifficultyType::INSANE)) {
        return;
    }
    SendEvent(static_cast<BivoAnalyticsEvent>(
        static_cast<std::int32_t>(BivoAnalyticsEvent::SCREEN_SELECT_BOARD_EASY) + value));
}

}  // namespace bivo
