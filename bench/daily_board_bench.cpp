// Generating the daily board of each weekday, and an endless board of each difficulty.
//
//   build/release/bench/daily_board_bench --benchmark_min_time=0
//
// Each weekday is measured over the 52 weeks from 2027-01-04 (so one figure covers boards that
// took few and many attempts); the counters give the mean and the most attempts per board and
// the slowest board's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "model/board_raw.h"
#include "solver/daily_board.h"

namespace {

using bivo::BivoCalendarDate;
using bivo::BivoDailyBoard;

constexpr int WEEKS = 52;

void BM_DailyBoardOfWeekday(benchmark::State& state) {
    // 2027-01-04 is a Monday.
    const BivoCalendarDate monday{2027, 1, 4};
    const auto weekday = state.range(0);
    std::int64_t attempts = 0;
    std::int64_t boards = 0;
    std::int64_t mostAttempts = 0;
    double slowestSeconds = 0;
    double totalSeconds = 0;
    for (auto _ : state) {
        for (int w = 0; w < WEEKS; ++w) {
            std::int64_t a = 0;
            const auto start = std::chrono::steady_clock::now();
            const auto board = BivoDailyBoard::Generate(monday.AddDays(weekday + 7 * w), &a);
            benchmark::DoNotOptimize(board);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowestSeconds = std::max(slowestSeconds, seconds);
            totalSeconds += seconds;
            attempts += a;
            mostAttempts = std::max(mostAttempts, a);
            ++boards;
        }
    }
    state.counters["attempts_per_board"] =
        static_cast<double>(attempts) / static_cast<double>(boards);
    state.counters["most_attempts"] = static_cast<double>(mostAttempts);
    state.counters["mean_ms"] = 1000.0 * totalSeconds / static_cast<double>(boards);
    state.counters["slowest_ms"] = 1000.0 * slowestSeconds;
    state.SetLabel("size " + std::to_string(BivoDailyBoard::DAILY_WEEK[weekday].size));
}
BENCHMARK(BM_DailyBoardOfWeekday)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
