/*
 * Runs IsTentLayoutValid over a table of small boards and compares its verdict with the expected
 * one. A row of the table travels as the parameter of one test run, so rows share no state and a
 * new case needs just a new row. Accepted rows cover tent order, an empty board and a pairing that
 * has to be rearranged; rejected rows break a count, the spacing, the pairing or the grid's
 * bounds.
 */
#include <gtest/gtest.h>

#include "solver/tent_layout.h"

namespace bivo {
namespace {

struct LayoutCase {
    const char* what;
    std::int32_t lines;
    std::int32_t cols;
    std::vector<std::int32_t> trees;
    std::vector<std::int32_t> lineCounts;
    std::vector<std::int32_t> colCounts;
    std::vector<std::int32_t> tents;
    bool valid;
};

class TentLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TentLayout, ObeysTheRules) {
    const LayoutCase& c = GetParam();
    // The struct has no printer of its own, so the case's text is what identifies a failing row.
    EXPECT_EQ(IsTentLayoutValid(c.lines, c.cols, c.trees, c.lineCounts, c.colCounts, c.tents),
              c.valid)
        << c.what;
}

// A rejected row can keep the other rules intact: in the one-tree case the counts hold and trees
// equal tents in number, but both tents need tree 5, as tree 3 is merely diagonal to tent 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, TentLayout,
    ::testing::Values(
        LayoutCase{"tutorial answer",
                   5,
                   5,
                   {3, 2, 5, 10, 16},
                   {2, 1, 0, 2, 0},
                   {2, 0, 2, 0, 1},
                   {4, 7, 0, 15, 17},
                   true},
        LayoutCase{"tents in another order",
                   5,
                   5,
                   {3, 2, 5, 10, 16},
                   {2, 1, 0, 2, 0},
                   {2, 0, 2, 0, 1},
                   {0, 4, 7, 15, 17},
                   true},
        LayoutCase{"no trees, no tents", 2, 2, {}, {0, 0}, {0, 0}, {}, true},
        // The tent on (0,0) first takes the tree on its right, which the tent on (0,2) needs.
        LayoutCase{"pairing needs an exchange", 3, 3, {1, 3}, {2, 0, 0}, {1, 0, 1}, {0, 2}, true},
        LayoutCase{"a line count not met",
                   5,
                   5,
                   {3, 2, 5, 10, 16},
                   {2, 1, 1, 1, 0},
                   {2, 0, 2, 0, 1},
                   {4, 7, 0, 15, 17},
                   false},
        LayoutCase{"tents touching diagonally", 3, 3, {0, 2}, {1, 1, 0}, {1, 1, 0}, {3, 1}, false},
        LayoutCase{"a tent far from every tree", 3, 3, {0}, {0, 0, 1}, {0, 0, 1}, {8}, false},
        LayoutCase{"two tents with one tree between them",
                   3,
                   4,
                   {5, 3},
                   {0, 2, 0},
                   {1, 0, 1, 0},
                   {4, 6},
                   false},
        LayoutCase{"only diagonal to its tree", 2, 2, {0}, {0, 1}, {0, 1}, {3}, false},
        LayoutCase{"tent on a tree", 2, 2, {0, 3}, {1, 1}, {1, 1}, {0, 3}, false},
        LayoutCase{"square outside the grid", 2, 2, {0}, {1, 0}, {0, 1}, {4}, false}));

}  // namespace
}  // namespace bivo
