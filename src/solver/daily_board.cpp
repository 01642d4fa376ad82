/*
 * Derives a board from nothing but a calendar date. GetSpec turns the date into a number,
 * difficulty, size and seed, and Generate passes these to the seeded generator. The weekday table
 * is constant and no other state is kept, so equal dates give equal specs.
 */
#include "solver/daily_board.h"

#include <stdexcept>

#include "model/board_raw.h"

namespace bivo {

// Sizes measured to generate quickly in the browser build (docs/PERFORMANCE.md, "Daily boards").
const std::array<BivoDailyBoard::WeekdayBoard, 7> BivoDailyBoard::DAILY_WEEK = {{
    {BivoDifficultyType::EASY, 6},
    {BivoDifficultyType::MEDIUM, 8},
    {BivoDifficultyType::MEDIUM, 11},
    {BivoDifficultyType::HARD, 13},
    {BivoDifficultyType::HARD, 16},
    {BivoDifficultyType::EXTREME, 20},
    {BivoDifficultyType::EXTREME, 24},
}};

std::optional<BivoDailyBoardSpec> BivoDailyBoard::GetSpec(const BivoCalendarDate& date) {
    const auto boardNum = BivoBoardNumbers::GetDailyBoardNum(date);
    if (!boardNum) {
        return std::nullopt;
    }
    const std::int64_t index = *boardNum - BivoBoardNumbers::FIRST_DAILY_BOARD_NUM;
    // The table starts with Monday, so the weekday must count from Monday as 0; the index is not
    // range-checked here.
    const WeekdayBoard& week = DAILY_WEEK[static_cast<std::size_t>(date.GetWeekday())];
    BivoDailyBoardSpec spec;
    spec.date = date;
    spec.diff = week.diff;
    spec.size = week.size;
    spec.boardNum = *boardNum;
    // The seed moves in step with the board number: two days after the first daily date, index is
    // 2 and the seed is DAILY_SEED_BASE + 2.
    spec.runSeed = DAILY_SEED_BASE + static_cast<std::uint64_t>(index);
    return spec;
}

std::shared_ptr<BivoStaticBoardRaw> BivoDailyBoard::Generate(const BivoCalendarDate& date,
                                                             std::int64_t* attempts) {
    const auto spec = GetSpec(date);
    if (!spec) {
        throw std::out_of_range("No daily board for " + date.ToText());
    }
    return GenerateSeededBoard(spec->ToRequest(), attempts);
}

}  // namespace bivo
