/*
 * Builds the help page that explains the solving rules with pictures. A table pairs a text key
 * with a small board written as characters; one loop turns it into rows from top to bottom,
 * drawing the board at the left through DrawPicture and Square and putting the sentence at its
 * right. The words are looked up once, while the labels are built. The page comes back inactive,
 * and its back button hands the click to the panels script.
 */
#include "match_screen/hints_help_layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "match_screen/panels_script.h"
#include "platform/render/color.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace bivo {

namespace {

constexpr Color TITLE_COLOR = Color::FromBytes(12, 58, 32);
constexpr Color BODY_COLOR = Color::FromBytes(30, 60, 40);
constexpr Color PANEL_COLOR = Color::FromBytes(243, 250, 245);
constexpr Color BUTTON_COLOR = Color::FromBytes(39, 135, 73);
// A decided square: the colour of the pulse the board gives it.
constexpr Color DECIDED_COLOR = Color::FromBytes(90, 40, 80);
constexpr float SQUARE = 34.0f;
constexpr float ROW_HEIGHT = 118.0f;  // three squares high and a gap, so boards never touch

// One rule's small board, drawn row by row: '.' undecided, 'G' grass, 'T' tree, '#' tent; what
// the rule decides: 'g' grass, 't' tent; what proves it (framed): 'Y' a tree, 'A' a tent, 'P' an
// undecided square, 'Q' grass. A count, when the rule reads one, stands left of row countRow.
struct RulePicture {
    const char* captionKey;
    // Rows fill from the top and spare ones stay empty at the end: DrawPicture counts the
    // non-empty rows, then reads that many from index 0.
    std::array<const char*, 3> rows;
    // Negative for a picture without a count.
    int countRow = -1;
    const char* count = "";
};

// In the order the next step tries them.
const std::array<RulePicture, 9> PICTURES = {{
    {"HelpRuleGrassAroundTent", {"ggg", "gAg", "gTg"}},
    {"HelpRuleLineHasAllTents", {"TAgg", "", ""}, 0, "1"},
    {"HelpRuleNoTreeNeedsIt", {"AYg.", "", ""}},
    {"HelpRuleRunsHoldExactly", {"tgt", "T.T", ""}, 0, "2"},
    {"HelpRulePairsTouchSides", {"gg.", "PPG", "ggT"}, 1, "1"},
    {"HelpRuleTreeHasOnePlace", {".G.", "tYG", ".G."}},
    {"HelpRuleWouldTakeTwoTrees", {"GYgYG", "", ""}},
    {"HelpRuleWouldBlockDiagonalTree", {"GQ.", "QY.", "..g"}},
    {"HelpRuleWouldStarveNextLine", {"GPPPG", "T.g..", ""}, 0, "1"},
}};

Node& Square(Node& board, int line, int col, int lines, int cols, const char* sprite, Color color) {
    Node& node = CreateImage(board, "Square", sprite, {SQUARE - 2.0f, SQUARE - 2.0f}, color);
    node.SetLocalPosition(
        (static_cast<float>(col) - 0.5f * static_cast<float>(cols - 1)) * SQUARE,
        (0.5f * static_cast<float>(lines - 1) - static_cast<float>(line)) * SQUARE);
    if (node.GetSprite() != nullptr) {
        node.GetSprite()->raycastTarget = false;
    }
    return node;
}

void DrawPicture(Node& board, const RulePicture& picture) {
    const Color unknown = *ParseHtmlColor("#228749");
    const Color grass = *ParseHtmlColor("#27d169");
    int lines = 0;
    int cols = 0;
    // The size comes from the strings: {"TAgg", "", ""} gives one line of four columns. The widest
    // row sets the column count.
    for (const char* row : picture.rows) {
        const int length = static_cast<int>(std::char_traits<char>::length(row));
        if (length > 0) {
            ++lines;
            cols = std::max(cols, length);
        }
    }
    for (int line = 0; line < lines; ++line) {
        const char* row = picture.rows[static_cast<std::size_t>(line)];
        for (int col = 0; row[col] != '\0'; ++col) {
            const char c = row[col];
            // Trees and tents already on the board stand on grass, so they count as grass here;
            // 't' is left out because the rule decides it and it takes the decided colour. '.' and
            // 'P' match neither test and end up undecided.
            const bool isGrass =
                c == 'G' || c == 'Q' || c == 'T' || c == 'Y' || c == 'A' || c == '#';
            const Color bkg = c == 'g' || c == 't' ? DECIDED_COLOR : isGrass ? grass : unknown;
            Node& square = Square(board, line, col, lines, cols, "square_bkg.svg", bkg);
            const char* figure = c == 'T' || c == 'Y'               ? "tree_1.svg"
                                 : c == '#' || c == 'A' || c == 't' ? "tent_1.svg"
                                                                    : nullptr;
            if (figure != nullptr) {
                Node& f = CreateImage(square, "Figure", figure, {SQUARE - 6.0f, SQUARE - 6.0f});
                f.GetSprite()->raycastTarget = false;
            }
            if (c == 'Y' || c == 'A' || c == 'P' || c == 'Q') {
                Node& frame = CreateImage(square, "Premise", "step_premise.svg", {SQUARE, SQUARE});
                frame.GetSprite()->raycastTarget = false;
            }
        }
    }
    if (picture.countRow >= 0) {
        Node& count =
            CreateLabel(board, "Count", picture.count, {SQUARE, SQUARE}, 28.0f, TITLE_COLOR);
        count.GetText()->bold = true;
        // One cell left of the first column: with four columns the count sits at x = -85 and
        // column 0 at -51.
        count.SetLocalPosition(
            -0.5f * static_cast<float>(cols + 1) * SQUARE,
            (0.5f * static_cast<float>(lines - 1) - static_cast<float>(picture.countRow)) * SQUARE);
    }
}

}  // namespace

Node& BuildHintsHelpPage(Node& container, BivoMatchPanelsScript& panels,
                         const std::function<std::string(const char*)>& text) {
    Node& panel =
        CreateImage(container, "PanelHintsHelp", "panel_frame.svg", {940.0f, 1560.0f}, PANEL_COLOR);
    Node& title =
        CreateLabel(panel, "Title", text("HelpHintsButton"), {800.0f, 100.0f}, 60.0f, TITLE_COLOR);
    title.GetText()->bold = true;
    title.SetLocalPosition(0.0f, 690.0f);
    Node& intro =
        CreateLabel(panel, "Intro", text("HelpHintsIntro"), {800.0f, 110.0f}, 36.0f, BODY_COLOR);
    intro.SetLocalPosition(0.0f, 585.0f);
    float y = 420.0f;  // below the frame's title band
    for (const RulePicture& picture : PICTURES) {
        Node& row = CreateUiNode(panel, picture.captionKey, {820.0f, ROW_HEIGHT});
        row.SetLocalPosition(0.0f, y);
        Node& board = CreateUiNode(row, "Board", {220.0f, ROW_HEIGHT});
        // The board covers x from -395 to -175 and the caption -165 to 395, both inside the row's
        // width of 820.
        board.SetLocalPosition(-285.0f, 0.0f);
        DrawPicture(board, picture);
        Node& caption = CreateLabel(row, "Caption", text(picture.captionKey), {560.0f, ROW_HEIGHT},
                                    34.0f, BODY_COLOR, TextAlignH::Left);
        caption.SetLocalPosition(115.0f, 0.0f);
        // Nine rows run from 420 down to -524, so the last one ends at -583, just above the back
        // button's top edge at -600. A tenth rule needs room made for it first.
        y -= ROW_HEIGHT;
    }
    Button& back = CreateButton(panel, "ButtonBack", "button_rect.svg", {420.0f, 110.0f},
                                text("HelpHintsBack"), 50.0f, Color::White());
    back.GetNode().GetSprite()->color = BUTTON_COLOR;
    if (Node* label = back.GetNode().FindChild("Text")) {
        label->GetText()->bold = true;
    }
    back.GetNode().SetLocalPosition(0.0f, -655.0f);  // inside the frame's inner border
    // The listener holds a reference to the panels script, which must therefore outlive it.
    panels.Listen(back.onClick, [&panels] { panels.HandleClickBackFromHintsHelp(); });
    panel.SetActive(false);
    return panel;
}

}  // namespace bivo
