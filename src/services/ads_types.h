#pragma once

#include <cstdint>

#include "services/analytics_event.h"

namespace bivo {

enum class BivoAdsBannerState : std::int32_t {
    NOT_CREATED = 0,
    BUILDING_BANNER = 1,
    BANNER_BUILT_BUT_HIDDEN = 2,
    BANNER_BUILT_AND_VISIBLE = 3
};

// The kind of moment a screen offers for an interstitial.
enum class BivoInterstitialPoint : std::int32_t {
    ON_RESUME = 0,
    MATCH_IDLE = 1,
    BETWEEN_MATCHES = 2
};

// The analytics event sent when an interstitial is shown at the point.
inline BivoAnalyticsEvent GetInterstitialPointEvent(BivoInterstitialPoint point) {
    switch (point) {
        case BivoInterstitialPoint::ON_RESUME:
            return BivoAnalyticsEvent::SHOW_INTERSTITIAL_ON_RESUME;
        case BivoInterstitialPoint::MATCH_IDLE:
            return BivoAnalyticsEvent::SHOW_INTERSTITIAL_MATCH_IDLE;
        case BivoInterstitialPoint::BETWEEN_MATCHES:
            break;
    }
    return BivoAnalyticsEvent::SHOW_INTERSTITIAL_BETWEEN_MATCHES;
}

}  // namespace bivo
