/*
 * Gives tests of the save manager the objects it is built from: in-memory preferences and board
 * lists, a temporary folder, file operations that can be made to fail, and a host that records
 * what it is told. A test makes a SaveRig, asks it for a manager, opens boards through it and then
 * looks at the host's fields or the files on disk. Managers started from one rig share its folder,
 * preferences and host, so a later one meets what an earlier one left there.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/current_match.h"
#include "persistence/prefs_manager.h"
#include "persistence/save_manager.h"
#include "persistence/save_manager_host.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/storage/faulty_file_operations.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/resource_locator.h"
#include "platform/storage/temp_folder.h"

namespace bivo::testing {

// The 5 x 5 board of the examples, under any difficulty and number.
inline std::string BoardLine(int diffNum, int boardNum) {
    // Only the first two fields vary, so boards can be told apart by nothing else: BoardLine(2, 3)
    // starts with "2;3;5;5;5;".
    return std::to_string(diffNum) + ";" + std::to_string(boardNum) +
           ";5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";
}

// A board list text of the given board numbers.
inline std::string BoardList(int diffNum, const std::vector<int>& boardNums) {
    std::string text;
    for (int n : boardNums) {
        // The last line ends with a newline too, and an empty list of numbers gives an empty text.
        text += BoardLine(diffNum, n) + "\n";
    }
    return text;
}

// The game manager as the save manager sees it.
class FakeSaveHost : public BivoSaveManagerHost {
public:
    BivoDifficultyType GetSelectedDiff() const override { return selectedDiff; }
    std::int32_t GetSelectedBoardNum() const override { return selectedBoardNum; }
    // Takes the match over and destroys the one held before, so pointers into an earlier match do
    // not survive this call.
    void SetCurrentMatch(std::unique_ptr<BivoCurrentMatch> match) override {
        currentMatch = std::move(match);
    }
    // The environment points back into this host: the clock, the random source and both callbacks
    // use its members, so it is usable only while the host exists.
    BivoMatchEnvironment BuildMatchEnvironment() override {
        BivoMatchEnvironment env;
        env.clock = &clock;
        env.random = &random;
        env.showToast = [this](const std::string& text) { toasts.push_back(text); };
        env.sendErrorCode = [this](const std::string& code) { matchErrorCodes.push_back(code); };
        return env;
    }
    void ReportError(const std::string& errorCode, const std::string& extraInfo) override {
        reported.emplace_back(errorCode, extraInfo);
    }
    void ShowSavesNotKept(BivoSavesNotKeptReason reason) override { notKept.push_back(reason); }

    BivoDifficultyType selectedDiff = BivoDifficultyType::EASY;
    // Lies outside the fixture boards, whose numbers start at 1, until a test selects one.
    std::int32_t selectedBoardNum = -1;
    std::unique_ptr<BivoCurrentMatch> currentMatch;
    ManualClock clock;
    SeededRandom random{7};
    std::vector<std::string> toasts;
    std::vector<std::string> matchErrorCodes;
    std::vector<std::pair<std::string, std::string>> reported;
    std::vector<BivoSavesNotKeptReason> notKept;
};

// A save manager over a fresh data folder, fixture board lists and injectable file operations.
// Boards: EASY 1-25, MEDIUM 1-5, HARD 1-3, EXTREME 1-4, INSANE 1-2.
struct SaveRig {
    SaveRig() {
        std::vector<int> easy;
        for (int i = 1; i <= 25; ++i) {
            easy.push_back(i);
        }
        // The first argument is the difficulty number written into each line, 1 to 5, and has to
        // agree with the list it is stored under.
        resources.Set("boards_easy", BoardList(1, easy));
        resources.Set("boards_medium", BoardList(2, {1, 2, 3, 4, 5}));
        resources.Set("boards_hard", BoardList(3, {1, 2, 3}));
        resources.Set("boards_extreme", BoardList(4, {1, 2, 3, 4}));
        resources.Set("boards_insane", BoardList(5, {1, 2}));
    }

    // A new manager, as a fresh start of the game would make it, reading what is on disk.
    std::unique_ptr<BivoSaveManager> Start(bool read = true) {
        auto manager =
            std::make_unique<BivoSaveManager>(host, prefs, resources, files, folder.Path());
        // With read false the manager comes back before it has read anything, so a test can
        // prepare files or faults first and call InitializeReadBoards itself.
        if (read) {
            manager->InitializeReadBoards();
        }
        return manager;
    }

    // The four path methods only build a path; they neither create the file nor check that it
    // exists.
    std::filesystem::path Ongoing() const { return folder / "save_ongoing.txt"; }
    std::filesystem::path Finished() const { return folder / "save_finished.txt"; }
    std::filesystem::path OngoingPrev() const { return folder / "save_ongoing_prev.txt"; }
    std::filesystem::path FinishedPrev() const { return folder / "save_finished_prev.txt"; }

    // Opens a board as the board selection would (the player is on the match screen).
    void OpenBoard(BivoSaveManager& manager, BivoDifficultyType diff, int boardNum) {
        // StartOrContinueSelectedMatch takes no board, so the selection has to be in the host
        // before the call.
        host.selectedDiff = diff;
        host.selectedBoardNum = boardNum;
        manager.StartOrContinueSelectedMatch();
    }
    // The temporary files in the data folder.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        // Looks at the folder itself, not below it. The iteration order is unspecified, so sort
        // the names before comparing more than one.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.find("_temp") != std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Declared first and therefore destroyed last, after the members below it.
    TempFolder folder;
    MemoryKeyValueStore store;
    ManualWallClock wallClock{1773144000};
    // Built from store and wallClock, so it must stay declared below them: members are constructed
    // in declaration order.
    BivoPrefsManager prefs{store, wallClock};
    InMemoryTextResources resources;
    FaultyFileOperations files;
    FakeSaveHost host;
};

// Builds save data for a fixture board; unlike SaveRig::Ongoing it has nothing to do with a path.
// The default squares have 25 characters, as many as a 5 x 5 board has squares.
inline BivoDynamicBoardOngoingSaveRaw Ongoing(BivoDifficultyType diff, int boardNum, int time,
                                              std::string squares = "1200000000000000000000000",
                                              std::string links = "00000") {
    return BivoDynamicBoardOngoingSaveRaw(diff, boardNum, time, std::move(squares),
                                          std::move(links));
}

}  // namespace bivo::testing
