#pragma once

#include <string>

#include "platform/render/color.h"
#include "platform/render/math.h"

namespace bivo {

// The picture of a node: an SVG (or PNG) file in resources/sprites/, named by its path inside that
// folder with its extension ("tent_1.svg", "buttons/round.svg"). An empty name draws a plain
// rectangle in the colour (panels, backdrops, the squares' backgrounds).
//
// On a world node the picture is `size` world units large, centred on the node (times the node's
// world scale and rotation). On a UI node (one with a RectTransform) it fills the node's rect and
// `size` is not used; with preserveAspect it is fitted inside the rect keeping the picture's shape.
struct SpriteRenderer {
    std::string sprite;
    Color color = Color::White();  // tint and opacity
    bool flipX = false;            // horizontal mirror
    bool enabled = true;           // drawn at all
    Vec2 size{1.0f, 1.0f};         // world units, world nodes only
    bool preserveAspect = false;   // UI nodes only
    bool raycastTarget = true;     // UI nodes only: found by the hit test (and so blocks touches)
    // Set by a button for its pressed and disabled looks; multiplies color when drawn.
    Color stateTint = Color::White();
    // A widget's highlight (a hovered button): drawn this much lighter, towards white.
    float stateLighten = 0.0f;
};

}  // namespace bivo
