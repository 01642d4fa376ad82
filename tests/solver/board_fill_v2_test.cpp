// The version 2 fill and the boards made with it: the same rules and the same kind of board as
// version 1, only other boards for the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "model/board_raw.h"
#include "platform/core/game_error.h"
#include "reference_solver.h"
#include "solver/board_fill_v2.h"
#include "solver/board_gen_run.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"
#include "solver/seeded_board.h"
#include "solver/tent_layout.h"

namespace bivo {
namespace {

using Diff = BivoDifficultyType;
using Version = BivoBoardgenVersion;

struct Board {
    std::int32_t size = 0;
    std::vector<std::int32_t> trees;
    std::vector<std::int32_t> tents;
    std::vector<std::int32_t> lineCounts;
    std::vector<std::int32_t> colCounts;
};

Board FromRecord(BivoStaticBoardRaw& record) {
    record.GetArraysOrParseIfNeeded(true);
    return {record.lines, *record.treesIndexes, *record.tentsAnswerIndexes, *record.linesTentsCount,
            *record.colsTentsCount};
}

// Every distinct set of tents that obeys the rules for these trees and counts, up to `limit`:
// each tree in turn takes a tent on one of its four sides, and a tent set reached by more than
// one pairing is counted once.
class SolutionCounter {
public:
    SolutionCounter(const Board& board, std::size_t limit) : board_(board), limit_(limit) {
        const auto squares = static_cast<std::size_t>(board.size * board.size);
        isTree_.assign(squares, false);
        for (const std::int32_t t : board.trees) {
            isTree_[static_cast<std::size_t>(t)] = true;
        }
        lineLeft_ = board.lineCounts;
        colLeft_ = board.colCounts;
    }

    std::size_t Count() {
        Place(0);
        return found_.size();
    }

private:
    bool Touches(std::int32_t line, std::int32_t col) const {
        for (const std::int32_t tent : chosen_) {
            if (std::abs(tent / board_.size - line) <= 1 &&
                std::abs(tent % board_.size - col) <= 1) {
                return true;
            }
        }
        return false;
    }
    void Place(std::size_t tree) {
        if (found_.size() >= limit_) {
            return;
        }
        if (tree == board_.trees.size()) {
            auto tents = chosen_;
            std::sort(tents.begin(), tents.end());
            found_.insert(tents);
            return;
        }
        const std::int32_t n = board_.size;
        const std::int32_t line = board_.trees[tree] / n;
        const std::int32_t col = board_.trees[tree] % n;
        constexpr std::int32_t DL[4] = {1, 0, -1, 0};
        constexpr std::int32_t DC[4] = {0, 1, 0, -1};
        for (int d = 0; d < 4; ++d) {
            const std::int32_t l = line + DL[d];
            const std::int32_t c = col + DC[d];
            if (l < 0 || c < 0 || l >= n || c >= n ||
                isTree_[static_cast<std::size_t>(l * n + c)] ||
                lineLeft_[static_cast<std::size_t>(l)] == 0 ||
                colLeft_[static_cast<std::size_t>(c)] == 0 || Touches(l, c)) {
                continue;
            }
            --lineLeft_[static_cast<std::size_t>(l)];
            --colLeft_[static_cast<std::size_t>(c)];
            chosen_.push_back(l * n + c);
            Place(tree + 1);
            chosen_.pop_back();
            ++lineLeft_[static_cast<std::size_t>(l)];
            ++colLeft_[static_cast<std::size_t>(c)];
        }
    }

    const Board& board_;
    std::size_t limit_;
    std::vector<bool> isTree_;
    std::vector<std::int32_t> lineLeft_;
    std::vector<std::int32_t> colLeft_;
    std::vector<std::int32_t> chosen_;
    std::set<std::vector<std::int32_t>> found_;
};

// The tents the rule-by-rule transcription of the solver deduces, or none if it stops short.
std::optional<std::vector<std::int32_t>> ReferenceTents(const Board& board) {
    reference::ReferenceSolverMatch match(board.size, board.size, board.trees, board.lineCounts,
                                          board.colCounts);
    if (!match.Run(static_cast<std::int32_t>(board.trees.size()))) {
        return std::nullopt;
    }
    std::vector<std::int32_t> tents;
    for (std::int32_t l = 0; l < board.size; ++l) {
        for (std::int32_t c = 0; c < board.size; ++c) {
            if (match.StateAt(l, c) == BivoSolverSquareState::TENT) {
                tents.push_back(l * board.size + c);
            }
        }
    }
    return tents;
}

TEST(BoardFillV2, EveryFillObeysTheRulesWithItsTreeCount) {
    // The sizes from the smallest to the largest, where nearly every fill has to take back pairs.
    for (const std::int32_t n : {4, 5, 6, 8, 11, 17, 24, 29, 33}) {
        const std::int32_t numTrees = BivoBoardGenerator::GetRandomNumberOfTreesBySize(n);
        BivoBoardgenRandom random(static_cast<std::uint64_t>(n));
        for (int fill = 0; fill < 40; ++fill) {
            SCOPED_TRACE("size " + std::to_string(n) + ", fill " + std::to_string(fill));
            std::vector<SquarePos> trees;
            std::vector<SquarePos> tents;
            ASSERT_TRUE(BivoBoardFillV2::Fill(random, n, numTrees, trees, tents));
            ASSERT_EQ(static_cast<std::int32_t>(trees.size()), numTrees);
            ASSERT_EQ(tents.size(), trees.size());
            std::vector<std::int32_t> treeIndexes;
            std::vector<std::int32_t> tentIndexes;
            std::vector<std::int32_t> lineCounts(static_cast<std::size_t>(n), 0);
            std::vector<std::int32_t> colCounts(static_cast<std::size_t>(n), 0);
            for (std::size_t i = 0; i < trees.size(); ++i) {
                EXPECT_EQ(
                    std::abs(trees[i].line - tents[i].line) + std::abs(trees[i].col - tents[i].col),
                    1)
                    << "pair " << i << " is not side by side";
                treeIndexes.push_back(trees[i].line * n + trees[i].col);
                tentIndexes.push_back(tents[i].line * n + tents[i].col);
                ++lineCounts[static_cast<std::size_t>(tents[i].line)];
                ++colCounts[static_cast<std::size_t>(tents[i].col)];
            }
            EXPECT_TRUE(IsTentLayoutValid(n, n, treeIndexes, lineCounts, colCounts, tentIndexes));
        }
    }
}

TEST(BoardFillV2, GivesUpWhenNoSquareTakesATree) {
    // A 2 x 2 grid holds one tree and its tent, never two.
    BivoBoardgenRandom random(1);
    std::vector<SquarePos> trees;
    std::vector<SquarePos> tents;
    EXPECT_FALSE(BivoBoardFillV2::Fill(random, 2, 2, trees, tents));
    std::vector<SquarePos> one;
    std::vector<SquarePos> itsTent;
    EXPECT_TRUE(BivoBoardFillV2::Fill(random, 2, 1, one, itsTent));
}

struct SeededCase {
    Diff diff;
    std::int32_t boardNum;
    std::uint64_t firstSeed;
    std::uint64_t seeds;
};

// Accepted version 2 boards have one solution, the one they were made with, and the independent
// transcription of the solver deduces it as the generator's solver did. The small boards are
// also counted out square by square.
TEST(BoardFillV2, AcceptedBoardsHaveOneSolutionFoundByDeduction) {
    const SeededCase cases[] = {
        {Diff::EASY, 6, 1, 24},  {Diff::MEDIUM, 2, 1, 24}, {Diff::MEDIUM, 24, 1, 8},
        {Diff::HARD, 25, 1, 6},  {Diff::EXTREME, 6, 1, 4}, {Diff::INSANE, 10, 1, 2},
        {Diff::INSANE, 9, 3, 1},
    };
    for (const SeededCase& c : cases) {
        for (std::uint64_t seed = c.firstSeed; seed < c.firstSeed + c.seeds; ++seed) {
            SCOPED_TRACE(BivoDifficultyTypeMethods::GetStringOfType(c.diff) + " " +
                         std::to_string(c.boardNum) + ", seed " + std::to_string(seed));
            BivoSeededBoardRequest request{c.diff, c.boardNum, -1, seed, Version::V2};
            const auto record = GenerateSeededBoard(request);
            const Board board = FromRecord(*record);
            EXPECT_TRUE(IsTentLayoutValid(board.size, board.size, board.trees, board.lineCounts,
                                          board.colCounts, board.tents));
            const auto deduced = ReferenceTents(board);
            ASSERT_TRUE(deduced.has_value()) << record->BuildTextLine();
            auto answer = board.tents;
            std::sort(answer.begin(), answer.end());
            EXPECT_EQ(*deduced, answer);
            if (board.size <= 11) {
                EXPECT_EQ(SolutionCounter(board, 2).Count(), 1u) << record->BuildTextLine();
            }
        }
    }
}

// The counter itself finds a second solution where there is one: two trees side by side in the
// middle of a 4 x 4 grid with counts that allow both tents above or both below.
TEST(BoardFillV2, SolutionCounterSeesTwoSolutions) {
    Board board;
    board.size = 4;
    board.trees = {1 * 4 + 0, 1 * 4 + 3};
    board.tents = {0, 3};
    board.lineCounts = {1, 0, 1, 0};
    board.colCounts = {1, 0, 0, 1};
    // Tents at (0,0) and (2,3), or at (2,0) and (0,3).
    EXPECT_EQ(SolutionCounter(board, 5).Count(), 2u);
    board.lineCounts = {2, 0, 0, 0};
    EXPECT_EQ(SolutionCounter(board, 5).Count(), 1u);
}

TEST(BoardFillV2, TheVersionIsChosenAndVersionOneStaysTheDefault) {
    BivoBoardGenRunSettings settings;
    EXPECT_EQ(settings.version, Version::V1);
    EXPECT_EQ(BivoSeededBoardRequest{}.version, Version::V1);
    BivoBoardgenRandom random;
    EXPECT_EQ(BivoBoardGenerator(random).GetVersion(), Version::V1);

    settings.firstBoardNum = 2;
    settings.lastBoardNum = 5;
    settings.selected = {false, true, true, false, false};
    settings.seed = 7;
    const auto v1 = BivoBoardGenRun(settings).Run();
    settings.version = Version::V2;
    settings.jobs = 3;
    const auto v2 = BivoBoardGenRun(settings).Run();
    for (const Diff diff : {Diff::MEDIUM, Diff::HARD}) {
        const auto& a = v1.boards[static_cast<std::size_t>(diff)];
        const auto& b = v2.boards[static_cast<std::size_t>(diff)];
        ASSERT_EQ(a.size(), 4u);
        ASSERT_EQ(b.size(), 4u);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->lines, b[i]->lines);
            EXPECT_EQ(a[i]->numTrees, b[i]->numTrees);
            EXPECT_NE(a[i]->BuildTextLine(), b[i]->BuildTextLine());
        }
    }
    // A seeded version 2 board is the board a version 2 run makes for its number.
    const auto seeded = GenerateSeededBoard({Diff::HARD, 4, -1, 7, Version::V2});
    EXPECT_EQ(seeded->BuildTextLine(),
              v2.boards[static_cast<std::size_t>(Diff::HARD)][2]->BuildTextLine());
    EXPECT_EQ(BivoBoardgenVersionMethods::GetTypeFromString("v2"), Version::V2);
    EXPECT_EQ(BivoBoardgenVersionMethods::GetStringOfType(Version::V1), "v1");
    EXPECT_THROW(BivoBoardgenVersionMethods::GetTypeFromString("V2"), GameError);
}

}  // namespace
}  // namespace bivo
