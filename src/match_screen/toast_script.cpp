#include "match_screen/toast_script.h"

#include <algorithm>
#include <cmath>

#include "match_screen/match_services.h"
#include "match_screen/match_time.h"
#include "model/util.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"

namespace bivo {

float BivoToastScript::CanvasWidth() const {
    // The canvas this toast is drawn on: wider than the reference in landscape, so the toast's
    // resting place at the left stays out of view there too.
    if (const Canvas* canvas = GetNode().GetBehaviourInParent<Canvas>()) {
        if (canvas->GetWidth() > 0.0f) {
            return canvas->GetWidth();
        }
    }
    return CANVAS_REFERENCE_WIDTH;
}

void BivoToastScript::Awake() {
    if (linkToastText == nullptr) {
        linkToastText = GetNode().FindChild("ToastText");
    }
    const Vec3 pos = GetNode().GetLocalPosition();
    GetNode().SetLocalPosition({-1.3f * CanvasWidth(), pos.y, pos.z});
}

void BivoToastScript::OnEnable() {
    if (Event<>* event = services_.GetToastChangedEvent()) {
        subscription_ = event->Subscribe([this] { CallbackToastStateChanged(); });
    }
    if (services_.GetCurrentToastText().has_value()) {
        CallbackToastStateChanged();
    }
}

void BivoToastScript::OnDisable() {
    subscription_.Reset();
}

void BivoToastScript::Update() {
    // At rest the toast waits left of the canvas; a window made wider since moves that edge, so
    // the resting place follows it (else the toast would peek in at the left).
    if (slideSlot_.IsRunning() || services_.GetCurrentToastText().has_value()) {
        return;
    }
    const Vec3 pos = GetNode().GetLocalPosition();
    const float rest = -1.3f * CanvasWidth();
    if (pos.x != rest) {
        GetNode().SetLocalPosition({rest, pos.y, pos.z});
    }
}

void BivoToastScript::CallbackToastStateChanged() {
    Log::Dev("CallbackToastStateChanged");
    if (!GetNode().IsActiveInHierarchy()) {
        return;
    }
    const std::optional<std::string> text = services_.GetCurrentToastText();
    if (!text.has_value()) {
        slideSlot_.Start(AnimateHideToast());
        return;
    }
    if (linkToastText != nullptr && linkToastText->GetText() != nullptr) {
        linkToastText->GetText()->text = *text;
    }
    slideSlot_.Start(AnimateShowToast());
}

void BivoToastScript::AdjustToastPosY() {
    float y = 80.0f + services_.GetBannerHeightCanvasUnits();
    if (Node* assistant = GetWorld().FindNode("Canvas/BottomAssistantContainer")) {
        if (assistant->IsActiveInHierarchy() && assistant->GetRectTransform() != nullptr) {
            // Wholly above the open bar, whose bottom stands on the banner's backdrop (or higher,
            // on the tutorial board): the toast's lower edge a little above the bar's top.
            const RectTransform& rt = *assistant->GetRectTransform();
            const float barHeight = rt.GetHeight() > 0.0f ? rt.GetHeight() : rt.sizeDelta.y;
            y = std::max(y, assistant->GetLocalPosition().y + barHeight + TOAST_GAP_ABOVE_BAR);
        }
    }
    const Vec3 pos = GetNode().GetLocalPosition();
    GetNode().SetLocalPosition({pos.x, y, pos.z});
}

Sequence BivoToastScript::AnimateShowToast() {
    co_await WaitEndOfFrame();
    AdjustToastPosY();
    co_await SlideTo(0.0f, 3.0f);
}

Sequence BivoToastScript::AnimateHideToast() {
    co_await WaitEndOfFrame();
    co_await SlideTo(-1.3f * CanvasWidth(), 4.0f);
}

Sequence BivoToastScript::SlideTo(float targetX, float speedFactor) {
    float elapsed = 0.0f;
    while (true) {
        const Vec3 pos = GetNode().GetLocalPosition();
        if (std::fabs(pos.x - targetX) <= 1.0f || elapsed > 3.0f) {
            co_return;
        }
        const float dt = MatchFrameTime(*this);
        const float step = dt * CanvasWidth() * speedFactor;
        const float x =
            std::fabs(targetX - pos.x) <= step ? targetX : pos.x + (targetX > pos.x ? step : -step);
        GetNode().SetLocalPosition({x, pos.y, pos.z});
        elapsed += dt;
        co_await WaitEndOfFrame();
    }
}

}  // namespace bivo
