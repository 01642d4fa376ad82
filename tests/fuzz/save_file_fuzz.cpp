// The two save files as a crash, a full disk or a hand edit may leave them: the ongoing file, a
// line "====", then the finished file. The save manager reads both whole; every ongoing record it
// keeps is loaded onto its shipped board (or the first board of its difficulty when the number
// names none) with LoadMatchStateFromSave and played a little, with no error the game does not
// catch. A damaged record only leaves a fresh board behind.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager.h"
#include "persistence/wall_clock.h"
#include "platform/storage/memory_key_value_store.h"

using namespace bivo;

namespace {

// The shipped boards, read once with the game's own list reading.
struct ShippedBoards {
    ShippedBoards()
        : prefs(store, wallClock), manager(host, prefs, fuzz::ShippedResources(), files, "/data") {
        store.SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
        manager.InitializeReadBoards();
    }
    MemoryKeyValueStore store;
    ManualWallClock wallClock{0};
    BivoPrefsManager prefs;
    fuzz::FuzzSaveHost host;
    fuzz::MemoryFiles files;
    BivoSaveManager manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    static ShippedBoards shipped;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("====");
    const std::string_view ongoingText = input.substr(0, split);
    const std::string_view finishedText =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 4);

    InMemoryTextResources noBoards;
    MemoryKeyValueStore store;
    const ManualWallClock wallClock(0);
    BivoPrefsManager prefs(store, wallClock);
    fuzz::FuzzSaveHost host(fuzz::SeedOf(input));
    fuzz::MemoryFiles files;
    BivoSaveManager reader(host, prefs, noBoards, files, "/data");
    files.WriteAllText(reader.GetOngoingMatchesFullPath(SaveFileType::MAIN_FILE), ongoingText);
    files.WriteAllText(reader.GetFinishedMatchesFullPath(SaveFileType::MAIN_FILE), finishedText);
    try {
        // The shipped boards (records of boards in no list are kept aside as lines), then the
        // save files and the one-time migration, as InitializeReadBoards does.
        reader.AddReadStaticBoards(shipped.manager.GetStaticBoardsList());
        reader.ReadAllFinishedMatchesToMemory();
        reader.ReadAllOngoingMatchesToMemory();
        reader.ExecuteMigrationDeleteOngoingMatchesOldBoardsV1();
    } catch (const std::exception& e) {
        fuzz::Finding("reading the save files", e);
    }

    // The records kept, and those of boards in no list, read back from their kept lines.
    std::vector<std::shared_ptr<const BivoDynamicBoardOngoingSaveRaw>> records(
        reader.GetSavedOngoingList().begin(), reader.GetSavedOngoingList().end());
    for (const std::string& line : SplitTextLines(reader.GetUnlistedOngoingLines())) {
        if (auto record = BivoDynamicBoardOngoingSaveRaw::BuildFromTextLine(line)) {
            records.push_back(std::make_shared<const BivoDynamicBoardOngoingSaveRaw>(*record));
        }
    }
    int loaded = 0;
    for (const auto& record : records) {
        if (++loaded > 8) {
            break;
        }
        auto board = shipped.manager.GetStaticBoardData(record->diffType, record->boardNum);
        if (board == nullptr) {
            board = shipped.manager.GetStaticBoardData(record->diffType, 1);
        }
        if (board == nullptr) {
            continue;
        }
        const auto* finished = reader.GetSaveFinishedData(record->diffType, record->boardNum);
        try {
            auto match = BivoCurrentMatch::BuildFromStatic(
                board, finished != nullptr ? finished->bestTimeSecs : 0,
                host.BuildMatchEnvironment());
            match->LoadMatchStateFromSave(record->ToMatchSaveData());
            fuzz::PlayAFewMoves(*match, fuzz::SeedOf(input) + static_cast<std::uint64_t>(loaded));
        } catch (const std::exception& e) {
            fuzz::Finding("loading a saved match", e);
        }
    }
    return 0;
}
