/*
 * Builds the board generation screen from top to bottom at fixed positions and attaches the script
 * that runs it. The small helpers place captions, fields and buttons by their distance from the
 * canvas top, and the Build functions use them for one section each. Node names are the contract
 * with the script, which finds its fields, buttons and toggles by path, so a renamed node must be
 * renamed in the layout header or TogglePath too.
 */
#include "boardgen_screen/board_gen_screen_layout.h"

#include <cstddef>

#include "boardgen_screen/board_gen_screen_script.h"
#include "platform/render/color.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_input.h"
#include "platform/ui/widgets.h"

namespace bivo {

namespace board_gen_layout {

// The enum value is the index into NAMES, so the two must keep the same order. Both this layout
// and the script go through this function, which keeps the created names and the looked-up paths
// equal.
std::string TogglePath(BivoDifficultyType diff) {
    static constexpr const char* NAMES[] = {"ToggleEasy", "ToggleMedium", "ToggleHard",
                                            "ToggleExtreme", "ToggleInsane"};
    return std::string("Canvas/Toggles/") + NAMES[static_cast<std::size_t>(diff)];
}

}  // namespace board_gen_layout

namespace {

const Color BACKGROUND = Color::FromBytes(0x1c, 0x5e, 0x37);
const Color TEXT_LIGHT = Color::FromBytes(0xf2, 0xf7, 0xf0);
const Color TEXT_SOFT = Color::FromBytes(0xb9, 0xdc, 0xc2);
const Color TOGGLE_BUTTON = Color::FromBytes(0x2a, 0x7a, 0x4a);
const Color GENERATE_BUTTON = Color::FromBytes(0xe0, 0x8a, 0x1e);
const Color SOLVER_BUTTON = Color::FromBytes(0x2f, 0x7d, 0xc4);
const Color CHECK = Color::FromBytes(0x22, 0x87, 0x49);

constexpr float MARGIN = 60.0f;
// 1080 less two margins of 60 leaves 960 for the content.
constexpr float CONTENT_WIDTH = 1080.0f - 2 * MARGIN;

// Places a node by its top-left corner, measured from the top-left of its parent.
void AtTopLeft(Node& node, Vec2 size, float left, float top) {
    node.GetRectTransform()->SetFixed({0.0f, 1.0f}, size);
    node.SetLocalPosition(left, -top);
}

void Caption(Node& canvas, const std::string& name, const std::string& text, float top,
             float fontSize = 44.0f, Color color = TEXT_LIGHT) {
    // The box is one and a half times the font size high, so the default size of 44 gives 66.
    const Vec2 size{CONTENT_WIDTH, fontSize * 1.5f};
    AtTopLeft(CreateLabel(canvas, name, text, size, fontSize, color, TextAlignH::Left), size,
              MARGIN, top);
}

TextInput& Field(Node& canvas, const std::string& name, Vec2 size, float left, float top,
                 float fontSize, const std::string& placeholder) {
    TextInput& input = CreateTextInput(canvas, name, size, fontSize, placeholder);
    AtTopLeft(input.GetNode(), size, left, top);
    return input;
}

void BuildBoardNumFields(Node& canvas) {
    constexpr float TOP = 250.0f;
    constexpr Vec2 FIELD{300.0f, 110.0f};
    // The right half starts at 60 + 480 = 540, and each caption is 480 wide, so the two columns do
    // not overlap.
    constexpr float SECOND_LEFT = MARGIN + CONTENT_WIDTH / 2.0f;
    const Vec2 captionSize{CONTENT_WIDTH / 2.0f, 66.0f};
    AtTopLeft(CreateLabel(canvas, "LabelFirstBoardNum", "First board", captionSize, 44.0f,
                          TEXT_LIGHT, TextAlignH::Left),
              captionSize, MARGIN, TOP);
    AtTopLeft(CreateLabel(canvas, "LabelLastBoardNum", "Last board", captionSize, 44.0f, TEXT_LIGHT,
                          TextAlignH::Left),
              captionSize, SECOND_LEFT, TOP);
    TextInput& first = Field(canvas, "InputFirstBoardNum", FIELD, MARGIN, TOP + 76.0f, 56.0f, "1");
    TextInput& last =
        Field(canvas, "InputLastBoardNum", FIELD, SECOND_LEFT, TOP + 76.0f, 56.0f, "10");
    // Both fields get the same input rules. The script still parses and range-checks the text
    // itself, so these settings are a help for typing and not the only check.
    for (TextInput* input : {&first, &last}) {
        input->contentType = TextInput::ContentType::IntegerNumber;
        input->characterLimit = 6;
    }
    first.SetText("1", false);
    last.SetText("10", false);
}

void BuildToggles(Node& canvas) {
    constexpr float TOP = 520.0f;
    constexpr Vec2 TOGGLE{CONTENT_WIDTH, 104.0f};
    constexpr float STEP = 124.0f;
    Caption(canvas, "LabelDifficulties", "Difficulties", TOP);
    // The column starts at 520 + 80 = 600. Each toggle is 104 high in a step of 124, which leaves
    // gaps of 20, and the fifth one ends at 600 + 4 * 124 + 104 = 1200, just above the generate
    // button at 1220.
    Node& column = CreateUiNode(canvas, "Toggles", {CONTENT_WIDTH, 5 * STEP});
    AtTopLeft(column, {CONTENT_WIDTH, 5 * STEP}, MARGIN, TOP + 80.0f);
    static constexpr const char* LABELS[] = {"Easy", "Medium", "Hard", "Extreme", "Insane"};
    for (const BivoDifficultyType diff : BivoDifficultyTypeMethods::enumTypesArray) {
        const auto index = static_cast<std::size_t>(diff);
        const std::string path = board_gen_layout::TogglePath(diff);
        // The node name is the last part of the path, "ToggleEasy" out of
        // "Canvas/Toggles/ToggleEasy", so the script's lookup finds it.
        Button& toggle =
            CreateButton(column, path.substr(path.rfind('/') + 1), "button_rect.svg", TOGGLE);
        Node& node = toggle.GetNode();
        AtTopLeft(node, TOGGLE, 0.0f, static_cast<float>(index) * STEP);
        node.GetSprite()->color = TOGGLE_BUTTON;
        // A white box on the left holds the check mark while the difficulty is on.
        Node& box = CreateImage(node, "Box", "", {72.0f, 72.0f}, Color::White());
        box.GetRectTransform()->SetFixed({0.0f, 0.5f}, {72.0f, 72.0f});
        box.SetLocalPosition(32.0f, 0.0f);
        // The box and its mark lie on top of the button, so neither may be a raycast target, or a
        // press on them would not reach the toggle.
        box.GetSprite()->raycastTarget = false;
        // The mark is created in its visible form; the script's RefreshToggles sets it to match
        // the flags. Its place under "Box" must agree with TOGGLE_CHECK_NAME.
        Node& check = CreateImage(box, "Check", "icon_check.svg", {60.0f, 60.0f}, CHECK);
        check.GetSprite()->raycastTarget = false;
        Node& label = CreateLabel(node, "Text", LABELS[index], {700.0f, 90.0f}, 52.0f,
                                  Color::White(), TextAlignH::Left);
        label.GetRectTransform()->SetFixed({0.0f, 0.5f}, {700.0f, 90.0f});
        label.SetLocalPosition(140.0f, 2.0f);
        label.GetText()->bold = true;
    }
}

Button& ActionButton(Node& canvas, const std::string& name, const std::string& text, Color color,
                     float top) {
    constexpr Vec2 SIZE{560.0f, 140.0f};
    Button& button = CreateButton(canvas, name, "button_rect.svg", SIZE, text, 60.0f);
    // Anchored to the middle of the top edge, so x = 0 centres the button and only the distance
    // from the top is passed in.
    button.GetNode().GetRectTransform()->SetFixed({0.5f, 1.0f}, SIZE);
    button.GetNode().SetLocalPosition(0.0f, -top);
    button.GetNode().GetSprite()->color = color;
    if (Node* label = button.GetNode().FindChild("Text")) {
        label->GetText()->bold = true;
    }
    return button;
}

void BuildDebugSolver(Node& canvas) {
    // The generate button ends at 1220 + 140 = 1360. This section runs from 1390 to the end of its
    // button at 1390 + 206 + 140 = 1736, above the folder caption at 1780.
    constexpr float TOP = 1390.0f;
    Caption(canvas, "LabelBoardRawText", "Board line to check with the solver", TOP);
    Field(canvas, "InputBoardRawText", {CONTENT_WIDTH, 100.0f}, MARGIN, TOP + 76.0f, 36.0f,
          "1;1;5;5;5;3,2,5,10,16;...;;;");
    ActionButton(canvas, "ButtonRunDebugSolver", "Run solver", SOLVER_BUTTON, TOP + 206.0f);
}

}  // namespace

void BuildSceneBoardGen(Scene& scene) {
    Node& root = scene.CreateRoot("ScreenBoardGen");
    Node& canvas = CreateCanvas(scene);

    Node& background = CreateImage(canvas, "Background", "", {100.0f, 100.0f}, BACKGROUND);
    StretchToParent(background);
    background.GetSprite()->raycastTarget = false;

    Caption(canvas, "Title", "<b>Board generation</b>", 70.0f, 76.0f);
    Caption(canvas, "Note", "Progress and results are written to the log.", 170.0f, 36.0f,
            TEXT_SOFT);
    BuildBoardNumFields(canvas);
    BuildToggles(canvas);
    ActionButton(canvas, "ButtonGenerate", "Generate", GENERATE_BUTTON, 1220.0f);
    BuildDebugSolver(canvas);
    Caption(canvas, "DataFolder", "Board lists go to: " + ResolveDataFolder().string(), 1780.0f,
            32.0f, TEXT_SOFT);

    // Added last, so the nodes already exist when the script's Awake looks them up. A path that
    // finds nothing leaves a null link there and not an error.
    root.AddBehaviour<BivoBoardGenScreenScript>();
}

}  // namespace bivo
