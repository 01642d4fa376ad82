#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace bivo {

void Canvas::Awake() {
    RectTransform& rt = GetNode().AddRectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.0f, 0.0f};
    rt.localRect = {0, 0, width_, height_};
    rt.canvasRect = rt.localRect;
    // Sized for the screen at once, so a screen reading the canvas size while it is being built
    // gets the real one.
    if (const UiSystem* ui = FindUiSystem(GetNode())) {
        ApplyScreen(ui->GetScreenWidth(), ui->GetScreenHeight(), ui->GetSafeArea());
    }
}

void Canvas::ApplyScreen(float widthPixels, float heightPixels, const Rect& safeAreaPixels) {
    const float w = std::max(widthPixels, 1.0f);
    const float h = std::max(heightPixels, 1.0f);
    // The whole reference fits; the longer side gets the extra room.
    scale_ = std::min(w / CANVAS_REFERENCE_WIDTH, h / CANVAS_REFERENCE_HEIGHT);
    width_ = w / scale_;
    height_ = h / scale_;
    safeArea_ = {safeAreaPixels.x / scale_, safeAreaPixels.y / scale_,
                 safeAreaPixels.width / scale_, safeAreaPixels.height / scale_};
    RectTransform& rt = GetNode().AddRectTransform();
    rt.sizeDelta = {width_, height_};
    rt.localRect = {0, 0, width_, height_};
    rt.toCanvas = Affine2{};
    rt.canvasRect = rt.localRect;
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return {p.x / scale_, p.y / scale_};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return {p.x * scale_, p.y * scale_};
}

Node& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    Node& node = scene.CreateRoot(std::move(name));
    Canvas& canvas = node.AddBehaviour<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return node;
}

}  // namespace bivo
