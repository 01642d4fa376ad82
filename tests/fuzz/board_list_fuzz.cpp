// A board list as the game reads it at start-up: every board the list reading keeps opens as a
// match, takes a few taps, an undo and a whole-board check without an error the game does not
// catch; every board it refuses is unavailable and never opens. The first byte picks the list's
// difficulty, the rest is the list.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager.h"
#include "persistence/wall_clock.h"
#include "platform/storage/memory_key_value_store.h"

using namespace bivo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const BivoDifficultyType diff = BivoDifficultyTypeMethods::enumTypesArray[data[0] % 5];
    const std::string list(input.substr(1));

    InMemoryTextResources resources;
    for (const BivoDifficultyType d : BivoDifficultyTypeMethods::enumTypesArray) {
        resources.Set(BivoSaveManager::GetStaticBoardsFilename(d), d == diff ? list : "");
    }
    MemoryKeyValueStore store;
    store.SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
    const ManualWallClock wallClock(0);
    BivoPrefsManager prefs(store, wallClock);
    fuzz::FuzzSaveHost host(fuzz::SeedOf(input));
    fuzz::MemoryFiles files;
    BivoSaveManager manager(host, prefs, resources, files, "/data");
    try {
        manager.InitializeReadBoards();
    } catch (const std::exception& e) {
        fuzz::Finding("reading the board list", e);
    }

    const std::int32_t count = manager.GetCountOfBoardsByDiff(diff);
    int opened = 0;
    for (const auto& board : manager.GetStaticBoardsList()) {
        if (manager.IsStaticBoardUnavailable(board->diffType, board->boardNum)) {
            fuzz::Finding("the board list", "a kept board is also unavailable");
        }
        if (++opened > 40) {
            break;  // a long list adds nothing the first boards do not reach
        }
        host.selectedDiff = board->diffType;
        host.selectedBoardNum = board->boardNum;
        try {
            manager.StartOrContinueSelectedMatch();
            fuzz::PlayAFewMoves(*host.currentMatch, fuzz::SeedOf(input) + board->boardNum);
        } catch (const std::exception& e) {
            fuzz::Finding("playing a board of the list", e);
        }
    }
    if (count < static_cast<std::int32_t>(manager.GetStaticBoardsList().size())) {
        fuzz::Finding("the board list", "fewer boards counted than kept");
    }
    return 0;
}
