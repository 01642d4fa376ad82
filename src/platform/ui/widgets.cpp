/*
 * Builds ready-made UI subtrees out of a few layers: a bare node with a rect, then an image or a
 * label on such a node, then the controls, which combine these and add their behaviour to the
 * background node. The controls create their child nodes first and link them to the behaviour
 * afterwards.
 */
#include "platform/ui/widgets.h"

#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"

namespace bivo {

Node& CreateUiNode(Node& parent, std::string name, Vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    node.AddRectTransform().sizeDelta = size;
    return node;
}

void StretchToParent(Node& node, float left, float bottom, float right, float top) {
    RectTransform& rt = node.AddRectTransform();
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 0.5f};
    // The margins shrink the node and shift its centre. In a parent 300 wide, left 20 and right 10
    // give a width of 270 and an offset of 5, so the node runs from -130 to 140 inside -150 to
    // 150. This holds for the central pivot set above.
    rt.sizeDelta = {-(left + right), -(bottom + top)};
    node.SetLocalPosition((left - right) * 0.5f, (bottom - top) * 0.5f);
}

Node& CreateImage(Node& parent, std::string name, std::string sprite, Vec2 size, Color color) {
    Node& node = CreateUiNode(parent, std::move(name), size);
    node.AddSprite(std::move(sprite)).color = color;
    return node;
}

Node& CreateLabel(Node& parent, std::string name, std::string text, Vec2 size, float fontSize,
                  Color color, TextAlignH alignH) {
    Node& node = CreateUiNode(parent, std::move(name), size);
    TextRenderer& t = node.AddText(std::move(text));
    t.size = fontSize;
    t.color = color;
    t.alignH = alignH;
    return node;
}

Button& CreateButton(Node& parent, std::string name, std::string sprite, Vec2 size,
                     std::string text, float fontSize, Color textColor) {
    Node& node = CreateImage(parent, std::move(name), std::move(sprite), size);
    if (!text.empty()) {
        Node& label = CreateLabel(node, "Text", std::move(text), size, fontSize, textColor);
        // Replaces the fixed size given just before, so the label follows the button when that is
        // resized.
        StretchToParent(label);
    }
    return node.AddBehaviour<Button>();
}

Slider& CreateSlider(Node& parent, std::string name, Vec2 size, Color backColor, Color fillColor,
                     std::string handleSprite) {
    Node& node = CreateImage(parent, std::move(name), "", size, backColor);
    Node& fill = CreateImage(node, "Fill", "", size, fillColor);
    // Hits are left to the background. The handle is 1.6 times the slider's height, so at height
    // 50 it is 80 and sticks out 15 on both sides; that overhang catches no presses.
    fill.GetSprite()->raycastTarget = false;
    const float handleSize = size.y * 1.6f;
    Node& handle = CreateImage(node, "Handle", std::move(handleSprite), {handleSize, handleSize});
    handle.GetSprite()->raycastTarget = false;
    Slider& slider = node.AddBehaviour<Slider>();
    slider.fillNode = &fill;
    slider.handleNode = &handle;
    slider.SetValue(0.0f, false);
    return slider;
}

TextInput& CreateTextInput(Node& parent, std::string name, Vec2 size, float fontSize,
                           std::string placeholder) {
    Node& node = CreateImage(parent, std::move(name), "", size, Color::White());
    Node& text = CreateLabel(node, "Text", "", size, fontSize, Color::Black(), TextAlignH::Left);
    // The side margins grow with the font: size 40 leaves 16 units on the left and on the right.
    StretchToParent(text, fontSize * 0.4f, 0, fontSize * 0.4f, 0);
    text.GetText()->wrap = false;
    TextInput& input = node.AddBehaviour<TextInput>();
    input.placeholder = std::move(placeholder);
    input.textNode = &text;
    // Has to follow the two assignments above, so that the refresh finds the placeholder and the
    // label in place.
    input.RefreshShownText();
    return input;
}

}  // namespace bivo
