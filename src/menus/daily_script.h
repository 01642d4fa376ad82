#pragma once

#include <array>
#include <cstdint>

#include "menus/daily_calendar.h"
#include "menus/menu_page_script.h"
#include "model/calendar_date.h"

namespace bivo {

class BivoGameManager;
class BivoSoundManager;
class Button;
class Node;

// The daily screen: the current and longest streak, a month of the calendar with the solved
// days marked, and the chosen day's board with its Play button. Today's board is chosen when the
// screen opens (or the board the player just came back from); a past day is chosen with a tap.
class BivoDailyScreenScript : public BivoMenuPageScript {
public:
    BivoDailyScreenScript(BivoGameManager& gameManager, BivoSoundManager& soundManager)
        : BivoMenuPageScript(gameManager, soundManager) {}

    void HandleClickDay(std::size_t cellIndex);
    void HandleClickPrevMonth();
    void HandleClickNextMonth();
    void HandleClickPlay();
    void HandleClickReturn();

    const BivoCalendarDate& GetToday() const { return today_; }
    const BivoCalendarDate& GetChosenDay() const { return chosen_; }
    const BivoDailyCalendarMonth& GetShownMonth() const { return month_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void RefreshTexts();
    void ShowMonthOf(const BivoCalendarDate& date);

    Node* linkTotalCoinsText = nullptr;
    Node* linkMonthText = nullptr;
    Button* linkPrevMonthButton = nullptr;
    Button* linkNextMonthButton = nullptr;
    std::array<Node*, BivoDailyCalendarMonth::CELLS> linkDays{};
    std::array<Node*, 7> linkWeekdays{};
    Node* linkStreakCurrentValue = nullptr;
    Node* linkStreakLongestValue = nullptr;
    Node* linkDateText = nullptr;
    Node* linkBoardText = nullptr;
    Node* linkResultText = nullptr;
    Button* linkPlayButton = nullptr;

    BivoCalendarDate today_;
    BivoCalendarDate chosen_;
    BivoDailyCalendarMonth month_;
};

}  // namespace bivo
