// The game on a data folder it cannot use or must share: it starts, plays, tells the player once,
// and saves as soon as it can.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/util.h"
#include "persistence/save_records.h"
#include "platform/core/log_capture.h"
#include "platform/storage/data_folder_lock.h"
#include "services/ads_fixture.h"
#include "services/game_manager.h"
#include "services/temp_folder.h"

namespace bivo {
namespace {

// Binary mode keeps the bytes as they are on disk, so the exact comparisons below also check line
// ends. A file that cannot be opened gives an empty string, so a missing save shows up as a failed
// comparison and not as an exception.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real game manager with its real settings database, in the folder the test names.
struct DataFolderGame : ::testing::Test {
    // The game holds the addresses of the clock, texts and analytics below and works inside the
    // temporary folder, so it goes before they do.
    void TearDown() override { game.reset(); }

    // Builds the environment and a manager on it, and returns a reference that lasts until game is
    // reset or assigned again. Before a second Start on the same folder, reset game first: the
    // assignment makes the new manager before it destroys the old one, which would still hold the
    // folder's lock.
    BivoGameManager& Start(const std::filesystem::path& dataFolder) {
        for (const char* list :
             {"boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
            resources.Set(list, "");
        }
        // The one board in all the lists, which PlayAndWin opens as number 5.
        resources.Set("boards_easy", "1;5;3;3;2;6,2;0,2,0;1,0,1;3,5;;;\n");
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            // The texts come from the source tree, so the toasts are compared with the words the
            // game really ships.
            resources.Set(lang,
                          ReadText(std::string(BIVO_SOURCE_RESOURCES_DIR) + "/" + lang + ".txt"));
        }
        BivoServicesEnvironment env;
        env.clock = &clock;
        env.resources = &resources;
        env.dataFolder = dataFolder;  // the settings store is the real SQLite file in it
        env.wallClock = &wall;
        env.devicePattern = BivoDatePattern::Invariant();
        env.deviceLanguage = [] { return std::string("en"); };
        env.platformAnalytics = &platform;
        game = BivoGameManager::Create(std::move(env));
        BivoGameManager& gm = *game;
        gm.translationManager->SetLanguageAndLoad(BivoLanguageType::EN);
        return gm;
    }
    // Opens EASY 5 and wins it.
    void PlayAndWin(BivoGameManager& gm) {
        // Only the number is set: selectedDiff is still EASY, its value in a new manager.
        gm.selectedBoardNum = 5;
        gm.saveManager->StartOrContinueSelectedMatch();
        // No cell is played: the result goes straight to the save manager. The 42 is the time in
        // seconds and comes back as the third field of the record "1;5;42;;;".
        gm.saveManager->SaveFinishedMatch(
            BivoDynamicBoardFinishedDataRaw(BivoDifficultyType::EASY, 5, 42));
    }
    // A missing key gives "?", so a test fails on the comparison instead of throwing on an empty
    // optional.
    std::string Translated(BivoGameManager& gm, const char* key) {
        return gm.translationManager->GetTranslatedElement(key).value_or("?");
    }

    ManualClock clock{10.0};
    InMemoryTextResources resources;
    ManualWallClock wall{1767268800};
    test::RecordingPlatformAnalytics platform;
    TempFolder folder;
    std::unique_ptr<BivoGameManager> game;
};

TEST_F(DataFolderGame, AFileForAFolderPlaysInMemoryAndSavesOnceTheFolderWorks) {
    // A regular file takes this path, so no folder can be made there and nothing can be opened
    // below it.
    const std::filesystem::path data = folder.Path() / "data";
    { std::ofstream(data) << "not a folder"; }
    LogCapture log;
    BivoGameManager& gm = Start(data);  // it used to stop the game before its first screen
    EXPECT_TRUE(log.ContainsSubstring("Data folder: " + data.string()));
    PlayAndWin(gm);
    // The win can be read back although it is on no disk: the manager answers from its records in
    // memory.
    EXPECT_NE(gm.saveManager->GetSaveFinishedData(BivoDifficultyType::EASY, 5), nullptr);
    EXPECT_EQ(gm.currentShowingToastText, Translated(gm, "ToastProgressNotKept"));
    // This is what the retry below depends on: the record stays marked as unwritten after the
    // failed save.
    EXPECT_TRUE(gm.saveManager->HasUnwrittenRecords());

    // The folder becomes usable: the game's own retry writes the win without another save.
    std::filesystem::remove(data);
    std::filesystem::create_directory(data);
    // One second past the retry interval, so the next Update is due to try again.
    clock.Advance(BivoGameManager::SAVE_RETRY_SECONDS + 1.0);
    gm.Update();
    EXPECT_EQ(ReadText(data / "save_finished.txt"), "1;5;42;;;\n");
    EXPECT_FALSE(gm.saveManager->HasUnwrittenRecords());
}

TEST_F(DataFolderGame, ASecondCopyOnTheSameFolderPlaysWithoutSaving) {
    { std::ofstream(folder.Path() / "save_finished.txt") << "1;5;99;;;\n"; }
    // Taken before Start and kept to the end of the test, so the game finds the folder held during
    // its whole life.
    DataFolderLock firstCopy(folder.Path());
    ASSERT_EQ(firstCopy.GetState(), DataFolderLock::State::HELD);
    LogCapture log;
    BivoGameManager& gm = Start(folder.Path());
    EXPECT_TRUE(log.Contains("Bivo Tents is already running with the data folder " +
                             folder.Path().string() + ": this copy plays without saving"));
    // Being refused the lock does not stop reading: the 99 seconds planted in the file are loaded.
    ASSERT_NE(gm.saveManager->GetSaveFinishedData(BivoDifficultyType::EASY, 5), nullptr);
    EXPECT_EQ(gm.saveManager->GetSaveFinishedData(BivoDifficultyType::EASY, 5)->bestTimeSecs, 99);
    PlayAndWin(gm);
    EXPECT_EQ(gm.currentShowingToastText, Translated(gm, "ToastAlreadyRunning"));
    // The win took 42 seconds, better than the stored 99, so a copy that saved would have changed
    // this line.
    EXPECT_EQ(ReadText(folder.Path() / "save_finished.txt"), "1;5;99;;;\n");
    // Opening the board in PlayAndWin must not leave a started match on disk either.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save_ongoing.txt"));
}

TEST_F(DataFolderGame, TheFirstCopyHoldsTheFolderWhileItRuns) {
    BivoGameManager& gm = Start(folder.Path());
    // The lock also tells apart two holders in one process, which lets the test play the second
    // copy itself.
    DataFolderLock secondCopy(folder.Path());
    EXPECT_EQ(secondCopy.GetState(), DataFolderLock::State::HELD_ELSEWHERE);
    PlayAndWin(gm);
    EXPECT_EQ(ReadText(folder.Path() / "save_finished.txt"), "1;5;42;;;\n");
    // With the folder held and the save written, the player is told nothing.
    EXPECT_FALSE(gm.currentShowingToastText);
}

TEST_F(DataFolderGame, TheSettingsStayInPrefsSqliteFromOneRunToTheNext) {
    {
        BivoGameManager& gm = Start(folder.Path());
        gm.prefsManager->SetSoundEnabled(false);
        gm.prefsManager->IncrementNumberOfCoins(3);
        // Ends the first run, so the second one opens the database anew and finds the folder free.
        // The reference gm is dead from here.
        game.reset();
    }
    // The name players' settings already have on their disks.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.sqlite"));
    BivoGameManager& again = Start(folder.Path());
    EXPECT_FALSE(again.prefsManager->IsSoundEnabled());
    // The 3 coins are added once to the starting amount: the second run neither loses them nor
    // grants the starting coins again.
    EXPECT_EQ(again.prefsManager->GetNumberOfCoins(), BivoUtil::INITIAL_NUMBER_OF_COINS + 3);
}

// Every name the game uses in its data folder, planted as a link (leading nowhere, or to a file
// outside): the game never follows one, plays, saves in the folder itself, and writes nothing
// outside.
TEST_F(DataFolderGame, NoLinkLeadsOutOfTheDataFolder) {
    // These four names and the sixteen built below, four bases with four suffixes each, make
    // twenty links. A new file in the data folder needs its name here to be covered.
    std::vector<std::string> names = {"prefs.sqlite", "prefs.sqlite-journal", "analytics.jsonl",
                                      "bivo-tents.lock"};
    for (const char* base :
         {"save_ongoing", "save_finished", "daily_results", "generated_boards"}) {
        for (const char* suffix : {".txt", "_temp.txt", "_prev.txt", ".txt.damaged"}) {
            names.push_back(std::string(base) + suffix);
        }
    }
    // The two kinds fail differently: a followed link to nowhere would create a file outside, and
    // a followed link to a file would change its text.
    for (const bool toAFile : {false, true}) {
        SCOPED_TRACE(toAFile ? "links to files outside" : "links leading nowhere");
        // Each pass has its own pair of folders, so nothing left by the first can affect the
        // second.
        const std::filesystem::path data = folder.Path() / (toAFile ? "data2" : "data1");
        const std::filesystem::path outside = folder.Path() / (toAFile ? "outside2" : "outside1");
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(outside);
        for (const std::string& name : names) {
            if (toAFile) {
                std::ofstream(outside / name) << "outside";
            }
            // A link can be made before its target exists, and in the first pass none of the
            // targets do.
            std::filesystem::create_symlink(outside / name, data / name);
        }
        {
            BivoGameManager& gm = Start(data);
            PlayAndWin(gm);
            gm.prefsManager->IncrementNumberOfCoins(3);
            // The game is closed before the outside files are checked, so writes made while it
            // shuts down count too.
            game.reset();
        }
        for (const std::string& name : names) {
            if (toAFile) {
                EXPECT_EQ(ReadText(outside / name), "outside") << name;
            } else {
                EXPECT_FALSE(std::filesystem::exists(outside / name)) << name;
            }
        }
        // The link has been replaced by a real file, so the record read next lies in the data
        // folder itself.
        EXPECT_FALSE(std::filesystem::is_symlink(data / "save_finished.txt"));
        EXPECT_NE(ReadText(data / "save_finished.txt").find("1;5;42"), std::string::npos);
        // A second run must load what the first one saved in place of the links.
        BivoGameManager& again = Start(data);
        EXPECT_NE(again.saveManager->GetSaveFinishedData(BivoDifficultyType::EASY, 5), nullptr);
        EXPECT_GE(again.prefsManager->GetNumberOfCoins(), 3);
        game.reset();
    }
}

}  // namespace
}  // namespace bivo
