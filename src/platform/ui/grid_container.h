#pragma once

#include "platform/render/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/rect_transform.h"

namespace bivo {

// Places the active children of its node in a grid of equal cells, row by row from the upper
// left corner: cellSize and spacing in canvas units, columns fixed by columnCount (0 = as many
// as fit the node's width). The block of cells is centred horizontally when centerHorizontally.
// Children's anchors, pivots, sizes and positions are set on every layout pass.
class GridContainer : public Behaviour, public LayoutGroup {
public:
    Vec2 cellSize{200.0f, 200.0f};
    Vec2 spacing{10.0f, 10.0f};
    int columnCount = 0;
    float paddingLeft = 0.0f;
    float paddingTop = 0.0f;
    bool centerHorizontally = true;

    void ArrangeChildren(Node& node, const Rect& ownLocalRect) override;
    // How many columns of cells a width holds (at least 1), and how many rows of cells lie wholly
    // inside a height below paddingTop (0 when not even one does).
    int ColumnsThatFit(float width) const;
    int RowsThatFit(float height) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace bivo
