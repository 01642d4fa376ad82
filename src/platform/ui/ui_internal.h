#pragma once

#include <vector>

#include "platform/scene/node.h"

namespace bivo {

class Canvas;

// Helpers shared by the parts of the UI system (layout, pointer, drawing).
namespace ui_detail {

inline bool IsShown(const Node& node) {
    return node.IsActiveInHierarchy() && !node.IsDestroyed();
}

// A few canvases: an insertion sort keeps root order for equal orders and allocates nothing.
void SortBySortingOrder(std::vector<Canvas*>& canvases);

}  // namespace ui_detail
}  // namespace bivo
