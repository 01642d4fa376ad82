#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/types.h"
#include "solver/boardgen_version.h"

namespace bivo {

class BivoStaticBoardRaw;

struct BivoBoardGenRunSettings {
    std::int32_t firstBoardNum = 1;
    std::int32_t lastBoardNum = 0;
    // Which difficulties to make, in value order EASY ... INSANE.
    std::array<bool, 5> selected = {true, true, true, true, true};
    std::int32_t jobs = 1;
    std::uint64_t seed = 0;
    // Most rejected boards to keep (the failed list of the board tool keeps 5000).
    std::size_t failedListLimit = 5000;
    // The fill the attempts use; the same seed gives other boards with another version.
    BivoBoardgenVersion version = BivoBoardgenVersion::V1;
};

struct BivoBoardGenProgress {
    std::int64_t boardsDone = 0;
    std::int64_t boardsTotal = 0;
    // Attempts so far, over all boards and threads; a finished board counts the attempts it took
    // (its accepted one included), not those other threads made past it, so a finished run
    // counts the same on any number of threads.
    std::uint64_t attempts = 0;
};

struct BivoBoardGenRunResult {
    using BoardList = std::vector<std::shared_ptr<BivoStaticBoardRaw>>;
    // The accepted boards of each difficulty, in board-number order.
    std::array<BoardList, 5> boards;
    // For each accepted board, the attempts it took (the accepted one included).
    std::array<std::vector<std::int64_t>, 5> attemptsPerBoard;
    // The rejected boards in generation order, at most failedListLimit of them.
    BoardList failedSolver;
};

// One generation run over a range of board numbers: for each number and each selected difficulty
// (in that order) attempts are made until the solver accepts one.
//
// Attempt k of a board draws its random numbers from a seed made of the run's seed, the
// difficulty, the board number and k, and the board kept is the accepted attempt with the lowest
// k. Worker threads take attempts in small chunks from the earliest boards still open, so every
// thread helps with a hard board while easy boards are spread one per thread; whatever the number
// of threads, the same seed gives the same boards and the same failed list.
class BivoBoardGenRun {
public:
    explicit BivoBoardGenRun(BivoBoardGenRunSettings settings);
    ~BivoBoardGenRun();
    BivoBoardGenRun(const BivoBoardGenRun&) = delete;
    BivoBoardGenRun& operator=(const BivoBoardGenRun&) = delete;

    // Runs to the end on settings.jobs threads, calling onProgress on the calling thread about
    // every progressIntervalSeconds and once at the end. An error of the generator or the solver
    // stops every thread and is rethrown here.
    BivoBoardGenRunResult Run(
        const std::function<void(const BivoBoardGenProgress&)>& onProgress = {},
        double progressIntervalSeconds = 0.2);

    BivoBoardGenProgress GetProgress() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bivo
