/*
 * Runs a gallery with a small board and its widgets, a page of sprites, and a big board. Awake
 * finds the scene's nodes, wires the buttons, slider and text field, and ends by showing the start
 * page. It has to run before Start, which launches endless animations on the nodes it found. Tabs
 * and arrow keys both go through ShowPage, which sets page_, switches the pages' nodes, frames the
 * camera and colours the tabs.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "app/gallery.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"

namespace bivo {
namespace {

// Tint of the shown page's tab; ShowPage gives the other tabs the idle colour.
const Color COLOR_TAB_ACTIVE = Color::FromBytes(0x3f, 0xae, 0x5a);
const Color COLOR_TAB_IDLE = Color::FromBytes(0x2a, 0x6b, 0x43);

}  // namespace

void BivoGalleryScript::Awake() {
    World& world = GetWorld();
    // A lookup may yield null, so these links are tested before use, here or in the methods that
    // read them later.
    linkPageBoard = world.FindNode("Canvas/PageBoard");
    linkPageSprites = world.FindNode("Canvas/PageSprites");
    linkWorldBoard = world.FindNode("GalleryBoard");
    linkTabBoard = world.FindNode("Canvas/TopBar/TabBoard");
    linkTabSprites = world.FindNode("Canvas/TopBar/TabSprites");
    linkTabBigBoard = world.FindNode("Canvas/TopBar/TabBigBoard");
    linkBigBoard = world.FindNode("GalleryBigBoard");
    linkAnimTent = world.FindNode("GalleryBoard/InnerSquare_L2_C3/LayerTent");
    linkAnimHand = world.FindNode("GalleryBoard/Hand");
    linkAnimStar = world.FindNode("GalleryBoard/SmallStar");
    linkStarTent = world.FindNode("GalleryBoard/InnerSquare_L4_C0/LayerTent");
    Node* widgets = world.FindNode("Canvas/PageBoard/Widgets");
    if (widgets != nullptr) {
        if (Node* slider = widgets->FindChild("OpacitySlider")) {
            linkOpacitySlider = slider->GetBehaviour<Slider>();
        }
        if (Node* group = widgets->FindChild("OpacityGroup")) {
            linkOpacityGroup = group->GetBehaviour<CanvasGroup>();
        }
        linkOpacityValueText = widgets->FindChild("OpacityValue");
        if (Node* input = widgets->FindChild("TextInput")) {
            linkTextInput = input->GetBehaviour<TextInput>();
        }
        linkTypedText = widgets->FindChild("Typed");
        if (Node* grid = widgets->FindChild("SoundGrid")) {
            for (std::size_t i = 0; i < grid->GetChildCount(); ++i) {
                Node& child = grid->GetChild(i);
                Button* button = child.GetBehaviour<Button>();
                const std::string prefix = "Sound_";
                // Searching backwards from position 0 can match only at the very start, so this
                // tests whether the name begins with the prefix.
                if (button == nullptr || child.GetName().rfind(prefix, 0) != 0) {
                    continue;
                }
                // The clip is named after the node: a button called "Sound_Tap" plays
                // "Sounds/Tap".
                const std::string clip = "Sounds/" + child.GetName().substr(prefix.size());
                // The clip name is captured by value because the local string is gone by the time
                // the button is clicked.
                Listen(button->onClick, [this, clip] { GetEngine().GetAudio().PlayClip(clip); });
            }
        }
    }
    if (linkTabBoard != nullptr) {
        Listen(linkTabBoard->GetBehaviour<Button>()->onClick, [this] { ShowPage(0); });
    }
    if (linkTabSprites != nullptr) {
        Listen(linkTabSprites->GetBehaviour<Button>()->onClick, [this] { ShowPage(1); });
    }
    if (linkTabBigBoard != nullptr) {
        Listen(linkTabBigBoard->GetBehaviour<Button>()->onClick, [this] { ShowPage(2); });
    }
    if (linkOpacitySlider != nullptr) {
        Listen(linkOpacitySlider->onValueChanged, [this](float value) { RefreshOpacity(value); });
        linkOpacitySlider->SetValue(0.7f, false);
        // Called directly so that the group's alpha and the label match 0.7 from the start,
        // without relying on the slider's event.
        RefreshOpacity(0.7f);
    }
    // Both ends are tested before listening, so the handler can use linkTypedText without testing
    // it again.
    if (linkTextInput != nullptr && linkTypedText != nullptr) {
        Listen(linkTextInput->onValueChanged, [this](const std::string& text) {
            // An empty field clears the whole label, so no bare "Typed:" is left behind.
            linkTypedText->GetText()->text = text.empty() ? "" : "Typed: <b>" + text + "</b>";
        });
    }
    // Comes last because ShowPage works on the links found above. It clamps the number, so a start
    // page out of range still shows a page.
    ShowPage(startPage_);
}

void BivoGalleryScript::Start() {
    // Left and right turn the gallery's pages.
    GetEngine().GetUi().SetScreenTakesArrows(true);
    // The animations use their node without testing it, so each one starts only if its node was
    // found.
    if (linkAnimTent != nullptr) {
        StartSequence(AnimateTentPop());
    }
    if (linkAnimHand != nullptr) {
        StartSequence(AnimateHandTap());
    }
    if (linkAnimStar != nullptr) {
        StartSequence(AnimateStarPulse());
    }
}

void BivoGalleryScript::Update() {
    const Input& input = GetEngine().GetInput();
    if (input.GetBackKeyDown()) {
        GetEngine().GetSystem().Quit();
        return;
    }
    // While the text field has focus, the arrow keys do not turn pages.
    const bool typing = linkTextInput != nullptr && linkTextInput->IsFocused();
    if (!typing && input.GetKeyDown(Key::Right)) {
        // Wraps from the last page to page 0.
        ShowPage((page_ + 1) % PAGE_COUNT);
    } else if (!typing && input.GetKeyDown(Key::Left)) {
        // PAGE_COUNT is added first because % keeps the sign of a negative left side: from page 0
        // this gives the last page, where -1 % PAGE_COUNT would stay -1.
        ShowPage((page_ + PAGE_COUNT - 1) % PAGE_COUNT);
    }
}

void BivoGalleryScript::ShowPage(int page) {
    // The rest of the method reads the clamped page_, not the argument.
    page_ = std::clamp(page, 0, PAGE_COUNT - 1);
    if (linkPageBoard != nullptr) {
        linkPageBoard->SetActive(page_ == 0);
    }
    if (linkWorldBoard != nullptr) {
        linkWorldBoard->SetActive(page_ == 0);
    }
    if (linkPageSprites != nullptr) {
        linkPageSprites->SetActive(page_ == 1);
    }
    if (linkBigBoard != nullptr) {
        linkBigBoard->SetActive(page_ == 2);
    }
    // The small board sits in the upper half above the widgets; the big one fills the screen
    // below the top bar.
    Camera& camera = GetEngine().GetCamera();
    if (page_ == 2) {
        // On a screen narrower than it is high, the size grows so that the board's width still
        // fits. At aspect 0.5 it is 17 / 0.5 = 34; from aspect 1 upwards it stays 17.
        camera.SetOrthographicSize(34.0f * 0.5f / std::min(1.0f, camera.GetAspect()));
        camera.SetPosition({-0.5f, -0.5f, -10.0f});
    } else {
        camera.SetOrthographicSize(8.2f);
        camera.SetPosition({-0.5f, -2.05f, -10.0f});
    }
    const std::array<Node*, PAGE_COUNT> tabs = {linkTabBoard, linkTabSprites, linkTabBigBoard};
    for (int i = 0; i < PAGE_COUNT; ++i) {
        if (tabs[static_cast<std::size_t>(i)] != nullptr) {
            tabs[static_cast<std::size_t>(i)]->GetSprite()->color =
                page_ == i ? COLOR_TAB_ACTIVE : COLOR_TAB_IDLE;
        }
    }
}

void BivoGalleryScript::RefreshOpacity(float value) {
    if (linkOpacityGroup != nullptr) {
        linkOpacityGroup->SetAlpha(value);
    }
    if (linkOpacityValueText != nullptr) {
        char text[48];
        std::snprintf(text, sizeof(text), "Opacity <b>%.2f</b>", static_cast<double>(value));
        linkOpacityValueText->GetText()->text = text;
    }
}

// A tent pops up past full size, rests, settles, stays a while and shrinks away, again and again.
Sequence BivoGalleryScript::AnimateTentPop() {
    while (true) {
        // Growing from 0.2 to 1.1 at 6.5 per second takes about 0.14 s, whatever the frame rate.
        float scale = 0.2f;
        linkAnimTent->SetLocalScale(scale);
        // The limit lies just under the 1.1 that std::min settles on, so the loop does not hang on
        // an exact float comparison.
        while (scale < 1.099f) {
            scale = std::min(1.1f, scale + 6.5f * static_cast<float>(GetEngine().GetDeltaTime()));
            linkAnimTent->SetLocalScale(scale);
            co_await WaitFrames(1);
        }
        co_await WaitSeconds(0.2);
        // This loop may stop anywhere between 1.0 and 1.01; the line after it sets the exact full
        // size.
        while (scale > 1.01f) {
            scale = std::max(1.0f, scale - 2.5f * static_cast<float>(GetEngine().GetDeltaTime()));
            linkAnimTent->SetLocalScale(scale);
            co_await WaitFrames(1);
        }
        linkAnimTent->SetLocalScale(1.0f);
        co_await WaitSeconds(2.0);
        // The last step may land anywhere from 0 to 0.2, and the tent keeps that size for half a
        // second before the next round begins at 0.2.
        while (scale > 0.2f) {
            scale = std::max(0.0f, scale - 6.5f * static_cast<float>(GetEngine().GetDeltaTime()));
            linkAnimTent->SetLocalScale(scale);
            co_await WaitFrames(1);
        }
        co_await WaitSeconds(0.5);
    }
}

// The hand presses and lifts its finger.
Sequence BivoGalleryScript::AnimateHandTap() {
    // The renderer is fetched once and kept across the waits, so the hand's node must outlive this
    // sequence.
    SpriteRenderer* sprite = linkAnimHand->GetSprite();
    while (true) {
        sprite->sprite = "hand_up.svg";
        co_await WaitSeconds(0.6);
        sprite->sprite = "hand_down.svg";
        co_await WaitSeconds(0.35);
    }
}

// The tent of a solved board fades into a small star, and back.
Sequence BivoGalleryScript::AnimateStarPulse() {
    SpriteRenderer* sprite = linkAnimStar->GetSprite();
    float a = 0.0f;
    bool rising = true;
    while (true) {
        // The alpha changes by 1 per second, so a full pulse up and down takes about two seconds.
        a += (rising ? 1.0f : -1.0f) * static_cast<float>(GetEngine().GetDeltaTime());
        // Clamping at each end keeps the alpha within 0 to 1 when a step overshoots: 0.99 + 0.02
        // becomes 1 and the direction turns.
        if (a >= 1.0f) {
            a = 1.0f;
            rising = false;
        } else if (a <= 0.0f) {
            a = 0.0f;
            rising = true;
        }
        sprite->color = Color::White().WithAlpha(a);
        // The tent gets the opposite alpha, so the two always add up to 1. Without the tent, the
        // star pulses alone.
        if (linkStarTent != nullptr) {
            linkStarTent->GetSprite()->color = Color::White().WithAlpha(1.0f - a);
        }
        // Hands control back until the next frame; without a wait this endless loop would never
        // return.
        co_await WaitFrames(1);
    }
}

}  // namespace bivo
