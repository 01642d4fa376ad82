/*
 * Writes the player's figures into the statistics page. Awake connects the return button, Start
 * computes and writes the texts once if StartPage returns true, and Update only passes on to the
 * shared page work. The texts are reached by node path, so they depend on the names given when the
 * page was built.
 */
#include "menus/statistics_script.h"

#include <string>

#include "model/util.h"
#include "platform/device/engine.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo {

namespace {

// 3599 seconds still take the minutes form, 3600 the form with hours.
std::string TimeText(const std::optional<std::int32_t>& seconds) {
    if (!seconds) {
        return "\xE2\x80\x93";  // an en dash: no time yet
    }
    return *seconds < 3600 ? BivoUtil::FormatMinutesSecondsString(*seconds)
                           : BivoUtil::FormatHoursMinutesSecondsString(*seconds);
}

// A path without a node, or a node without text, is passed over silently, so a renamed node shows
// up only as a label that keeps its old text.
void SetText(World& world, const std::string& path, const std::string& text) {
    if (Node* node = world.FindNode(path); node != nullptr && node->GetText() != nullptr) {
        node->GetText()->text = text;
    }
}

}  // namespace

void BivoStatisticsScript::Awake() {
    if (Node* back = GetWorld().FindNode("Canvas/TopBar/ButtonReturn")) {
        Listen(back->GetBehaviour<Button>()->onClick, [this] { GoHome(true); });
    }
}

void BivoStatisticsScript::Start() {
    if (StartPage()) {
        Refresh();
    }
}

void BivoStatisticsScript::Update() {
    UpdatePage();
}

void BivoStatisticsScript::Refresh() {
    BivoGameManager& gm = *gameManager_;
    // Kept in shown_ so that GetShown returns the same figures as the labels. The wall clock's
    // date serves as today for the current streak.
    shown_ = BivoPlayerStatistics::Compute(
        *gm.saveManager, *gm.prefsManager,
        BivoCalendarDate::FromUnixSeconds(gm.prefsManager->GetWallClock().Now()));
    World& world = GetWorld();
    SetText(world, "Canvas/TopBar/CoinsBox/TextTotalCoins",
            std::to_string(gm.prefsManager->GetNumberOfCoins()));
    for (std::size_t i = 0; i < shown_.perDifficulty.size(); ++i) {
        const BivoDifficultyStatistics& s = shown_.perDifficulty[i];
        // Node names count from 1: entry 0 fills Row1.
        const std::string row = "Canvas/Column/Row" + std::to_string(i + 1) + "/";
        SetText(world, row + "Solved", std::to_string(s.boardsSolved));
        SetText(world, row + "Best", TimeText(s.bestTimeSecs));
        SetText(world, row + "Median", TimeText(s.medianTimeSecs));
        SetText(world, row + "Wins", std::to_string(s.wins));
    }
    const std::string daily = "Canvas/Column/Daily/";
    SetText(world, daily + "CurrentStreak/Value", std::to_string(shown_.dailyCurrentStreak));
    SetText(world, daily + "LongestStreak/Value", std::to_string(shown_.dailyLongestStreak));
    SetText(world, daily + "DailySolved/Value", std::to_string(shown_.dailySolved));
}

}  // namespace bivo
