/*
 * Builds the node tree of the main menu in code, from the background up to the toast, and then
 * attaches the behaviours that bring it to life. Each helper adds one block to the canvas, and
 * those with fixed texts append their labels to a shared list that ends up in the translation
 * pool. Texts that depend on the date or on a number of coins start empty and are filled by
 * BivoMainMenuScript. That script finds its nodes by path, so node names and nesting here have to
 * change together with the paths there. Positions are worked out for a screen 1920 units high,
 * where the blocks stack without overlapping.
 */
#include "menus/main_menu_layout.h"

#include <array>
#include <string>
#include <vector>

#include "menus/main_menu_script.h"
#include "menus/menu_style.h"
#include "menus/menu_toast.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/infinite_rotation_image.h"
#include "platform/ui/widgets.h"
#include "services/game_manager.h"
#include "services/translation_pool.h"

namespace bivo {

namespace {

using namespace menu_style;

// The toast in the room below the last difficulty button (whose lower edge is 158 units above
// the bottom on the reference screen).
constexpr float MENU_TOAST_BOTTOM = 14.0f;
// 14 + 120 = 134, which stays 24 units below the edge of the last button at 158.
constexpr float MENU_TOAST_PLATE = 120.0f;

// The anchors span the full width, so a sizeDelta of 0 in x means as wide as the canvas; with the
// pivot on the upper edge the 190 units hang down from the top of the screen.
void BuildTopBar(Node& canvas) {
    Node& bar = CreateUiNode(canvas, "TopBar");
    bar.GetRectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar.GetRectTransform()->pivot = {0.5f, 1.0f};
    bar.GetRectTransform()->sizeDelta = {0.0f, 190.0f};
    CreateCoinsBox(bar, {0.0f, 0.5f}, {40.0f, 0.0f});

    // Both sound buttons get the same place on purpose: RefreshButtonSoundOnOff in the script
    // shows one and hides the other. The icon is no raycast target, so a tap on it reaches the
    // button underneath.
    const auto soundButton = [&](const char* name, const char* icon, Color color) {
        Button& button = CreateButton(bar, name, "button_round.svg", {140.0f, 140.0f});
        Place(button.GetNode(), {1.0f, 0.5f}, {140.0f, 140.0f}, {-40.0f, 0.0f});
        button.GetNode().GetSprite()->color = color;
        Node& image = CreateImage(button.GetNode(), "Icon", icon, {84.0f, 84.0f});
        image.GetSprite()->raycastTarget = false;
        image.SetLocalPosition(0.0f, 4.0f);
    };
    soundButton("ButtonSoundOn", "icon_sound_on.svg", SOUND_ON_BUTTON);
    soundButton("ButtonSoundOff", "icon_sound_off.svg", GREY_BUTTON);
}

// The area is 470 high around y = 535, so it runs from 300 to 770 above the centre. On a screen
// 1920 high the top bar ends at 960 - 190 = 770, exactly where the title area begins.
void BuildTitle(Node& canvas, std::vector<Node*>& translated) {
    Node& title = CreateUiNode(canvas, "TitleArea", {1080.0f, 470.0f});
    // Centred with the buttons, so that a taller screen keeps them together.
    Place(title, {0.5f, 0.5f}, {1080.0f, 470.0f}, {0.0f, 535.0f});
    Node& camp = CreateImage(title, "ImageCamp", "menus/camp_scene.svg", {640.0f, 320.0f});
    Place(camp, {0.5f, 1.0f}, {640.0f, 320.0f}, {0.0f, 0.0f});
    camp.GetSprite()->raycastTarget = false;
    Node& name = CreateTranslatedLabel(title, "MenuTitleGame", {1000.0f, 140.0f}, 120.0f,
                                       Color::White(), translated, true);
    Place(name, {0.5f, 0.0f}, {1000.0f, 140.0f}, {0.0f, 10.0f});
}

// Above the difficulties: the daily board (its name and today's date) and the statistics.
void BuildDailyAndStatistics(Node& canvas, std::vector<Node*>& translated) {
    // The row covers y = 135 to 285, 15 units clear of the title area above (from 300) and of the
    // difficulty column below (up to 120). Across, 560 + 260 leaves a gap of 20 between the two
    // buttons.
    constexpr float HEIGHT = 150.0f;
    Node& row = CreateUiNode(canvas, "DailyRow", {840.0f, HEIGHT});
    Place(row, {0.5f, 0.5f}, {840.0f, HEIGHT}, {0.0f, 210.0f});

    Button& daily = CreateButton(row, "ButtonDaily", "button_rect.svg", {560.0f, HEIGHT});
    Place(daily.GetNode(), {0.0f, 0.5f}, {560.0f, HEIGHT}, {0.0f, 0.0f});
    daily.GetNode().GetSprite()->color = BLUE_BUTTON;
    Node& icon = CreateImage(daily.GetNode(), "Icon", "menus/icon_calendar.svg", {100.0f, 100.0f});
    Place(icon, {0.0f, 0.5f}, {100.0f, 100.0f}, {24.0f, 4.0f});
    icon.GetSprite()->raycastTarget = false;
    Node& name = CreateTranslatedLabel(daily.GetNode(), "MenuDaily", {410.0f, 64.0f}, 52.0f,
                                       Color::White(), translated, true);
    Place(name, {0.0f, 0.5f}, {410.0f, 64.0f}, {136.0f, 26.0f});
    name.GetText()->alignH = TextAlignH::Left;
    name.GetText()->wrap = false;
    // Left empty and kept out of the translated list, because the text is a date and not a fixed
    // phrase: RefreshDailyDate writes it, and writes it again when the language changes.
    Node& date = CreateLabel(daily.GetNode(), "TextDailyDate", "", {410.0f, 52.0f}, 40.0f,
                             TEXT_SOFT, TextAlignH::Left);
    Place(date, {0.0f, 0.5f}, {410.0f, 52.0f}, {136.0f, -30.0f});
    date.GetText()->wrap = false;

    Button& stats = CreateButton(row, "ButtonStatistics", "button_rect.svg", {260.0f, HEIGHT});
    Place(stats.GetNode(), {1.0f, 0.5f}, {260.0f, HEIGHT}, {0.0f, 0.0f});
    stats.GetNode().GetSprite()->color = GREEN_BUTTON;
    Node& bars = CreateImage(stats.GetNode(), "Icon", "menus/icon_stats.svg", {64.0f, 64.0f});
    Place(bars, {0.5f, 1.0f}, {64.0f, 64.0f}, {0.0f, -14.0f});
    bars.GetSprite()->raycastTarget = false;
    Node& statsName = CreateTranslatedLabel(stats.GetNode(), "MenuStatistics", {236.0f, 56.0f},
                                            40.0f, Color::White(), translated, true);
    Place(statsName, {0.5f, 0.0f}, {236.0f, 56.0f}, {0.0f, 18.0f});
    statsName.GetText()->wrap = false;
}

// Stacks the hint and the five buttons in one column that hangs from a fixed upper edge, so a
// change to a height or gap moves the lower end and leaves the rows above alone. The toast
// constants at the top of the file rely on where that lower end is.
void BuildDifficultyButtons(Node& canvas, std::vector<Node*>& translated) {
    constexpr float BUTTON_WIDTH = 840.0f;
    constexpr float BUTTON_HEIGHT = 150.0f;
    constexpr float GAP = 24.0f;
    constexpr float HINT = 76.0f;
    // 5 * 150 + 4 * 24 + 76 = 922.
    const float height = 5 * BUTTON_HEIGHT + 4 * GAP + HINT;
    Node& column = CreateUiNode(canvas, "DifficultyButtons", {BUTTON_WIDTH, height});
    // The position is that of the centre, so subtracting half the height pins the upper edge at
    // 120: the centre lies at 120 - 461 = -341 and the lower edge at -802, which is 960 - 802 =
    // 158 above the bottom of a screen 1920 high.
    Place(column, {0.5f, 0.5f}, {BUTTON_WIDTH, height}, {0.0f, 120.0f - 0.5f * height});
    Node& hint = CreateTranslatedLabel(column, "MenuChooseDifficulty", {BUTTON_WIDTH, HINT}, 50.0f,
                                       TEXT_SOFT, translated);
    Place(hint, {0.5f, 1.0f}, {BUTTON_WIDTH, HINT}, {0.0f, 0.0f});

    const std::array<const char*, 5> names = {"ButtonEasy", "ButtonMedium", "ButtonHard",
                                              "ButtonExtreme", "ButtonInsane"};
    // The index doubles as the difficulty value, so the order of the names must match
    // BivoDifficultyType and the values 0 to 4 that the script's click handlers pass on.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto diff = static_cast<BivoDifficultyType>(i);
        Button& button = CreateButton(column, names[i], "menus/button_difficulty.svg",
                                      {BUTTON_WIDTH, BUTTON_HEIGHT * 1.0f});
        Node& node = button.GetNode();
        // Measured from the top of the column: button 0 starts at -76, below the hint, and each
        // further one 174 lower. Button 4 starts at -772 and ends at -922, the full column height.
        Place(node, {0.5f, 1.0f}, {BUTTON_WIDTH, BUTTON_HEIGHT},
              {0.0f, -HINT - static_cast<float>(i) * (BUTTON_HEIGHT + GAP)});
        node.GetSprite()->color = DifficultyColor(diff);
        // The round seat on the left holds a tent; the pips on the right count the difficulty.
        Node& badge = CreateImage(node, "Badge", "tent_1.svg", {96.0f, 96.0f});
        Place(badge, {0.0f, 0.5f}, {96.0f, 96.0f}, {48.0f, 6.0f});
        badge.GetSprite()->raycastTarget = false;
        Node& pips = CreateUiNode(node, "Pips", {260.0f, 60.0f});
        Place(pips, {1.0f, 0.5f}, {260.0f, 60.0f}, {-40.0f, 4.0f});
        // Pips run from right to left, one for the first difficulty and five for the last. Five
        // take 4 * 52 + 50 = 258 units, which just fits the 260 of their parent; a sixth would
        // not.
        for (std::size_t p = 0; p <= i; ++p) {
            Node& pip =
                CreateImage(pips, "Pip" + std::to_string(p + 1), "star_small.svg", {50.0f, 50.0f});
            Place(pip, {1.0f, 0.5f}, {50.0f, 50.0f}, {-static_cast<float>(p) * 52.0f, 0.0f});
            pip.GetSprite()->raycastTarget = false;
        }
        Node& label = CreateTranslatedLabel(node, DifficultyNameKey(diff), {420.0f, 110.0f}, 70.0f,
                                            Color::White(), translated, true);
        Place(label, {0.0f, 0.5f}, {420.0f, 110.0f}, {150.0f, 6.0f});
        label.GetText()->alignH = TextAlignH::Left;
    }
}

// Three blocks share one size and place, for a video that is ready, one still loading and none
// today. RefreshVideoPanel in the script keeps a single one active. The first is a real Button,
// since the script listens to its click, and the other two are plain nodes that cannot be pressed.
void BuildVideoBlocks(Node& panel, std::vector<Node*>& translated) {
    constexpr Vec2 BLOCK_SIZE{780.0f, 150.0f};
    constexpr Vec2 BLOCK_POS{0.0f, -65.0f};

    Button& watch = CreateButton(panel, "VideoBlockHasVideo", "button_rect.svg", BLOCK_SIZE);
    Place(watch.GetNode(), {0.5f, 0.5f}, BLOCK_SIZE, BLOCK_POS);
    watch.GetNode().GetSprite()->color = BLUE_BUTTON;
    Node& videoIcon = CreateImage(watch.GetNode(), "Icon", "icon_video.svg", {100.0f, 100.0f});
    Place(videoIcon, {0.0f, 0.5f}, {100.0f, 100.0f}, {40.0f, 4.0f});
    videoIcon.GetSprite()->raycastTarget = false;
    // Two lines ("Watch a video" / "and get 9 coins"), centred beside the icon.
    Node& watchText =
        CreateLabel(watch.GetNode(), "WatchVideoText", "", {600.0f, 124.0f}, 48.0f, Color::White());
    // Not in the translated list, because the text contains the number of coins; the script sets
    // it when the panel opens.
    Place(watchText, {1.0f, 0.5f}, {600.0f, 124.0f}, {-30.0f, 4.0f});
    watchText.GetText()->bold = true;

    Node& loading = CreateUiNode(panel, "VideoBlockLoadingVideo", BLOCK_SIZE);
    Place(loading, {0.5f, 0.5f}, BLOCK_SIZE, BLOCK_POS);
    Node& spinner =
        CreateImage(loading, "Spinner", "menus/spinner.svg", {90.0f, 90.0f}, BLUE_BUTTON);
    Place(spinner, {0.0f, 0.5f}, {90.0f, 90.0f}, {60.0f, 0.0f});
    spinner.AddBehaviour<InfiniteRotationImage>();
    Node& loadingText = CreateTranslatedLabel(loading, "LoadingVideo", {600.0f, 110.0f}, 46.0f,
                                              TEXT_DARK, translated);
    Place(loadingText, {1.0f, 0.5f}, {600.0f, 110.0f}, {-30.0f, 0.0f});

    Node& none = CreateUiNode(panel, "VideoBlockNoVideo", BLOCK_SIZE);
    Place(none, {0.5f, 0.5f}, BLOCK_SIZE, BLOCK_POS);
    Node& clock = CreateImage(none, "Icon", "menus/icon_clock.svg", {90.0f, 90.0f}, GREY_BUTTON);
    Place(clock, {0.0f, 0.5f}, {90.0f, 90.0f}, {60.0f, 0.0f});
    Node& noneText = CreateTranslatedLabel(none, "DailyRewardNoVideo", {600.0f, 110.0f}, 46.0f,
                                           TEXT_DARK, translated);
    Place(noneText, {1.0f, 0.5f}, {600.0f, 110.0f}, {-30.0f, 0.0f});
}

// Lays out the panel from top to bottom around its centre: coins from 470 to 230, body text from
// 215 to 25, video block from 10 to -140, collect button from -150 to -320. The gaps are only 10
// to 15 units, so making one part taller means moving its neighbours.
void BuildDailyRewardPanel(Node& canvas, std::vector<Node*>& translated) {
    Node& container = CreatePanelsContainer(canvas);
    Node& panel =
        CreateImage(container, "PanelDailyReward", "panel_frame.svg", {940.0f, 1500.0f}, PANEL);
    Place(panel, {0.5f, 0.5f}, {940.0f, 1500.0f}, {0.0f, 10.0f});

    Node& title = CreateTranslatedLabel(panel, "DailyRewardTitle", {860.0f, 110.0f}, 72.0f,
                                        TEXT_DARK, translated, true);
    Place(title, {0.5f, 1.0f}, {860.0f, 110.0f}, {0.0f, -118.0f});  // mid title band
    Node& coins = CreateImage(panel, "ImageCoinsPile", "menus/coins_pile.svg", {340.0f, 272.0f});
    Place(coins, {0.5f, 1.0f}, {300.0f, 240.0f}, {0.0f, -280.0f});
    coins.GetSprite()->raycastTarget = false;
    // Filled by the script each time it opens the panel.
    Node& body = CreateLabel(panel, "BodyText", "", {820.0f, 220.0f}, 48.0f, TEXT_DARK);
    Place(body, {0.5f, 0.5f}, {820.0f, 190.0f}, {0.0f, 120.0f});

    BuildVideoBlocks(panel, translated);

    Button& collect = CreateButton(panel, "ButtonCollect", "button_rect.svg", {600.0f, 170.0f});
    Place(collect.GetNode(), {0.5f, 0.5f}, {600.0f, 170.0f}, {0.0f, -235.0f});
    collect.GetNode().GetSprite()->color = GREEN_BUTTON;
    Node& collectText =
        CreateTranslatedLabel(collect.GetNode(), "DailyRewardCollect", {560.0f, 140.0f}, 70.0f,
                              Color::White(), translated, true);
    collectText.SetLocalPosition(0.0f, 6.0f);

    Node& beaver = CreateImage(panel, "Beaver", "menus/mascot_beaver.svg", {270.0f, 297.0f});
    Place(beaver, {0.0f, 0.0f}, {270.0f, 297.0f}, {30.0f, 26.0f});
    beaver.GetSprite()->raycastTarget = false;
    // The bubble starts at x = 300, where the beaver ends (30 + 270). The script hides it when the
    // panel opens and shows it after a delay.
    Node& bubble = CreateImage(panel, "BeaverBubble", "menus/bubble.svg", {560.0f, 250.0f});
    Place(bubble, {0.0f, 0.0f}, {560.0f, 250.0f}, {300.0f, 150.0f});
    bubble.GetSprite()->raycastTarget = false;
    Node& bubbleText = CreateTranslatedLabel(bubble, "DailyRewardBubble", {480.0f, 150.0f}, 48.0f,
                                             TEXT_DARK, translated, true);
    bubbleText.SetLocalPosition(0.0f, 22.0f);
}

}  // namespace

// Later children are drawn in front of earlier ones, so the order of the calls is also the
// layering: the backgrounds come first, and the reward panel follows the buttons it has to cover.
void BuildSceneMainMenu(Scene& scene, BivoGameManager& gameManager,
                        BivoSoundManager& soundManager) {
    Node& root = scene.CreateRoot("ScreenMainMenu");
    Node& canvas = CreateCanvas(scene);

    Node& background = CreateImage(canvas, "Background", "", {100.0f, 100.0f}, BACKGROUND);
    StretchToParent(background);
    background.GetSprite()->raycastTarget = false;
    Node& band = CreateImage(canvas, "BackgroundBand", "", {100.0f, 100.0f}, BACKGROUND_BAND);
    // Stretched across the bottom edge like the top bar across the top: full width, 110 units
    // high.
    band.GetRectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    band.GetRectTransform()->pivot = {0.5f, 0.0f};
    band.GetRectTransform()->sizeDelta = {0.0f, 110.0f};
    band.GetSprite()->raycastTarget = false;

    // Holds plain pointers to the labels as the helpers create them. It is moved into the
    // translation pool below, so a label added after that point would not be translated.
    std::vector<Node*> translated;
    BuildTopBar(canvas);
    BuildTitle(canvas, translated);
    BuildDailyAndStatistics(canvas, translated);
    BuildDifficultyButtons(canvas, translated);
    BuildDailyRewardPanel(canvas, translated);
    // Below the difficulty buttons, on the band, in front of everything: a toast of the board
    // page still running when the player comes back here stays for the rest of its time.
    BuildMenuToast(canvas, MENU_TOAST_BOTTOM, gameManager, MENU_TOAST_PLATE);

    root.AddBehaviour<BivoTranslationPool>(*gameManager.translationManager,
                                           gameManager.OnLanguageChanged)
        .linkElements = std::move(translated);
    // The nodes must be in place by the time Awake runs, as it throws when a path it requires is
    // not found.
    root.AddBehaviour<BivoMainMenuScript>(gameManager, soundManager);
}

}  // namespace bivo
