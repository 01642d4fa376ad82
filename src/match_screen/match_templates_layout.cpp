/*
 * Builds the node trees copied for squares, headers and stars. Each builder returns a function
 * that adds a fresh subtree under the parent it is given and hands back the subtree's root, so no
 * node exists until the template is called. Both square kinds share the helpers for layers,
 * balloon and view script; they differ in the picture they carry and in the tree's link arrow.
 */
#include "match_screen/match_templates_layout.h"

#include "match_screen/header_square_script.h"
#include "match_screen/inner_square_script.h"

namespace bivo {

namespace {

// Depths inside a square, relative to the square (smaller is in front). The link arrow lies over
// the backgrounds of its own and the next square but under trees and tents, so it reads as a
// path from the tree to its tent.
constexpr float Z_BKG = 0.0f;
// At size 1.7 the arrow reaches 0.85 from its square's centre, which is 0.35 past the edge at 0.5,
// so its depth also matters against the neighbour's layers.
constexpr float Z_LINK = -0.005f;
constexpr float Z_PICTURE = -0.01f;
// On a square at -0.1 the balloon lands at -0.13, just behind the premise frames that
// next_step_script.cpp puts at -0.14; moving it further forward than -0.04 would cover them.
constexpr float Z_BALLOON = -0.03f;

Node& AddLayer(Node& square, const char* name, const char* sprite, float size, Vec3 position) {
    Node& layer = square.AddChild(name);
    layer.SetLocalPosition(position);
    SpriteRenderer& renderer = layer.AddSprite(sprite);
    renderer.size = {size, size};
    return layer;
}

// The star is handed over as a template rather than a node, so a square carries no star until its
// script calls for one.
BivoInnerSquareScript& AddSquareView(Node& square) {
    auto& view = square.AddBehaviour<BivoInnerSquareScript>();
    view.linkSpriteTents = {"tent_1.svg", "tent_2.svg", "tent_3.svg"};
    view.linkSpriteTrees = {"tree_1.svg", "tree_2.svg", "tree_3.svg"};
    view.linkSpriteBallonAdjacent = "balloon_adjacent.svg";
    view.linkSpriteBallonMissingTent = "balloon_missing_tent.svg";
    view.linkSpriteBallonMissingTree = "balloon_missing_tree.svg";
    view.linkSpriteBallonSharedTent = "balloon_shared_tent.svg";
    view.smallStarTemplate = BuildSmallStarTemplate();
    return view;
}

// Half a square wide and centred at 0.27, the balloon spans 0.02 to 0.52 on both axes: one quarter
// of the square, with a sliver over the edge.
void AddBalloon(Node& square) {
    Node& balloon = AddLayer(square, "LayerErrorBalloon", "balloon_adjacent.svg", 0.5f,
                             {0.27f, 0.27f, Z_BALLOON});
    balloon.SetActive(false);
}

}  // namespace

NodeTemplate BuildPlaySquareTemplate() {
    return [](Node& parent) -> Node& {
        Node& square = parent.AddChild("InnerSquare");
        AddLayer(square, "LayerBkg", "square_bkg.svg", 1.0f, {0.0f, 0.0f, Z_BKG});
        AddLayer(square, "LayerTent", "tent_1.svg", 0.82f, {0.0f, 0.0f, Z_PICTURE});
        AddBalloon(square);
        AddSquareView(square);
        return square;
    };
}

NodeTemplate BuildTreeSquareTemplate() {
    return [](Node& parent) -> Node& {
        Node& square = parent.AddChild("InnerSquare");
        AddLayer(square, "LayerBkg", "square_bkg.svg", 1.0f, {0.0f, 0.0f, Z_BKG});
        AddLayer(square, "LayerTree", "tree_1.svg", 0.92f, {0.0f, 0.0f, Z_PICTURE});
        // The arrow's picture starts at its centre and points right: scaled so that its tip
        // reaches well into the tent's square.
        AddLayer(square, "LayerLink", "link_arrow.svg", 1.7f, {0.0f, 0.0f, Z_LINK})
            .SetActive(false);
        AddBalloon(square);
        AddSquareView(square);
        return square;
    };
}

NodeTemplate BuildHeaderTemplate() {
    return [](Node& parent) -> Node& {
        Node& header = parent.AddChild("Header");
        Node& backdrop = header.AddChild("HeaderBkg");
        // Positive depth is further back, so the backdrop stays behind the count at 0 and the
        // label at -0.01.
        backdrop.SetLocalPosition({0.0f, 0.0f, 0.01f});
        SpriteRenderer& backdropSprite = backdrop.AddSprite("square_bkg.svg");
        backdropSprite.size = {0.92f, 0.92f};
        backdropSprite.color = Color::FromBytes(12, 58, 32, 215);
        Node& count = header.AddChild("TentsCountText");
        TextRenderer& countText = count.AddText("0");
        countText.size = BivoHeaderSquareScript::COUNT_CHARACTER_SIZE;
        countText.bold = true;
        countText.color = BivoHeaderSquareScript::COLOR_NEUTRAL_TENTS;
        Node& seq = header.AddChild("HeaderSeqNumText");
        seq.SetLocalPosition({0.0f, 0.0f, -0.01f});
        TextRenderer& seqText = seq.AddText("#1");
        seqText.size = BivoHeaderSquareScript::SEQ_NUM_CHARACTER_SIZE;
        seqText.color = Color::FromBytes(220, 255, 220, 200);
        auto& view = header.AddBehaviour<BivoHeaderSquareScript>();
        // The pointers refer to children of this same copy, so each header drives its own texts.
        view.linkTentsCountText = &count;
        view.linkHeaderSeqNumText = &seq;
        return header;
    };
}

NodeTemplate BuildSmallStarTemplate() {
    return [](Node& parent) -> Node& {
        Node& star = parent.AddChild("SmallStar");
        star.AddSprite("star_small.svg").size = {0.8f, 0.8f};
        return star;
    };
}

}  // namespace bivo
