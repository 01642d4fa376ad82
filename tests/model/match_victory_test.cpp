#include <gtest/gtest.h>

#include "match_fixture.h"

namespace bivo {
namespace {

using L = BivoLinkDirectionType;

struct VictoryCase {
    const char* name;
    std::vector<std::string> trees;  // 'T' only; counts below
    std::vector<int> lineCounts, colCounts;
    std::vector<std::string> marks;  // the final position, reached by taps
    bool finished;
};

// The last tap is on a tent of the position; the check runs then.
void Play(BivoCurrentMatch& match, const std::vector<std::string>& marks) {
    test::MarkSquares(match, marks);
}

TEST(MatchVictoryTest, TheRulesDecideAlone) {
    const VictoryCase cases[] = {
        {"solved", {".T.", "...", "T.."}, {1, 0, 1}, {0, 1, 1}, {".T#", "...", "T#."}, true},
        {"too few tents",
         {".T.", "...", "T.."},
         {1, 0, 1},
         {0, 1, 1},
         {".T#", "...", "T.."},
         false},
        {"count of a column wrong",
         {".T.", "...", "T.."},
         {1, 0, 1},
         {0, 2, 0},
         {".T#", "...", "T#."},
         false},
        {"touching tents", {"T.", ".T"}, {1, 1}, {1, 1}, {"T#", "#T"}, false},
        {"tent without a tree",
         {"T..", "...", "..T"},
         {1, 1, 0},
         {1, 1, 0},
         {"T..", "#..", ".#T"},
         false},
        // Every count met, no touching tents, every tent next to a tree; the tree at (4,4)
        // has no tent beside it.
        {"tree without a tent",
         {"T....", ".....", "..T..", ".....", "....T"},
         {1, 0, 0, 1, 1},
         {1, 0, 1, 0, 1},
         {"T....", "#....", "..T..", "..#..", "....T"},
         false},
        // Tree (1,1) has two tents that touch no other tree; trees (4,0) and (4,2) share their
        // only tent (4,1). Counts, touching and adjacency all hold, yet not every tree has a
        // tent of its own.
        {"shared tent",
         {"...", ".T.", "...", "...", "T.T"},
         {0, 2, 0, 0, 1},
         {1, 1, 1},
         {"...", "#T#", "...", "...", "T#T"},
         false},
        // The same trees solved: each has its own tent.
        {"own tents",
         {"...", ".T.", "...", "...", "T.T"},
         {1, 0, 0, 2, 0},
         {1, 1, 1},
         {".#.", ".T.", "...", "#.#", "T.T"},
         true},
    };
    for (const auto& c : cases) {
        test::TestEnvironment env;
        auto match = BivoCurrentMatch::BuildFromStatic(
            test::BoardWithCounts(c.trees, c.lineCounts, c.colCounts), 0, env.Build());
        Play(*match, c.marks);
        EXPECT_EQ(match->hasFinished, c.finished) << c.name;
    }
}

TEST(MatchVictoryTest, LinksDoNotMatterAndOnlyTapsCheck) {
    test::TestEnvironment env;
    // Tree (1,1) could own (0,1) or (1,2); tree (2,2)... its answer pairs (1,1)-(0,1), (2,3)-(2,4).
    auto match =
        test::MatchWithState(env, {".#...", ".T...", "...T#"}, {".#...", ".T...", "...T."});
    match->ToggleSquareLink(1, 1, L::LINK_UP);
    EXPECT_FALSE(match->hasFinished);
    // Open squares and links never finish the board; the tap does.
    match->HandleToggleSquare(2, 4);
    EXPECT_FALSE(match->hasFinished);  // GRASS now
    match->HandleToggleSquare(2, 4);
    EXPECT_TRUE(match->hasFinished);
    // Finished stays finished after undo and restart.
    match->UndoLastMove();
    match->RestartMatch();
    EXPECT_TRUE(match->hasFinished);
}

TEST(MatchVictoryTest, ASolvedLargeBoardFinishes) {
    test::TestEnvironment env;
    const auto rows = test::LargeBoardRows();
    std::vector<std::string> marks = rows;
    for (auto& row : marks) {
        for (auto& ch : row) {
            ch = ch == '.' ? 'G' : ch;
        }
    }
    auto match = test::MatchWithState(env, rows, marks);
    EXPECT_TRUE(match->hasFinished);
    EXPECT_EQ(match->GetCountOfPlacedTents(), 222);
}

}  // namespace
}  // namespace bivo
