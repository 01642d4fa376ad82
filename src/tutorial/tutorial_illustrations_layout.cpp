/*
 * Assembles small UI subtrees from images and attaches to each the script that animates it, so a
 * caller only has to place the node it gets back. The scripts' settings and links are filled in
 * right after they are attached. The images all have raycastTarget switched off, as they are there
 * to be looked at and not to be hit.
 */
#include "tutorial/tutorial_illustrations_layout.h"

#include <utility>

#include "platform/render/color.h"
#include "platform/ui/widgets.h"
#include "tutorial/explain_anim_drag_helper_script.h"
#include "tutorial/explain_anim_pinch_helper_script.h"
#include "tutorial/tutorial_hand_click_anim_helper.h"
#include "tutorial/tutorial_tent_tree_placement_anim_helper.h"

namespace bivo {

namespace {

// Taken from the script attached to the tent, so the grid drawn here keeps to the same unit.
constexpr float SQUARE = BivoTutorialTentTreePlacementAnimHelper::SQUARE_CANVAS_UNITS;

// A node of one grid square, anchored at the picture's lower-left corner.
Node& GridSquare(Node& parent, std::string name, std::string sprite, int line, int col,
                 Color color = Color::White()) {
    Node& node = CreateImage(parent, std::move(name), std::move(sprite), {SQUARE, SQUARE}, color);
    node.GetRectTransform()->SetFixed({0.0f, 0.0f}, {SQUARE, SQUARE});
    node.SetLocalPosition(static_cast<float>(col) * SQUARE, static_cast<float>(line) * SQUARE);
    return node;
}

}  // namespace

Node& BuildTutorialTentTreePlacementIllustration(Node& parent, std::string name) {
    Node& root = CreateUiNode(parent, std::move(name), {3.0f * SQUARE, 3.0f * SQUARE});
    // The result is dereferenced without a test, so the text has to stay a colour that
    // ParseHtmlColor accepts.
    const Color grass = *ParseHtmlColor("#27d169");
    for (int line = 0; line < 3; ++line) {
        for (int col = 0; col < 3; ++col) {
            Node& square =
                GridSquare(root, "Square_L" + std::to_string(line) + "_C" + std::to_string(col),
                           "square_bkg.svg", line, col, grass);
            square.GetSprite()->raycastTarget = false;
        }
    }
    GridSquare(root, "Tree", "tree_1.svg", 1, 1).GetSprite()->raycastTarget = false;

    Node& tent = GridSquare(root, "Tent", "tent_1.svg", 2, 1);
    tent.GetSprite()->raycastTarget = false;
    // The marks are children of the tent, so they move along with it, and are anchored at the
    // corner opposite the grid's {0, 0}. The explicit Node& return type matters: a deduced one
    // would return a copy, and the helper needs the address of the real node.
    auto mark = [&tent](std::string markName, std::string sprite) -> Node& {
        Node& node = CreateImage(tent, std::move(markName), std::move(sprite), {80.0f, 80.0f});
        node.GetRectTransform()->SetFixed({1.0f, 1.0f}, {80.0f, 80.0f});
        node.GetSprite()->raycastTarget = false;
        return node;
    };
    auto& helper = tent.AddBehaviour<BivoTutorialTentTreePlacementAnimHelper>();
    helper.linkValid = &mark("MarkValid", "mark_valid.svg");
    helper.linkInvalid = &mark("MarkInvalid", "mark_invalid.svg");
    return root;
}

Node& BuildTutorialHandClickUi(Node& parent, std::string name, Vec2 size, float timeClickAnim,
                               float timeDelayBetweenClicks, float timeDelayToStartFirstAnim) {
    Node& hand = CreateImage(parent, std::move(name), "hand_up.svg", size);
    hand.GetSprite()->preserveAspect = true;
    hand.GetSprite()->raycastTarget = false;
    // Hidden at first, so nothing shows during the first delay; the helper enables the image when
    // its first tap begins.
    hand.GetSprite()->enabled = false;
    auto& helper = hand.AddBehaviour<BivoTutorialHandClickAnimHelper>();
    helper.timeClickAnim = timeClickAnim;
    helper.timeDelayBetweenClicks = timeDelayBetweenClicks;
    helper.timeDelayToStartFirstAnim = timeDelayToStartFirstAnim;
    return hand;
}

Node& BuildExplainPinchIllustration(Node& parent, std::string name, Vec2 size) {
    Node& fingers = CreateImage(parent, std::move(name), "hand_two_fingers_apart.svg", size);
    fingers.GetSprite()->preserveAspect = true;
    fingers.GetSprite()->raycastTarget = false;
    auto& helper = fingers.AddBehaviour<BivoExplainAnimPinchHelperScript>();
    // The same picture the image was created with, so the first switch goes to animB and is
    // visible.
    helper.animA = "hand_two_fingers_apart.svg";
    helper.animB = "hand_two_fingers_together.svg";
    return fingers;
}

Node& BuildExplainDragIllustration(Node& parent, std::string name, Vec2 size) {
    Node& hand = CreateImage(parent, std::move(name), "hand_down.svg", size);
    hand.GetSprite()->preserveAspect = true;
    hand.GetSprite()->raycastTarget = false;
    // The sway is centred on the node's position when the script starts, so a caller should place
    // the returned node before that.
    hand.AddBehaviour<BivoExplainAnimDragHelperScript>();
    return hand;
}

}  // namespace bivo
