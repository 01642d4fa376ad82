// The fast solver against the plain transcription of the rules: for random boards of every size
// the two must reach the same result (or the same error) and the same final grid, link by link.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "reference_solver.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/solver_match.h"

namespace bivo {
namespace {

// Boards per size. The plain transcription rescans the grid for every linked-tree test, so its
// cost grows with the fourth power of the size: an optimised build checks 100 boards of every
// size; a debug or sanitizer build checks 160 of each size up to 12 and fewer of the larger ones
// (still more than 2000 in all). BIVO_SOLVER_EQUIVALENCE_BOARDS sets a flat number per size.
int BoardsOfSize(std::int32_t size) {
    if (const char* env = std::getenv("BIVO_SOLVER_EQUIVALENCE_BOARDS")) {
        return std::max(1, std::atoi(env));
    }
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    const double scale = std::min(1.0, std::pow(12.0 / size, 4));
    return std::max(3, static_cast<int>(std::ceil(160 * scale)));
#else
    (void)size;
    return 100;
#endif
}

struct SolverInput {
    std::int32_t lines = 0;
    std::int32_t cols = 0;
    std::vector<std::int32_t> trees;
    std::vector<std::int32_t> lineCounts;
    std::vector<std::int32_t> colCounts;
};

struct Outcome {
    std::optional<bool> result;  // absent when the run ended with an error
    std::string error;
    std::vector<BivoSolverSquare> grid;
    // Of the plain transcription: the changes reported by each step of its main loop.
    std::array<std::int64_t, 12> changesByMove{};
};

SolverInput FromLayout(const BivoGeneratedLayout& layout) {
    SolverInput input;
    input.lines = input.cols = layout.size;
    input.lineCounts.assign(static_cast<std::size_t>(layout.size), 0);
    input.colCounts.assign(static_cast<std::size_t>(layout.size), 0);
    for (const auto& tree : layout.trees) {
        input.trees.push_back(tree.line * layout.size + tree.col);
    }
    for (const auto& tent : layout.tents) {
        ++input.lineCounts[static_cast<std::size_t>(tent.line)];
        ++input.colCounts[static_cast<std::size_t>(tent.col)];
    }
    return input;
}

Outcome RunReference(const SolverInput& in) {
    Outcome out;
    reference::ReferenceSolverMatch match(in.lines, in.cols, in.trees, in.lineCounts, in.colCounts);
    try {
        out.result = match.Run(static_cast<std::int32_t>(in.trees.size()));
    } catch (const GameError& e) {
        out.error = e.what();
    }
    out.changesByMove = match.changesByMove;
    for (const auto& line : match.squaresMatrix) {
        out.grid.insert(out.grid.end(), line.begin(), line.end());
    }
    return out;
}

Outcome RunFast(const SolverInput& in, bool* solved) {
    Outcome out;
    BivoSolverMatch match(in.lines, in.cols, in.trees, in.lineCounts, in.colCounts);
    try {
        out.result = match.RunAllMoves();
        *solved = match.IsSolved();
    } catch (const GameError& e) {
        out.error = e.what();
    }
    out.grid = match.GetSquares();
    return out;
}

std::string GridText(const std::vector<BivoSolverSquare>& grid, std::int32_t cols) {
    std::string text;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const char* chars = ".G#T";
        text.push_back(chars[static_cast<int>(grid[i].squareState)]);
        if ((i + 1) % static_cast<std::size_t>(cols) == 0) {
            text.push_back('\n');
        }
    }
    return text;
}

struct Tally {
    int boards = 0;
    int solved = 0;
    int errors = 0;
    std::array<std::int64_t, 12> changesByMove{};
};

void ExpectSameOutcome(const SolverInput& input, const std::string& what, Tally& tally,
                       bool generated) {
    const Outcome expected = RunReference(input);
    bool solved = false;
    const Outcome actual = RunFast(input, &solved);
    ++tally.boards;
    ASSERT_EQ(actual.result, expected.result)
        << what << ": " << actual.error << " / " << expected.error;
    ASSERT_EQ(actual.error, expected.error) << what;
    ASSERT_TRUE(actual.grid == expected.grid) << what << "\nfast:\n"
                                              << GridText(actual.grid, input.cols) << "reference:\n"
                                              << GridText(expected.grid, input.cols);
    if (expected.result.has_value() && *expected.result) {
        // On a generated board a full tent count is always a true solution: the full success
        // check changes no decision there.
        if (generated) {
            ASSERT_TRUE(solved) << what;
        }
        tally.solved += solved ? 1 : 0;
    }
    tally.errors += expected.result.has_value() ? 0 : 1;
    for (std::size_t i = 0; i < tally.changesByMove.size(); ++i) {
        tally.changesByMove[i] += expected.changesByMove[i];
    }
}

TEST(SolverEquivalence, GeneratedBoardsOfEverySizeGiveTheSameResultAndGrid) {
    BivoBoardgenRandom random(20261223);
    BivoBoardGenerator generator(random);
    Tally total;
    for (std::int32_t size = 4; size <= 33; ++size) {
        Tally tally;
        for (int i = 0; i < BoardsOfSize(size); ++i) {
            const auto layout =
                generator.GenerateLayout(BivoDifficultyType::INSANE, 1, size, false);
            ExpectSameOutcome(FromLayout(layout), "size " + std::to_string(size), tally, true);
            if (HasFatalFailure()) {
                return;
            }
        }
        RecordProperty("solved_" + std::to_string(size), tally.solved);
        for (std::size_t i = 0; i < total.changesByMove.size(); ++i) {
            total.changesByMove[i] += tally.changesByMove[i];
        }
    }
    // The comparison covers a move only where that move changes something, so every move must
    // have done so on these boards. Steps 4 and 6 repeat step 2 (grass around tents) after a move
    // that changed nothing, because any change restarts the loop at step 1: they never change a
    // square.
    for (std::size_t i = 0; i < total.changesByMove.size(); ++i) {
        if (i == 3 || i == 5) {
            EXPECT_EQ(total.changesByMove[i], 0) << "step " << i + 1 << " of the main loop";
        } else {
            EXPECT_GT(total.changesByMove[i], 0) << "step " << i + 1 << " of the main loop";
        }
    }
}

// Counts that no longer fit the trees: the runs end in errors, or in tent counts that are not
// solutions, and the two solvers must still agree on every one of them.
TEST(SolverEquivalence, BoardsWithAlteredCountsAndRectangularBoardsAgree) {
    BivoBoardgenRandom random(777);
    BivoBoardGenerator generator(random);
    Tally tally;
    for (std::int32_t size = 4; size <= 33; ++size) {
        for (int i = 0; i < std::max(2, BoardsOfSize(size) / 2); ++i) {
            SolverInput input =
                FromLayout(generator.GenerateLayout(BivoDifficultyType::INSANE, 1, size, false));
            // Move one tent of the counts from one line (or column) to another.
            auto& counts = random.Range(0, 2) == 0 ? input.lineCounts : input.colCounts;
            const auto from = static_cast<std::size_t>(random.Range(0, size));
            const auto to = static_cast<std::size_t>(random.Range(0, size));
            counts[from] -= 1;
            counts[to] += random.Range(0, 3);
            if (i % 3 == 0) {
                // Keep only the first lines: a rectangular board with trees cut off.
                const std::int32_t lines = random.Range(1, size);
                input.lines = lines;
                input.lineCounts.resize(static_cast<std::size_t>(lines));
                std::vector<std::int32_t> kept;
                for (const std::int32_t k : input.trees) {
                    if (k < lines * size) {
                        kept.push_back(k);
                    }
                }
                input.trees = kept;
            }
            ExpectSameOutcome(input, "altered size " + std::to_string(size), tally, false);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // The altered boards must reach both kinds of ending for the test to mean something.
    EXPECT_GT(tally.errors, 0);
    EXPECT_LT(tally.errors, tally.boards);
}

}  // namespace
}  // namespace bivo
