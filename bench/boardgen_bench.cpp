// Time per accepted board, one thread, over several seeds.
//
//   BM_LargestBoard/D/V   one board of difficulty D at its largest size (EASY 6, MEDIUM 11,
//                         HARD 17, EXTREME 24, INSANE 33) for each of the seeds, the same board
//                         the board tool makes for that seed with generator version V (1 or 2);
//                         the counters give the median, fastest and slowest board and the time
//                         per attempt
//   BM_BoardBySide/N/V    one accepted N x N board (attempts until the solver takes one) for each
//                         of the seeds, to see how the time grows with the side
//
// Times are the thread's processor time. Pin the process to one core for the figures:
//   taskset -c 3 build/release/bench/boardgen_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/boardgen_version.h"

namespace bivo {
namespace {

struct Largest {
    BivoDifficultyType diff;
    std::int32_t boardNum;  // a board number of the difficulty's largest size
    std::int32_t seeds;
};

constexpr Largest LARGEST[] = {
    {BivoDifficultyType::EASY, 6, 64},   {BivoDifficultyType::MEDIUM, 24, 64},
    {BivoDifficultyType::HARD, 25, 32},  {BivoDifficultyType::EXTREME, 6, 16},
    {BivoDifficultyType::INSANE, 9, 10},
};

// The processor time of this thread: on a shared machine the wall clock also counts the time
// other programs had the core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

BivoBoardgenVersion VersionArg(const benchmark::State& state) {
    return state.range(1) == 2 ? BivoBoardgenVersion::V2 : BivoBoardgenVersion::V1;
}

// Median, fastest and slowest of the boards' times, and the time per attempt over all of them.
void Report(benchmark::State& state, std::vector<double> seconds, std::int64_t attempts) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double median = n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    double total = 0.0;
    for (const double s : seconds) {
        total += s;
    }
    state.counters["median_s"] = median;
    state.counters["min_s"] = seconds.front();
    state.counters["max_s"] = seconds.back();
    state.counters["boards"] = static_cast<double>(n);
    state.counters["attempts"] = static_cast<double>(attempts);
    state.counters["ms_per_attempt"] = total * 1000.0 / static_cast<double>(attempts);
}

// One accepted board as the board tool makes it: attempt k draws from the seed of (seed, board, k)
// until the solver accepts one. Adds the board's time and its attempts.
void MakeBoard(BivoBoardGenerator& generator, BivoBoardgenRandom& random, BivoDifficultyType diff,
               std::int32_t boardNum, std::int32_t side, std::uint64_t seed,
               std::vector<double>& seconds, std::int64_t& attempts) {
    const double start = ThreadSeconds();
    const std::int32_t diffNum = BivoDifficultyTypeMethods::GetDiffNumFromType(diff);
    for (std::uint64_t k = 0;; ++k) {
        random.Reseed(BivoBoardgenRandom::AttemptSeed(seed, diffNum, boardNum, k));
        ++attempts;
        const auto layout = generator.GenerateLayout(diff, boardNum, side, false);
        if (BivoBoardGenerator::IsLayoutAccepted(layout)) {
            break;
        }
    }
    seconds.push_back(ThreadSeconds() - start);
}

void BM_LargestBoard(benchmark::State& state) {
    const Largest& largest = LARGEST[state.range(0)];
    BivoBoardgenRandom random;
    BivoBoardGenerator generator(random, VersionArg(state));
    std::vector<double> seconds;
    std::int64_t attempts = 0;
    for (auto _ : state) {
        for (std::int32_t seed = 1; seed <= largest.seeds; ++seed) {
            MakeBoard(generator, random, largest.diff, largest.boardNum, -1,
                      static_cast<std::uint64_t>(seed), seconds, attempts);
        }
    }
    state.SetLabel(BivoDifficultyTypeMethods::GetStringOfType(largest.diff) + " " +
                   BivoBoardgenVersionMethods::GetStringOfType(VersionArg(state)));
    Report(state, std::move(seconds), attempts);
}

void BM_BoardBySide(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    BivoBoardgenRandom random;
    BivoBoardGenerator generator(random, VersionArg(state));
    std::vector<double> seconds;
    std::int64_t attempts = 0;
    for (auto _ : state) {
        for (std::int32_t seed = 1; seed <= 8; ++seed) {
            MakeBoard(generator, random, BivoDifficultyType::INSANE, 2, side,
                      static_cast<std::uint64_t>(seed), seconds, attempts);
        }
    }
    Report(state, std::move(seconds), attempts);
}

BENCHMARK(BM_LargestBoard)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {1, 2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_BoardBySide)
    ->ArgsProduct({{10, 13, 16, 19, 22, 25, 28, 31, 33}, {1, 2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
