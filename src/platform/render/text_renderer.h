#pragma once

#include <string>

#include "platform/render/color.h"

namespace bivo {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// Text drawn by a node, in DejaVu Sans. "<b>...</b>" inside the text switches to bold; '\n'
// breaks lines.
//
// `size` is the height of one line: in world units on a world node (the text is placed around
// the node's position according to the alignment and follows its scale and rotation), in canvas
// units on a UI node (the text is laid out inside the node's rect, aligned within it, and wrapped
// at its width when wrap is on).
struct TextRenderer {
    std::string text;
    Color color = Color::White();
    float size = 0.5f;
    bool bold = false;  // the whole text bold (tags can only add bold)
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;            // UI nodes only
    bool enabled = true;         // drawn at all
    bool raycastTarget = false;  // UI nodes only
};

}  // namespace bivo
