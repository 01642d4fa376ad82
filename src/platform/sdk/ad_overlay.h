#pragma once

#include <functional>

namespace bivo {

class World;

// How the ad network stand-in draws on screen: a kept canvas root "AdNetworkOverlay" above every
// screen, with a grey strip "AdBanner" along the bottom while a banner is visible (a button: a
// tap opens the banner's advert), a full-screen card "AdInterstitial" with a close button
// "ButtonClose" while an interstitial is shown, and a full-screen card "AdRewardedVideo" while a
// rewarded video plays: its "Countdown" counts down to the reward, its "ButtonClose" ends the
// video. A card takes the back key, which closes it. Nothing is drawn before the first scene
// exists.
namespace AdOverlay {

inline constexpr const char* ROOT_NAME = "AdNetworkOverlay";
inline constexpr int SORTING_ORDER = 1000;

struct State {
    float bannerPixels = 0.0f;            // height of the strip (0 hides it)
    std::function<void()> onClickBanner;  // set while a banner is visible
    std::function<void()> onCloseCard;    // set while an interstitial is shown
    std::function<void()> onCloseVideo;   // set while a rewarded video is shown
    int videoSecondsLeft = 0;             // the video's countdown; 0: the reward is earned
};

void Show(World& world, const State& state);
void Remove(World& world);

}  // namespace AdOverlay
}  // namespace bivo
