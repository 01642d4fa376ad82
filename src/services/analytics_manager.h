#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/types.h"
#include "platform/sdk/analytics_sdk.h"
#include "services/analytics_event.h"

namespace bivo {

class BivoGameManager;

// Sends usage events and error reports to the analytics SDK (once it reported itself ready) and
// to the platform's analytics service (always). Nothing raised by either ever reaches a caller.
class BivoAnalyticsManager {
public:
    // A name longer than 32 characters is sent as its first 30.
    static constexpr std::size_t MAX_NAME_CHARS = 32;
    static constexpr std::size_t CUT_NAME_CHARS = 30;
    static constexpr const char* EXTRA_INFO_PARAM = "extrainfo";

    // sdkReady is the game manager's readiness flag (set from the SDK's thread); sdk and platform
    // may be null (that sink is then skipped). None of them is owned.
    BivoAnalyticsManager(BivoGameManager* gameManagerParam, const std::atomic<bool>* sdkReady,
                         AnalyticsSdk* sdk, PlatformAnalytics* platform);

    static std::string ApplyNameRule(std::string_view name);

    void SendEvent(BivoAnalyticsEvent eventType);
    void SendEventWithParam(BivoAnalyticsEvent eventType, const std::string& paramName,
                            std::int32_t paramVal);
    // extraInfo absent: both sinks get the name alone; present (even empty): the parameter
    // "extrainfo" with it.
    void SendErrorCode(const std::string& errorCode, const std::optional<std::string>& extraInfo);
    // SCREEN_SELECT_BOARD_ + the difficulty's name; a value outside the enumeration sends nothing.
    void SendSelectBoardScreenEvent(BivoDifficultyType diffType);

    BivoGameManager* gameManager;

private:
    bool IsSdkReady() const { return sdkReady_ != nullptr && sdkReady_->load(); }
    template <typename Fn>
    void GuardSdk(Fn&& fn);
    void SendPlatform(const std::string& name, const std::map<std::string, std::string>& data);

    const std::atomic<bool>* sdkReady_;
    AnalyticsSdk* sdk_;
    PlatformAnalytics* platform_;
    // The SDK failed and the failure was logged; quiet until an event goes through again (an
    // unwritable data folder would otherwise log every event).
    bool sdkFailing_ = false;
};

}  // namespace bivo
