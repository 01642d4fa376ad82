/*
 * Compares boards ordered through BivoBoardMaker with those BivoBoardGenRun makes for the same
 * difficulty, number and seed. A test passes orders with callbacks to Request, then polls
 * DeliverFinished until nothing is pending; the callback receives either a board line or an error
 * text. Making a single line and turning orders into text and back are static calls, tested
 * without a maker object.
 */
#include "solver/board_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "model/board_raw.h"
#include "solver/board_gen_run.h"

namespace bivo {
namespace {

using Diff = BivoDifficultyType;

// Runs the generator over a range of one board with one difficulty selected. The enum value
// indexes both selected and boards, and at(0) throws if the run made no board.
std::string ToolBoardLine(Diff diff, std::int32_t boardNum, std::uint64_t seed) {
    BivoBoardGenRunSettings settings;
    settings.firstBoardNum = settings.lastBoardNum = boardNum;
    settings.selected = {false, false, false, false, false};
    settings.selected[static_cast<std::size_t>(diff)] = true;
    settings.seed = seed;
    settings.failedListLimit = 0;
    return BivoBoardGenRun(settings)
        .Run()
        .boards[static_cast<std::size_t>(diff)]
        .at(0)
        ->BuildTextLine();
}

void DeliverAll(BivoBoardMaker& maker) {
    // The time limit turns a board that never finishes into a failed check in the caller instead
    // of an endless loop.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (maker.Pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        maker.DeliverFinished();
    }
}

TEST(BoardMaker, MakesTheBoardTheToolMakesForTheSameSeedAndHandsItBackInOrder) {
    const std::vector<BivoBoardOrder> orders = {
        {Diff::EASY, 1, -1, 3},  {Diff::EASY, 7, -1, 3},    {Diff::MEDIUM, 24, -1, 4},
        {Diff::HARD, 25, -1, 5}, {Diff::EXTREME, 2, -1, 6}, {Diff::INSANE, 1, -1, 8},
    };
    BivoBoardMaker maker;
    std::vector<std::string> lines;
    for (const BivoBoardOrder& order : orders) {
        maker.Request(order, [&](const BivoBoardOrder& done, const BivoMadeBoard& made) {
            // lines.size() is read before the push, so it is the index of the order whose turn it
            // is.
            EXPECT_EQ(done.boardNum, orders[lines.size()].boardNum);
            EXPECT_TRUE(made.error.empty()) << made.error;
            lines.push_back(made.boardLine);
        });
    }
    // Request must not run callbacks itself; they wait for DeliverFinished.
    EXPECT_TRUE(lines.empty());
    DeliverAll(maker);
    ASSERT_EQ(lines.size(), orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        EXPECT_EQ(lines[i], ToolBoardLine(orders[i].diff, orders[i].boardNum, orders[i].seed)) << i;
    }
}

TEST(BoardMaker, AGivenSizeIsKept) {
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(
        BivoBoardMaker::MakeBoardLine({Diff::HARD, 3, 10, 77}), true);
    EXPECT_EQ(board->lines, 10);
    EXPECT_EQ(board->cols, 10);
    EXPECT_EQ(board->diffType, Diff::HARD);
    EXPECT_EQ(board->boardNum, 3);
}

TEST(BoardMaker, OrdersTravelAsTextAndABrokenOneIsRefused) {
    // The seed is 2^64 - 1, the largest 64-bit value, so a signed parse would not bring it back.
    const BivoBoardOrder order{Diff::INSANE, 12, 30, 18446744073709551615ull};
    EXPECT_EQ(BivoBoardMaker::EncodeOrder(order), "INSANE;12;30;18446744073709551615");
    const BivoBoardOrder back = BivoBoardMaker::DecodeOrder(BivoBoardMaker::EncodeOrder(order));
    EXPECT_EQ(back.diff, order.diff);
    EXPECT_EQ(back.boardNum, order.boardNum);
    EXPECT_EQ(back.size, order.size);
    EXPECT_EQ(back.seed, order.seed);
    for (const char* bad : {"", "INSANE;12;30", "HUGE;1;-1;1", "EASY;x;-1;1", "EASY;1;-1;1;2"}) {
        EXPECT_THROW(BivoBoardMaker::DecodeOrder(bad), std::invalid_argument) << bad;
    }
}

TEST(BoardMaker, AFailureReachesTheCallbackAsItsMessage) {
    BivoBoardMaker maker;
    BivoMadeBoard result;
    maker.Request({Diff::HARD, 1, 99, 1},
                  [&](const BivoBoardOrder&, const BivoMadeBoard& made) { result = made; });
    DeliverAll(maker);
    // This would also hold if the callback never ran; the error text below shows that it did.
    EXPECT_TRUE(result.boardLine.empty());
    EXPECT_EQ(result.error, "Grid too large for line masks: 99");
}

}  // namespace
}  // namespace bivo
