#include "platform/ui/grid_container.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace bivo {

void GridContainer::Awake() {
    GetNode().SetLayoutGroup(this);
}

void GridContainer::OnDestroy() {
    if (GetNode().GetLayoutGroup() == this) {
        GetNode().SetLayoutGroup(nullptr);
    }
}

void GridContainer::ArrangeChildren(Node& node, const Rect& own) {
    int columns = columnCount;
    if (columns <= 0) {
        const float usable = own.width - paddingLeft + spacing.x;
        columns = std::max(1, static_cast<int>(std::floor(usable / (cellSize.x + spacing.x))));
    }
    int shown = 0;
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        shown += node.GetChild(i).IsActiveSelf() ? 1 : 0;
    }
    const int usedColumns = std::min(columns, std::max(shown, 1));
    const float blockWidth = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    float left = paddingLeft;
    if (centerHorizontally) {
        left = (own.width - blockWidth) * 0.5f;
    }
    int index = 0;
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        Node& child = node.GetChild(i);
        if (!child.IsActiveSelf()) {
            continue;
        }
        const int col = index % columns;
        const int row = index / columns;
        ++index;
        RectTransform& rt = child.AddRectTransform();
        // Anchored at the parent's upper-left corner, pivot at the cell's centre.
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.pivot = {0.5f, 0.5f};
        rt.sizeDelta = cellSize;
        const float x = left + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f;
        const float y = -(paddingTop + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f);
        child.SetLocalPosition(x, y);
    }
}

}  // namespace bivo
