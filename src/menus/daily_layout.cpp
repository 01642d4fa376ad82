/*
 * Builds the node tree of the daily screen: a top bar over one centred column that holds the
 * streaks, the month's calendar and the chosen day. The node names are a contract with
 * BivoDailyScreenScript, which finds its nodes by path in Awake and throws when one is missing.
 * Labels with a fixed translated text are collected in one list, which ends up in the translation
 * pool; the other labels start empty and are filled by the script. BuildSceneDaily runs the
 * builders in order and attaches the two behaviours to the root last.
 */
#include "menus/daily_layout.h"

#include <string>
#include <vector>

#include "menus/daily_script.h"
#include "menus/menu_style.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "services/game_manager.h"
#include "services/translation_pool.h"

namespace bivo {

namespace {

using namespace menu_style;

// Side of a square day tile and the space between two tiles. Seven tiles and six gaps make the
// calendar 7 * 124 + 6 * 10 = 928 wide, which fits the column's 1000.
constexpr float CELL = 124.0f;
constexpr float CELL_GAP = 10.0f;

// Makes an empty one-line label for text that the script writes later. Callers that want normal
// weight switch bold off again afterwards.
Node& BoldLabel(Node& parent, const char* name, Vec2 size, float fontSize, Color color) {
    Node& label = CreateLabel(parent, name, "", size, fontSize, color);
    label.GetText()->bold = true;
    label.GetText()->wrap = false;
    return label;
}

void BuildStreaks(Node& column, std::vector<Node*>& translated) {
    Node& row = CreateUiNode(column, "Streaks", {1000.0f, 200.0f});
    Place(row, {0.5f, 1.0f}, {1000.0f, 200.0f}, {0.0f, 0.0f});
    // Node name and translation key of a box. The script reaches the numbers through
    // "StreakCurrent/Value" and "StreakLongest/Value", so a renamed box must be renamed there too.
    const std::pair<const char*, const char*> boxes[] = {{"StreakCurrent", "DailyCurrentStreak"},
                                                         {"StreakLongest", "DailyLongestStreak"}};
    for (int i = 0; i < 2; ++i) {
        Node& box =
            CreateImage(row, boxes[i].first, "button_rect.svg", {480.0f, 190.0f}, BACKGROUND_BAND);
        // The first box sits at the row's left edge and the second at its right, leaving 1000 - 2
        // * 480 = 40 between them.
        Place(box, {i == 0 ? 0.0f : 1.0f, 0.5f}, {480.0f, 190.0f}, {0.0f, 0.0f});
        NoRaycast(box);
        Node& value = BoldLabel(box, "Value", {440.0f, 100.0f}, 86.0f, Color::White());
        Place(value, {0.5f, 1.0f}, {440.0f, 100.0f}, {0.0f, -12.0f});
        Node& name = CreateTranslatedLabel(box, boxes[i].second, {440.0f, 64.0f}, 44.0f, TEXT_SOFT,
                                           translated);
        Place(name, {0.5f, 0.0f}, {440.0f, 64.0f}, {0.0f, 18.0f});
        name.GetText()->wrap = false;
    }
}

// Builds the month line, the weekday names, the day tiles and an empty legend row. From the top,
// the weekday names take 140 to 200 and the tiles 210 to 1004 (six rows of 124 and five gaps of
// 10), which leaves room for the legend in the last 60 of the 1080.
void BuildCalendar(Node& column) {
    const float width = 7.0f * CELL + 6.0f * CELL_GAP;
    Node& calendar = CreateUiNode(column, "Calendar", {width, 1080.0f});
    Place(calendar, {0.5f, 1.0f}, {width, 1080.0f}, {0.0f, -220.0f});

    Node& monthLine = CreateUiNode(calendar, "MonthLine", {width, 130.0f});
    Place(monthLine, {0.5f, 1.0f}, {width, 130.0f}, {0.0f, 0.0f});
    Button& prev =
        CreateButton(monthLine, "ButtonPrevMonth", "menus/page_button.svg", {120.0f, 120.0f});
    Place(prev.GetNode(), {0.0f, 0.5f}, {120.0f, 120.0f}, {0.0f, 0.0f});
    // Both arrows use the same picture; mirroring it makes this one point back.
    prev.GetNode().GetSprite()->flipX = true;
    Button& next =
        CreateButton(monthLine, "ButtonNextMonth", "menus/page_button.svg", {120.0f, 120.0f});
    Place(next.GetNode(), {1.0f, 0.5f}, {120.0f, 120.0f}, {0.0f, 0.0f});
    // 300 less than the line leaves 150 on either side: 120 for an arrow button and 30 of space.
    Node& month =
        BoldLabel(monthLine, "TextMonth", {width - 300.0f, 110.0f}, 62.0f, Color::White());
    Place(month, {0.5f, 0.5f}, {width - 300.0f, 110.0f}, {0.0f, 0.0f});

    for (int d = 0; d < 7; ++d) {
        // Names count from 1 while the loop counts from 0; the script adds the same 1 when it
        // looks them up, as it does for the day tiles.
        Node& name = BoldLabel(calendar, ("Weekday" + std::to_string(d + 1)).c_str(), {CELL, 60.0f},
                               38.0f, TEXT_SOFT);
        Place(name, {0.0f, 1.0f}, {CELL, 60.0f},
              {static_cast<float>(d) * (CELL + CELL_GAP), -140.0f});
    }
    // Must match BivoDailyCalendarMonth::CELLS: the script looks up that many "Day_" nodes and
    // throws if one is missing. Tile i stands for cell i of the month, so the row and column here
    // have to follow the same order.
    for (int i = 0; i < 42; ++i) {
        Button& cell = CreateButton(calendar, "Day_" + std::to_string(i + 1),
                                    "menus/board_tile.svg", {CELL, CELL});
        // Column is i % 7 and row is i / 7, with a step of 134. Tile 9 is column 2 of row 1, at x
        // 268 and y -344.
        Place(cell.GetNode(), {0.0f, 1.0f}, {CELL, CELL},
              {static_cast<float>(i % 7) * (CELL + CELL_GAP),
               -210.0f - static_cast<float>(i / 7) * (CELL + CELL_GAP)});
        Node& number = BoldLabel(cell.GetNode(), "Number", {CELL, 64.0f}, 48.0f, Color::White());
        Place(number, {0.5f, 1.0f}, {CELL, 64.0f}, {0.0f, -10.0f});
        // The star, the check and the ring lie on top of the day's button, so they are kept out of
        // raycasts to let a tap reach it. The script switches them on and off by name; the two
        // marks share a place because a day has one state at a time.
        Node& star = CreateImage(cell.GetNode(), "MarkOnDay", "star_small.svg", {50.0f, 50.0f});
        Place(star, {0.5f, 0.0f}, {50.0f, 50.0f}, {0.0f, 8.0f});
        NoRaycast(star);
        Node& check = CreateImage(cell.GetNode(), "MarkLater", "icon_check.svg", {44.0f, 44.0f},
                                  Color::FromBytes(0xd7, 0xf5, 0xe1));
        Place(check, {0.5f, 0.0f}, {44.0f, 44.0f}, {0.0f, 10.0f});
        NoRaycast(check);
        Node& ring = CreateImage(cell.GetNode(), "ChosenRing", "menus/day_ring.svg", {CELL, CELL});
        Place(ring, {0.5f, 0.5f}, {CELL, CELL}, {0.0f, 0.0f});
        NoRaycast(ring);
    }

    // The two marks explained, under the days.
    Node& legend = CreateUiNode(calendar, "Legend", {width, 60.0f});
    Place(legend, {0.5f, 0.0f}, {width, 60.0f}, {0.0f, 0.0f});
}

// Fills the legend row that BuildCalendar left empty, so it must run after it: the child is used
// without a null check. Each half of the row holds a mark and its text. With a width of 928, half
// is 464: the first text runs from 60 to 454, the check from 474 to 518 and the second text from
// 530 to 924.
void BuildLegend(Node& calendarNode, std::vector<Node*>& translated) {
    Node& legend = *calendarNode.FindChild("Legend");
    const float half = 0.5f * legend.GetRectTransform()->sizeDelta.x;
    Node& star = CreateImage(legend, "Star", "star_small.svg", {50.0f, 50.0f});
    Place(star, {0.0f, 0.5f}, {50.0f, 50.0f}, {0.0f, 0.0f});
    NoRaycast(star);
    Node& onDay = CreateTranslatedLabel(legend, "DailyLegendOnDay", {half - 70.0f, 56.0f}, 36.0f,
                                        TEXT_SOFT, translated);
    Place(onDay, {0.0f, 0.5f}, {half - 70.0f, 56.0f}, {60.0f, 0.0f});
    onDay.GetText()->alignH = TextAlignH::Left;
    onDay.GetText()->wrap = false;
    Node& check = CreateImage(legend, "Check", "icon_check.svg", {44.0f, 44.0f}, TEXT_SOFT);
    Place(check, {0.0f, 0.5f}, {44.0f, 44.0f}, {half + 10.0f, 0.0f});
    NoRaycast(check);
    Node& later = CreateTranslatedLabel(legend, "DailyLegendLater", {half - 70.0f, 56.0f}, 36.0f,
                                        TEXT_SOFT, translated);
    Place(later, {0.0f, 0.5f}, {half - 70.0f, 56.0f}, {half + 66.0f, 0.0f});
    later.GetText()->alignH = TextAlignH::Left;
    later.GetText()->wrap = false;
}

void BuildChosenDay(Node& column, std::vector<Node*>& translated) {
    Node& day = CreateUiNode(column, "ChosenDay", {1000.0f, 360.0f});
    // Anchored to the column's bottom, while the streaks and the calendar hang from its top. The
    // calendar ends at 220 + 1080 = 1300 and this block starts at 1690 - 360 = 1330, so making
    // either taller by more than 30 needs a taller column.
    Place(day, {0.5f, 0.0f}, {1000.0f, 360.0f}, {0.0f, 0.0f});
    Node& date = BoldLabel(day, "TextDate", {1000.0f, 76.0f}, 56.0f, Color::White());
    Place(date, {0.5f, 1.0f}, {1000.0f, 76.0f}, {0.0f, 0.0f});
    Node& board = BoldLabel(day, "TextBoard", {1000.0f, 60.0f}, 42.0f, TEXT_SOFT);
    Place(board, {0.5f, 1.0f}, {1000.0f, 60.0f}, {0.0f, -76.0f});
    board.GetText()->bold = false;
    Node& result = BoldLabel(day, "TextResult", {1000.0f, 60.0f}, 42.0f, TEXT_SOFT);
    Place(result, {0.5f, 1.0f}, {1000.0f, 60.0f}, {0.0f, -136.0f});
    result.GetText()->bold = false;
    Button& play = CreateButton(day, "ButtonPlay", "button_rect.svg", {520.0f, 150.0f});
    Place(play.GetNode(), {0.5f, 0.0f}, {520.0f, 150.0f}, {0.0f, 0.0f});
    play.GetNode().GetSprite()->color = GREEN_BUTTON;
    CreateTranslatedLabel(play.GetNode(), "DailyPlay", {480.0f, 120.0f}, 66.0f, Color::White(),
                          translated, true)
        .SetLocalPosition(0.0f, 6.0f);
}

}  // namespace

void BuildSceneDaily(Scene& scene, BivoGameManager& gameManager, BivoSoundManager& soundManager) {
    Node& root = scene.CreateRoot("ScreenDaily");
    Node& canvas = CreateCanvas(scene);
    Node& background = CreateImage(canvas, "Background", "", {100.0f, 100.0f}, BACKGROUND);
    StretchToParent(background);
    NoRaycast(background);

    std::vector<Node*> translated;
    CreatePageTopBar(canvas, "DailyTitle", translated);
    // Everything below the bar in one column, centred, so that a taller or wider screen keeps it
    // together.
    Node& column = CreateUiNode(canvas, "Column", {1000.0f, 1690.0f});
    Place(column, {0.5f, 0.5f}, {1000.0f, 1690.0f}, {0.0f, -100.0f});
    BuildStreaks(column, translated);
    BuildCalendar(column);
    // Takes the calendar node by name, so BuildCalendar has to come first.
    BuildLegend(*column.FindChild("Calendar"), translated);
    BuildChosenDay(column, translated);

    // The pool takes over the collected list, so any translated label must be created before this
    // point.
    root.AddBehaviour<BivoTranslationPool>(*gameManager.translationManager,
                                           gameManager.OnLanguageChanged)
        .linkElements = std::move(translated);
    root.AddBehaviour<BivoDailyScreenScript>(gameManager, soundManager);
}

}  // namespace bivo
