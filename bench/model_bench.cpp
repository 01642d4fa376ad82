// Speed of the puzzle model on the largest boards: 33 x 33 squares with 222 trees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "model/current_match.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace bivo {
namespace {

constexpr int kSize = 33;

struct LargeBoard {
    std::string line;
    std::vector<int> tents;  // square indexes of the answer tents
};

// A valid 33 x 33 board: tents on even lines and columns never touch; each tent's tree sits
// below it (to its right on the last line). A fixed scatter of 66 of the 288 places stays empty.
LargeBoard BuildLargeBoard() {
    std::vector<std::pair<unsigned, int>> places;
    for (int l = 0; l < kSize; l += 2) {
        for (int c = 0; c < kSize; c += 2) {
            if (l == kSize - 1 && c == kSize - 1) {
                continue;
            }
            places.emplace_back((static_cast<unsigned>(l * kSize + c) * 2654435761u) >> 7,
                                l * kSize + c);
        }
    }
    std::sort(places.begin(), places.end());
    std::vector<std::pair<int, int>> pairs;  // (tree, tent), in grid order of the tents
    for (std::size_t i = 66; i < places.size(); ++i) {
        const int tent = places[i].second;
        const int tree = tent / kSize < kSize - 1 ? tent + kSize : tent + 1;
        pairs.emplace_back(tree, tent);
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<int> lineCounts(kSize, 0), colCounts(kSize, 0);
    std::string trees, answer;
    LargeBoard board;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i) {
            trees += ',';
        }
        trees += std::to_string(pairs[i].first);
        if (i) {
            answer += ',';
        }
        answer += std::to_string(pairs[i].second);
        ++lineCounts[pairs[i].second / kSize];
        ++colCounts[pairs[i].second % kSize];
        board.tents.push_back(pairs[i].second);
    }
    const auto join = [](const std::vector<int>& v) {
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) {
                out += ',';
            }
            out += std::to_string(v[i]);
        }
        return out;
    };
    board.line = "4;17;33;33;" + std::to_string(pairs.size()) + ";" + trees + ";" +
                 join(lineCounts) + ";" + join(colCounts) + ";" + answer + ";;;";
    return board;
}

const LargeBoard& Board() {
    static const LargeBoard board = BuildLargeBoard();
    return board;
}

struct MatchRig {
    ManualClock clock{10.0};
    SeededRandom random{42};
    std::unique_ptr<BivoCurrentMatch> match;

    MatchRig() {
        BivoMatchEnvironment env;
        env.clock = &clock;
        env.random = &random;
        match = BivoCurrentMatch::BuildFromStatic(
            BivoStaticBoardRaw::BuildFromTextLine(Board().line, false), 0, env);
    }

    void Tap(int index, int times) {
        for (int i = 0; i < times; ++i) {
            match->HandleToggleSquare(index / kSize, index % kSize);
        }
    }

    // The whole answer marked: tents placed, every other square grass.
    void MarkSolved() {
        for (int l = 0; l < kSize; ++l) {
            for (int c = 0; c < kSize; ++c) {
                if (!match->HasTreeAt(l, c)) {
                    match->HandleToggleSquare(l, c);  // grass
                }
            }
        }
        for (const int tent : Board().tents) {
            Tap(tent, 1);  // grass -> tent
        }
    }

    // The top half solved, the rest untouched, plus two wrong tents.
    void MarkHalfPlayed() {
        for (int l = 0; l < kSize / 2; ++l) {
            for (int c = 0; c < kSize; ++c) {
                if (!match->HasTreeAt(l, c)) {
                    match->HandleToggleSquare(l, c);
                }
            }
        }
        for (const int tent : Board().tents) {
            if (tent / kSize < kSize / 2) {
                Tap(tent, 1);
            }
        }
        Tap(20 * kSize + 1, 2);
        Tap(21 * kSize + 2, 2);  // touches the tent above
    }
};

void BM_ParseBoardLine(benchmark::State& state) {
    const std::string& line = Board().line;
    for (auto _ : state) {
        auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
        benchmark::DoNotOptimize(board->treesIndexes->data());
    }
}
BENCHMARK(BM_ParseBoardLine);

// The check every board line of the shipped lists gets when its list is read (the lists parsed
// into scratch arrays and compared with the board's size): all 2000 boards, the records unparsed.
void BM_CheckListsOfShippedBoards(benchmark::State& state) {
    std::vector<std::shared_ptr<BivoStaticBoardRaw>> boards;
    for (const char* name : {"easy", "medium", "hard", "extreme", "insane"}) {
        std::ifstream in(std::string(BIVO_SOURCE_RESOURCES_DIR) + "/boards_" + name + ".txt");
        for (std::string line; std::getline(in, line);) {
            if (line.size() > 5) {
                boards.push_back(BivoStaticBoardRaw::BuildFromTextLine(line, false));
            }
        }
    }
    for (auto _ : state) {
        for (const auto& board : boards) {
            board->CheckListsMatchSize(true);
        }
    }
    state.counters["boards"] = static_cast<double>(boards.size());
}
BENCHMARK(BM_CheckListsOfShippedBoards)->Unit(benchmark::kMillisecond);

// A tap on a half-played board: the victory check stops at the tent count.
void BM_ToggleSquareOnHalfPlayedBoard(benchmark::State& state) {
    MatchRig rig;
    rig.MarkHalfPlayed();
    int i = 0;
    for (auto _ : state) {
        rig.match->HandleToggleSquare(30, (i++ % 3) * 2 + 1);
    }
}
BENCHMARK(BM_ToggleSquareOnHalfPlayedBoard);

// Three taps on one tent of the solved board: the third places it again and the victory check
// runs every condition, the tree-to-tent matching included. Time is for all three taps.
void BM_ToggleSquareFullVictoryCheck(benchmark::State& state) {
    MatchRig rig;
    rig.MarkSolved();
    const int tent = Board().tents[Board().tents.size() / 2];
    for (auto _ : state) {
        rig.Tap(tent, 3);
        benchmark::DoNotOptimize(rig.match->hasFinished);
    }
    if (!rig.match->hasFinished) {
        state.SkipWithError("the board should be finished");
    }
}
BENCHMARK(BM_ToggleSquareFullVictoryCheck);

// Undo of one gesture that opened a whole line of 33 squares.
void BM_UndoLineOf33(benchmark::State& state) {
    MatchRig rig;
    std::vector<SquarePos> line;
    for (int c = 0; c < kSize; ++c) {
        line.push_back({5, c});
    }
    for (auto _ : state) {
        state.PauseTiming();
        rig.match->ApplyMove(BivoMove::OpenSquares(line));
        state.ResumeTiming();
        auto undone = rig.match->UndoLastMove();
        benchmark::DoNotOptimize(undone);
    }
}
BENCHMARK(BM_UndoLineOf33);

// Open a line of 33 squares as one gesture and undo it.
void BM_OpenLineOf33AndUndo(benchmark::State& state) {
    MatchRig rig;
    int dragId = 0;
    for (auto _ : state) {
        ++dragId;
        for (int c = 0; c < kSize; ++c) {
            rig.match->ApplyMove(BivoMove::OpenSquares({{5, c}}, dragId));
        }
        auto undone = rig.match->UndoLastMove();
        benchmark::DoNotOptimize(undone);
    }
}
BENCHMARK(BM_OpenLineOf33AndUndo);

void BM_ValidationWholeBoard(benchmark::State& state) {
    MatchRig rig;
    rig.MarkHalfPlayed();
    for (auto _ : state) {
        rig.match->RunSquareValidationsHelper(-1, -1, false);
    }
    state.counters["issues"] = static_cast<double>(rig.match->activeValidationIssues.size());
}
BENCHMARK(BM_ValidationWholeBoard);

void BM_ValidationAfterOneChange(benchmark::State& state) {
    MatchRig rig;
    rig.MarkHalfPlayed();
    rig.match->RunSquareValidationsHelper(-1, -1, false);
    for (auto _ : state) {
        rig.match->RunSquareValidationsHelper(21, 2, true);
    }
    state.counters["issues"] = static_cast<double>(rig.match->activeValidationIssues.size());
}
BENCHMARK(BM_ValidationAfterOneChange);

// The pass after one change on a board whose counts are all met, the worst case of the rule for
// trees without a tent of their own: the other rules are checked over the whole board and every
// tree is paired. The change is three taps on a grass square (grass, tent, unknown, grass), so
// the pairing is computed anew each time.
void BM_ValidationAfterOneChangeCountsMet(benchmark::State& state) {
    MatchRig rig;
    rig.MarkSolved();
    rig.match->RunSquareValidationsHelper(-1, -1, false);
    int square = 0;
    while (rig.match->HasTreeAt(square / kSize, square % kSize) ||
           rig.match->GetSquareState(square / kSize, square % kSize) != BivoSquareState::GRASS) {
        ++square;
    }
    for (auto _ : state) {
        rig.Tap(square, 3);
        rig.match->RunSquareValidationsHelper(square / kSize, square % kSize, true);
    }
    state.counters["issues"] = static_cast<double>(rig.match->activeValidationIssues.size());
}
BENCHMARK(BM_ValidationAfterOneChangeCountsMet);

void BM_BuildNewHint(benchmark::State& state) {
    MatchRig rig;
    rig.MarkHalfPlayed();
    for (auto _ : state) {
        auto hint = rig.match->BuildNewHint();
        benchmark::DoNotOptimize(hint);
    }
}
BENCHMARK(BM_BuildNewHint);

// No wrong square: the choice falls through to the progress stages.
void BM_BuildNewHintProgressOnly(benchmark::State& state) {
    MatchRig rig;
    rig.MarkHalfPlayed();
    rig.Tap(20 * kSize + 1, 1);
    rig.Tap(21 * kSize + 2, 1);
    for (auto _ : state) {
        auto hint = rig.match->BuildNewHint();
        benchmark::DoNotOptimize(hint);
    }
}
BENCHMARK(BM_BuildNewHintProgressOnly);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
