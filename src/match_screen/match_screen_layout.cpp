#include "match_screen/match_screen_layout.h"

#include "input/match_touch_reader_raw.h"
#include "match_screen/assistant_layout.h"
#include "match_screen/assistant_overlay_script.h"
#include "match_screen/assistant_services.h"
#include "match_screen/board_keyboard_script.h"
#include "match_screen/clock_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_screen_script.h"
#include "match_screen/match_templates_layout.h"
#include "match_screen/panels_layout.h"
#include "match_screen/toast_script.h"
#include "match_screen/tutorial_actions_layout.h"
#include "match_screen/tutorial_actions_script.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bivo {

namespace {

constexpr float TOP_BAR_HEIGHT = 140.0f;
// Opaque: nothing of the board shows through the bar beside the clock.
constexpr Color TOP_BAR_COLOR = Color::FromBytes(12, 58, 32);
constexpr Color TOP_BAR_ICON_COLOR = Color::FromBytes(222, 236, 228);
// A header's translucent backdrop as it looks over the board's background.
constexpr Color HEADERS_CORNER_COLOR = Color::FromBytes(14, 64, 35);

// The top bar: the menu, assistant and zoom buttons at the left, the match clock in the middle,
// undo and redo at the right.
void BuildTopBar(Node& canvas, BivoMatchScreenScript& screen) {
    Node& bar = CreateImage(canvas, "TopBar", "", {0.0f, TOP_BAR_HEIGHT}, TOP_BAR_COLOR);
    RectTransform& rt = *bar.GetRectTransform();
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.sizeDelta = {0.0f, TOP_BAR_HEIGHT};
    screen.linkTopBarPanelRT = &bar;

    Button& menu = CreateButton(bar, "ButtonMenu", "icon_menu.svg", {110.0f, 110.0f});
    menu.GetNode().GetRectTransform()->SetFixed({0.0f, 0.5f}, {110.0f, 110.0f});
    // The buttons stand 40 units apart, so that the focus ring of one (10 pixels: 40 units on the
    // smallest window, a quarter of the canvas's size) never reaches its neighbour.
    menu.GetNode().SetLocalPosition(20.0f, 0.0f);
    screen.Listen(menu.onClick, [&screen] { screen.HandleClickTopBarOpenMenu(); });

    Button& undo = CreateButton(bar, "ButtonUndo", "icon_undo.svg", {110.0f, 110.0f});
    undo.GetNode().GetRectTransform()->SetFixed({1.0f, 0.5f}, {110.0f, 110.0f});
    undo.GetNode().SetLocalPosition(-170.0f, 0.0f);
    screen.Listen(undo.onClick, [&screen] { screen.HandleClickTopBarUndo(); });
    screen.linkTopBarButtonUndo = &undo;
    // Redo at its right, in the corner: the same arrow, mirrored.
    Button& redo = CreateButton(bar, "ButtonRedo", "icon_undo.svg", {110.0f, 110.0f});
    redo.GetNode().GetRectTransform()->SetFixed({1.0f, 0.5f}, {110.0f, 110.0f});
    redo.GetNode().SetLocalPosition(-20.0f, 0.0f);
    redo.GetNode().GetSprite()->flipX = true;
    screen.Listen(redo.onClick, [&screen] { screen.HandleClickTopBarRedo(); });
    screen.linkTopBarButtonRedo = &redo;

    // The clock and, under it, the tents placed out of trees (once a tent is placed), in the
    // middle of the room between the left buttons (up to 410 units from the left edge) and undo
    // (280 units from the right edge), so that neither meets a button on a 1080-unit canvas even
    // when the clock shows hours. Its box (a tap target with a focus ring) hugs the widest time,
    // "00:00:00", so the ring stays clear of the buttons on both sides.
    constexpr float middleX = (410.0f - 280.0f) * 0.5f;
    Node& clock = CreateLabel(bar, "ClockText", "00:00", {280.0f, 80.0f}, 58.0f);
    clock.GetText()->bold = true;
    clock.SetLocalPosition(middleX, 28.0f);
    clock.AddBehaviour<BivoClockScript>(screen.GetServices());
    screen.linkClockText = &clock;

    Node& info = CreateImage(bar, "SubpanelInfo", "button_rect.svg", {200.0f, 48.0f},
                             Color::FromBytes(27, 94, 53));
    info.SetLocalPosition(middleX, -44.0f);
    info.GetSprite()->raycastTarget = false;
    Node& count = CreateLabel(info, "TentsTreesCountText", "", {190.0f, 44.0f}, 38.0f);
    screen.linkTopBarSubpanelInfo = &info;
    screen.linkTopBarTentsTreesCountText = &count;
}

// The victory: a big star in the middle of the screen and the coins won under it.
void BuildMatchEnd(Node& canvas, BivoMatchScreenScript& screen) {
    Node& star = CreateImage(canvas, "BigStar", "star_big.svg", {720.0f, 720.0f});
    star.GetSprite()->raycastTarget = false;
    star.SetLocalPosition(0.0f, 120.0f);
    star.SetActive(false);
    screen.linkBigStarForMatchEnd = &star;

    Node& coin = CreateImage(canvas, "MatchEndCoinIcon", "coin.svg", {150.0f, 150.0f});
    coin.GetSprite()->raycastTarget = false;
    coin.SetLocalPosition(-90.0f, -330.0f);
    coin.SetActive(false);
    screen.linkMatchEndAnimNumCoinsIcon = &coin;

    Node& coins = CreateLabel(canvas, "MatchEndCoinText", "+0", {260.0f, 150.0f}, 110.0f,
                              Color::FromBytes(255, 226, 92), TextAlignH::Left);
    coins.GetText()->bold = true;
    coins.SetLocalPosition(90.0f, -330.0f);
    coins.SetActive(false);
    screen.linkMatchEndAnimNumCoinsText = &coins;
}

// The backdrop behind the advert banner at the bottom, and the toast just above it.
void BuildBottom(Node& canvas, BivoMatchScreenScript& screen) {
    Node& banner = CreateImage(canvas, "BottomBannerBackdrop", "", {0.0f, 0.0f}, TOP_BAR_COLOR);
    RectTransform& rt = *banner.GetRectTransform();
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 0.0f};
    rt.pivot = {0.5f, 0.0f};
    rt.sizeDelta = {0.0f, 0.0f};
    banner.GetSprite()->raycastTarget = false;
    screen.linkBottomBannerRT = &banner;

    Node& toast = CreateImage(canvas, "Toast", "button_rect.svg", {960.0f, 150.0f},
                              Color::FromBytes(40, 40, 40, 235));
    toast.GetRectTransform()->SetFixed({0.5f, 0.0f}, {960.0f, 150.0f});
    toast.GetSprite()->raycastTarget = false;
    Node& text = CreateLabel(toast, "ToastText", "", {900.0f, 130.0f}, 48.0f);
    auto& script = toast.AddBehaviour<BivoToastScript>(screen.GetServices());
    script.linkToastText = &text;
    screen.linkToastScript = &script;
}

}  // namespace

Node& BuildMatchBackground(Node& world) {
    Node& bkg = world.AddChild("MatchBkg");
    bkg.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // A meadow in the board's greens, a 9:16 portrait picture; the camera keeps it centred and
    // large enough to cover the screen at any zoom and aspect.
    SpriteRenderer& sprite = bkg.AddSprite("meadow_bkg.svg");
    sprite.size = {1.0f, 16.0f / 9.0f};
    return bkg;
}

void BuildSceneMatch(Scene& scene, std::unique_ptr<BivoMatchServices> services,
                     std::uint64_t randomSeed) {
    // The screen object: camera and touch reader first, so that a tap's move is applied by the
    // controller in the frame of the release.
    std::unique_ptr<BivoAssistantServices> assistantServices = services->BuildAssistantServices();
    Node& root = scene.CreateRoot(MATCH_SCREEN_ROOT);
    root.AddBehaviour<BivoMatchCameraScript>();
    root.AddBehaviour<BivoMatchTouchReaderRaw>();
    auto& screen = root.AddBehaviour<BivoMatchScreenScript>(std::move(services), randomSeed);
    screen.tutorialScript = &root.AddBehaviour<BivoMatchTutorialScript>(screen);
    screen.playSquareTemplate = BuildPlaySquareTemplate();
    screen.treeSquareTemplate = BuildTreeSquareTemplate();
    screen.headerTemplate = BuildHeaderTemplate();

    Node& world = scene.CreateRoot(MATCH_WORLD_ROOT);
    screen.linkMatchBkg = &BuildMatchBackground(world);
    screen.linkWorldContainerSquares = &world.AddChild("WorldContainerSquares");
    // Where the floating row and column headers cross, a blank cell in front of both keeps their
    // numbers from piling up on each other; the controller places and shows it.
    Node& corner = world.AddChild("FloatingHeadersCorner");
    SpriteRenderer& cornerSprite = corner.AddSprite();
    cornerSprite.size = {1.0f, 1.0f};
    cornerSprite.color = HEADERS_CORNER_COLOR;
    corner.SetActive(false);
    screen.linkFloatingHeadersCorner = &corner;
    // The keyboard's cursor: in front of the squares and the floating counts, behind the corner.
    auto& keys = root.AddBehaviour<BivoBoardKeyboardScript>(screen);
    Node& cursor = world.AddChild("KeyboardCursor");
    cursor.SetLocalPosition({0.0f, 0.0f, -0.17f});
    cursor.AddSprite("cursor_square.svg").size = {1.08f, 1.08f};
    cursor.SetActive(false);
    keys.linkCursor = &cursor;
    screen.keyboardScript = &keys;
    Node& title = world.AddChild("WorldDiffNameAndNumber");
    TextRenderer& titleText = title.AddText();
    titleText.size = 0.6f;
    titleText.bold = true;
    titleText.color = Color::FromBytes(230, 255, 230);
    screen.linkWorldDiffNameAndNumber = &title;

    Node& canvas = CreateCanvas(scene);
    BuildTopBar(canvas, screen);
    BuildMatchEnd(canvas, screen);
    BuildBottom(canvas, screen);
    BuildAssistantLayout(canvas, screen);
    if (assistantServices != nullptr) {
        screen.assistantScript->SetServices(std::move(assistantServices));
    }
    // The panels (settings, restart, tips) and their container, with the drag controls.
    BuildMatchPanelsLayout(canvas, screen);
    BuildTutorialActionsLayout(canvas, screen);
    // The toast is drawn in front of everything: the assistant's bar (whose buttons may raise
    // it) and the panels (opening the settings saves, and a save that fails says so then).
    if (Node* toast = canvas.FindChild("Toast")) {
        toast->SetAsLastSibling();
    }
    // The top bar's white icons rest a shade below white, so the mouse over one lights it up.
    for (std::size_t i = 0; i < screen.linkTopBarPanelRT->GetChildCount(); ++i) {
        if (Button* button = screen.linkTopBarPanelRT->GetChild(i).GetBehaviour<Button>()) {
            button->SetNormalColor(TOP_BAR_ICON_COLOR);
        }
    }
}

}  // namespace bivo
