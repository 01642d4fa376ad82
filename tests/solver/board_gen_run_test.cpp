/*
 * Runs seeded board generation through BivoBoardGenRun and checks that the boards, the attempt
 * counts and the list of rejected boards follow from the seed and not from the number of threads.
 * RunWith turns plain arguments into settings and returns the finished result, and TextLines makes
 * board lists comparable. The per-difficulty arrays share one index, in which 1 is MEDIUM, 3 is
 * EXTREME and 4 is INSANE. One test replays the attempts one by one with BivoBoardGenerator to
 * confirm which of them the run kept.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "model/board_raw.h"
#include "solver/board_gen_run.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/boardgen_solver.h"

namespace bivo {
namespace {

using Diff = BivoDifficultyType;

// Boards are held by pointer, so lists with equal boards could still differ when compared
// directly; the text lines compare contents and order.
std::vector<std::string> TextLines(const BivoBoardGenRunResult::BoardList& boards) {
    std::vector<std::string> lines;
    for (const auto& board : boards) {
        lines.push_back(board->BuildTextLine());
    }
    return lines;
}

// Both ends of the range count: first 3 and last 8 give six boards for each selected difficulty.
BivoBoardGenRunResult RunWith(std::int32_t first, std::int32_t last, std::array<bool, 5> selected,
                              std::int32_t jobs, std::uint64_t seed) {
    BivoBoardGenRunSettings settings;
    settings.firstBoardNum = first;
    settings.lastBoardNum = last;
    settings.selected = selected;
    settings.jobs = jobs;
    settings.seed = seed;
    return BivoBoardGenRun(settings).Run();
}

TEST(BoardGenRun, AFinishedRunCountsTheAttemptsItsBoardsTookOnAnyNumberOfThreads) {
    // Hard boards take many attempts; six threads work on each at once and try past the one
    // that is accepted.
    const std::array<bool, 5> insane = {false, false, false, false, true};
    for (const std::int32_t jobs : {1, 6}) {
        SCOPED_TRACE(jobs);
        BivoBoardGenRunSettings settings;
        settings.firstBoardNum = 1;
        settings.lastBoardNum = 3;
        settings.selected = insane;
        settings.jobs = jobs;
        settings.seed = 42;
        BivoBoardGenRun run(settings);
        const auto result = run.Run();
        const auto& taken = result.attemptsPerBoard[4];
        // Each entry includes the accepted attempt, so the sum covers all the work that counts;
        // attempts made past an accepted one must not appear in the progress total.
        EXPECT_EQ(run.GetProgress().attempts,
                  static_cast<std::uint64_t>(std::accumulate(taken.begin(), taken.end(), 0LL)));
    }
}

TEST(BoardGenRun, SameSeedSameBoardsOnAnyNumberOfThreads) {
    const std::array<bool, 5> hardAndUp = {false, false, true, true, true};
    const auto one = RunWith(1, 3, hardAndUp, 1, 42);
    const auto many = RunWith(1, 3, hardAndUp, 6, 42);
    for (std::size_t d = 0; d < 5; ++d) {
        EXPECT_EQ(TextLines(one.boards[d]), TextLines(many.boards[d])) << d;
        EXPECT_EQ(one.attemptsPerBoard[d], many.attemptsPerBoard[d]) << d;
    }
    EXPECT_EQ(TextLines(one.failedSolver), TextLines(many.failedSolver));
    // A different seed must change the boards, otherwise a run that ignored its seed would pass
    // the comparisons above.
    const auto other = RunWith(1, 3, hardAndUp, 6, 43);
    EXPECT_NE(TextLines(one.boards[4]), TextLines(other.boards[4]));
}

TEST(BoardGenRun, BoardsComeInBoardOrderWithTheirRejectedAttempts) {
    const auto result = RunWith(3, 8, {false, true, false, true, false}, 4, 7);
    EXPECT_TRUE(result.boards[0].empty());
    EXPECT_TRUE(result.boards[2].empty());
    for (const std::size_t d : {1u, 3u}) {
        // Stops the test on a wrong size, because the loop below indexes six entries.
        ASSERT_EQ(result.boards[d].size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(result.boards[d][i]->boardNum, static_cast<std::int32_t>(i + 3));
            EXPECT_EQ(result.boards[d][i]->diffType, static_cast<Diff>(d));
            EXPECT_TRUE(BivoBoardgenSolver::RunSolver(*result.boards[d][i]));
        }
    }
    // Every rejected attempt is in the failed list (there are fewer than 5000 here), board by
    // board in the order a single thread makes them: for each number MEDIUM, then EXTREME.
    std::int64_t rejected = 0;
    for (const std::size_t d : {1u, 3u}) {
        for (const auto attempts : result.attemptsPerBoard[d]) {
            // The last attempt of a board is the accepted one, so 4 attempts leave 3 boards in the
            // failed list.
            rejected += attempts - 1;
        }
    }
    ASSERT_EQ(static_cast<std::int64_t>(result.failedSolver.size()), rejected);
    std::pair<std::int32_t, std::int32_t> previous{0, 0};
    for (const auto& board : result.failedSolver) {
        const std::pair<std::int32_t, std::int32_t> key{board->boardNum,
                                                        static_cast<std::int32_t>(board->diffType)};
        // Pairs compare by board number first, then difficulty. Equal keys are allowed because one
        // board can be rejected several times, as in (3,1), (3,1), (3,3), (4,1).
        EXPECT_LE(previous, key);
        previous = key;
        EXPECT_FALSE(BivoBoardgenSolver::RunSolver(*board));
    }
}

TEST(BoardGenRun, KeepsTheFirstAcceptedAttempt) {
    const std::uint64_t seed = 5;
    const auto result = RunWith(1, 2, {false, false, false, false, true}, 5, seed);
    BivoBoardgenRandom random;
    BivoBoardGenerator generator(random);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::int32_t boardNum = static_cast<std::int32_t>(i + 1);
        // Attempts are counted from 1 but seeded from 0: a count of 4 means that k = 3 was
        // accepted.
        const std::int64_t accepted = result.attemptsPerBoard[4][i] - 1;
        for (std::int64_t k = 0; k <= accepted; ++k) {
            // Each attempt gets its own seed, so its layout does not depend on the attempts before
            // it and can be rebuilt here in isolation.
            random.Reseed(
                BivoBoardgenRandom::AttemptSeed(seed, 5, boardNum, static_cast<std::uint64_t>(k)));
            const auto layout = generator.GenerateLayout(Diff::INSANE, boardNum, -1, false);
            // Checks both directions: every earlier layout must be refused and the last one
            // accepted, so the run cannot have skipped a usable attempt.
            ASSERT_EQ(BivoBoardGenerator::IsLayoutAccepted(layout), k == accepted) << k;
            if (k == accepted) {
                EXPECT_EQ(
                    BivoBoardGenerator::BuildBoard(Diff::INSANE, boardNum, layout)->BuildTextLine(),
                    result.boards[4][i]->BuildTextLine());
            }
        }
    }
}

TEST(BoardGenRun, EmptyRangeMakesNothing) {
    BivoBoardGenRunSettings settings;
    settings.firstBoardNum = 1;
    settings.lastBoardNum = 0;
    BivoBoardGenRun run(settings);
    int calls = 0;
    const auto result = run.Run([&](const BivoBoardGenProgress& p) {
        ++calls;
        EXPECT_EQ(p.boardsTotal, 0);
    });
    // Progress is reported at least once even when there is nothing to make.
    EXPECT_GE(calls, 1);
    for (const auto& list : result.boards) {
        EXPECT_TRUE(list.empty());
    }
    EXPECT_TRUE(result.failedSolver.empty());
}

}  // namespace
}  // namespace bivo
