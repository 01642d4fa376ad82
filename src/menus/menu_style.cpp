/*
 * Builds the small pieces the menu screens are put together from, and maps a difficulty to its
 * colour and its translation key. Each Create function makes its nodes under the given parent and
 * returns the outer one, so the caller can still move or change it. Labels with translated wording
 * are also added to the caller's list, through which the screen's translation pool gets them.
 */
#include "menus/menu_style.h"

#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace bivo::menu_style {

Color DifficultyColor(BivoDifficultyType diff) {
    switch (diff) {
        case BivoDifficultyType::EASY:
            return Color::FromBytes(0x3f, 0xbf, 0x6f);
        case BivoDifficultyType::MEDIUM:
            return Color::FromBytes(0x2f, 0x9f, 0xd8);
        case BivoDifficultyType::HARD:
            return Color::FromBytes(0xf0, 0x9a, 0x2c);
        case BivoDifficultyType::EXTREME:
            return Color::FromBytes(0xe2, 0x5a, 0x48);
        case BivoDifficultyType::INSANE:
            return Color::FromBytes(0x8e, 0x5b, 0xd8);
    }
    // Reached only by a value outside the five cases, such as a number cast to the enum; it gets
    // the same green as EASY.
    return GREEN_BUTTON;
}

std::string DifficultyNameKey(BivoDifficultyType diff) {
    switch (diff) {
        case BivoDifficultyType::EASY:
            return "TextTransDiffEasy";
        case BivoDifficultyType::MEDIUM:
            return "TextTransDiffMedium";
        case BivoDifficultyType::HARD:
            return "TextTransDiffHard";
        case BivoDifficultyType::EXTREME:
            return "TextTransDiffExtreme";
        case BivoDifficultyType::INSANE:
            return "TextTransDiffInsane";
    }
    return "TextTransDiffEasy";
}

Node& CreateCoinsBox(Node& parent, Vec2 anchorAndPivot, Vec2 offset) {
    Node& box = CreateImage(parent, "CoinsBox", "menus/pill.svg", {300.0f, 110.0f},
                            Color::FromBytes(0, 0, 0, 70));
    // Anchor and pivot are the same point, so the offset runs from it: with {1, 0.5} and x = -40
    // the box's right edge lies 40 units inside the parent's.
    box.GetRectTransform()->SetFixed(anchorAndPivot, {300.0f, 110.0f});
    box.SetLocalPosition(offset.x, offset.y);
    box.GetSprite()->raycastTarget = false;
    Node& coin = CreateImage(box, "ImageCoin", "coin.svg", {96.0f, 96.0f});
    coin.GetRectTransform()->SetFixed({0.0f, 0.5f}, {96.0f, 96.0f});
    coin.SetLocalPosition(10.0f, 0.0f);
    coin.GetSprite()->raycastTarget = false;
    Node& text = CreateLabel(box, "TextTotalCoins", "0", {180.0f, 100.0f}, 66.0f, Color::White(),
                             TextAlignH::Center);
    text.GetRectTransform()->SetFixed({1.0f, 0.5f}, {180.0f, 100.0f});
    // The coin covers 10 to 106 of the box's 300 units and the text 106 to 286, so a wider coin or
    // text would make them overlap.
    text.SetLocalPosition(-14.0f, 0.0f);
    text.GetText()->bold = true;
    return box;
}

Node& CreatePanelsContainer(Node& canvas) {
    // No picture, just the translucent colour; the 100 by 100 size gives way to the parent's once
    // stretched.
    Node& container = CreateImage(canvas, "ContainerPanels", "", {100.0f, 100.0f}, DIM);
    StretchToParent(container);
    return container;
}

Node& CreateTranslatedLabel(Node& parent, const std::string& key, Vec2 size, float fontSize,
                            Color color, std::vector<Node*>& translated, bool bold) {
    Node& label = CreateLabel(parent, key, "", size, fontSize, color);
    label.GetText()->bold = bold;
    // The list holds pointers to the nodes, so a label must not be destroyed while the list is
    // still in use.
    translated.push_back(&label);
    return label;
}

void Place(Node& node, Vec2 anchorAndPivot, Vec2 size, Vec2 position) {
    node.GetRectTransform()->SetFixed(anchorAndPivot, size);
    node.SetLocalPosition(position.x, position.y);
}

void NoRaycast(Node& node) {
    if (node.GetSprite() != nullptr) {
        node.GetSprite()->raycastTarget = false;
    }
}

Node& CreatePageTopBar(Node& canvas, const std::string& titleKey, std::vector<Node*>& translated) {
    Node& bar = CreateUiNode(canvas, "TopBar");
    bar.GetRectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar.GetRectTransform()->pivot = {0.5f, 1.0f};
    // The width is added to the span between the two anchors, so 0 means as wide as the canvas;
    // the bar hangs 200 units down from the top edge.
    bar.GetRectTransform()->sizeDelta = {0.0f, 200.0f};
    Button& back = CreateButton(bar, "ButtonReturn", "menus/button_home.svg", {140.0f, 140.0f});
    Place(back.GetNode(), {0.0f, 0.5f}, {140.0f, 140.0f}, {40.0f, 0.0f});
    Node& title = CreateTranslatedLabel(bar, titleKey, {360.0f, 130.0f}, 76.0f, Color::White(),
                                        translated, true);
    Place(title, {0.5f, 0.5f}, {360.0f, 130.0f}, {0.0f, 0.0f});
    title.GetText()->wrap = false;
    CreateCoinsBox(bar, {1.0f, 0.5f}, {-40.0f, 0.0f});
    return bar;
}

}  // namespace bivo::menu_style
