#pragma once

#include <functional>

namespace bivo {

class World;

// How the ad network stand-in draws on screen: a kept canvas root "AdNetworkOverlay" above every
// screen, with a grey strip "AdBanner" along the bottom while a banner is visible, and a
// full-screen card "AdInterstitial" with a close button "ButtonClose" while an interstitial is
// shown. Nothing is drawn before the first scene exists.
namespace AdOverlay {

inline constexpr const char* ROOT_NAME = "AdNetworkOverlay";
inline constexpr int SORTING_ORDER = 1000;

// bannerPixels: height of the strip (0 hides it). onCloseCard: set while a card is shown; the
// card's close button calls it.
void Show(World& world, float bannerPixels, std::function<void()> onCloseCard);
void Remove(World& world);

}  // namespace AdOverlay
}  // namespace bivo
