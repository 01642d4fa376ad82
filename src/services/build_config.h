#pragma once

namespace bivo {

// Values fixed when the game is built for a store: the app's package identifier (the store page
// of the rate action) and the ad network's app and unit ids. The desktop build uses the ad
// network stand-in, which accepts any id.
struct BivoBuildConfig {
    static constexpr const char* PACKAGE_IDENTIFIER = "com.bivogames.tents";
    // The page "Rate now" opens unless BIVO_STORE_URL names another.
    static constexpr const char* STORE_PAGE_URL = "https://bivogames.com/tents";
    static constexpr const char* AD_APP_ID = "bivo-tents-app";
    static constexpr const char* AD_UNIT_BANNER = "bivo-tents-banner";
    static constexpr const char* AD_UNIT_INTERSTITIAL = "bivo-tents-interstitial";
    static constexpr const char* AD_UNIT_REWARDED_VIDEO = "bivo-tents-rewarded";
};

}  // namespace bivo
