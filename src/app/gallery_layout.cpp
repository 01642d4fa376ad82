// The nodes of the gallery scene. Its behaviour (gallery_script.cpp) only looks them up.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/gallery.h"
#include "platform/device/engine.h"
#include "platform/render/color.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"
#include "platform/ui/widgets.h"

namespace bivo {
namespace {

// Squares per side. The strings and both lists of totals below must keep this length, because At
// and the header loop index them up to BOARD_SIZE - 1.
constexpr int BOARD_SIZE = 6;
const Color COLOR_UNKNOWN = Color::FromBytes(0x22, 0x87, 0x49);
const Color COLOR_GRASS = Color::FromBytes(0x27, 0xd1, 0x69);
const Color COLOR_HEADER_NEUTRAL = Color::FromBytes(192, 255, 190);
const Color COLOR_HEADER_CORRECT = Color::FromBytes(154, 255, 152, 119);
const Color COLOR_HEADER_INCORRECT = Color::FromBytes(255, 135, 135);
const Color COLOR_BUTTON = Color::FromBytes(0x3f, 0xae, 0x5a);
const Color COLOR_ROUND_BUTTON = Color::FromBytes(0x2e, 0x8b, 0x57);
const Color COLOR_PANEL = Color::FromBytes(0xf4, 0xf1, 0xe8);
const Color COLOR_INK = Color::FromBytes(0x24, 0x3b, 0x2e);
const Color COLOR_CELL = Color::FromBytes(0x24, 0x70, 0x45);

// The sample board: T tree, A tent, G grass, . unknown; the tent in line 1 touches another one.
constexpr std::array<const char*, BOARD_SIZE> BOARD = {
    ".TA.A.",  //
    "GGA.T.",  //
    "G..A..",  //
    "TGGTGG",  //
    "A.....",  //
    "..T..T",  //
};
// Goals picked so that the headers show their different states. Row 1 holds a tent but wants none,
// which is an error; row 3 wants none and has no unknown square, so it is finished; row 4 has one
// of two and stays neutral. Changing a letter in BOARD can change the state of its row and its
// column.
constexpr std::array<int, BOARD_SIZE> ROW_TENTS = {2, 0, 1, 0, 2, 1};
constexpr std::array<int, BOARD_SIZE> COL_TENTS = {1, 0, 1, 2, 1, 1};

// Anchors a UI node at its parent's top-left corner: x to the right, y downwards, in canvas units.
Node& AtTopLeft(Node& node, float x, float y) {
    RectTransform* rt = node.GetRectTransform();
    // The size given at creation is read first, because SetFixed takes the anchor and the size
    // together and the node should keep its size.
    const Vec2 size = rt->sizeDelta;
    rt->SetFixed({0.0f, 1.0f}, size);
    node.SetLocalPosition(x, -y);
    return node;
}

// Same as AtTopLeft, but x counts from the middle of the parent's top edge, so 0 centres the node.
Node& AtTopCenter(Node& node, float x, float y) {
    RectTransform* rt = node.GetRectTransform();
    const Vec2 size = rt->sizeDelta;
    rt->SetFixed({0.5f, 1.0f}, size);
    node.SetLocalPosition(x, -y);
    return node;
}

// Centres the board on the origin with squares one unit wide: columns 0 to 5 lie at -2.5 to 2.5.
// Column -1 gives -3.5, the place of the row headers.
float SquareX(int col) {
    return static_cast<float>(col) - (BOARD_SIZE - 1) * 0.5f;
}
float SquareY(int line) {
    return (BOARD_SIZE - 1) * 0.5f - static_cast<float>(line);
}

// Outside the board the answer is '#', which matches none of the board's letters. Callers can
// therefore look at neighbours along the edge without a range check of their own.
char At(int line, int col) {
    if (line < 0 || col < 0 || line >= BOARD_SIZE || col >= BOARD_SIZE) {
        return '#';
    }
    return BOARD[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)];
}

bool TouchesTent(int line, int col) {
    for (int dl = -1; dl <= 1; ++dl) {
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dl != 0 || dc != 0) && At(line + dl, col + dc) == 'A') {
                return true;
            }
        }
    }
    return false;
}

// A header of the sample board, coloured and styled as the match screen does.
void AddHeader(Node& board, const std::string& name, float x, float y, int placed, int total,
               int unknown, bool isLine, int index) {
    Node& header = board.AddChild(name);
    // The camera stands at z = -10, so a smaller z is nearer to it. This puts headers in front of
    // the squares, whose layers go down to -0.03.
    header.SetLocalPosition({x, y, -0.1f});
    Node& count = header.AddChild("TentsCount");
    TextRenderer& text = count.AddText();
    text.size = 0.45f;
    // Wrong in two ways: too many tents, or too few unknown squares left to reach the total. With
    // 1 of 3 placed and one unknown square, 1 < 2 holds and the header turns red.
    const bool incorrect = placed > total || (placed < total && unknown < total - placed);
    // Reaching the total is not enough while squares are still open: row 0 has 2 of 2 but three
    // unknown squares, so it stays neutral and reads "2/2".
    const bool correct = placed == total && unknown == 0;
    if (correct) {
        text.text = std::to_string(total);
        text.color = COLOR_HEADER_CORRECT;
    } else {
        // The placed count appears once there is a tent or an error. Row 5 has none of its one
        // tent and reads just "1", row 1 reads "1/0".
        text.text = placed > 0 || incorrect ? std::to_string(placed) + "/" + std::to_string(total)
                                            : std::to_string(total);
        text.bold = true;
        text.color = incorrect ? COLOR_HEADER_INCORRECT : COLOR_HEADER_NEUTRAL;
    }
    Node& seq = header.AddChild("HeaderSeqNum");
    TextRenderer& seqText = seq.AddText(fmt::format("#{0}", index + 1));
    seqText.size = 0.22f;
    seqText.color = COLOR_HEADER_NEUTRAL.WithAlpha(0.8f);
    // A row's sequence number moves left as the count gets longer, to stay clear of it: "1" puts
    // it at -0.4, "2/2" at -0.6. Above a column it has a fixed place.
    const float n = static_cast<float>(text.text.size());
    seq.SetLocalPosition(isLine ? -0.4f - 0.1f * (n - 1) : 0.3f, isLine ? 0.3f : 0.5f);
}

void BuildWorldBoard(Scene& scene) {
    Node& board = scene.CreateRoot("GalleryBoard");
    // Counts trees, not squares. Cycling three pictures and two directions together gives the six
    // trees of the sample six different looks.
    int variant = 0;
    for (int line = 0; line < BOARD_SIZE; ++line) {
        for (int col = 0; col < BOARD_SIZE; ++col) {
            const char c = At(line, col);
            Node& square =
                board.AddChild("InnerSquare_L" + std::to_string(line) + "_C" + std::to_string(col));
            // Layers of a square are separated by depth: background at 0, tree or tent at -0.01,
            // link at -0.02, balloon at -0.03. Equal depths would leave the drawing order
            // unsettled.
            square.SetLocalPosition({SquareX(col), SquareY(line), 0.0f});
            SpriteRenderer& bkg = square.AddChild("LayerBkg").AddSprite("square_bkg.svg");
            // A tree's square keeps its background node but makes it fully transparent, so the
            // camera's background colour shows behind the tree.
            bkg.color = c == '.'   ? COLOR_UNKNOWN
                        : c == 'T' ? COLOR_GRASS.WithAlpha(0.0f)
                                   : COLOR_GRASS;
            if (c == 'T') {
                Node& tree = square.AddChild("LayerTree");
                tree.SetLocalPosition({0, 0, -0.01f});
                SpriteRenderer& s =
                    tree.AddSprite("tree_" + std::to_string(1 + variant % 3) + ".svg");
                s.flipX = (variant % 2) == 1;
                // Links from trees to their tents: right, down, up (unlinked trees show none).
                float angle = -1.0f;
                if (At(line, col + 1) == 'A' && line == 0) {
                    angle = 0.0f;
                } else if (At(line + 1, col) == 'A' && line == 3) {
                    angle = -90.0f;
                } else if (At(line - 1, col) == 'A' && line == 3) {
                    angle = 90.0f;
                }
                if (angle > -1.0f) {
                    Node& link = square.AddChild("LayerLink");
                    link.SetLocalPosition({0, 0, -0.02f});
                    link.SetLocalRotation(angle);
                    link.AddSprite("link_arrow.svg").color = Color{1, 1, 0, 0.9f};
                }
                ++variant;
            }
            if (c == 'A') {
                Node& tent = square.AddChild("LayerTent");
                tent.SetLocalPosition({0, 0, -0.01f});
                SpriteRenderer& s =
                    tent.AddSprite("tent_" + std::to_string(1 + (line + col) % 3) + ".svg");
                s.flipX = (col % 2) == 1;
                if (TouchesTent(line, col)) {
                    Node& balloon = square.AddChild("LayerErrorBalloon");
                    balloon.SetLocalPosition({0.28f, 0.3f, -0.03f});
                    balloon.AddSprite("balloon_adjacent.svg").size = {0.55f, 0.55f};
                }
            }
        }
    }
    for (int i = 0; i < BOARD_SIZE; ++i) {
        // One pass serves a row and a column, with the indices swapped for the column. For i = 0
        // the row has 2 tents and 3 unknown squares, the column 1 tent and 2 unknown squares.
        int rowPlaced = 0, rowUnknown = 0, colPlaced = 0, colUnknown = 0;
        for (int j = 0; j < BOARD_SIZE; ++j) {
            rowPlaced += At(i, j) == 'A' ? 1 : 0;
            rowUnknown += At(i, j) == '.' ? 1 : 0;
            colPlaced += At(j, i) == 'A' ? 1 : 0;
            colUnknown += At(j, i) == '.' ? 1 : 0;
        }
        AddHeader(board, "HeaderRow_" + std::to_string(i), SquareX(-1), SquareY(i), rowPlaced,
                  ROW_TENTS[static_cast<std::size_t>(i)], rowUnknown, true, i);
        AddHeader(board, "HeaderCol_" + std::to_string(i), SquareX(i), SquareY(-1), colPlaced,
                  COL_TENTS[static_cast<std::size_t>(i)], colUnknown, false, i);
    }
    // The pointing hand taps an unknown square; a small star shines over a tent.
    Node& hand = board.AddChild("Hand");
    hand.SetLocalPosition({SquareX(4), SquareY(4), -0.2f});
    hand.AddSprite("hand_up.svg").size = {1.6f, 1.6f};
    Node& star = board.AddChild("SmallStar");
    star.SetLocalPosition({SquareX(0), SquareY(4), -0.1f});
    star.AddSprite("star_small.svg").size = {0.8f, 0.8f};
}

void BuildTabs(Node& canvas) {
    Node& bar = CreateImage(canvas, "TopBar", "", {1080, 150}, Color::FromBytes(0x15, 0x4a, 0x2a));
    // The bar is tied to both top corners of the canvas, so its width comes from the anchors.
    // sizeDelta then carries no extra width, just the height of 150.
    bar.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    bar.GetRectTransform()->pivot = {0.5f, 1.0f};
    bar.GetRectTransform()->sizeDelta = {0, 150};
    Node& title = CreateLabel(bar, "Title", "<b>Gallery</b>", {260, 80}, 52, Color::White(),
                              TextAlignH::Left);
    AtTopLeft(title, 30, 35);
    const std::array<const char*, 3> names = {"TabBoard", "TabSprites", "TabBigBoard"};
    const std::array<const char*, 3> texts = {"Widgets", "Sprites", "33 × 33"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Button& tab = CreateButton(bar, names[i], "button_rect.svg", {240, 90}, texts[i], 38);
        // The tabs start at 290, 550 and 810. The title ends at 290 and the last tab at 1050,
        // inside the 1080 units of the canvas.
        AtTopLeft(tab.GetNode(), 290 + 260 * static_cast<float>(i), 30);
    }
}

// A 33 x 33 board, the largest the game has, to judge the art at its smallest: a made-up but
// plausible position with every layer.
void BuildBigBoard(Scene& scene) {
    constexpr int size = 33;
    Node& board = scene.CreateRoot("GalleryBigBoard");
    auto hash = [](int line, int col) {
        std::uint32_t h = static_cast<std::uint32_t>(line) * 73856093u ^
                          static_cast<std::uint32_t>(col) * 19349663u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        return h ^ (h >> 15);
    };
    auto isTree = [&](int line, int col) {
        return line >= 0 && col >= 0 && line < size && col < size && hash(line, col) % 6 == 0;
    };
    std::vector<int> kind(size * size, 0);  // 0 unknown, 1 grass, 2 tent, 3 tree
    for (int line = 0; line < size; ++line) {
        for (int col = 0; col < size; ++col) {
            const std::uint32_t h = hash(line, col) >> 3;
            // Before line + col reaches 40, about two thirds of the free squares are grass; from
            // there to the far corner they are unknown. The position thus looks partly solved,
            // with finished and open areas side by side.
            int k = isTree(line, col) ? 3 : (line + col < 40 ? (h % 3 == 0 ? 0 : 1) : 0);
            // A tent goes only to the right of a tree, on about half of those places, and never
            // replaces a tree. Asking isTree instead of kind makes this independent of the order
            // in which squares are filled.
            if (k != 3 && isTree(line, col - 1) && h % 2 == 0) {
                k = 2;
            }
            kind[static_cast<std::size_t>(line * size + col)] = k;
        }
    }
    auto at = [&](int line, int col) {
        if (line < 0 || col < 0 || line >= size || col >= size) {
            // Matches no kind, so neighbour tests and counts work at the edge, like '#' in At.
            return -1;
        }
        return kind[static_cast<std::size_t>(line * size + col)];
    };
    // Half the span between the outer squares, 16 here: column 0 lies at -16 and column 32 at 16,
    // centring this board on the origin like the small one.
    const float half = (size - 1) * 0.5f;
    int variant = 0;
    for (int line = 0; line < size; ++line) {
        for (int col = 0; col < size; ++col) {
            const int k = at(line, col);
            // All squares share one name, and so do the headers of each direction. Unlike those of
            // the small board, they cannot be told apart by name.
            Node& square = board.AddChild("InnerSquare");
            square.SetLocalPosition({col - half, half - line, 0.0f});
            SpriteRenderer& bkg = square.AddChild("LayerBkg").AddSprite("square_bkg.svg");
            bkg.color = k == 0 ? COLOR_UNKNOWN : k == 3 ? COLOR_GRASS.WithAlpha(0.0f) : COLOR_GRASS;
            if (k == 3) {
                Node& tree = square.AddChild("LayerTree");
                tree.SetLocalPosition({0, 0, -0.01f});
                // Runs through the three pictures unflipped, then through the same three flipped,
                // and starts again after six trees.
                tree.AddSprite("tree_" + std::to_string(1 + variant % 3) + ".svg").flipX =
                    (variant / 3) % 2 == 1;
                ++variant;
                // No rotation is needed: tents of this board stand to the right of their tree, and
                // the arrow points that way unturned.
                if (at(line, col + 1) == 2) {
                    Node& link = square.AddChild("LayerLink");
                    link.SetLocalPosition({0, 0, -0.02f});
                    link.AddSprite("link_arrow.svg").color = Color{1, 1, 0, 0.9f};
                }
            } else if (k == 2) {
                Node& tent = square.AddChild("LayerTent");
                tent.SetLocalPosition({0, 0, -0.01f});
                tent.AddSprite("tent_" + std::to_string(1 + (line + col) % 3) + ".svg").flipX =
                    col % 2 == 1;
                bool touching = false;
                for (int dl = -1; dl <= 1; ++dl) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        // The same eight-neighbour rule as TouchesTent, applied to the numbers of
                        // this board.
                        touching =
                            touching || ((dl != 0 || dc != 0) && at(line + dl, col + dc) == 2);
                    }
                }
                if (touching) {
                    Node& balloon = square.AddChild("LayerErrorBalloon");
                    balloon.SetLocalPosition({0.28f, 0.3f, -0.03f});
                    balloon.AddSprite("balloon_adjacent.svg").size = {0.55f, 0.55f};
                }
            }
        }
    }
    for (int i = 0; i < size; ++i) {
        int rowPlaced = 0, rowUnknown = 0, colPlaced = 0, colUnknown = 0, rowTrees = 0,
            colTrees = 0;
        for (int j = 0; j < size; ++j) {
            rowPlaced += at(i, j) == 2 ? 1 : 0;
            rowUnknown += at(i, j) == 0 ? 1 : 0;
            rowTrees += at(i, j) == 3 ? 1 : 0;
            colPlaced += at(j, i) == 2 ? 1 : 0;
            colUnknown += at(j, i) == 0 ? 1 : 0;
            colTrees += at(j, i) == 3 ? 1 : 0;
        }
        // The number of trees serves as the goal. In a row the tents cannot exceed it, because
        // each has its own tree just to the left in that row. A column has no such guarantee and
        // may show the error colour.
        AddHeader(board, "HeaderRow", -half - 1, half - i, rowPlaced, rowTrees, rowUnknown, true,
                  i);
        AddHeader(board, "HeaderCol", i - half, half + 1, colPlaced, colTrees, colUnknown, false,
                  i);
    }
}

void BuildWidgets(Scene& scene, Node& page) {
    Node& area = CreateImage(page, "Widgets", "", {1080, 820}, COLOR_PANEL);
    // Tied to the bottom edge over the full width, 820 units high, which leaves the upper part of
    // the canvas to the world board. As a mere background it takes no pointer hits.
    area.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
    area.GetRectTransform()->pivot = {0.5f, 0.0f};
    area.GetRectTransform()->sizeDelta = {0, 820};
    area.GetSprite()->raycastTarget = false;

    // Labels.
    AtTopLeft(CreateLabel(area, "Label", "Label: tents and trees", {500, 60}, 44, COLOR_INK,
                          TextAlignH::Left),
              30, 20);
    AtTopLeft(CreateLabel(area, "LabelBold", "<b>Bold</b> label, <b>tags</b> inside", {520, 60}, 44,
                          COLOR_INK, TextAlignH::Left),
              540, 20);

    // Buttons in their three looks. The middle one is shown as held down.
    const std::array<const char*, 3> names = {"ButtonNormal", "ButtonPressed", "ButtonDisabled"};
    const std::array<const char*, 3> texts = {"Normal", "Pressed", "Disabled"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Button& b = CreateButton(area, names[i], "button_rect.svg", {310, 104}, texts[i], 42);
        b.GetNode().GetSprite()->color = COLOR_BUTTON;
        AtTopLeft(b.GetNode(), 30 + 350 * static_cast<float>(i), 100);
        if (i == 1) {
            // Applies the pressed tint by hand to the normal colour, since no pointer is holding
            // this button.
            b.GetNode().GetSprite()->color = COLOR_BUTTON * b.pressedColor;
        } else if (i == 2) {
            b.SetInteractable(false);
        }
    }

    // Round buttons with their icons.
    const std::array<const char*, 12> icons = {
        "icon_undo",        "icon_menu",     "icon_settings",   "icon_hint",
        "icon_close",       "icon_zoom_in",  "icon_zoom_out",   "icon_arrow_left",
        "icon_arrow_right", "icon_arrow_up", "icon_arrow_down", "icon_sound_on"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        Button& b =
            CreateButton(area, std::string("Round_") + icons[i], "button_round.svg", {78, 78});
        b.GetNode().GetSprite()->color = COLOR_ROUND_BUTTON;
        // Twelve buttons at a step of 85: the last starts at 965 and ends at 1043, so a thirteenth
        // would not fit in the row.
        AtTopLeft(b.GetNode(), 30 + 85.0f * static_cast<float>(i), 232);
        Node& icon = CreateImage(b.GetNode(), "Icon", std::string(icons[i]) + ".svg", {46, 46});
        // The icon lies over its button and would otherwise be the one hit by the pointer.
        icon.GetSprite()->raycastTarget = false;
        icon.SetLocalPosition(0, 2);
    }

    // A slider that sets the opacity of the group beside it.
    Slider& slider = CreateSlider(area, "OpacitySlider", {420, 26}, Color::FromBytes(200, 200, 190),
                                  COLOR_BUTTON, "button_round.svg");
    AtTopLeft(slider.GetNode(), 40, 370);
    slider.handleNode->GetSprite()->color = Color::FromBytes(0x2e, 0x8b, 0x57);
    AtTopLeft(CreateLabel(area, "OpacityValue", "", {300, 50}, 34, COLOR_INK, TextAlignH::Left), 40,
              410);
    Node& group = CreateImage(area, "OpacityGroup", "button_rect.svg", {420, 140},
                              Color::FromBytes(0x2e, 0x8b, 0x57));
    // One CanvasGroup on the parent lets the coin, the star and the number fade together with the
    // box behind them.
    group.AddBehaviour<CanvasGroup>();
    AtTopLeft(group, 600, 335);
    Node& coin = CreateImage(group, "Coin", "coin.svg", {90, 90});
    coin.SetLocalPosition(-140, 0);
    Node& star = CreateImage(group, "Star", "star_big.svg", {100, 100});
    star.SetLocalPosition(-40, 0);
    Node& coins = CreateLabel(group, "Coins", "<b>120</b>", {160, 80}, 56, Color::White());
    coins.SetLocalPosition(100, 0);

    // A text field.
    TextInput& input = CreateTextInput(area, "TextInput", {500, 90}, 40, "Type here");
    AtTopLeft(input.GetNode(), 30, 500);
    AtTopLeft(CreateLabel(area, "Typed", "", {480, 60}, 36, COLOR_INK, TextAlignH::Left), 560, 525);

    // A grid of buttons, one per sound clip.
    AtTopLeft(CreateLabel(area, "SoundsTitle", "<b>Sounds</b>", {400, 50}, 36, COLOR_INK,
                          TextAlignH::Left),
              30, 600);
    Node& grid = CreateUiNode(area, "SoundGrid", {1020, 170});
    AtTopLeft(grid, 30, 645);
    GridContainer& container = grid.AddBehaviour<GridContainer>();
    // Three cells of 330 and two gaps of 15 make exactly the grid's 1020. Its height of 170 holds
    // two rows (76 + 14 + 76 = 166), enough for six clips.
    container.cellSize = {330, 76};
    container.spacing = {15, 14};
    container.columnCount = 3;
    container.centerHorizontally = false;
    for (const std::string& clip : ListGallerySounds(scene.GetEngine())) {
        // "Sounds/button_press" becomes "button_press". A name without a slash would stay whole,
        // because npos + 1 wraps to 0.
        const std::string shortName = clip.substr(clip.find('/') + 1);
        Button& b =
            CreateButton(grid, "Sound_" + shortName, "button_rect.svg", {330, 76}, shortName, 30);
        b.GetNode().GetSprite()->color = COLOR_ROUND_BUTTON;
    }
}

void BuildSpritesPage(Scene& scene, Node& page) {
    const std::vector<std::string> sprites = ListGallerySprites(scene.GetEngine());
    // The largest cells that fit every picture below the top bar.
    const float width = 1040.0f;
    // Canvas height less 190: the grid starts 170 below the top and stops 20 above the bottom.
    const float height = 1920.0f - 190.0f;
    float cell = 170.0f;
    int columns = 1;
    // Shrinks the cell in steps of 4 until the rows fit. Forty pictures fit at 170: 5 columns, 8
    // rows, 8 x 208 = 1664 of 1730. Forty-one would need 9 rows, or 1872, so the cell drops to
    // 166, where 6 columns need just 7 rows. If no size fits, the loop leaves 38, with the columns
    // computed for 42.
    for (; cell > 40.0f; cell -= 4.0f) {
        // A row of n cells has n - 1 gaps; adding one gap to the width lets each cell be counted
        // with its own. At least one column is kept because the next line divides by it.
        columns = std::max(1, static_cast<int>((width + 8) / (cell + 8)));
        // Division rounded up, so a partly filled last row counts as a row. An empty list gives 0
        // rows and passes at the first size.
        const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
        // The 30 is the strip for the name under each picture, the 8 the gap between rows. Both
        // must match cellSize and spacing below.
        if (rows * (cell + 30.0f + 8.0f) <= height) {
            break;
        }
    }
    Node& grid = CreateUiNode(page, "SpriteGrid", {width, height});
    AtTopCenter(grid, 0, 170);
    GridContainer& container = grid.AddBehaviour<GridContainer>();
    container.cellSize = {cell, cell + 30.0f};
    container.spacing = {8, 8};
    container.columnCount = columns;
    for (const std::string& sprite : sprites) {
        Node& tile =
            CreateImage(grid, GallerySpriteTileName(sprite), "", {cell, cell + 30}, COLOR_CELL);
        tile.GetSprite()->raycastTarget = false;
        // Leaves a margin of 8 around the picture inside the cell. The name strip sits at the
        // bottom of the tile, in the extra 30 units of height.
        Node& picture = CreateImage(tile, "Picture", sprite, {cell - 16, cell - 16});
        picture.GetSprite()->preserveAspect = true;
        picture.GetSprite()->raycastTarget = false;
        AtTopCenter(picture, 0, 8);
        std::string name = std::filesystem::path(sprite).replace_extension().string();
        Node& label = CreateLabel(tile, "Name", name, {cell, 28}, 17, Color::White());
        // A long name stays on one line; a second line would not fit in the 28 units of the strip.
        label.GetText()->wrap = false;
        label.GetRectTransform()->SetFixed({0.5f, 0.0f}, {cell, 28});
        label.SetLocalPosition(0, 3);
    }
}

}  // namespace

// The extension is kept, so a .svg and a .png with the same stem get different tile names.
std::string GallerySpriteTileName(const std::string& sprite) {
    std::string name = "Sprite_" + sprite;
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

std::vector<std::string> ListGallerySprites(const Engine& engine) {
    std::vector<std::string> out;
    const std::filesystem::path folder = engine.GetResources().ResolvePath("sprites");
    std::error_code ec;
    // The error_code forms report problems without throwing: a missing folder gives an empty list,
    // and an error while walking ends it with what was found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        // The comparison is case-sensitive, so a file ending in ".SVG" is not listed.
        if (it->is_regular_file(ec) && (ext == ".svg" || ext == ".png")) {
            // generic_string writes '/' on each platform, which GallerySpriteTileName relies on
            // when it replaces the separators.
            out.push_back(std::filesystem::relative(it->path(), folder, ec).generic_string());
        }
    }
    // Directory iteration has no defined order; sorting keeps the page the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ListGallerySounds(const Engine& engine) {
    std::vector<std::string> out;
    const std::filesystem::path folder = engine.GetResources().ResolvePath("Sounds");
    std::error_code ec;
    // Looks at the folder itself and not at subfolders, and handles errors as ListGallerySprites
    // does.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".wav") {
            // The name loses its extension and gains the folder: button_press.wav is listed as
            // "Sounds/button_press". BuildWidgets cuts the folder off again for the button's text.
            out.push_back("Sounds/" + it->path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void BuildSceneGallery(Scene& scene, int startPage) {
    Engine& engine = scene.GetEngine();
    Camera& camera = engine.GetCamera();
    // The board with its headers fills the upper half, between the top bar and the widgets.
    camera.SetOrthographicSize(8.2f);
    // With its row headers the small board reaches from about -4 to 3 in x, so -0.5 is its middle.
    // The negative z keeps the camera in front of the layers, which come towards it with negative
    // depths.
    camera.SetPosition({-0.5f, -2.05f, -10.0f});
    camera.SetBackgroundColor(Color::FromBytes(0x1b, 0x5e, 0x35));
    // Both boards are separate roots centred on the same origin, and all pages are built at once.
    // Switching pages is therefore a matter of which nodes are shown, not of building them.
    BuildWorldBoard(scene);
    BuildBigBoard(scene);

    Node& canvas = CreateCanvas(scene);
    Node& pageBoard = CreateUiNode(canvas, "PageBoard");
    StretchToParent(pageBoard);
    BuildWidgets(scene, pageBoard);
    Node& pageSprites = CreateUiNode(canvas, "PageSprites");
    StretchToParent(pageSprites);
    BuildSpritesPage(scene, pageSprites);
    BuildTabs(canvas);

    // Added last, once the boards, pages and tabs it looks up have been created.
    scene.CreateRoot("ScreenGallery").AddBehaviour<BivoGalleryScript>(startPage);
}

void RegisterGalleryScene(Engine& engine, int startPage) {
    // The builder runs when the scene is opened, after this function has returned, so startPage is
    // captured by value; a reference would dangle by then.
    engine.RegisterScene(SCENE_GALLERY,
                         [startPage](Scene& scene) { BuildSceneGallery(scene, startPage); });
}

}  // namespace bivo
