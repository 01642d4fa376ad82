// Start-up reading of the board lists and save files, one save of each file, and the preference
// store, measured on the real file system of the data folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/current_match.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/posix_file_operations.h"
#include "platform/storage/resource_locator.h"
#include "platform/storage/sqlite_key_value_store.h"

namespace bivo {
namespace {

// Development lines (one per finished save) would drown the table.
const bool quietLog = (Log::SetDevelopmentBuild(false), true);

// Stands in for the game around the save manager. The selection is fixed, so each run asks for the
// same board, and the benchmarks keep one host while they build and drop managers.
class BenchHost : public BivoSaveManagerHost {
public:
    BivoDifficultyType GetSelectedDiff() const override { return BivoDifficultyType::EASY; }
    std::int32_t GetSelectedBoardNum() const override { return 2; }
    // Takes ownership; a match set earlier is destroyed here.
    void SetCurrentMatch(std::unique_ptr<BivoCurrentMatch> match) override {
        current = std::move(match);
    }
    BivoMatchEnvironment BuildMatchEnvironment() override { return {}; }
    // An error goes to the log and the run continues, so a figure counts only if no such line
    // appeared beside it.
    void ReportError(const std::string& code, const std::string& info) override {
        Log::Error("bench: " + code + " " + info);
    }
    std::unique_ptr<BivoCurrentMatch> current;
};

// A board line of the given size with about one tree in five squares (the lists' density).
std::string MakeBoardLine(int diffNum, int boardNum, int size, std::mt19937& rng) {
    const int squares = size * size;
    // Integer division: size 7 gives 49 / 5 = 9 trees and size 33 gives 1089 / 5 = 217, the length
    // of the second string in the ongoing records below.
    const int trees = squares / 5;
    // Both ends are included, and squares are drawn independently, so one can occur twice. The
    // lines suit reading and are not puzzles to solve.
    std::uniform_int_distribution<int> pick(0, squares - 1);
    // Calls value once per entry, from left to right, so a callback that keeps a position or draws
    // random numbers yields its values in order.
    auto list = [](int count, const std::function<int()>& value) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                text += ',';
            }
            text += std::to_string(value());
        }
        return text;
    };
    std::string line = std::to_string(diffNum);
    for (int field : {boardNum, size, size, trees}) {
        line += ';';
        line += std::to_string(field);
    }
    // The counts are those of the answer's tents, as the list reading checks.
    const std::string treeList = list(trees, [&] { return pick(rng); });
    std::vector<int> answer(static_cast<std::size_t>(trees));
    std::vector<int> perLine(static_cast<std::size_t>(size), 0);
    std::vector<int> perCol(static_cast<std::size_t>(size), 0);
    for (int& tent : answer) {
        tent = pick(rng);
        ++perLine[static_cast<std::size_t>(tent / size)];
        ++perCol[static_cast<std::size_t>(tent % size)];
    }
    std::size_t next = 0;
    // Turns a vector into a callback that hands out its values one after another. The callbacks
    // hold references to the vector and to the one shared position, so they must not outlive this
    // function, and the position has to return to 0 before each new list. Left at 66 after the two
    // count lists of a 33 x 33 board, it would start the answer at its 67th tent.
    const auto take = [&next](const std::vector<int>& values) {
        return [&values, &next] { return values[next++ % values.size()]; };
    };
    const std::string lineCounts = list(size, take(perLine));
    next = 0;
    const std::string colCounts = list(size, take(perCol));
    next = 0;
    for (const std::string& field : {treeList, lineCounts, colCounts, list(trees, take(answer))}) {
        line += ';';
        line += field;
    }
    // Ends the line with three empty fields after the answer.
    return line + ";;;";
}

// A private pair of folders, one for board lists and one for save files, removed with the object.
// Declare it before whatever keeps files open inside it: locals are destroyed in reverse order, so
// those files are closed first.
struct BenchFolder {
    BenchFolder() {
        path =
            std::filesystem::temp_directory_path() / ("bivo-bench-" + std::to_string(::getpid()));
        // Process ids are reused, so a run that was cut short may have left a folder of this name.
        // Its save files would otherwise be read as part of this run.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "resources");
        std::filesystem::create_directories(path / "data");
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Side of the boards by difficulty number minus one: number 1 has 7 x 7 squares and number 5 has
// 33 x 33.
constexpr int BOARD_SIZES[5] = {7, 12, 17, 24, 33};

// Five lists of `boards` boards each, a full ongoing file (19 boards of 33 x 33) and a finished
// file with a best time for every board.
void WriteStartUpFiles(const BenchFolder& folder, int boards) {
    // The fixed seed gives the same boards on each run, so times can be compared between runs.
    std::mt19937 rng(42);
    for (BivoDifficultyType d : BivoDifficultyTypeMethods::enumTypesArray) {
        const int diffNum = BivoDifficultyTypeMethods::GetDiffNumFromType(d);
        // The name comes from the save manager itself, so the files are found under the name it
        // looks for. The stream is closed at the end of each round, which flushes the list.
        std::ofstream out(folder.path / "resources" /
                          (BivoSaveManager::GetStaticBoardsFilename(d) + ".txt"));
        for (int n = 1; n <= boards; ++n) {
            out << MakeBoardLine(diffNum, n, BOARD_SIZES[diffNum - 1], rng) << "\n";
        }
    }
    std::ofstream ongoing(folder.path / "data" / "save_ongoing.txt");
    for (int n = 1; n <= 19; ++n) {
        // One character for each of the 1089 squares and 217 more, the tree count of this size, so
        // each record is as long as a real board of 33 x 33 makes it.
        ongoing << BivoDynamicBoardOngoingSaveRaw(BivoDifficultyType::INSANE, n, 600 + n,
                                                  std::string(33 * 33, '1'), std::string(217, '2'))
                       .fullSaveString
                << "\n";
    }
    std::ofstream finished(folder.path / "data" / "save_finished.txt");
    for (BivoDifficultyType d : BivoDifficultyTypeMethods::enumTypesArray) {
        // One record per board and none repeated, 5 * boards in all, which BM_StartUpReading
        // relies on for its check.
        for (int n = 1; n <= boards; ++n) {
            finished << BivoDynamicBoardFinishedDataRaw(d, n, 100 + n).fullSaveString << "\n";
        }
    }
}

void BM_StartUpReading(benchmark::State& state) {
    const int boards = static_cast<int>(state.range(0));
    BenchFolder folder;
    WriteStartUpFiles(folder, boards);
    const ResourceLocator resources(folder.path / "resources");
    MemoryKeyValueStore store;
    store.SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    for (auto _ : state) {
        // A manager keeps what it has read, so each round needs a fresh one. Its construction is
        // part of the measured time, while the store, the clock and the host are shared by all
        // rounds.
        auto manager = std::make_unique<BivoSaveManager>(
            host, prefs, resources, PosixFileOperations::Default(), folder.path / "data");
        manager->InitializeReadBoards();
        benchmark::DoNotOptimize(manager->GetStaticBoardsList().data());
        state.PauseTiming();  // freeing it all is the end of the process, not the start-up
        // Guards against a fast figure from a reading that dropped records: with 400 boards per
        // list it expects 2,000. It runs while the timer is paused.
        if (manager->GetSavedFinishedList().size() != static_cast<std::size_t>(5 * boards)) {
            state.SkipWithError("finished records missing");
        }
        manager.reset();
        state.ResumeTiming();
    }
    // Adds up the lists and the save files after the loop, so the figure also includes files
    // written during the runs. The division by 1e6 gives decimal megabytes.
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path)) {
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    }
    state.counters["boards"] = 5.0 * boards;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// The argument is the number of boards per list, so the two runs read 2,000 and 5,000 boards.
BENCHMARK(BM_StartUpReading)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// A finished file far larger than the game writes: `lines` lines of random boards of every
// difficulty numbered up to 99999 (most in no list of 400, many repeated), as a damaged or
// hand-made file could hold. Reading must stay linear in the number of lines.
void BM_StartUpLargeFinishedFile(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    BenchFolder folder;
    WriteStartUpFiles(folder, 400);
    {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> diff(0, 4);
        std::uniform_int_distribution<int> board(1, 99999);
        // Opening the stream empties the finished file that WriteStartUpFiles has just written;
        // the lists and the ongoing file stay. The enclosing block closes the stream, so the last
        // lines are on disk before the first reading.
        std::ofstream finished(folder.path / "data" / "save_finished.txt");
        for (int i = 0; i < lines; ++i) {
            // The times run from 100 to 1099 and start over after 1,000 lines, so repeats of a
            // board usually differ in time and the reader has to choose between them.
            finished << BivoDynamicBoardFinishedDataRaw(static_cast<BivoDifficultyType>(diff(rng)),
                                                        board(rng), 100 + i % 1000)
                            .fullSaveString
                     << "\n";
        }
    }
    const ResourceLocator resources(folder.path / "resources");
    MemoryKeyValueStore store;
    store.SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    for (auto _ : state) {
        auto manager = std::make_unique<BivoSaveManager>(
            host, prefs, resources, PosixFileOperations::Default(), folder.path / "data");
        manager->InitializeReadBoards();
        // The number of records is not checked here, because repeated boards make it differ from
        // the number of lines.
        benchmark::DoNotOptimize(manager->GetSavedFinishedList().data());
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
// The second run has twice the lines of the first. Linear reading at most about doubles the time,
// less the fixed share of the lists; a quadratic step would push it towards four times.
BENCHMARK(BM_StartUpLargeFinishedFile)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The shipped board lists (found as the game finds them) with no save files.
void BM_StartUpShippedLists(benchmark::State& state) {
    const ResourceLocator resources;
    // Without the lists the loop would time the reading of nothing. Returning before the loop is
    // allowed once the error has been set.
    if (!resources.Exists("boards_easy.txt")) {
        state.SkipWithError("no shipped board lists");
        return;
    }
    BenchFolder folder;
    MemoryKeyValueStore store;
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    // Filled inside the loop, because the manager that knows the number is gone when the loop
    // ends.
    std::size_t boards = 0;
    for (auto _ : state) {
        auto manager = std::make_unique<BivoSaveManager>(
            host, prefs, resources, PosixFileOperations::Default(), folder.path / "data");
        manager->InitializeReadBoards();
        boards = manager->GetStaticBoardsList().size();
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["boards"] = static_cast<double>(boards);
}
BENCHMARK(BM_StartUpShippedLists)->Unit(benchmark::kMillisecond);

// The two halves of the start-up: the board lists alone, the save files alone.
void BM_ReadBoardLists(benchmark::State& state) {
    BenchFolder folder;
    WriteStartUpFiles(folder, static_cast<int>(state.range(0)));
    const ResourceLocator resources(folder.path / "resources");
    MemoryKeyValueStore store;
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    for (auto _ : state) {
        auto manager = std::make_unique<BivoSaveManager>(
            host, prefs, resources, PosixFileOperations::Default(), folder.path / "data");
        // Calls the list step directly. The save files written above stay unread, so their cost is
        // left out.
        manager->ReadAllStaticBoardsToMemory();
        benchmark::DoNotOptimize(manager->GetStaticBoardsList().data());
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadBoardLists)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadSaveFiles(benchmark::State& state) {
    BenchFolder folder;
    WriteStartUpFiles(folder, static_cast<int>(state.range(0)));
    // Left empty, so the board lists on disk play no part and the records are read by a manager
    // that holds no boards.
    InMemoryTextResources resources;
    MemoryKeyValueStore store;
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    for (auto _ : state) {
        auto manager = std::make_unique<BivoSaveManager>(
            host, prefs, resources, PosixFileOperations::Default(), folder.path / "data");
        // Both save files are read in one timed round, the 19 ongoing records and then the
        // finished ones, 5,000 for the argument 1000.
        manager->ReadAllOngoingMatchesToMemory();
        manager->ReadAllFinishedMatchesToMemory();
        benchmark::DoNotOptimize(manager->GetSavedFinishedList().data());
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadSaveFiles)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaveOngoingMatch(benchmark::State& state) {
    BenchFolder folder;
    MemoryKeyValueStore store;
    store.SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    InMemoryTextResources resources;
    // One manager serves the whole run, unlike in the reading benchmarks, because its list has to
    // stay full from one save to the next.
    BivoSaveManager manager(host, prefs, resources, PosixFileOperations::Default(),
                            folder.path / "data");
    // A full list of 33 x 33 boards; every save adds the 20th and drops the oldest.
    int n = 0;
    for (; n < 19; ++n) {
        manager.SaveOngoingMatch(BivoDynamicBoardOngoingSaveRaw(BivoDifficultyType::INSANE, n + 1,
                                                                600, std::string(33 * 33, '1'),
                                                                std::string(217, '2')));
    }
    for (auto _ : state) {
        // n goes on from 19, so the first timed save is board 20 and board 1 returns 21 saves
        // later, at n = 40. That cycle of 40 is longer than the list, so a board has dropped out
        // before its number returns and each save adds a record instead of replacing one. The
        // growing time makes the records differ.
        manager.SaveOngoingMatch(
            BivoDynamicBoardOngoingSaveRaw(BivoDifficultyType::INSANE, n % 40 + 1, 600 + n,
                                           std::string(33 * 33, '1'), std::string(217, '2')));
        ++n;
    }
}
BENCHMARK(BM_SaveOngoingMatch)->Unit(benchmark::kMillisecond);

void BM_SaveFinishedMatch(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    BenchFolder folder;
    MemoryKeyValueStore store;
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    BenchHost host;
    InMemoryTextResources resources;
    BivoSaveManager manager(host, prefs, resources, PosixFileOperations::Default(),
                            folder.path / "data");
    for (int n = 1; n <= records; ++n) {
        // n % 5 and n / 5 together are different for each n, so no record replaces another: n = 4
        // gives difficulty 4, board 1, and n = 5 gives difficulty 0, board 2.
        manager.AddFinishedMatch(std::make_shared<const BivoDynamicBoardFinishedDataRaw>(
            static_cast<BivoDifficultyType>(n % 5), n / 5 + 1, 100));
    }
    int n = 0;
    for (auto _ : state) {
        // Writes both files: the finished one and the ongoing one without the board.
        manager.SaveFinishedMatch(
            BivoDynamicBoardFinishedDataRaw(BivoDifficultyType::HARD, n % 100 + 1, 90));
        ++n;
    }
}
BENCHMARK(BM_SaveFinishedMatch)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PrefsRead(benchmark::State& state) {
    BenchFolder folder;
    // A real database file, unlike the in-memory store of the other benchmarks. It is declared
    // after the folder, so it is closed before the folder is deleted.
    SqliteKeyValueStore store(folder.path / "data" / SqliteKeyValueStore::FILE_NAME);
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    // Stores a value first, so the loop reads an existing entry and not a default for a missing
    // one.
    prefs.IncrementNumberOfCoins(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.GetNumberOfCoins());
    }
}
BENCHMARK(BM_PrefsRead)->Unit(benchmark::kMicrosecond);

void BM_PrefsWrite(benchmark::State& state) {
    BenchFolder folder;
    SqliteKeyValueStore store(folder.path / "data" / SqliteKeyValueStore::FILE_NAME);
    ManualWallClock clock(0);
    BivoPrefsManager prefs(store, clock);
    // The number of coins rises by one per round, so each write stores a new value.
    for (auto _ : state) {
        prefs.IncrementNumberOfCoins(1);  // one read and one committed, flushed write
    }
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
