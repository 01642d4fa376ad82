#pragma once

#include "platform/render/math.h"

namespace bivo {

class Node;

// The layout rectangle of a UI node (a node under a Canvas). Positions are in canvas units.
//
// The anchors are fractions (0-1) of the parent's rect: anchorMin is the lower-left anchor,
// anchorMax the upper-right. With both equal the node keeps a fixed size (sizeDelta) at that
// point of its parent; with them apart it stretches, and sizeDelta is how much larger than the
// anchor box it is (negative = inset). The node's local position x, y is its anchored position:
// the offset of its pivot from the anchor point (the pivot is the fraction of its own rect that
// sits there; 0.5, 0.5 = centre). The node's scale and rotation apply about the pivot, to the
// node and everything under it.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // Written by the layout pass every frame (and on demand through UiSystem):
    // the rect in the node's own space (x, y relative to the pivot), ...
    Rect localRect;
    // ... the map from that space to canvas units (origin at the canvas's lower-left corner), ...
    Affine2 toCanvas;
    // ... and the rect's bounding box in canvas units.
    Rect canvasRect;

    // Shorthands for common set-ups.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchored at one point of the parent with a fixed size; the pivot at the same point.
    void SetFixed(Vec2 anchorAndPivot, Vec2 size) {
        anchorMin = anchorMax = pivot = anchorAndPivot;
        sizeDelta = size;
    }
    float GetWidth() const { return localRect.width; }
    float GetHeight() const { return localRect.height; }
};

// A component that places the children of its node before the layout pass computes their rects
// (the grid container). The node calls it once per layout pass.
class LayoutGroup {
public:
    virtual ~LayoutGroup() = default;
    virtual void ArrangeChildren(Node& node, const Rect& ownLocalRect) = 0;
};

}  // namespace bivo
