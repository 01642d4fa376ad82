#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/board_numbers.h"
#include "model/calendar_date.h"
#include "model/types.h"
#include "solver/seeded_board.h"

namespace bivo {

class BivoStaticBoardRaw;

// The daily board: every player gets the same board on the same UTC+0 date, computed on the
// device from the date alone.
//
//   day index   d = days from 2000-01-01 to the date (0 for 2000-01-01)
//   board num   10000 + d   (above every shipped and endless board number, below 99999)
//   difficulty, size        by weekday, DAILY_WEEK below (Monday small ... Sunday large)
//   run seed    DAILY_SEED_BASE + d
//
// and the board is GenerateSeededBoard of that difficulty, number, size and seed. Dates from
// 2000-01-01 to 2199-12-31 have a daily board.
struct BivoDailyBoardSpec {
    BivoCalendarDate date;
    BivoDifficultyType diff = BivoDifficultyType::EASY;
    std::int32_t boardNum = 0;
    std::int32_t size = 0;
    std::uint64_t runSeed = 0;

    BivoSeededBoardRequest ToRequest() const { return {diff, boardNum, size, runSeed}; }
};

class BivoDailyBoard {
public:
    struct WeekdayBoard {
        BivoDifficultyType diff;
        std::int32_t size;
    };
    // Monday ... Sunday.
    static const std::array<WeekdayBoard, 7> DAILY_WEEK;
    static constexpr std::uint64_t DAILY_SEED_BASE = 0x6461696c79000000ull;  // "daily"
    static constexpr BivoCalendarDate FIRST_DATE = BivoBoardNumbers::FIRST_DAILY_DATE;
    static constexpr BivoCalendarDate LAST_DATE = BivoBoardNumbers::LAST_DAILY_DATE;

    // None outside FIRST_DATE ... LAST_DATE.
    static std::optional<BivoDailyBoardSpec> GetSpec(const BivoCalendarDate& date);
    // The board of a valid date (std::out_of_range otherwise).
    static std::shared_ptr<BivoStaticBoardRaw> Generate(const BivoCalendarDate& date,
                                                        std::int64_t* attempts = nullptr);
};

}  // namespace bivo
