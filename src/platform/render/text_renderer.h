#pragma once

#include <string>

#include "platform/render/color.h"

namespace bivo {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// What a label is drawn with after fitting it to its box.
struct TextFit {
    std::string forText;  // the text, line height, face and box this fit was made for
    float forPixels = -1.0f;
    float forWidth = -1.0f;
    float forHeight = -1.0f;
    bool forBold = false;
    bool forWrap = false;
    float fontPixels = 0.0f;  // the line height to draw with
    bool cut = false;         // the text did not fit even at the smallest size
    std::string shown;        // when cut: the text shortened, with an ellipsis
};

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
    // UI nodes only: a text too big for its box is drawn smaller, down to minFitScale of its
    // size, and beyond that cut short with an ellipsis, so it never spills out of the box.
    bool fitToBox = true;
    float minFitScale = 0.6f;
    // The last fit the engine worked out for this label (kept so it is measured only when the
    // text, its size or its box change).
    mutable TextFit fit;
};

}  // namespace bivo
