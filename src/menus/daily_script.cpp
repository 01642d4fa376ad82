/*
 * Drives the daily screen from three values: today's date, the chosen day and the month shown.
 * Awake links the nodes made by the layout and connects the buttons; Start then picks the day and
 * shows its month. Taps change the chosen day or the month and repaint through Refresh, which ends
 * in RefreshTexts; a language change runs RefreshTexts alone. Play makes the day's board if it is
 * not stored yet, selects it in the game manager and loads the match scene. That selection is also
 * how Start knows which day the player came back from.
 */
#include "menus/daily_script.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "menus/menu_style.h"
#include "model/board_numbers.h"
#include "model/board_raw.h"
#include "model/util.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "services/game_manager.h"
#include "services/scene_names.h"
#include "services/sound_manager.h"
#include "solver/daily_board.h"

namespace bivo {

namespace {

constexpr Color TODAY_NUMBER = Color::FromBytes(0xff, 0xd4, 0x3b);
constexpr Color SOLVED_ON_DAY_TILE = Color::FromBytes(0x1f, 0x8f, 0x4c);

// Finds a node or throws with its path, so that a mismatch between layout and script shows as soon
// as the screen awakes and not as a null pointer at some later refresh.
Node& Require(World& world, const std::string& path) {
    Node* node = world.FindNode(path);
    if (node == nullptr) {
        throw std::logic_error("Daily screen layout lacks " + path);
    }
    return *node;
}

Button& RequireButton(World& world, const std::string& path) {
    Button* button = Require(world, path).GetBehaviour<Button>();
    if (button == nullptr) {
        throw std::logic_error("Daily screen layout: not a button: " + path);
    }
    return *button;
}

// Adds hours from one hour on: 3599 seconds still reads as minutes and seconds, 3600 as hours,
// minutes and seconds.
std::string FormatTime(std::int32_t seconds) {
    return seconds < 3600 ? BivoUtil::FormatMinutesSecondsString(seconds)
                          : BivoUtil::FormatHoursMinutesSecondsString(seconds);
}

}  // namespace

void BivoDailyScreenScript::Awake() {
    World& world = GetWorld();
    linkTotalCoinsText = &Require(world, "Canvas/TopBar/CoinsBox/TextTotalCoins");
    const std::string column = "Canvas/Column/";
    const std::string calendar = column + "Calendar/";
    linkMonthText = &Require(world, calendar + "MonthLine/TextMonth");
    linkPrevMonthButton = &RequireButton(world, calendar + "MonthLine/ButtonPrevMonth");
    linkNextMonthButton = &RequireButton(world, calendar + "MonthLine/ButtonNextMonth");
    for (std::size_t d = 0; d < linkWeekdays.size(); ++d) {
        linkWeekdays[d] = &Require(world, calendar + "Weekday" + std::to_string(d + 1));
    }
    for (std::size_t i = 0; i < linkDays.size(); ++i) {
        linkDays[i] = &Require(world, calendar + "Day_" + std::to_string(i + 1));
        // The handler keeps the tile's index and not a date, because tiles are reused for
        // whichever month is shown. HandleClickDay looks the date up in month_ at the moment of
        // the tap.
        Listen(linkDays[i]->GetBehaviour<Button>()->onClick, [this, i] { HandleClickDay(i); });
    }
    linkStreakCurrentValue = &Require(world, column + "Streaks/StreakCurrent/Value");
    linkStreakLongestValue = &Require(world, column + "Streaks/StreakLongest/Value");
    linkDateText = &Require(world, column + "ChosenDay/TextDate");
    linkBoardText = &Require(world, column + "ChosenDay/TextBoard");
    linkResultText = &Require(world, column + "ChosenDay/TextResult");
    linkPlayButton = &RequireButton(world, column + "ChosenDay/ButtonPlay");

    Listen(linkPrevMonthButton->onClick, [this] { HandleClickPrevMonth(); });
    Listen(linkNextMonthButton->onClick, [this] { HandleClickNextMonth(); });
    Listen(linkPlayButton->onClick, [this] { HandleClickPlay(); });
    Listen(RequireButton(world, "Canvas/TopBar/ButtonReturn").onClick,
           [this] { HandleClickReturn(); });
    Listen(gameManager_->OnLanguageChanged, [this] { RefreshTexts(); });
}

// Order matters here: the date is noted in the saves before the month is built from their results,
// and the selected board is read before it is cleared.
void BivoDailyScreenScript::Start() {
    if (!StartPage()) {
        return;
    }
    BivoGameManager& gm = *gameManager_;
    BivoSaveManager& saves = *gm.saveManager;
    // Read once per start. Update does not move it, so a screen left open past midnight keeps the
    // day it opened with.
    today_ = BivoCalendarDate::FromUnixSeconds(gm.prefsManager->GetWallClock().Now());
    saves.NoteDailyToday(today_);
    // Back from a daily board: that day stays chosen (its result shows); otherwise today.
    const auto played = BivoBoardNumbers::GetDailyBoardDate(gm.selectedBoardNum);
    // A played day later than today, possible when the clock was set back, gives way to today.
    chosen_ = played && *played <= today_ ? *played : today_;
    // Cleared for daily boards alone; a star pending for another board is left as it is.
    if (BivoBoardNumbers::IsDailyBoardNum(gm.isPendingAnimateStarToBoardNum)) {
        gm.isPendingAnimateStarToBoardNum = -1;  // the board page's star is not for this screen
    }
    gm.selectedBoardNum = -1;
    gm.currentMatch.reset();
    ShowMonthOf(chosen_);
}

void BivoDailyScreenScript::Update() {
    UpdatePage();
}

// Uses the year and month of the date and leaves chosen_ alone, so paging to another month keeps
// the chosen day's panel as it was. month_ has to be rebuilt before Refresh, which paints from it.
void BivoDailyScreenScript::ShowMonthOf(const BivoCalendarDate& date) {
    month_ = BivoDailyCalendarMonth::Build(date.year, date.month, today_,
                                           gameManager_->saveManager->GetDailyResults());
    Refresh();
}

// Paints month_ and chosen_ onto the existing nodes without creating any. It does not rebuild the
// month, which is enough after a tap on a day, since that moves the ring but changes no result.
void BivoDailyScreenScript::Refresh() {
    using menu_style::GREY_BUTTON;
    using menu_style::TILE;
    for (std::size_t i = 0; i < linkDays.size(); ++i) {
        const BivoDailyDayCell& cell = month_.cells[i];
        Node& day = *linkDays[i];
        // Tiles outside the month are hidden, and the loop moves on before anything reads their
        // missing date.
        day.SetActive(cell.date.has_value());
        if (!cell.date) {
            continue;
        }
        const bool open = cell.state != BivoDailyDayState::UNAVAILABLE;
        day.GetBehaviour<Button>()->SetInteractable(open);
        // A day solved later keeps the same tile colour as an open one; its check mark tells them
        // apart.
        day.GetSprite()->color = !open ? GREY_BUTTON
                                 : cell.state == BivoDailyDayState::SOLVED_ON_DAY
                                     ? SOLVED_ON_DAY_TILE
                                     : TILE;
        day.SetOpacity(open ? 1.0f : 0.45f);
        TextRenderer& number = *day.FindChild("Number")->GetText();
        number.text = std::to_string(cell.date->day);
        number.color = cell.isToday ? TODAY_NUMBER : Color::White();
        day.FindChild("MarkOnDay")->SetActive(cell.state == BivoDailyDayState::SOLVED_ON_DAY);
        day.FindChild("MarkLater")->SetActive(cell.state == BivoDailyDayState::SOLVED_LATER);
        // No ring shows while the chosen day lies in a month other than the one shown.
        day.FindChild("ChosenRing")->SetActive(*cell.date == chosen_);
    }
    linkPrevMonthButton->GetNode().SetActive(
        BivoDailyCalendarMonth::HasMonthBefore(month_.year, month_.month));
    linkNextMonthButton->GetNode().SetActive(
        BivoDailyCalendarMonth::HasMonthAfter(month_.year, month_.month, today_));
    const BivoDailyResults& results = gameManager_->saveManager->GetDailyResults();
    linkStreakCurrentValue->GetText()->text = std::to_string(results.GetCurrentStreak(today_));
    linkStreakLongestValue->GetText()->text = std::to_string(results.GetLongestStreak());
    linkTotalCoinsText->GetText()->text =
        std::to_string(gameManager_->prefsManager->GetNumberOfCoins());
    RefreshTexts();
}

// Also called directly when the language changes, so it works from the stored state and touches no
// tile. Until the translations are initialized it leaves the texts and the Play button as they
// are.
void BivoDailyScreenScript::RefreshTexts() {
    const BivoTranslationManager& tm = *gameManager_->translationManager;
    if (!tm.IsTranslationInitialized()) {
        return;
    }
    linkMonthText->GetText()->text = tm.GetMonthYearText(month_.year, month_.month);
    for (std::size_t d = 0; d < linkWeekdays.size(); ++d) {
        linkWeekdays[d]->GetText()->text = tm.GetWeekdayShortName(static_cast<std::int32_t>(d));
    }
    linkDateText->GetText()->text = tm.GetDateText(chosen_);
    // A date without a daily board has no spec: the board line is then empty and Play is hidden.
    const auto spec = BivoDailyBoard::GetSpec(chosen_);
    linkBoardText->GetText()->text =
        spec ? FormatComposite(*tm.GetTranslatedElement("DailyBoardOfDay"),
                               tm.GetDifficultyName(spec->diff), spec->size)
             : std::string();
    const BivoDailyResult* result = gameManager_->saveManager->GetDailyResults().Find(chosen_);
    // Three cases: no result yet, solved on its own date, or solved later. The last two show the
    // best time, with different wording.
    linkResultText->GetText()->text =
        result == nullptr
            ? *tm.GetTranslatedElement("DailyNotSolved")
            : FormatComposite(*tm.GetTranslatedElement(
                                  result->solvedOnItsDay ? "DailySolvedIn" : "DailySolvedLaterIn"),
                              FormatTime(result->bestTimeSecs));
    // Same condition as the check at the top of HandleClickPlay; change them together.
    linkPlayButton->GetNode().SetActive(spec.has_value() && chosen_ <= today_);
}

// Ignores tiles without a date, days that cannot be played and the day already chosen, so those
// taps make no sound. An index beyond the grid throws from at().
void BivoDailyScreenScript::HandleClickDay(std::size_t cellIndex) {
    const BivoDailyDayCell& cell = month_.cells.at(cellIndex);
    if (!cell.date || cell.state == BivoDailyDayState::UNAVAILABLE || *cell.date == chosen_) {
        return;
    }
    soundManager_->PlayButtonSound();
    chosen_ = *cell.date;
    Refresh();
}

void BivoDailyScreenScript::HandleClickPrevMonth() {
    // The arrow is hidden at the first month, but the limit is checked here too because the method
    // is public and can be called without the button.
    if (!BivoDailyCalendarMonth::HasMonthBefore(month_.year, month_.month)) {
        return;
    }
    soundManager_->PlayButtonSound();
    ShowMonthOf(BivoDailyCalendarMonth::AddMonths(month_.year, month_.month, -1));
}

void BivoDailyScreenScript::HandleClickNextMonth() {
    if (!BivoDailyCalendarMonth::HasMonthAfter(month_.year, month_.month, today_)) {
        return;
    }
    soundManager_->PlayButtonSound();
    ShowMonthOf(BivoDailyCalendarMonth::AddMonths(month_.year, month_.month, 1));
}

// Opens the chosen day's board. The steps depend on each other: the board must be stored and the
// selection set before the match is started, and the match started before its scene loads.
void BivoDailyScreenScript::HandleClickPlay() {
    const auto spec = BivoDailyBoard::GetSpec(chosen_);
    if (!spec || chosen_ > today_) {
        return;
    }
    soundManager_->PlayButtonSound();
    BivoGameManager& gm = *gameManager_;
    BivoSaveManager& saves = *gm.saveManager;
    // Made once (a few milliseconds, the largest board of the week included) and then kept, so
    // that its save in progress finds it at the next start.
    if (saves.GetStaticBoardData(spec->diff, spec->boardNum) == nullptr) {
        // A steady clock, so a change of the system time cannot distort the logged duration.
        const auto start = std::chrono::steady_clock::now();
        std::int64_t attempts = 0;
        auto board = BivoDailyBoard::Generate(chosen_, &attempts);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Log::Info(FormatComposite("Daily board {0} made in {1} ms ({2} attempts)", chosen_.ToText(),
                                  fmt::format("{:.1f}", ms), attempts));
        // Ownership of the board passes to the saves here. A second Play on the same day then
        // finds it and skips the generation.
        saves.AddGeneratedBoard(std::move(board));
    }
    // StartOrContinueSelectedMatch takes no arguments, so the selection has to be complete before
    // the call. If the board number is still selected when this screen next starts, Start chooses
    // the same day again.
    gm.selectedDiff = spec->diff;
    gm.selectedBoardNum = spec->boardNum;
    saves.StartOrContinueSelectedMatch();
    GetEngine().LoadScene(SCENE_MATCH);
}

void BivoDailyScreenScript::HandleClickReturn() {
    GoHome(true);
}

}  // namespace bivo
