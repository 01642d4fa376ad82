#pragma once

#include <vector>

#include "platform/render/math.h"

namespace bivo {

// The part of the screen that shows the board: what no bar, panel, overlay, strip or floating
// header covers. Every cover that reaches into the area pushes in the one side that keeps the
// most of it (a bar along the bottom lifts the bottom edge, a button at the left edge moves the
// left edge), so the area is one rectangle. A cover that overlaps nothing changes nothing; an
// area pushed to nothing keeps a sliver of one unit, so the camera always has a place to frame.
Rect ComputeFreeArea(const Rect& screen, const std::vector<Rect>& covers);

}  // namespace bivo
