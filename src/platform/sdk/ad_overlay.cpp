/*
 * Draws the adverts as nodes of a world: a banner strip, an interstitial card and a rewarded video
 * card under one canvas. Show finds that canvas by name, builds it when first needed, and then
 * writes the whole given state into it, switching each part on or off. Taps, close buttons and the
 * back key travel the other way, through small scripts that call the functions carried by the
 * state. Remove destroys the canvas, and a later Show can build it again.
 */
#include "platform/sdk/ad_overlay.h"

#include <string>

#include "platform/device/engine.h"
#include "platform/render/color.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// Holds the close button's subscription and what it calls. While the card is shown it takes
// the back key, which closes it as the close button does; nothing underneath sees the key.
class AdCardScript : public Behaviour {
public:
    std::function<void()> onClose;
    void Bind(Button& button) {
        // Button and back key end in the same Close, so both ways out behave alike.
        KeepSubscription(button.onClick.Subscribe([this] { Close(); }));
    }
    // Capture follows the card's activation, so showing or hiding the node is enough to take or
    // release the back key.
    void OnEnable() override { CaptureBackKey(true); }
    void OnDisable() override { CaptureBackKey(false); }
    void Update() override {
        // A world may have no engine, in which case only the button closes the card.
        if (Engine* engine = GetNode().GetWorld().GetEngine();
            engine != nullptr && engine->GetInput().GetCapturedBackKeyDown()) {
            Close();
        }
    }

private:
    void Close() {
        if (onClose) {
            // Closing an advert refreshes the overlay, and Show then assigns onClose while it is
            // still being called; the copy keeps the running function alive.
            auto close = onClose;  // the call may replace it
            close();
        }
    }
    void CaptureBackKey(bool captured) {
        if (Engine* engine = GetNode().GetWorld().GetEngine()) {
            engine->SetBackKeyCaptured(captured);
        }
    }
};

// The banner strip's tap.
class AdBannerScript : public Behaviour {
public:
    std::function<void()> onClick;
    void Bind(Button& button) {
        KeepSubscription(button.onClick.Subscribe([this] {
            if (onClick) {
                // Copied for the same reason as in the cards: Show overwrites onClick with each
                // new state.
                auto click = onClick;
                click();
            }
        }));
    }
};

// Builds the parts once, each switched off, for Show to fill in. Show looks up "AdBanner",
// "AdInterstitial", "AdRewardedVideo" and "Panel/Countdown" and uses the results without a null
// check, so a name changed here must change there too. Returns null when the world has no scene.
Node* BuildOverlay(World& world) {
    Scene* scene = world.GetScene();
    if (scene == nullptr) {
        return nullptr;
    }
    Node& root = CreateCanvas(*scene, AdOverlay::ROOT_NAME, AdOverlay::SORTING_ORDER);
    root.SetKeepAcrossScenes();

    Node& banner =
        CreateImage(root, "AdBanner", "", {0.0f, 100.0f}, Color::FromBytes(236, 236, 228));
    banner.AddBehaviour<AdBannerScript>().Bind(banner.AddBehaviour<Button>());
    RectTransform& bannerRect = *banner.GetRectTransform();
    // Stretched between the bottom corners with its pivot on the bottom edge, the strip spans the
    // width and grows upwards; Show sets only its height.
    bannerRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bannerRect.pivot = {0.5f, 0.0f};
    banner.SetLocalPosition(0.0f, 0.0f);
    Node& bannerText =
        CreateLabel(banner, "Text", "Advert", {0.0f, 0.0f}, 36.0f, Color::FromBytes(90, 90, 90));
    bannerText.GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    bannerText.GetRectTransform()->sizeDelta = {0.0f, 0.0f};
    banner.SetActive(false);

    Node& card =
        CreateImage(root, "AdInterstitial", "", {0.0f, 0.0f}, Color::FromBytes(20, 24, 28, 235));
    // Anchored to all four corners with no extra size, the card covers the whole canvas.
    card.GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    card.GetRectTransform()->sizeDelta = {0.0f, 0.0f};
    Node& panel =
        CreateImage(card, "Panel", "", {860.0f, 1200.0f}, Color::FromBytes(250, 250, 246));
    CreateLabel(panel, "Title", "<b>Advertisement</b>", {760.0f, 200.0f}, 72.0f,
                Color::FromBytes(40, 40, 40));
    Button& close = CreateButton(card, "ButtonClose", "", {140.0f, 140.0f}, "X", 72.0f,
                                 Color::FromBytes(40, 40, 40));
    RectTransform& closeRect = *close.GetNode().GetRectTransform();
    closeRect.SetFixed({1.0f, 1.0f}, {140.0f, 140.0f});
    // Measured from the top right corner, so negative values move the button inwards.
    close.GetNode().SetLocalPosition(-60.0f, -60.0f);
    card.AddBehaviour<AdCardScript>().Bind(close);
    card.SetActive(false);

    Node& video =
        CreateImage(root, "AdRewardedVideo", "", {0.0f, 0.0f}, Color::FromBytes(12, 14, 18, 250));
    video.GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    video.GetRectTransform()->sizeDelta = {0.0f, 0.0f};
    Node& screen = CreateImage(video, "Panel", "", {900.0f, 620.0f}, Color::FromBytes(44, 52, 64));
    screen.SetLocalPosition(0.0f, 160.0f);
    CreateLabel(screen, "Title", "<b>Rewarded video</b>", {820.0f, 160.0f}, 72.0f, Color::White())
        .SetLocalPosition(0.0f, 120.0f);
    // Left empty here; Show writes the text with each state.
    CreateLabel(screen, "Countdown", "", {820.0f, 140.0f}, 60.0f, Color::FromBytes(250, 214, 90))
        .SetLocalPosition(0.0f, -90.0f);
    Button& closeVideo = CreateButton(video, "ButtonClose", "", {140.0f, 140.0f}, "X", 72.0f,
                                      Color::FromBytes(40, 40, 40));
    closeVideo.GetNode().GetRectTransform()->SetFixed({1.0f, 1.0f}, {140.0f, 140.0f});
    closeVideo.GetNode().SetLocalPosition(-60.0f, -60.0f);
    // Each card has its own script and onClose, so closing one does not call the other's handler.
    video.AddBehaviour<AdCardScript>().Bind(closeVideo);
    video.SetActive(false);
    return &root;
}

}  // namespace

void AdOverlay::Show(World& world, const State& state) {
    Node* root = world.FindNode(ROOT_NAME);
    if (root == nullptr) {
        // With nothing to draw, no canvas is created. Once one exists, an empty state goes on to
        // the code below and hides its parts.
        if (state.bannerPixels <= 0.0f && !state.onCloseCard && !state.onCloseVideo) {
            return;
        }
        root = BuildOverlay(world);
        // Without a scene nothing is drawn this time; the next Show tries again.
        if (root == nullptr) {
            return;
        }
    }
    const Canvas* canvas = root->GetBehaviour<Canvas>();
    // The banner height comes in device pixels but the layout uses canvas units. At a scale factor
    // of 2, 100 pixels become 50 units; without a usable factor 0.5 is assumed, giving 200.
    const float pixelsPerUnit =
        canvas != nullptr && canvas->GetScaleFactor() > 0.0f ? canvas->GetScaleFactor() : 0.5f;
    Node* banner = root->FindChild("AdBanner");
    banner->GetRectTransform()->sizeDelta = {0.0f, state.bannerPixels / pixelsPerUnit};
    banner->GetBehaviour<AdBannerScript>()->onClick = state.onClickBanner;
    banner->SetActive(state.bannerPixels > 0.0f);
    Node* card = root->FindChild("AdInterstitial");
    // Set before the card is activated, so it already has its handler when it starts taking the
    // back key.
    card->GetBehaviour<AdCardScript>()->onClose = state.onCloseCard;
    // The presence of a close function is what says that a card is shown; there is no separate
    // flag.
    card->SetActive(static_cast<bool>(state.onCloseCard));
    Node* video = root->FindChild("AdRewardedVideo");
    video->GetBehaviour<AdCardScript>()->onClose = state.onCloseVideo;
    // Updated even while the video card is hidden, so the text is current when it appears. With 3
    // seconds left it reads "Reward in 3 s", and at 0 or below "Reward earned".
    video->FindChild("Panel/Countdown")->GetText()->text =
        state.videoSecondsLeft > 0 ? "Reward in " + std::to_string(state.videoSecondsLeft) + " s"
                                   : std::string("Reward earned");
    video->SetActive(static_cast<bool>(state.onCloseVideo));
}

void AdOverlay::Remove(World& world) {
    // Does nothing when the overlay was never built.
    if (Node* root = world.FindNode(ROOT_NAME)) {
        root->Destroy();
    }
}

}  // namespace bivo
