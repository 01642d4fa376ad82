#pragma once

#include <string>

#include "platform/render/color.h"
#include "platform/render/math.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"

namespace bivo {

class Button;
class Node;
class Slider;
class TextInput;

// On a UI node, a sprite is an image and a text is a label.
using Image = SpriteRenderer;
using Label = TextRenderer;

// Small builders used by the screen layouts. Every created node has a RectTransform; the
// defaults put it at the centre of its parent with the given size.
Node& CreateUiNode(Node& parent, std::string name, Vec2 size = {100.0f, 100.0f});
// Makes a UI node fill its parent, inset by margins in canvas units (sets anchors, size delta,
// pivot and the anchored position).
void StretchToParent(Node& node, float left = 0, float bottom = 0, float right = 0, float top = 0);
// An image: a sprite from resources/sprites/ ("" = a plain rectangle in the colour).
Node& CreateImage(Node& parent, std::string name, std::string sprite, Vec2 size,
                  Color color = Color::White());
// A label that fills a rect of the given size; font size in canvas units (line height).
Node& CreateLabel(Node& parent, std::string name, std::string text, Vec2 size, float fontSize,
                  Color color = Color::White(), TextAlignH alignH = TextAlignH::Center);
// A button: an image with a child label "Text" (none when text is empty).
Button& CreateButton(Node& parent, std::string name, std::string sprite, Vec2 size,
                     std::string text = {}, float fontSize = 48.0f,
                     Color textColor = Color::White());
// A slider: background image, child "Fill" (fill colour) and "Handle" (handle sprite).
Slider& CreateSlider(Node& parent, std::string name, Vec2 size, Color backColor, Color fillColor,
                     std::string handleSprite = {});
// A text field: background image and child "Text" label.
TextInput& CreateTextInput(Node& parent, std::string name, Vec2 size, float fontSize,
                           std::string placeholder = {});

}  // namespace bivo
