/*
 * Registers itself as its node's layout group and, when asked to arrange, places the active
 * children in equal cells. Inactive children take no cell, so those after them move up. Positions
 * are measured from the parent's upper-left corner, with y falling for each row.
 */
#include "platform/ui/grid_container.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace bivo {

void GridContainer::Awake() {
    GetNode().SetLayoutGroup(this);
}

void GridContainer::OnDestroy() {
    // Another layout group may have taken this one's place, so only its own registration is
    // cleared.
    if (GetNode().GetLayoutGroup() == this) {
        GetNode().SetLayoutGroup(nullptr);
    }
}

int GridContainer::ColumnsThatFit(float width) const {
    // N columns need only N - 1 gaps, so one spacing is added before dividing: with the default
    // sizes, width 830 gives 840 / 210 = 4 columns.
    const float usable = width - paddingLeft + spacing.x;
    return std::max(1, static_cast<int>(std::floor(usable / (cellSize.x + spacing.x))));
}

int GridContainer::RowsThatFit(float height) const {
    const float usable = height - paddingTop + spacing.y;
    return std::max(0, static_cast<int>(std::floor(usable / (cellSize.y + spacing.y))));
}

void GridContainer::ArrangeChildren(Node& node, const Rect& own) {
    const int columns = columnCount > 0 ? columnCount : ColumnsThatFit(own.width);
    int shown = 0;
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        shown += node.GetChild(i).IsActiveSelf() ? 1 : 0;
    }
    // Fewer children than columns are centred as a narrower block; counting at least one column
    // keeps its width from going negative.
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
