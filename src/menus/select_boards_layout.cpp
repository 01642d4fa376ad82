/*
 * Builds the board selection screen as a tree of nodes and then adds the scripts that run it. The
 * canvas gets its children from back to front, from the background to the toast. The page script
 * finds its nodes by path, so a node renamed or moved here must be changed there too. Tiles are
 * not made here: the page script receives a template and makes as many as fit. Labels with
 * translated wording go through one list to the translation pool, while the others start empty or
 * with a placeholder.
 */
#include "menus/select_boards_layout.h"

#include <vector>

#include "menus/board_toast_script.h"
#include "menus/menu_style.h"
#include "menus/menu_toast.h"
#include "menus/select_boards_script.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_container.h"
#include "platform/ui/widgets.h"
#include "services/game_manager.h"
#include "services/translation_pool.h"

namespace bivo {

namespace {

using namespace menu_style;

// Four tiles with their three gaps take 4 * 230 + 3 * 22 = 986 units across.
constexpr float TILE_SIZE = 230.0f;
constexpr float TILE_GAP = 22.0f;
// The two bar heights are also the grid area's upper and lower margins, which keeps the tiles'
// area clear of the bars.
constexpr float TOP_BAR_HEIGHT = 200.0f;
constexpr float BOTTOM_BAR_HEIGHT = 250.0f;

void BuildTopBar(Node& canvas) {
    Node& bar = CreateUiNode(canvas, "TopBar");
    bar.GetRectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar.GetRectTransform()->pivot = {0.5f, 1.0f};
    bar.GetRectTransform()->sizeDelta = {0.0f, TOP_BAR_HEIGHT};

    Button& back = CreateButton(bar, "ButtonReturn", "menus/button_home.svg", {140.0f, 140.0f});
    Place(back.GetNode(), {0.0f, 0.5f}, {140.0f, 140.0f}, {40.0f, 0.0f});
    // Centred on the screen, as the boards and the page line are, in the room the home button
    // and the coin box leave on either side.
    Node& name =
        CreateLabel(bar, "TextDifficultyName", "", {360.0f, 130.0f}, 84.0f, Color::White());
    Place(name, {0.5f, 0.5f}, {360.0f, 130.0f}, {0.0f, 0.0f});
    name.GetText()->bold = true;
    name.GetText()->wrap = false;
    CreateCoinsBox(bar, {1.0f, 0.5f}, {-40.0f, 0.0f});
}

void BuildBottomBar(Node& canvas) {
    Node& bar = CreateUiNode(canvas, "BottomBar");
    bar.GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // With the pivot on the lower edge the bar grows upwards from the bottom of the canvas.
    bar.GetRectTransform()->pivot = {0.5f, 0.0f};
    bar.GetRectTransform()->sizeDelta = {0.0f, BOTTOM_BAR_HEIGHT};

    // The arrows keep their places on every page, one on each side of the boards' range, all
    // three on one line centred on the screen.
    constexpr float ARROW_SIZE = 170.0f;
    // From the middle of the screen to the centre of each arrow, so the inner edges lie 200 - 85 =
    // 115 units from the middle.
    constexpr float ARROW_OFFSET = 200.0f;
    constexpr float LINE_Y = 10.0f;
    Button& prev =
        CreateButton(bar, "ButtonPrevPage", "menus/page_button.svg", {ARROW_SIZE, ARROW_SIZE});
    Place(prev.GetNode(), {0.5f, 0.5f}, {ARROW_SIZE, ARROW_SIZE}, {-ARROW_OFFSET, LINE_Y});
    // Both arrows use the same picture; this one is mirrored to point back.
    prev.GetNode().GetSprite()->flipX = true;
    Button& next =
        CreateButton(bar, "ButtonNextPage", "menus/page_button.svg", {ARROW_SIZE, ARROW_SIZE});
    Place(next.GetNode(), {0.5f, 0.5f}, {ARROW_SIZE, ARROW_SIZE}, {ARROW_OFFSET, LINE_Y});
    // The room between the arrows' inner edges less 10 units on each side: 2 * 200 - 170 - 20 =
    // 210.
    const Vec2 rangeSize{2.0f * ARROW_OFFSET - ARROW_SIZE - 20.0f, 90.0f};
    Node& range = CreateLabel(bar, "TextPageRange", "", rangeSize, 54.0f, TEXT_SOFT);
    Place(range, {0.5f, 0.5f}, rangeSize, {0.0f, LINE_Y});
    range.GetText()->bold = true;
    range.GetText()->wrap = false;
}

void BuildRatePanel(Node& canvas, std::vector<Node*>& translated) {
    // The container and the panel are built active; the page script hides both in its Awake and
    // shows them together when it asks for a rating.
    Node& container = CreatePanelsContainer(canvas);
    Node& panel =
        CreateImage(container, "PanelRateTheGame", "panel_frame.svg", {920.0f, 1000.0f}, PANEL);
    Place(panel, {0.5f, 0.5f}, {920.0f, 1000.0f}, {0.0f, 0.0f});
    Node& title = CreateTranslatedLabel(panel, "RateTitle", {780.0f, 110.0f}, 68.0f, TEXT_DARK,
                                        translated, true);
    // In the middle of the frame's title band.
    Place(title, {0.5f, 1.0f}, {780.0f, 110.0f}, {0.0f, -60.0f});
    Node& stars = CreateImage(panel, "ImageStars", "menus/rate_stars.svg", {600.0f, 220.0f});
    Place(stars, {0.5f, 1.0f}, {600.0f, 220.0f}, {0.0f, -190.0f});
    NoRaycast(stars);
    Node& body =
        CreateTranslatedLabel(panel, "RateBody", {780.0f, 200.0f}, 48.0f, TEXT_DARK, translated);
    Place(body, {0.5f, 0.5f}, {780.0f, 200.0f}, {0.0f, -20.0f});

    Button& yes = CreateButton(panel, "ButtonRateYes", "button_rect.svg", {600.0f, 160.0f});
    // This button covers 225 to 385 units above the panel's lower edge and the one below it 90 to
    // 200, which leaves 25 units between them.
    Place(yes.GetNode(), {0.5f, 0.0f}, {600.0f, 160.0f}, {0.0f, 225.0f});
    yes.GetNode().GetSprite()->color = GREEN_BUTTON;
    CreateTranslatedLabel(yes.GetNode(), "RateYes", {560.0f, 130.0f}, 64.0f, Color::White(),
                          translated, true)
        .SetLocalPosition(0.0f, 6.0f);
    // Clear of the frame's rim, which runs about 56 units above the card's lower edge.
    Button& later = CreateButton(panel, "ButtonRateLater", "button_rect.svg", {420.0f, 110.0f});
    Place(later.GetNode(), {0.5f, 0.0f}, {420.0f, 110.0f}, {0.0f, 90.0f});
    later.GetNode().GetSprite()->color = GREY_BUTTON;
    CreateTranslatedLabel(later.GetNode(), "RateLater", {380.0f, 92.0f}, 52.0f, Color::White(),
                          translated)
        .SetLocalPosition(0.0f, 4.0f);
}

}  // namespace

// Returns a function that builds one tile under the parent it is given; the page script runs it
// once for each tile it makes. The texts start empty, because a tile learns its board only when
// the page is filled.
NodeTemplate BuildBoardTileTemplate(BivoGameManager& gameManager, BivoSoundManager& soundManager) {
    return [&gameManager, &soundManager](Node& parent) -> Node& {
        Button& button =
            CreateButton(parent, "BoardElem", "menus/board_tile.svg", {TILE_SIZE, TILE_SIZE});
        Node& tile = button.GetNode();
        tile.GetSprite()->color = TILE;
        Node& number =
            CreateLabel(tile, "TextBoardNum", "", {TILE_SIZE, 110.0f}, 88.0f, Color::White());
        Place(number, {0.5f, 1.0f}, {TILE_SIZE, 110.0f}, {0.0f, -36.0f});
        number.GetText()->bold = true;

        Node& star = CreateImage(tile, "ImageStar", "star_small.svg", {92.0f, 92.0f});
        // The star hangs from the tile's top right corner and sticks out 14 units to the right and
        // 20 above it.
        Place(star, {1.0f, 1.0f}, {92.0f, 92.0f}, {14.0f, 20.0f});
        // A tap on the star or the plate has to reach the tile's button beneath them.
        NoRaycast(star);

        Node& plate = CreateImage(tile, "ImageWood", "menus/tile_plate.svg", {208.0f, 70.0f});
        Place(plate, {0.5f, 0.0f}, {208.0f, 70.0f}, {0.0f, 18.0f});
        NoRaycast(plate);
        // The plate's words keep clear of its rounded ends.
        constexpr Vec2 PLATE_TEXT{184.0f, 60.0f};
        Node& best = CreateLabel(tile, "TextBestTime", "", PLATE_TEXT, 44.0f, Color::White());
        // The best time and the in-progress label take the same place, from 24 to 84 units above
        // the tile's lower edge, inside the plate's 18 to 88. With text in both they would be
        // drawn over each other.
        Place(best, {0.5f, 0.0f}, PLATE_TEXT, {0.0f, 24.0f});
        best.GetText()->bold = true;
        best.GetText()->wrap = false;
        // The in-progress label's node name is its translation key.
        Node& unsolved =
            CreateLabel(tile, "SelBoardsInProgress", "", PLATE_TEXT, 34.0f, Color::White());
        Place(unsolved, {0.5f, 0.0f}, PLATE_TEXT, {0.0f, 24.0f});
        unsolved.GetText()->bold = true;
        // Two short lines read better than one squeezed line ("Em andamento" on a small phone).
        unsolved.GetText()->wrap = true;

        // Added once the tile's nodes are in place, so the script can find them from its first
        // call on.
        tile.AddBehaviour<BivoBoardToastScript>(gameManager, soundManager);
        return tile;
    };
}

void BuildSceneSelBoards(Scene& scene, BivoGameManager& gameManager,
                         BivoSoundManager& soundManager) {
    // The scripts sit on this root, while what is drawn hangs from the canvas.
    Node& root = scene.CreateRoot("ScreenSelBoards");
    Node& canvas = CreateCanvas(scene);

    Node& background = CreateImage(canvas, "Background", "", {100.0f, 100.0f}, BACKGROUND);
    StretchToParent(background);
    NoRaycast(background);

    std::vector<Node*> translated;
    BuildTopBar(canvas);

    Node& boards = CreateUiNode(canvas, "BoardsContainer");
    StretchToParent(boards, 30.0f, BOTTOM_BAR_HEIGHT, 30.0f, TOP_BAR_HEIGHT);
    GridContainer& grid = boards.AddBehaviour<GridContainer>();
    grid.cellSize = {TILE_SIZE, TILE_SIZE};
    // Rows are 28 units apart, so a star rising 20 units above its tile stays clear of the row
    // above.
    grid.spacing = {TILE_GAP, TILE_GAP + 6.0f};
    grid.columnCount = 0;  // chosen by the page when it makes its tiles: 4 on a phone in portrait
    // Leaves room for the stars of the first row, which rise 20 units above their tiles.
    grid.paddingTop = 24.0f;
    grid.centerHorizontally = true;

    BuildBottomBar(canvas);

    Node& bigStar = CreateImage(canvas, "BigStarMatchEndAnim", "star_big.svg", {420.0f, 420.0f});
    // The page script starts the star's flight here and measures the target from the canvas
    // centre, so another anchor would make the star miss its tile.
    Place(bigStar, {0.5f, 0.5f}, {420.0f, 420.0f}, {0.0f, 0.0f});
    NoRaycast(bigStar);

    BuildRatePanel(canvas, translated);
    // Above the page buttons, in front of everything.
    BuildMenuToast(canvas, BOTTOM_BAR_HEIGHT + 40.0f, gameManager);

    // Comes after the rate panel is built, as that fills the list; the list is moved away here and
    // must not be used afterwards.
    root.AddBehaviour<BivoTranslationPool>(*gameManager.translationManager,
                                           gameManager.OnLanguageChanged)
        .linkElements = std::move(translated);
    // Comes last because this script's Awake looks up the nodes built above and throws when a
    // required one is missing.
    root.AddBehaviour<BivoSelectBoardsScript>(BuildBoardTileTemplate(gameManager, soundManager),
                                              gameManager, soundManager);
}

}  // namespace bivo
