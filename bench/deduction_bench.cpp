// Speed of the next step from a player's marking, on the largest boards the game ships.
//
//   BM_NextStepDuringPlay     one query on a 33 x 33 INSANE board, averaged over every marking
//                             met on the way from an empty board to the answer (each step done)
//   BM_NextStepLastRule       one query on the marking of that walk whose step comes from the
//                             last rule looked for: every rule before it scans the whole board
//   BM_NextStepWrongMark      one query on a marking with a wrong mark in its last square

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/solver/solver_test_util.h"
#include "model/board_raw.h"
#include "model/grid.h"
#include "solver/deduction_finder.h"

namespace bivo {
namespace {

struct Walk {
    std::shared_ptr<BivoStaticBoardRaw> board;
    std::vector<BivoGrid<BivoSquareState>> markings;  // before each step
    std::size_t lastRuleMarking = 0;
};

// The first 33 x 33 board of the INSANE list, walked step by step from an empty marking.
const Walk& InsaneWalk() {
    static const Walk walk = [] {
        Walk w;
        for (const std::string& line : ReadShippedList("boards_insane.txt")) {
            auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
            if (board->lines == 33 && board->cols == 33) {
                w.board = board;
                break;
            }
        }
        if (!w.board) {
            return w;
        }
        BivoGrid<BivoSquareState> marking(33, 33, BivoSquareState::UNKNOWN);
        auto lastRule = BivoDeductionRuleType::GRASS_AROUND_TENT;
        while (const auto step = BivoDeductionFinder::BuildNextStep(*w.board, marking, false)) {
            if (step->rule >= lastRule) {
                lastRule = step->rule;
                w.lastRuleMarking = w.markings.size();
            }
            w.markings.push_back(marking);
            for (const auto& [square, state] : step->decided) {
                marking(square.line, square.col) = state;
            }
        }
        return w;
    }();
    return walk;
}

void BM_NextStepDuringPlay(benchmark::State& state) {
    const Walk& walk = InsaneWalk();
    if (walk.markings.empty()) {
        state.SkipWithError("no 33 x 33 board in boards_insane.txt");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BivoDeductionFinder::BuildNextStep(*walk.board, walk.markings[i], false));
        i = (i + 1) % walk.markings.size();
    }
    state.counters["steps"] = static_cast<double>(walk.markings.size());
}

void BM_NextStepLastRule(benchmark::State& state) {
    const Walk& walk = InsaneWalk();
    if (walk.markings.empty()) {
        state.SkipWithError("no 33 x 33 board in boards_insane.txt");
        return;
    }
    const auto& marking = walk.markings[walk.lastRuleMarking];
    for (auto _ : state) {
        benchmark::DoNotOptimize(BivoDeductionFinder::BuildNextStep(*walk.board, marking, false));
    }
}

void BM_NextStepWrongMark(benchmark::State& state) {
    const Walk& walk = InsaneWalk();
    if (walk.markings.empty()) {
        state.SkipWithError("no 33 x 33 board in boards_insane.txt");
        return;
    }
    auto marking = walk.markings[walk.markings.size() / 2];
    const std::int32_t k = walk.board->tentsAnswerIndexes->back();
    marking(k / 33, k % 33) = BivoSquareState::GRASS;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BivoDeductionFinder::BuildNextStep(*walk.board, marking, true));
    }
}

BENCHMARK(BM_NextStepDuringPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextStepLastRule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextStepWrongMark)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
