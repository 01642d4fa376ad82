/*
 * Mirrors the game manager's current toast text onto a plate on the canvas. BuildMenuToast creates
 * the plate hidden and hands it to the script, which redraws on each change the manager signals.
 */
#include "menus/menu_toast.h"

#include "platform/scene/node.h"
#include "platform/ui/widgets.h"
#include "services/game_manager.h"

namespace bivo {

void BivoMenuToastScript::Start() {
    // Listening alone would miss a toast that was raised earlier, hence the direct refresh after
    // it.
    Listen(gameManager_->OnToastChanged, [this] { RefreshToast(); });
    RefreshToast();  // a toast raised on the screen before
}

void BivoMenuToastScript::RefreshToast() {
    if (linkToast == nullptr) {
        return;
    }
    const bool shown = gameManager_->currentShowingToastText.has_value();
    linkToast->SetActive(shown);
    if (shown) {
        linkToast->FindChild("Text")->GetText()->text = *gameManager_->currentShowingToastText;
    }
}

BivoMenuToastScript& BuildMenuToast(Node& canvas, float bottomOffset, BivoGameManager& gameManager,
                                    float height) {
    const Vec2 size{960.0f, height};
    Node& toast =
        CreateImage(canvas, "Toast", "button_rect.svg", size, Color::FromBytes(24, 40, 30, 235));
    toast.GetRectTransform()->SetFixed({0.5f, 0.0f}, size);
    toast.SetLocalPosition(0.0f, bottomOffset);
    toast.GetSprite()->raycastTarget = false;
    // The label is 20 units lower than the plate: 130 for the default height of 150.
    Node& text = CreateLabel(toast, "Text", "", {900.0f, height - 20.0f}, 46.0f, Color::White());
    text.SetLocalPosition(0.0f, 0.0f);
    toast.SetActive(false);
    // The script sits on the canvas, so hiding the plate does not deactivate the script's own
    // node.
    auto& script = canvas.AddBehaviour<BivoMenuToastScript>(gameManager);
    script.linkToast = &toast;
    return script;
}

}  // namespace bivo
