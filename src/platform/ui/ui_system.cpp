/*
 * Turns the node trees under the active canvases into rectangles. A layout pass first gathers and
 * orders the canvases, then sizes each one from the stored screen values, then walks down its
 * nodes recursively. Each child's rect is worked out from its parent's finished rect and
 * transform, so the walk has to go from the top down.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_internal.h"

namespace bivo {

UiSystem* FindUiSystem(const Node& node) {
    return node.GetWorld().GetUiSystem();
}

namespace ui_detail {

// Insertion sort in place. The comparison is strict, so canvases with equal orders keep the order
// they were collected in: orders 2, 0, 2 become 0, 2, 2 with the first 2 still ahead of the
// second.
void SortBySortingOrder(std::vector<Canvas*>& canvases) {
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder;
             --j) {
            std::swap(canvases[j - 1], canvases[j]);
        }
    }
}

}  // namespace ui_detail

using ui_detail::IsShown;
using ui_detail::SortBySortingOrder;

namespace {

// All four corners are needed because a rotation can make any of them the extreme one. The box may
// be larger than the rect itself: a 100 x 100 square turned by 45 degrees gives about 141 x 141.
Rect BoundsOf(const Affine2& t, const Rect& r) {
    const Vec2 corners[4] = {t.Apply({r.x, r.y}), t.Apply({r.XMax(), r.y}),
                             t.Apply({r.x, r.YMax()}), t.Apply({r.XMax(), r.YMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Lays out the children of a node whose rect is known.
void LayoutChildren(Node& node) {
    RectTransform& parent = *node.GetRectTransform();
    if (LayoutGroup* group = node.GetLayoutGroup()) {
        group->ArrangeChildren(node, parent.localRect);
    }
    const Rect& pr = parent.localRect;
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        Node& child = node.GetChild(i);
        if (!child.IsActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        RectTransform* rt = child.GetRectTransform();
        if (rt == nullptr) {
            // A plain node under a canvas fills its parent.
            rt = &child.AddRectTransform();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->sizeDelta = {0, 0};
        }
        // Anchors are fractions of the parent's rect and sizeDelta is added to the span between
        // them. With a parent at x -270 and width 540, anchors 0 and 1 and a delta of -40, the
        // span is -270 to 270 and w is 500.
        const float ax0 = pr.x + pr.width * rt->anchorMin.x;
        const float ax1 = pr.x + pr.width * rt->anchorMax.x;
        const float ay0 = pr.y + pr.height * rt->anchorMin.y;
        const float ay1 = pr.y + pr.height * rt->anchorMax.y;
        const float w = ax1 - ax0 + rt->sizeDelta.x;
        const float h = ay1 - ay0 + rt->sizeDelta.y;
        const Vec3 pos = child.GetLocalPosition();
        const Vec2 pivotPos{ax0 + (ax1 - ax0) * rt->pivot.x + pos.x,
                            ay0 + (ay1 - ay0) * rt->pivot.y + pos.y};
        // The rect is stored relative to the pivot, so its origin is the point that toCanvas
        // moves, turns and scales.
        rt->localRect = {-w * rt->pivot.x, -h * rt->pivot.y, w, h};
        const Vec2 scale = child.GetLocalScale();
        const float rotation = child.GetLocalRotation();
        // Without rotation or scale only the translation differs from the parent's, so the full
        // matrix product is skipped.
        if (rotation == 0.0f && scale.x == 1.0f && scale.y == 1.0f) {
            rt->toCanvas = parent.toCanvas;
            rt->toCanvas.tx += parent.toCanvas.a * pivotPos.x + parent.toCanvas.c * pivotPos.y;
            rt->toCanvas.ty += parent.toCanvas.b * pivotPos.x + parent.toCanvas.d * pivotPos.y;
        } else {
            rt->toCanvas = parent.toCanvas * Affine2::Compose(pivotPos, rotation, scale);
        }
        rt->canvasRect = BoundsOf(rt->toCanvas, rt->localRect);
        LayoutChildren(child);
    }
}

}  // namespace

void UiSystem::SetScreen(float widthPixels, float heightPixels, const Rect& safeAreaPixels) {
    screenWidth_ = widthPixels;
    screenHeight_ = heightPixels;
    safeArea_ = safeAreaPixels;
}

void UiSystem::CollectCanvases(const World& world) {
    canvases_.clear();
    world.ForEachRoot([&](Node& root) {
        if (!IsShown(root)) {
            return;
        }
        if (Canvas* c = root.GetBehaviour<Canvas>()) {
            if (c->IsActiveAndEnabled()) {
                canvases_.push_back(c);
            }
        }
    });
    SortBySortingOrder(canvases_);
}

void UiSystem::Layout(World& world) {
    CollectCanvases(world);
    for (Canvas* canvas : canvases_) {
        canvas->ApplyScreen(screenWidth_, screenHeight_, safeArea_);
        LayoutChildren(canvas->GetNode());
    }
}

}  // namespace bivo
