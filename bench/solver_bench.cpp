// Speed of the deduction solver and the board generator.
//
//   BM_SolverAttempt/N        the solver on a mix of freshly generated N x N boards (mostly
//                             rejected, as in generation)
//   BM_SolverRejected/N       the same on the generated boards that it rejects
//   BM_SolverAccepted/N       the solver on shipped N x N boards (all accepted)
//   BM_ReferenceSolver/N      the plain rule-by-rule transcription on the same mix, for scale
//   BM_GenerateLayout/N       one random N x N layout (trees and tents, with the refills the
//                             random placement needs)
//   BM_Attempt/N              one whole attempt: layout, counts and solver
//   BM_Insane33Board/b        one 33 x 33 INSANE board on one thread
//   BM_BoardsPerMinute/D/J    accepted boards per minute of difficulty D on J threads (the
//                             failed list is not kept)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../tests/solver/reference_solver.h"
#include "model/board_raw.h"
#include "platform/core/log.h"
#include "solver/board_gen_run.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/solver_match.h"

namespace bivo {
namespace {

// One puzzle in the form the solver constructors take it. Boards are square, so size stands for
// both dimensions; trees holds square indexes (line * size + col), and each count list has one
// entry per line or column. ShippedInputs fills this struct by position, so the order of the
// fields matters.
struct Input {
    std::int32_t size = 0;
    std::vector<std::int32_t> trees;
    std::vector<std::int32_t> lineCounts;
    std::vector<std::int32_t> colCounts;
};

Input FromLayout(const BivoGeneratedLayout& layout) {
    Input input;
    input.size = layout.size;
    // Both lists must have their full length before the tent loop, which increments entries by
    // index. A line without tents keeps its 0.
    input.lineCounts.assign(static_cast<std::size_t>(layout.size), 0);
    input.colCounts.assign(static_cast<std::size_t>(layout.size), 0);
    for (const auto& tree : layout.trees) {
        input.trees.push_back(tree.line * layout.size + tree.col);
    }
    // The tents are reduced to counts here; their squares are dropped, so the solver has to find
    // them itself.
    for (const auto& tent : layout.tents) {
        ++input.lineCounts[static_cast<std::size_t>(tent.line)];
        ++input.colCounts[static_cast<std::size_t>(tent.col)];
    }
    return input;
}

// Makes 256 layouts the first time a size is asked for and keeps them until the program ends.
// References into a std::map stay valid when other sizes are added, so callers may hold on to the
// result.
const std::vector<Input>& GeneratedInputs(std::int32_t size) {
    static std::map<std::int32_t, std::vector<Input>> cache;
    auto& inputs = cache[size];
    if (inputs.empty()) {
        // The seed depends on the size alone, and the cached list is shared, so the solver, the
        // rejected subset and the reference solver all work on the same boards.
        BivoBoardgenRandom random(static_cast<std::uint64_t>(size));
        BivoBoardGenerator generator(random);
        for (int i = 0; i < 256; ++i) {
            inputs.push_back(
                FromLayout(generator.GenerateLayout(BivoDifficultyType::INSANE, 1, size, false)));
        }
    }
    return inputs;
}

// A folder named in the environment wins over the one fixed at build time.
std::filesystem::path ResourcesDir() {
    if (const char* env = std::getenv("BIVO_RESOURCES_DIR")) {
        return env;
    }
    return BIVO_SOURCE_RESOURCES_DIR;
}

// Shipped boards of one size, from whichever list holds that size.
const std::vector<Input>& ShippedInputs(std::int32_t size) {
    static std::map<std::int32_t, std::vector<Input>> cache;
    // Filled on the first call for a size. A size found in no list stays empty, so a later call
    // for it reads the lists again.
    auto& inputs = cache[size];
    if (inputs.empty()) {
        for (const char* name : {"boards_easy.txt", "boards_medium.txt", "boards_hard.txt",
                                 "boards_extreme.txt", "boards_insane.txt"}) {
            std::ifstream in(ResourcesDir() / name);
            for (std::string line; std::getline(in, line);) {
                auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
                // Comparing the line count is enough because the boards are taken as square: the
                // size is used for the columns too.
                if (board->lines == size) {
                    // The three lists are copied into the cache, since the parsed board itself is
                    // let go at the end of this pass.
                    inputs.push_back({size, *board->treesIndexes, *board->linesTentsCount,
                                      *board->colsTentsCount});
                }
            }
        }
    }
    return inputs;
}

// The timed loop shared by the solver benchmarks. Preparing the inputs is left to the caller, so
// it stays out of the measured time.
void SolveAll(benchmark::State& state, const std::vector<Input>& inputs) {
    // An empty list has to stop here: the loop below takes an index modulo its size.
    if (inputs.empty()) {
        state.SkipWithError("no boards of this size");
        return;
    }
    std::size_t i = 0;
    std::int64_t accepted = 0;
    for (auto _ : state) {
        // Goes round the list in order: with 256 boards, iteration 256 takes board 0 again. The
        // time reported is therefore an average over the mix.
        const Input& in = inputs[i++ % inputs.size()];
        // Solving changes the match, so each iteration builds a new one; the time includes that
        // construction.
        BivoSolverMatch match(in.size, in.size, in.trees, in.lineCounts, in.colCounts);
        // A board counts as accepted when both calls return true; if RunAllMoves fails, IsSolved
        // is not asked.
        const bool solved = match.RunAllMoves() && match.IsSolved();
        accepted += solved ? 1 : 0;
        benchmark::DoNotOptimize(solved);
    }
    // kAvgIterations divides the sum by the iterations, which makes it the accepted share: 64 of
    // 256 shows as 0.25.
    state.counters["accepted"] =
        benchmark::Counter(static_cast<double>(accepted), benchmark::Counter::kAvgIterations);
}

void BM_SolverAttempt(benchmark::State& state) {
    SolveAll(state, GeneratedInputs(static_cast<std::int32_t>(state.range(0))));
}

void BM_SolverRejected(benchmark::State& state) {
    std::vector<Input> rejected;
    for (const Input& in : GeneratedInputs(static_cast<std::int32_t>(state.range(0)))) {
        BivoSolverMatch match(in.size, in.size, in.trees, in.lineCounts, in.colCounts);
        // The same test as in SolveAll, negated, and run before timing starts. If no board is
        // rejected, SolveAll gets an empty list and reports an error instead of a time.
        if (!(match.RunAllMoves() && match.IsSolved())) {
            rejected.push_back(in);
        }
    }
    SolveAll(state, rejected);
}

void BM_SolverAccepted(benchmark::State& state) {
    SolveAll(state, ShippedInputs(static_cast<std::int32_t>(state.range(0))));
}

void BM_ReferenceSolver(benchmark::State& state) {
    const auto& inputs = GeneratedInputs(static_cast<std::int32_t>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        // Takes the boards in the same order as SolveAll, so these times can be set beside those
        // of BM_SolverAttempt.
        const Input& in = inputs[i++ % inputs.size()];
        reference::ReferenceSolverMatch match(in.size, in.size, in.trees, in.lineCounts,
                                              in.colCounts);
        benchmark::DoNotOptimize(match.Run(static_cast<std::int32_t>(in.trees.size())));
    }
}

void BM_GenerateLayout(benchmark::State& state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    // The generator lives outside the loop and goes on drawing from one random sequence, so the
    // iterations work through successive layouts from a fixed start.
    BivoBoardgenRandom random(1);
    BivoBoardGenerator generator(random);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            generator.GenerateLayout(BivoDifficultyType::INSANE, 1, size, false));
    }
}

void BM_Attempt(benchmark::State& state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    // Same seed and layout arguments as BM_GenerateLayout, so the difference between the two times
    // is mainly the cost of judging a layout.
    BivoBoardgenRandom random(1);
    BivoBoardGenerator generator(random);
    std::int64_t accepted = 0;
    for (auto _ : state) {
        const auto layout = generator.GenerateLayout(BivoDifficultyType::INSANE, 1, size, false);
        accepted += BivoBoardGenerator::IsLayoutAccepted(layout) ? 1 : 0;
    }
    state.counters["accepted"] =
        benchmark::Counter(static_cast<double>(accepted), benchmark::Counter::kAvgIterations);
}

// A range of board numbers that covers every size of the difficulty once or more.
std::pair<std::int32_t, std::int32_t> RangeOf(BivoDifficultyType diff) {
    // One iteration of BM_BoardsPerMinute makes the whole range, so the ranges shrink as the
    // difficulty rises, from 99999 numbers down to 9.
    switch (diff) {
        case BivoDifficultyType::EASY:
            return {1, 99999};
        case BivoDifficultyType::MEDIUM:
            return {1, 40000};
        case BivoDifficultyType::HARD:
            return {1, 8000};
        case BivoDifficultyType::EXTREME:
            return {1, 480};
        case BivoDifficultyType::INSANE:
            return {1, 9};
    }
    return {1, 1};
}

void BM_BoardsPerMinute(benchmark::State& state) {
    const auto diff = static_cast<BivoDifficultyType>(state.range(0));
    BivoBoardGenRunSettings settings;
    std::tie(settings.firstBoardNum, settings.lastBoardNum) = RangeOf(diff);
    settings.selected = {false, false, false, false, false};
    // The flags are indexed by the enum's value, as are the result lists below, so just this
    // difficulty is generated.
    settings.selected[static_cast<std::size_t>(diff)] = true;
    settings.jobs = static_cast<std::int32_t>(state.range(1));
    settings.seed = 20261223;
    settings.failedListLimit = 0;
    std::int64_t boards = 0;
    std::int64_t attempts = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // of the whole process, every thread
    // SetSink hands back the sink it replaces. Logging is silenced during the run and the old sink
    // is put back after the loop.
    const auto quiet = Log::SetSink([](LogLevel, const std::string&) {});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // std::clock adds up the processor time of all threads, so with several jobs it can run
        // well ahead of the wall clock.
        const std::clock_t cpuStart = std::clock();
        BivoBoardGenRun run(settings);
        const auto result = run.Run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        boards += static_cast<std::int64_t>(result.boards[static_cast<std::size_t>(diff)].size());
        for (const auto a : result.attemptsPerBoard[static_cast<std::size_t>(diff)]) {
            attempts += a;
        }
    }
    Log::SetSink(quiet);
    state.SetLabel(BivoDifficultyTypeMethods::GetStringOfType(diff));
    // 30 boards in 90 seconds give 30 * 60 / 90 = 20 per minute.
    state.counters["boards_per_min"] = static_cast<double>(boards) * 60.0 / seconds;
    state.counters["attempts_per_board"] =
        static_cast<double>(attempts) / static_cast<double>(boards);
    state.counters["process_cpu_s"] = cpuSeconds;
}

// One 33 x 33 INSANE board (board number b = 9, 18, 27, ...) on one thread, without the failed
// list: the time a player-ready board of the largest size takes.
void BM_Insane33Board(benchmark::State& state) {
    BivoBoardGenRunSettings settings;
    // First and last are the same number, so the run makes a single board.
    settings.firstBoardNum = settings.lastBoardNum = static_cast<std::int32_t>(state.range(0));
    settings.selected = {false, false, false, false, true};
    settings.jobs = 1;
    settings.seed = 20261223;
    settings.failedListLimit = 0;
    const auto quiet = Log::SetSink([](LogLevel, const std::string&) {});
    std::int64_t attempts = 0;
    for (auto _ : state) {
        BivoBoardGenRun run(settings);
        // Slot 4 is INSANE, the one flag set above. at(0) throws if the run brought back no board,
        // rather than reading past the end.
        attempts = run.Run().attemptsPerBoard[4].at(0);
    }
    Log::SetSink(quiet);
    state.counters["attempts"] = static_cast<double>(attempts);
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    for (const int size : {8, 12, 17, 24, 33}) {
        b->Arg(size);
    }
}

void RunArgs(benchmark::internal::Benchmark* b) {
    // hardware_concurrency may return 0 when the number is unknown; the run still needs one
    // thread.
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int diff = 0; diff < 5; ++diff) {
        b->Args({diff, 1});
        // INSANE alone gets the steps between one thread and all of them, to show how the speed
        // scales.
        if (diff == 4) {
            b->Args({diff, 2});
            b->Args({diff, 4});
            b->Args({diff, 8});
        }
        b->Args({diff, all});
    }
}

BENCHMARK(BM_SolverAttempt)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolverRejected)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolverAccepted)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceSolver)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateLayout)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Attempt)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);
// The range gives 9, 18 and so on to 99, eleven boards, each made once.
BENCHMARK(BM_Insane33Board)
    ->DenseRange(9, 99, 9)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
// Real time is needed because the library's default is the CPU time of the main thread, which
// misses work done on other threads.
BENCHMARK(BM_BoardsPerMinute)
    ->Apply(RunArgs)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
