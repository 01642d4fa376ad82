#pragma once

#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/math.h"
#include "platform/render/text_renderer.h"

namespace bivo {

// What a backend draws in one frame: a flat list of items in painter's order (first item at the
// back). The engine builds it from the scene tree, the camera and the canvases, so every backend
// draws the same picture and nothing about layout, depth order or opacity lives in a backend.
//
// Item geometry is in render pixels: origin at the TOP-left corner of the window, y growing
// downwards (what SDL expects), unlike screen points for input, which start at the bottom-left.
enum class DrawKind { Sprite, SolidRect, Text };

struct DrawItem {
    DrawKind kind = DrawKind::SolidRect;
    // Centre of the item and its unrotated size, in render pixels.
    float centerX = 0.0f;
    float centerY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Clockwise rotation on screen, degrees, about the centre.
    float angleDegrees = 0.0f;
    bool flipX = false;
    // Sprite on a UI node: fit the picture inside the box keeping its own aspect.
    bool preserveAspect = false;
    // Final colour: tint times the opacity of every enclosing group.
    Color color = Color::White();
    // Sprites and plain rectangles: drawn this much lighter, towards white (a hovered button).
    float lighten = 0.0f;
    // Sprite: file name inside resources/sprites/ (points into the node; valid while drawing).
    const std::string* sprite = nullptr;
    // Text: the text with its <b> tags, the line height in pixels and the layout inside the box.
    const std::string* text = nullptr;
    float fontPixels = 0.0f;
    bool bold = false;
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = false;  // wrap lines at the box width
    // A text with width 0 (world text) has no box: it is placed at the centre point, which the
    // alignment names (Left: the text starts there; Top: its first line's top is there).
};

struct DrawList {
    Color clearColor = Color::Black();
    std::vector<DrawItem> items;  // cleared, not freed, every frame
};

}  // namespace bivo
