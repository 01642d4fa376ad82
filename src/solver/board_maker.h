#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/types.h"
#include "platform/core/background_jobs.h"

namespace bivo {

// One board to make: the board the board tool makes for this seed, difficulty and board number
// (attempt k draws from the attempt seed of (seed, difficulty, board number, k) until the solver
// accepts one), at the difficulty's size for that board number, or at size if it is 1 or more.
struct BivoBoardOrder {
    BivoDifficultyType diff = BivoDifficultyType::EASY;
    std::int32_t boardNum = 1;
    std::int32_t size = -1;
    std::uint64_t seed = 0;
};

// Makes boards in the background and hands each board line back on the main thread:
//
//     BivoBoardMaker maker;                       // a member of the screen that wants boards
//     maker.Request({BivoDifficultyType::INSANE, 9, -1, seed},
//                   [this](const BivoBoardOrder& order, const BivoMadeBoard& made) { ... });
//     maker.DeliverFinished();                    // in the screen's Update, once a frame
//
// The callback runs inside DeliverFinished, on the main thread, never during Request. Boards are
// made one after the other in the order requested: on the desktop on a thread of the game, in a
// browser in the generator's worker module, so the page keeps drawing frames meanwhile. The same
// order gives the same board line everywhere. Destroying the maker drops the boards not yet
// delivered (their callbacks are never called).
struct BivoMadeBoard {
    // The board line (BivoStaticBoardRaw::BuildTextLine), empty if making it failed.
    std::string boardLine;
    // Why it failed ("Failed generating after 10000 tries: ..."), else empty.
    std::string error;
};

class BivoBoardMaker {
public:
    using OnBoard = std::function<void(const BivoBoardOrder& order, const BivoMadeBoard& made)>;

    BivoBoardMaker();

    void Request(const BivoBoardOrder& order, OnBoard onBoard);
    void DeliverFinished();
    // Boards requested and not delivered yet.
    std::size_t Pending() const;

    // The work itself, on the calling thread (what the worker runs): the board line of the order.
    static std::string MakeBoardLine(const BivoBoardOrder& order);
    // Makes the job known to this process's background jobs (the game's own, or the worker's).
    static void RegisterJob();
    static constexpr const char* JOB_NAME = "BivoMakeBoard";

    // The order as the job's input text, and back; a broken text throws std::invalid_argument.
    static std::string EncodeOrder(const BivoBoardOrder& order);
    static BivoBoardOrder DecodeOrder(const std::string& text);

private:
    BackgroundJobs jobs_;
};

}  // namespace bivo
