/*
 * Builds the node tree of the statistics page: a top bar, a column with the table of difficulties
 * above and the daily boxes below, and a separate root that carries the behaviours. The value
 * labels start empty; BivoStatisticsScript finds them by node path and writes the figures, so the
 * node names here and the paths there must change together. Labels with a translation key are
 * gathered in one list along the way and handed to the translation pool at the end.
 */
#include "menus/statistics_layout.h"

#include <array>
#include <string>
#include <vector>

#include "menus/menu_style.h"
#include "menus/statistics_script.h"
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

constexpr float WIDTH = 1000.0f;
constexpr float NAME_WIDTH = 300.0f;
// (1000 - 300) / 4 = 175 for each value column.
constexpr float VALUE_WIDTH = (WIDTH - NAME_WIDTH) / 4.0f;
constexpr float ROW_HEIGHT = 130.0f;
constexpr float ROW_GAP = 16.0f;
constexpr float HEADER_HEIGHT = 80.0f;

// The centre of a value column, measured from the middle of the table: column 0 gives 300 + 87.5 -
// 500 = -112.5 and column 3 gives 412.5, whose right edge falls on 500, half of WIDTH. Heads and
// row values both use it, which keeps them in line.
float ValueX(int column) {
    return NAME_WIDTH + (static_cast<float>(column) + 0.5f) * VALUE_WIDTH - 0.5f * WIDTH;
}

void BuildTable(Node& column, std::vector<Node*>& translated) {
    const std::array<const char*, 4> heads = {"StatsSolved", "StatsBestTime", "StatsMedianTime",
                                              "StatsWins"};
    for (int c = 0; c < 4; ++c) {
        Node& head =
            CreateTranslatedLabel(column, heads[static_cast<std::size_t>(c)],
                                  {VALUE_WIDTH, HEADER_HEIGHT}, 38.0f, TEXT_SOFT, translated, true);
        Place(head, {0.5f, 1.0f}, {VALUE_WIDTH, HEADER_HEIGHT}, {ValueX(c), 0.0f});
        head.GetText()->wrap = false;
    }
    // Node names within a row, in the same order as the heads above; the script looks the labels
    // up by them.
    const std::array<const char*, 4> values = {"Solved", "Best", "Median", "Wins"};
    for (const auto diff : BivoDifficultyTypeMethods::enumTypesArray) {
        // The difficulty's numeric value sets both the row's name and its place, so value 0
        // becomes Row1 and shows entry 0 of perDifficulty.
        const int i = static_cast<int>(diff);
        Node& row = CreateImage(column, "Row" + std::to_string(i + 1), "button_rect.svg",
                                {WIDTH, ROW_HEIGHT}, DifficultyColor(diff));
        // Rows follow each other in steps of 130 + 16 = 146: value 0 sits at -80, value 4 at -80 -
        // 4 * 146 = -664.
        Place(row, {0.5f, 1.0f}, {WIDTH, ROW_HEIGHT},
              {0.0f, -HEADER_HEIGHT - static_cast<float>(i) * (ROW_HEIGHT + ROW_GAP)});
        NoRaycast(row);
        Node& name =
            CreateTranslatedLabel(row, DifficultyNameKey(diff), {NAME_WIDTH - 40.0f, 90.0f}, 52.0f,
                                  Color::White(), translated, true);
        Place(name, {0.0f, 0.5f}, {NAME_WIDTH - 40.0f, 90.0f}, {30.0f, 4.0f});
        name.GetText()->alignH = TextAlignH::Left;
        name.GetText()->wrap = false;
        for (int c = 0; c < 4; ++c) {
            Node& value = CreateLabel(row, values[static_cast<std::size_t>(c)], "",
                                      {VALUE_WIDTH, 90.0f}, 50.0f, Color::White());
            Place(value, {0.5f, 0.5f}, {VALUE_WIDTH, 90.0f}, {ValueX(c), 4.0f});
            value.GetText()->bold = true;
            value.GetText()->wrap = false;
        }
    }
}

void BuildDaily(Node& column, std::vector<Node*>& translated) {
    constexpr float BOX_WIDTH = 320.0f;
    constexpr float BOX_HEIGHT = 230.0f;
    Node& daily = CreateUiNode(column, "Daily", {WIDTH, BOX_HEIGHT + 90.0f});
    Place(daily, {0.5f, 0.0f}, {WIDTH, BOX_HEIGHT + 90.0f}, {0.0f, 0.0f});
    Node& title = CreateTranslatedLabel(daily, "MenuDaily", {WIDTH, 80.0f}, 56.0f, Color::White(),
                                        translated, true);
    Place(title, {0.5f, 1.0f}, {WIDTH, 80.0f}, {0.0f, 0.0f});
    // First the node name that the script's paths contain, then the translation key of the
    // caption.
    const std::array<std::pair<const char*, const char*>, 3> boxes = {
        std::pair{"CurrentStreak", "DailyCurrentStreak"},
        std::pair{"LongestStreak", "DailyLongestStreak"},
        std::pair{"DailySolved", "StatsDailySolved"}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Node& box = CreateImage(daily, boxes[i].first, "button_rect.svg", {BOX_WIDTH, BOX_HEIGHT},
                                BACKGROUND_BAND);
        // Steps of 340 around the middle box give -340, 0 and 340; three boxes of 320 and two gaps
        // of 20 fill the width of 1000.
        Place(box, {0.5f, 0.0f}, {BOX_WIDTH, BOX_HEIGHT},
              {(static_cast<float>(i) - 1.0f) * (BOX_WIDTH + 20.0f), 0.0f});
        NoRaycast(box);
        Node& value =
            CreateLabel(box, "Value", "", {BOX_WIDTH - 20.0f, 100.0f}, 80.0f, Color::White());
        Place(value, {0.5f, 1.0f}, {BOX_WIDTH - 20.0f, 100.0f}, {0.0f, -14.0f});
        value.GetText()->bold = true;
        value.GetText()->wrap = false;
        // Two lines at most ("Daily boards" / "solved").
        Node& name = CreateTranslatedLabel(box, boxes[i].second, {BOX_WIDTH - 30.0f, 100.0f}, 36.0f,
                                           TEXT_SOFT, translated);
        Place(name, {0.5f, 0.0f}, {BOX_WIDTH - 30.0f, 100.0f}, {0.0f, 14.0f});
    }
}

}  // namespace

void BuildSceneStatistics(Scene& scene, BivoGameManager& gameManager,
                          BivoSoundManager& soundManager) {
    Node& root = scene.CreateRoot("ScreenStatistics");
    Node& canvas = CreateCanvas(scene);
    Node& background = CreateImage(canvas, "Background", "", {100.0f, 100.0f}, BACKGROUND);
    StretchToParent(background);
    NoRaycast(background);

    std::vector<Node*> translated;
    CreatePageTopBar(canvas, "StatsTitle", translated);
    // Five rows end 80 + 5 * 130 + 4 * 16 = 794 below the top and the daily part takes the lowest
    // 320, which leaves 146 between them. Another row or a taller one uses up that gap.
    constexpr float HEIGHT = 1260.0f;
    Node& column = CreateUiNode(canvas, "Column", {WIDTH, HEIGHT});
    Place(column, {0.5f, 0.5f}, {WIDTH, HEIGHT}, {0.0f, -20.0f});
    BuildTable(column, translated);
    BuildDaily(column, translated);

    // The list is moved into the pool here, so labels have to be added to it before this point.
    root.AddBehaviour<BivoTranslationPool>(*gameManager.translationManager,
                                           gameManager.OnLanguageChanged)
        .linkElements = std::move(translated);
    root.AddBehaviour<BivoStatisticsScript>(gameManager, soundManager);
}

}  // namespace bivo
