#include "solver/board_gen_run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "model/board_raw.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "solver/board_generator.h"
#include "solver/boardgen_random.h"

namespace bivo {

namespace {

constexpr std::int64_t NONE = std::numeric_limits<std::int64_t>::max();
// Attempts a thread takes at once from one board.
constexpr std::int64_t CHUNK = 4;

struct Task {
    BivoDifficultyType diff = BivoDifficultyType::EASY;
    std::int32_t boardNum = 0;
    std::int32_t size = 0;
    // Guarded by the run's mutex.
    std::int64_t nextAttempt = 0;
    std::int32_t chunksInFlight = 0;
    bool done = false;
    BivoGeneratedLayout layout;
    // Guarded by the run's mutex: the rejected attempts kept for the failed list, by attempt
    // number (those the list may still need; see Claimed::keepBelow).
    std::vector<BivoGeneratedLayout> rejected;
    // Lowest accepted attempt so far; written under the mutex, read without it.
    std::atomic<std::int64_t> best{NONE};
    std::atomic<std::int64_t> failures{0};
    // Attempts made at this board by every thread, those past the accepted one included.
    std::atomic<std::int64_t> made{0};
};

std::int32_t DiffNum(BivoDifficultyType diff) {
    return BivoDifficultyTypeMethods::GetDiffNumFromType(diff);
}

}  // namespace

struct BivoBoardGenRun::Impl {
    explicit Impl(BivoBoardGenRunSettings s) : settings(std::move(s)) {
        BivoBoardgenRandom sizes(0);
        BivoBoardGenerator sizer(sizes);
        for (std::int32_t b = settings.firstBoardNum; b <= settings.lastBoardNum; ++b) {
            for (const auto diff : BivoDifficultyTypeMethods::enumTypesArray) {
                if (!settings.selected[static_cast<std::size_t>(diff)]) {
                    continue;
                }
                auto task = std::make_unique<Task>();
                task->diff = diff;
                task->boardNum = b;
                task->size = diff == BivoDifficultyType::EASY && b == 1
                                 ? 5
                                 : sizer.GetRandomNumberOfLinesColsByDiff(diff, b, false);
                tasks.push_back(std::move(task));
            }
        }
    }

    // How many chunks of one board may run at once: about as many as the board is expected to
    // need, from the boards of the same difficulty and size finished so far, so that boards
    // accepted at their first attempt are spread over the threads instead of shared.
    std::int32_t ChunkLimit(const Task& task) const {
        const auto found = meanAttempts.find({task.diff, task.size});
        if (found == meanAttempts.end()) {
            return std::numeric_limits<std::int32_t>::max();
        }
        const double mean = found->second.first / found->second.second;
        return static_cast<std::int32_t>(mean / CHUNK) + 1;
    }

    // One chunk of attempts taken by a worker, and what it found.
    struct Claimed {
        std::size_t task = 0;
        std::int64_t first = 0;
        std::int64_t accepted = NONE;
        BivoGeneratedLayout layout;
        // Rejected attempts below this are kept for the failed list: the list's room left after
        // the boards before this one that are known to be done, at least what it will take.
        std::int64_t keepBelow = 0;
        std::vector<std::pair<std::int64_t, BivoGeneratedLayout>> rejected;
    };

    // Under the mutex: the next chunks to work on, or none when every board is fully taken.
    // Boards usually accepted at once are taken up to 16 at a time, so that a worker does not
    // come back to the mutex after each of them.
    bool Claim(std::vector<Claimed>& claimed) {
        claimed.clear();
        while (firstOpen < tasks.size() &&
               tasks[firstOpen]->nextAttempt >= tasks[firstOpen]->best.load()) {
            ++firstOpen;
        }
        std::size_t fallback = tasks.size();
        for (std::size_t i = firstOpen; i < tasks.size(); ++i) {
            Task& task = *tasks[i];
            if (task.nextAttempt >= task.best.load()) {
                continue;
            }
            if (task.chunksInFlight >= ChunkLimit(task)) {
                if (fallback == tasks.size()) {
                    fallback = i;
                }
                // Look a little further for a board that needs a thread more.
                if (i - firstOpen > 4 * static_cast<std::size_t>(settings.jobs)) {
                    break;
                }
                continue;
            }
            fallback = i;
            break;
        }
        if (fallback == tasks.size()) {
            return false;
        }
        const auto take = [&](std::size_t index) {
            Task& task = *tasks[index];
            Claimed chunk;
            chunk.task = index;
            chunk.first = task.nextAttempt;
            chunk.keepBelow = FailedRoomLeft();
            task.nextAttempt += CHUNK;
            ++task.chunksInFlight;
            claimed.push_back(std::move(chunk));
        };
        take(fallback);
        if (ChunkLimit(*tasks[fallback]) == 1) {
            for (std::size_t i = fallback + 1; i < tasks.size() && claimed.size() < 16; ++i) {
                const Task& task = *tasks[i];
                if (ChunkLimit(task) != 1) {
                    break;
                }
                if (task.chunksInFlight == 0 && task.nextAttempt < task.best.load()) {
                    take(i);
                }
            }
        }
        return true;
    }

    // Under the mutex: how many more rejected boards the failed list may take after the boards
    // logged so far.
    std::int64_t FailedRoomLeft() const {
        return std::max<std::int64_t>(
            0, static_cast<std::int64_t>(settings.failedListLimit) - failedBeforeUnlogged);
    }

    // Under the mutex: logs the finished boards in board order. Each one's place in the failed
    // list is known then, and what it kept past the list's room is let go.
    void LogFinishedInOrder() {
        while (logged < tasks.size() && tasks[logged]->done) {
            Task& task = *tasks[logged];
            const auto kept =
                static_cast<std::size_t>(std::min(task.best.load(), FailedRoomLeft()));
            if (task.rejected.size() > kept) {
                task.rejected.resize(kept);
            }
            task.rejected.shrink_to_fit();
            failedBeforeUnlogged += task.best.load();
            if (task.diff == BivoDifficultyType::EXTREME ||
                task.diff == BivoDifficultyType::INSANE) {
                Log::Info(FormatComposite("{3}-{2}: Generated Size[{1}] after {0} tries",
                                          task.best.load(), task.layout.size, task.boardNum,
                                          BivoDifficultyTypeMethods::GetStringOfType(task.diff)));
            }
            ++logged;
        }
    }

    // Under the mutex for all of them: records what the chunks found and finishes the boards
    // whose every attempt below the accepted one is done.
    void FinishChunks(std::vector<Claimed>& claimed) {
        std::lock_guard<std::mutex> lock(mutex);
        for (Claimed& chunk : claimed) {
            Task& task = *tasks[chunk.task];
            if (chunk.accepted < task.best.load()) {
                task.best.store(chunk.accepted);
                task.layout = std::move(chunk.layout);
            }
            for (auto& [k, layout] : chunk.rejected) {
                if (k < task.best.load()) {
                    if (task.rejected.size() <= static_cast<std::size_t>(k)) {
                        task.rejected.resize(static_cast<std::size_t>(k) + 1);
                    }
                    task.rejected[static_cast<std::size_t>(k)] = std::move(layout);
                }
            }
            chunk.rejected.clear();
            --task.chunksInFlight;
            if (!task.done && task.chunksInFlight == 0 && task.nextAttempt >= task.best.load()) {
                task.done = true;
                // What other threads tried past the accepted attempt was work thrown away: the
                // board took best + 1 attempts, as many as on one thread.
                const std::int64_t wasted = task.made.load() - (task.best.load() + 1);
                attempts.fetch_sub(static_cast<std::uint64_t>(std::max<std::int64_t>(wasted, 0)));
                auto& mean = meanAttempts[{task.diff, task.size}];
                mean.first += static_cast<double>(task.best.load() + 1);
                mean.second += 1.0;
                boardsDone.fetch_add(1);
            }
        }
        LogFinishedInOrder();
        wake.notify_all();
    }

    // Makes the attempts of one chunk, up to the first accepted one. A chunk working alone on a
    // board makes its find known at once, so that the other threads on that board stop early.
    void RunChunk(Claimed& chunk, bool alone, BivoBoardgenRandom& random,
                  BivoBoardGenerator& generator) {
        Task& task = *tasks[chunk.task];
        for (std::int64_t k = chunk.first; k < chunk.first + CHUNK && k < task.best.load(); ++k) {
            if (stop.load()) {
                return;
            }
            random.Reseed(BivoBoardgenRandom::AttemptSeed(
                settings.seed, DiffNum(task.diff), task.boardNum, static_cast<std::uint64_t>(k)));
            BivoGeneratedLayout layout =
                generator.GenerateLayout(task.diff, task.boardNum, -1, false);
            const bool accepted = BivoBoardGenerator::IsLayoutAccepted(layout);
            attempts.fetch_add(1);
            task.made.fetch_add(1);
            if (accepted) {
                if (alone) {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (k < task.best.load()) {
                        task.best.store(k);
                        task.layout = std::move(layout);
                    }
                } else {
                    chunk.accepted = k;
                    chunk.layout = std::move(layout);
                }
                return;
            }
            if (k < chunk.keepBelow) {
                chunk.rejected.emplace_back(k, std::move(layout));
            }
            const std::int64_t failures = task.failures.fetch_add(1) + 1;
            if (task.diff == BivoDifficultyType::INSANE && failures % 1000 == 997) {
                Log::Info("Insane - Accum tries: " + std::to_string(failures));
            }
        }
    }

    void Work() {
        BivoBoardgenRandom random;
        BivoBoardGenerator generator(random, settings.version);
        std::vector<Claimed> claimed;
        while (!stop.load()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!Claim(claimed)) {
                    return;
                }
            }
            try {
                for (Claimed& chunk : claimed) {
                    RunChunk(chunk, claimed.size() == 1, random, generator);
                }
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!error) {
                    error = std::current_exception();
                }
                stop.store(true);
                wake.notify_all();
            }
            FinishChunks(claimed);
        }
    }

    // The records of the run: the accepted boards, and the rejected attempts kept as they were
    // made, in the order a single thread would have made them. The records are built on all
    // threads, each into its own slot.
    BivoBoardGenRunResult Collect() {
        struct Record {
            const Task* task;
            const BivoGeneratedLayout* layout;
            std::shared_ptr<BivoStaticBoardRaw>* slot;
        };
        BivoBoardGenRunResult result;
        std::vector<Record> records;
        std::size_t failed = 0;
        for (const auto& task : tasks) {
            const auto d = static_cast<std::size_t>(task->diff);
            result.attemptsPerBoard[d].push_back(task->best.load() + 1);
            failed += std::min(task->rejected.size(), settings.failedListLimit - failed);
        }
        for (std::size_t d = 0; d < result.boards.size(); ++d) {
            result.boards[d].resize(result.attemptsPerBoard[d].size());
        }
        result.failedSolver.resize(failed);
        std::array<std::size_t, 5> next = {0, 0, 0, 0, 0};
        std::size_t nextFailed = 0;
        for (const auto& task : tasks) {
            const auto d = static_cast<std::size_t>(task->diff);
            records.push_back({task.get(), &task->layout, &result.boards[d][next[d]++]});
            for (std::size_t k = 0; k < task->rejected.size() && nextFailed < failed; ++k) {
                records.push_back(
                    {task.get(), &task->rejected[k], &result.failedSolver[nextFailed++]});
            }
        }

        std::atomic<std::size_t> cursor{0};
        const auto build = [&] {
            for (std::size_t i = cursor.fetch_add(1); i < records.size(); i = cursor.fetch_add(1)) {
                const Record& record = records[i];
                auto board = BivoBoardGenerator::BuildBoard(record.task->diff,
                                                            record.task->boardNum, *record.layout);
                board->GetArraysOrParseIfNeeded(true);
                *record.slot = std::move(board);
            }
        };
        std::vector<std::thread> builders;
        const std::int32_t jobs = std::max(1, settings.jobs);
        for (std::int32_t i = 1; i < jobs; ++i) {
            builders.emplace_back(build);
        }
        build();
        for (auto& builder : builders) {
            builder.join();
        }
        return result;
    }

    BivoBoardGenRunSettings settings;
    std::vector<std::unique_ptr<Task>> tasks;
    std::mutex mutex;
    std::condition_variable wake;
    std::size_t firstOpen = 0;
    std::size_t logged = 0;
    // The rejected attempts of the boards logged so far.
    std::int64_t failedBeforeUnlogged = 0;
    std::map<std::pair<BivoDifficultyType, std::int32_t>, std::pair<double, double>> meanAttempts;
    std::atomic<std::int64_t> boardsDone{0};
    std::atomic<std::uint64_t> attempts{0};
    std::atomic<bool> stop{false};
    std::exception_ptr error;
};

BivoBoardGenRun::BivoBoardGenRun(BivoBoardGenRunSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}

BivoBoardGenRun::~BivoBoardGenRun() = default;

BivoBoardGenProgress BivoBoardGenRun::GetProgress() const {
    BivoBoardGenProgress progress;
    progress.boardsDone = impl_->boardsDone.load();
    progress.boardsTotal = static_cast<std::int64_t>(impl_->tasks.size());
    progress.attempts = impl_->attempts.load();
    return progress;
}

BivoBoardGenRunResult BivoBoardGenRun::Run(
    const std::function<void(const BivoBoardGenProgress&)>& onProgress,
    double progressIntervalSeconds) {
    const std::int32_t jobs = std::max(1, impl_->settings.jobs);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(jobs));
    for (std::int32_t i = 0; i < jobs; ++i) {
        workers.emplace_back([this] { impl_->Work(); });
    }
    const auto interval = std::chrono::duration<double>(std::max(0.01, progressIntervalSeconds));
    {
        std::unique_lock<std::mutex> lock(impl_->mutex);
        while (!impl_->stop.load() &&
               impl_->boardsDone.load() < static_cast<std::int64_t>(impl_->tasks.size())) {
            impl_->wake.wait_for(lock, interval);
            if (onProgress) {
                lock.unlock();
                onProgress(GetProgress());
                lock.lock();
            }
        }
    }
    for (auto& worker : workers) {
        worker.join();
    }
    if (impl_->error) {
        std::rethrow_exception(impl_->error);
    }
    if (onProgress) {
        onProgress(GetProgress());
    }
    return impl_->Collect();
}

}  // namespace bivo
