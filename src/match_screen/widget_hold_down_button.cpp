#include "match_screen/widget_hold_down_button.h"

#include "match_screen/panels_script.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"

namespace bivo {

void BivoHoldDownButtonScript::Awake() {
    button_ = GetNode().GetBehaviour<Button>();
}

void BivoHoldDownButtonScript::Update() {
    // Pressed on the arrow, it pans until released, even when the finger slides off it.
    isButtonPressed = button_ != nullptr && button_->IsInteractable() && button_->IsHeld();
    if (isButtonPressed && linkPanelsScript != nullptr) {
        linkPanelsScript->HandleScreenDragButtonIsPressed(dirType);
    }
}

}  // namespace bivo
