/*
 * Builds the tutorial's full-screen explanation card and the four rule pictures it can show, drawn
 * from small character maps. BuildTutorialActionsLayout hands the panel container to
 * BuildPanelFullscreen, which creates the card, calls the picture builders and stores node
 * pointers in the tutorial script's links. The script later works through those links: it fills in
 * the title and body, switches one picture on and makes parts of it blink. PlaceTutorialPanelBody
 * is the one piece used after building, each time a step is shown. The screen's container link
 * must be set before the build.
 */
#include "match_screen/tutorial_actions_layout.h"

#include <string>
#include <utility>

#include "match_screen/match_screen_script.h"
#include "match_screen/tutorial_actions_script.h"
#include "platform/render/color.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "tutorial/tutorial_illustrations_layout.h"

namespace bivo {

namespace {

constexpr Color DARK_GREEN = Color::FromBytes(12, 58, 32);
// Used for squares that hold a tree or a tent, and again for the close button; the squares marked
// '.' take GRASS_GREEN.
constexpr Color UNKNOWN_GREEN = Color::FromBytes(0x22, 0x87, 0x49);
constexpr Color GRASS_GREEN = Color::FromBytes(0x27, 0xd1, 0x69);
// Alpha 110 of 255 lets the squares and counts under the strip show through.
constexpr Color HIGHLIGHT = Color::FromBytes(255, 226, 92, 110);
constexpr Color ARROW = Color::FromBytes(255, 200, 40);

// Pictures are drawn in squares of this many canvas units, from their lower-left corner.
constexpr float CELL = 100.0f;

// The fixed anchor at {0, 0} makes x and y count from the parent's lower-left corner. Raycasts are
// switched off so that a picture does not catch taps meant for the controls around it.
Node& Picture(Node& parent, std::string name, std::string sprite, float x, float y, Vec2 size,
              Color color = Color::White()) {
    Node& node = CreateImage(parent, std::move(name), std::move(sprite), size, color);
    node.GetRectTransform()->SetFixed({0.0f, 0.0f}, size);
    node.SetLocalPosition(x, y);
    node.GetSprite()->raycastTarget = false;
    return node;
}

Node& Cell(Node& parent, const std::string& name, std::string sprite, int line, int col, int lines,
           Color color = Color::White()) {
    return Picture(parent, name, std::move(sprite), static_cast<float>(col) * CELL,
                   static_cast<float>(lines - 1 - line) * CELL, {CELL, CELL}, color);
}

// The label is as large as a square and anchored like Picture, so a count lines up with its row or
// column when given the same x or y.
Node& Count(Node& parent, const std::string& name, int value, float x, float y) {
    Node& label = CreateLabel(parent, name, std::to_string(value), {CELL, CELL}, 60.0f, DARK_GREEN);
    label.GetRectTransform()->SetFixed({0.0f, 0.0f}, {CELL, CELL});
    label.SetLocalPosition(x, y);
    label.GetText()->bold = true;
    return label;
}

// Grid 1: a 4 x 4 board with its counts; a row without tents and a column with two tents take
// turns to light up, each with an arrow at its count.
void BuildGrid1(Node& panel, BivoMatchTutorialScript& tutorial) {
    // T tree, # tent. A solved board that keeps every rule: each tree has its own tent beside
    // it, no two tents touch, and the counts are the tents of each line.
    static const char* const ROWS[] = {"#T..", "...#", "#..T", "T..."};
    constexpr int N = 4;
    // One cell more than the board each way: the row counts take the left column and the column
    // counts the top row, which gives 500 x 500 units.
    Node& root = CreateUiNode(panel, "TutorialGrid1", {(N + 1) * CELL, (N + 1) * CELL});
    root.SetLocalPosition(0.0f, 200.0f);
    tutorial.linkFullscreenPanelTutorialGrid1 = &root;
    // The grid sits right and below of the counts.
    Node& grid = CreateUiNode(root, "Grid", {N * CELL, N * CELL});
    grid.GetRectTransform()->SetFixed({0.0f, 0.0f}, {N * CELL, N * CELL});
    // Shifted right by the column of row counts. The y stays 0 because the column counts stand
    // above the grid, not below it.
    grid.SetLocalPosition(CELL, 0.0f);
    // The counts are tallied while the tents are drawn, so the numbers follow the map when it is
    // edited. This map gives rows 1, 1, 1, 0 and columns 2, 0, 0, 1.
    int rowCount[N] = {}, colCount[N] = {};
    for (int l = 0; l < N; ++l) {
        for (int c = 0; c < N; ++c) {
            const char ch = ROWS[l][c];
            const std::string at = "_L" + std::to_string(l) + "_C" + std::to_string(c);
            // The ground is created for each cell first, then the tree or tent is added as a
            // separate picture at the same place.
            Cell(grid, "Square" + at, "square_bkg.svg", l, c, N,
                 ch == '.' ? GRASS_GREEN : UNKNOWN_GREEN);
            if (ch == 'T') {
                Cell(grid, "Tree" + at, "tree_1.svg", l, c, N);
            } else if (ch == '#') {
                Cell(grid, "Tent" + at, "tent_1.svg", l, c, N);
                ++rowCount[l];
                ++colCount[c];
            }
        }
    }
    for (int l = 0; l < N; ++l) {
        Count(root, "RowCount_" + std::to_string(l), rowCount[l], 0.0f,
              static_cast<float>(N - 1 - l) * CELL);
    }
    // Column c of the grid starts at (c + 1) * CELL in the root, because the row counts fill the
    // first column. The y of 400 is the row just above the board.
    for (int c = 0; c < N; ++c) {
        Count(root, "ColCount_" + std::to_string(c), colCount[c], static_cast<float>(c + 1) * CELL,
              N * CELL);
    }
    // Row 3 holds no tents, column 0 holds two.
    const int zeroRow = 3, twoCol = 0;
    // The strip is one cell longer than the board so that it covers the count too. Both indexes
    // are fixed by hand and must be changed together with ROWS. This node has zero alpha; what is
    // seen is the highlight of the same size and the arrow.
    Node& row = Picture(root, "RowWithZeroTents", "", 0.0f, (N - 1 - zeroRow) * CELL,
                        {(N + 1) * CELL, CELL}, Color::FromBytes(0, 0, 0, 0));
    tutorial.linkFullscreenPanelTutorialGrid1RowWithZeroTents = &row;
    tutorial.linkFullscreenPanelTutorialGrid1RowWithZeroTentsHighlightImage =
        &Picture(root, "RowWithZeroTentsHighlight", "button_rect.svg", 0.0f,
                 (N - 1 - zeroRow) * CELL, {(N + 1) * CELL, CELL}, HIGHLIGHT);
    // At x = -100 the arrow stands outside the root, just left of the row's count.
    tutorial.linkFullscreenPanelTutorialGrid1RowWithZeroTentsArrow =
        &Picture(root, "RowWithZeroTentsArrow", "icon_arrow_right.svg", -CELL,
                 (N - 1 - zeroRow) * CELL, {CELL, CELL}, ARROW);
    Node& col = Picture(root, "ColWithTwoTents", "", (twoCol + 1) * CELL, 0.0f,
                        {CELL, (N + 1) * CELL}, Color::FromBytes(0, 0, 0, 0));
    tutorial.linkFullscreenPanelTutorialGrid1ColWithTwoTents = &col;
    tutorial.linkFullscreenPanelTutorialGrid1ColWithTwoTentsHighlightImage =
        &Picture(root, "ColWithTwoTentsHighlight", "button_rect.svg", (twoCol + 1) * CELL, 0.0f,
                 {CELL, (N + 1) * CELL}, HIGHLIGHT);
    // At y = 500 the arrow stands just above the root and points down at the column's count.
    tutorial.linkFullscreenPanelTutorialGrid1ColWithTwoTentsArrow =
        &Picture(root, "ColWithTwoTentsArrow", "icon_arrow_down.svg", (twoCol + 1) * CELL,
                 (N + 1) * CELL, {CELL, CELL}, ARROW);
    // All six start hidden; AnimateTutorialGrid1Loop switches them on in groups of three.
    for (Node* n : {&row, tutorial.linkFullscreenPanelTutorialGrid1RowWithZeroTentsHighlightImage,
                    tutorial.linkFullscreenPanelTutorialGrid1RowWithZeroTentsArrow, &col,
                    tutorial.linkFullscreenPanelTutorialGrid1ColWithTwoTentsHighlightImage,
                    tutorial.linkFullscreenPanelTutorialGrid1ColWithTwoTentsArrow}) {
        n->SetActive(false);
    }
}

// One example of the rule that tents never touch: a 3 x 2 patch with two trees and two tents,
// touching (wrong) or apart (right), with its mark.
Node& BuildTentsExample(Node& parent, std::string name, bool isCorrect) {
    Node& root = CreateUiNode(parent, std::move(name), {3 * CELL, 2 * CELL});
    // Enlarges the 300 x 200 patch to 450 x 300, the size of the node that holds both examples.
    root.SetLocalScale({1.5f, 1.5f});
    // In the right map the tents are in columns 0 and 2 of the top line, with a tree between them.
    // In the wrong one they stand in column 1 of both lines, one directly above the other.
    static const char* const RIGHT[] = {"#T#", "..T"};
    static const char* const WRONG[] = {"T#.", ".#T"};
    const char* const* rows = isCorrect ? RIGHT : WRONG;
    Node& grid = CreateUiNode(root, "Grid", {3 * CELL, 2 * CELL});
    StretchToParent(grid);
    for (int l = 0; l < 2; ++l) {
        for (int c = 0; c < 3; ++c) {
            const std::string at = "_L" + std::to_string(l) + "_C" + std::to_string(c);
            const char ch = rows[l][c];
            Cell(grid, "Square" + at, "square_bkg.svg", l, c, 2,
                 ch == '.' ? GRASS_GREEN : UNKNOWN_GREEN);
            if (ch != '.') {
                Cell(grid, (ch == 'T' ? "Tree" : "Tent") + at,
                     ch == 'T' ? "tree_1.svg" : "tent_1.svg", l, c, 2);
            }
        }
    }
    // The mark starts 30 units inside the patch's upper right corner and is 70 wide, so it hangs
    // over the edge by 40 on both sides.
    Picture(root, "Mark", isCorrect ? "mark_valid.svg" : "mark_invalid.svg", 3 * CELL - 30.0f,
            2 * CELL - 30.0f, {70.0f, 70.0f});
    return root;
}

// The welcome picture: a small corner of a solved board, each tree with its tent beside it, as
// the campers of the welcome words have pitched them.
Node& BuildWelcomePicture(Node& parent) {
    static const char* const ROWS[] = {"T#.T", "...#", "#T.."};
    constexpr int LINES = 3;
    constexpr int COLS = 4;
    Node& root = CreateUiNode(parent, "TutorialWelcome", {COLS * CELL, LINES * CELL});
    root.SetLocalScale({1.3f, 1.3f});
    Node& grid = CreateUiNode(root, "Grid", {COLS * CELL, LINES * CELL});
    StretchToParent(grid);
    for (int l = 0; l < LINES; ++l) {
        for (int c = 0; c < COLS; ++c) {
            const std::string at = "_L" + std::to_string(l) + "_C" + std::to_string(c);
            const char ch = ROWS[l][c];
            Cell(grid, "Square" + at, "square_bkg.svg", l, c, LINES,
                 ch == '.' ? GRASS_GREEN : UNKNOWN_GREEN);
            if (ch == 'T') {
                // The parity of line plus column picks the tree's drawing, for variety without
                // chance: the tree at (0, 0) gets tree_1, those at (0, 3) and (2, 1) get tree_2.
                Cell(grid, "Tree" + at, (c + l) % 2 == 0 ? "tree_1.svg" : "tree_2.svg", l, c,
                     LINES);
            } else if (ch == '#') {
                Cell(grid, "Tent" + at, "tent_1.svg", l, c, LINES);
            }
        }
    }
    return root;
}

// Title and body are created empty because their words depend on the step;
// ShowTutorialPanelFullscreen fills them in.
void BuildPanelFullscreen(Node& container, BivoMatchScreenScript& screen) {
    BivoMatchTutorialScript& tutorial = screen.Tutorial();
    BivoMatchServices& services = screen.GetServices();
    Node& panel =
        CreateImage(container, TUTORIAL_PANEL_FULLSCREEN, "panel_frame.svg", {940.0f, 1560.0f});
    tutorial.linkPanelTutorialFullscreen = &panel;

    Node& title = CreateLabel(panel, "Title", "", {820.0f, 140.0f}, 68.0f, DARK_GREEN);
    title.GetText()->bold = true;
    title.SetLocalPosition(0.0f, 650.0f);
    tutorial.linkTutorialFullscreenTitleText = &title;

    // Same size and place as PlaceTutorialPanelBody gives a body under a picture: -570 + 440 / 2 =
    // -350. Change the two together.
    Node& body = CreateLabel(panel, "Body", "", {800.0f, 440.0f}, 46.0f, DARK_GREEN);
    body.SetLocalPosition(0.0f, -350.0f);
    tutorial.linkTutorialFullscreenBodyText = &body;

    BuildGrid1(panel, tutorial);
    Node& adj = BuildTutorialTentTreePlacementIllustration(panel, "TutorialTentAdjToTree");
    adj.SetLocalPosition(0.0f, 170.0f);
    tutorial.linkFullscreenPanelTutorialTentAdjToTree = &adj;
    Node& near = CreateUiNode(panel, "TutorialTentNearTent", {450.0f, 300.0f});
    near.SetLocalPosition(0.0f, 200.0f);
    tutorial.linkFullscreenPanelTutorialTentNearTent = &near;
    // Both examples lie on the same spot, so one must be hidden; UpdateTutorialTick swaps them
    // from then on.
    tutorial.linkTutorialBlock4Correct = &BuildTentsExample(near, "Block4Correct", true);
    tutorial.linkTutorialBlock4Wrong = &BuildTentsExample(near, "Block4Wrong", false);
    tutorial.linkTutorialBlock4Wrong->SetActive(false);
    Node& welcome = BuildWelcomePicture(panel);
    welcome.SetLocalPosition(0.0f, 200.0f);
    tutorial.linkFullscreenPanelTutorialWelcome = &welcome;
    // The pictures share the upper part of the card, so all start hidden and the script shows the
    // one that belongs to the step.
    for (Node* n : {&welcome, tutorial.linkFullscreenPanelTutorialGrid1,
                    tutorial.linkFullscreenPanelTutorialTentAdjToTree, &near}) {
        n->SetActive(false);
    }

    Button& close = CreateButton(
        panel, TUTORIAL_PANEL_CLOSE_BUTTON, "button_rect.svg", {520.0f, 140.0f},
        services.GetTranslatedText("MatchSettingsContinue").value_or("Continue"), 56.0f);
    close.GetNode().SetLocalPosition(0.0f, -640.0f);
    close.GetNode().GetSprite()->color = UNKNOWN_GREEN;
    // The click goes through the script rather than just hiding the panel, because the tutorial
    // manager has to learn that the panel was closed.
    tutorial.Listen(close.onClick, [&tutorial] { tutorial.HandleClickTutorialClosePanel(); });
    // Once the panel has been read a while, a hand taps the button that goes on.
    BuildTutorialHandClickUi(close.GetNode(), "HandTapContinue", {130.0f, 130.0f}, 1.0f, 1.2f, 2.5f)
        .SetLocalPosition(170.0f, -10.0f);
    panel.SetActive(false);
}

}  // namespace

// The lower edge stays at -570, the top of the close button, and the height grows upwards. Under a
// picture the body spans -570 to -130; without one it is centred at -70 and reaches 430, below the
// title.
void PlaceTutorialPanelBody(Node& body, bool isUnderPicture) {
    // Between the title band and the close button; under a picture only its lower part.
    const float height = isUnderPicture ? 440.0f : 1000.0f;
    if (RectTransform* rt = body.GetRectTransform()) {
        rt->sizeDelta = {800.0f, height};
    }
    body.SetLocalPosition(0.0f, -570.0f + height * 0.5f);
}

// Without a panel container nothing is built and the script's links are left as they were, which
// is why the script tests them before use.
void BuildTutorialActionsLayout(Node&, BivoMatchScreenScript& screen) {
    if (screen.linkContainerPanels != nullptr) {
        BuildPanelFullscreen(*screen.linkContainerPanels, screen);
    }
}

}  // namespace bivo
