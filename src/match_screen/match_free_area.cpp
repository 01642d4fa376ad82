#include "match_screen/match_free_area.h"

#include <algorithm>

namespace bivo {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

float Area(float width, float height) {
    return std::max(width, 0.0f) * std::max(height, 0.0f);
}

// The free rect with the cover cut off on the side that leaves the most.
Rect CutAway(const Rect& free, const Rect& cover) {
    const float left = cover.XMax() - free.x;    // push the left edge past the cover
    const float right = free.XMax() - cover.x;   // pull the right edge before it
    const float bottom = cover.YMax() - free.y;  // lift the bottom edge above it
    const float top = free.YMax() - cover.y;     // lower the top edge below it
    const Rect options[] = {
        {free.x + left, free.y, free.width - left, free.height},
        {free.x, free.y, free.width - right, free.height},
        {free.x, free.y + bottom, free.width, free.height - bottom},
        {free.x, free.y, free.width, free.height - top},
    };
    const Rect* best = &options[0];
    for (const Rect& option : options) {
        if (Area(option.width, option.height) > Area(best->width, best->height)) {
            best = &option;
        }
    }
    return *best;
}

}  // namespace

Rect ComputeFreeArea(const Rect& screen, const std::vector<Rect>& covers) {
    Rect free = screen;
    // The area only shrinks, so a cover once outside it stays outside: one pass is enough.
    for (const Rect& cover : covers) {
        if (cover.width > 0.0f && cover.height > 0.0f && Overlaps(free, cover)) {
            free = CutAway(free, cover);
        }
    }
    if (free.width < 1.0f) {
        free.width = 1.0f;
        free.x = std::clamp(free.x, screen.x, screen.XMax() - 1.0f);
    }
    if (free.height < 1.0f) {
        free.height = 1.0f;
        free.y = std::clamp(free.y, screen.y, screen.YMax() - 1.0f);
    }
    return free;
}

}  // namespace bivo
