#pragma once

// A running game on the headless backend with the menus registered: the real game manager and
// its managers over an in-memory store, a temporary data folder, fixture board lists, the real
// language files and a calendar clock that moves only when told to.

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "match_screen/match_scene.h"
#include "menus/menu_scenes.h"
#include "persistence/date_pattern.h"
#include "persistence/wall_clock.h"
#include "platform/headless/test_harness.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/resource_locator.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo::testing {

// The 5 x 5 board of the examples under any difficulty and number.
inline std::string MenuBoardLine(int diffNum, int boardNum) {
    return std::to_string(diffNum) + ";" + std::to_string(boardNum) +
           ";5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;";
}

inline std::string MenuBoardList(int diffNum, int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += MenuBoardLine(diffNum, n) + "\n";
    }
    return text;
}

inline std::string ReadResourceFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR) / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordingAnalytics : public PlatformAnalytics {
public:
    void CustomEvent(const std::string& name,
                     const std::map<std::string, std::string>& data) override {
        events.push_back(name);
        datas.push_back(data);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& e : events) {
            n += e == name ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> events;
    std::vector<std::map<std::string, std::string>> datas;
};

class MenuTempFolder {
public:
    MenuTempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("bivo-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~MenuTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// 10:00 local time on 2 March 2026.
inline std::time_t MorningOfTheFirstDay() {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 2;
    tm.tm_hour = 10;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

struct MenuRigOptions {
    int screenWidth = 540;
    int screenHeight = 960;
    int easyBoards = 30;
    int mediumBoards = 100;
    std::string deviceLanguage = "en";
    // Save file texts written before the game starts.
    std::string ongoingSave;
    std::string finishedSave;
    // The real match screen instead of a bare stand-in.
    bool realMatchScreen = false;
    // The shipped board lists instead of the fixture lists.
    bool shippedBoards = false;
};

class MenuRig {
public:
    explicit MenuRig(MenuRigOptions options = {})
        : options_(std::move(options)),
          harness_(std::make_unique<HeadlessHarness>(options_.screenWidth, options_.screenHeight)),
          wallClock(MorningOfTheFirstDay()),
          store(std::make_shared<MemoryKeyValueStore>()),
          deviceLanguage(options_.deviceLanguage) {
        // The one-time migration of old saves has run long ago on this device.
        store->SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
        if (options_.shippedBoards) {
            for (const char* list : {"boards_easy", "boards_medium", "boards_hard",
                                     "boards_extreme", "boards_insane"}) {
                resources.Set(list, ReadResourceFile(std::string(list) + ".txt"));
            }
        } else {
            resources.Set("boards_easy", MenuBoardList(1, options_.easyBoards));
            resources.Set("boards_medium", MenuBoardList(2, options_.mediumBoards));
            resources.Set("boards_hard", MenuBoardList(3, 3));
            resources.Set("boards_extreme", MenuBoardList(4, 4));
            resources.Set("boards_insane", MenuBoardList(5, 2));
        }
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            resources.Set(lang, ReadResourceFile(std::string(lang) + ".txt"));
        }
        if (!options_.ongoingSave.empty()) {
            std::ofstream(data.Path() / "save_ongoing.txt") << options_.ongoingSave;
        }
        if (!options_.finishedSave.empty()) {
            std::ofstream(data.Path() / "save_finished.txt") << options_.finishedSave;
        }
    }

    ~MenuRig() {
        // The screens go first, as when the game ends: their OnDestroy still reaches the game
        // manager and its current match.
        harness_.reset();
        soundManager_.reset();
        gameManager_.reset();
    }
    MenuRig(const MenuRig&) = delete;
    MenuRig& operator=(const MenuRig&) = delete;

    // The game's managers, made as the app makes them after the engine, at the first need (a
    // test may change the texts, the store or the save files before), and the scenes over them.
    void StartGame() {
        if (gameManager_ != nullptr) {
            return;
        }
        BivoServicesEnvironment env;
        env.engine = &harness_->GetEngine();
        env.resources = &resources;
        env.dataFolder = data.Path();
        env.store = store;
        env.wallClock = &wallClock;
        env.devicePattern = BivoDatePattern::FromFormat("%Y-%m-%d %H:%M:%S", "C");
        env.deviceLanguage = [this] { return deviceLanguage; };
        env.platformAnalytics = &analytics;
        env.analyticsSdk.checkDelaySeconds = 0.0;
        Engine& engine = harness_->GetEngine();
        gameManager_ = BivoGameManager::Create(std::move(env));
        soundManager_ = std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                           engine.GetResources(),
                                                           gameManager_->prefsManager.get());

        RegisterMenuScenes(engine, *gameManager_, *soundManager_);
        if (options_.realMatchScreen) {
            RegisterMatchScene(engine, *gameManager_, *soundManager_);
        } else {
            // A bare stand-in shows that the match screen was opened.
            harness_->RegisterScene("SceneMatch",
                                    [](bivo::Scene& scene) { scene.CreateRoot("StubMatch"); });
        }
    }

    HeadlessHarness& H() { return *harness_; }
    BivoGameManager& GM() {
        StartGame();
        return *gameManager_;
    }
    BivoSoundManager& Sound() {
        StartGame();
        return *soundManager_;
    }
    BivoPrefsManager& Prefs() { return *GM().prefsManager; }
    const std::string& SceneName() const { return harness_->GetEngine().GetActiveSceneName(); }

    // Opens a screen: it is built at the end of the next frame and starts in the one after;
    // then lets `seconds` more run.
    void Open(const char* scene, double seconds = 0.0) {
        StartGame();
        harness_->GetEngine().LoadScene(scene);
        harness_->Step(2);
        if (seconds > 0.0) {
            harness_->StepSeconds(seconds);
        }
    }

    Node& Find(std::string_view path) { return harness_->Find(path); }
    bool IsShown(std::string_view path) {
        Node* node = harness_->TryFind(path);
        return node != nullptr && node->IsActiveInHierarchy();
    }
    std::string Text(std::string_view path) { return harness_->Find(path).GetText()->text; }
    void Tap(std::string_view path) { harness_->TapNode(harness_->Find(path)); }
    int Clicks() const {
        int n = 0;
        for (const std::string& clip : harness_->PlayedClips()) {
            n += clip == BivoSoundManager::CLIP_BUTTON ? 1 : 0;
        }
        return n;
    }

    MenuRigOptions options_;
    std::unique_ptr<HeadlessHarness> harness_;
    MenuTempFolder data;
    InMemoryTextResources resources;
    ManualWallClock wallClock;
    std::shared_ptr<MemoryKeyValueStore> store;
    RecordingAnalytics analytics;
    std::string deviceLanguage;
    std::unique_ptr<BivoGameManager> gameManager_;
    std::unique_ptr<BivoSoundManager> soundManager_;
};

// A square of the board on the match screen ("InnerSquare_L{line}_C{col}"), or null.
inline Node* FindBoardSquare(MenuRig& rig, int line, int col) {
    const std::string name = "InnerSquare_L" + std::to_string(line) + "_C" + std::to_string(col);
    Node* found = nullptr;
    rig.H().GetWorld().ForEachRoot([&](Node& root) {
        if (found == nullptr) {
            found = root.GetName() == name ? &root : root.FindDescendant(name);
        }
    });
    return found;
}

}  // namespace bivo::testing
