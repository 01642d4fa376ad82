// The menus on the headless backend with the real game manager: reading the country reply, an
// idle frame of the main menu with its daily reward panel, opening a board page (tiles made to
// fit, 21 layout passes) and turning a page.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "menus/menu_scenes.h"
#include "menus/response_data_ip_api.h"
#include "menus/select_boards_script.h"
#include "persistence/date_pattern.h"
#include "persistence/wall_clock.h"
#include "platform/core/log.h"
#include "platform/device/engine.h"
#include "platform/headless/test_harness.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/resource_locator.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo {
namespace {

std::string BoardList(int diffNum, int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += std::to_string(diffNum) + ";" + std::to_string(n) +
                ";5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;\n";
    }
    return text;
}

// A file that cannot be opened yields an empty string and no error.
std::string ReadResource(const std::string& name) {
    std::ifstream in(std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR) / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game with the menus, quiet logs, one day after the first opening.
class MenuGame {
public:
    MenuGame() {
        Log::SetSink([](LogLevel, const std::string&) {});
        // The process id keeps two runs at the same time out of each other's folder, which the
        // destructor deletes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("bivo-menus-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // d is both the index of the resource name and the first field of its lines. names[0] is a
        // filler because the numbering starts at 1.
        for (int d = 1; d <= 5; ++d) {
            static const char* names[] = {"", "easy", "medium", "hard", "extreme", "insane"};
            resources_.Set(std::string("boards_") + names[d], BoardList(d, 1000));
        }
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            resources_.Set(lang, ReadResource(std::string(lang) + ".txt"));
        }
        // The lists, the texts and this flag are in place before Create, so the manager finds them
        // however early it reads.
        store_->SetInt(BivoPrefsManager::PREF_EXECUTED_MIGRATION_V1, 1);
        BivoServicesEnvironment env;
        env.engine = &harness_.GetEngine();
        env.resources = &resources_;
        env.dataFolder = folder_;
        env.store = store_;
        env.wallClock = &wallClock_;
        env.devicePattern = BivoDatePattern::FromFormat("%Y-%m-%d %H:%M:%S", "C");
        env.deviceLanguage = [] { return std::string("en"); };
        Engine& engine = harness_.GetEngine();
        // env is moved from here, so nothing below may read it; the engine comes from the harness
        // instead.
        gameManager_ = BivoGameManager::Create(std::move(env));
        // Gets a bare pointer to the preferences owned by the game manager, so it must be built
        // after that manager and destroyed before it.
        soundManager_ = std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                           engine.GetResources(),
                                                           gameManager_->prefsManager.get());
        RegisterMenuScenes(engine, *gameManager_, *soundManager_);
    }
    ~MenuGame() {
        // The screens go before the managers they use.
        harness_.StartScene([](Scene& scene) { scene.CreateRoot("Empty"); });
        soundManager_.reset();
        gameManager_.reset();
        // The game manager was given this folder, so the folder goes after it.
        std::filesystem::remove_all(folder_);
        Log::SetSink({});
    }

    // Two frames let the scene be built and started; the given seconds then carry it past its
    // opening steps.
    void Open(const char* scene, double seconds) {
        harness_.GetEngine().LoadScene(scene);
        harness_.Step(2);
        harness_.StepSeconds(seconds);
    }

    // Declared first and so destroyed last. Without the empty scene started in the destructor, the
    // screens held here would outlive both managers.
    HeadlessHarness harness_;
    std::filesystem::path folder_;
    InMemoryTextResources resources_;
    ManualWallClock wallClock_{1767261600};
    std::shared_ptr<MemoryKeyValueStore> store_ = std::make_shared<MemoryKeyValueStore>();
    std::unique_ptr<BivoGameManager> gameManager_;
    std::unique_ptr<BivoSoundManager> soundManager_;
};

void BM_ReadCountryReply(benchmark::State& state) {
    const std::string reply =
        R"({"status":"success","country":"Portugal","countryCode":"PT","region":"11",)"
        R"("regionName":"Lisbon","city":"Lisbon","zip":"1000-001","lat":38.7,"lon":-9.1,)"
        R"("timezone":"Europe/Lisbon","isp":"Example","org":"","as":"","query":"192.0.2.1"})";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResponseDataIpApi::BuildFromJson(reply));
    }
}
BENCHMARK(BM_ReadCountryReply);

// The largest reply the lookup accepts: 64 KiB of one long array.
void BM_ReadCountryReplyAtTheCap(benchmark::State& state) {
    std::string reply = R"({"status":"success","countryCode":"PT","pad":[)";
    // The margin of 8 covers the last append, which can pass the limit by 5, and the 3 closing
    // characters. Here the loop stops at 65,530 and the reply ends at 65,533 bytes, under the
    // 65,536 of 64 KiB. The 0 added at the end follows the last comma, which JSON would not allow
    // before the bracket.
    while (reply.size() < 64 * 1024 - 8) {
        reply += "12345,";
    }
    reply += "0]}";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResponseDataIpApi::BuildFromJson(reply));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ReadCountryReplyAtTheCap);

void BM_MainMenuIdleFrameWithRewardPanel(benchmark::State& state) {
    MenuGame game;
    game.Open("SceneMainMenu", 1.0);
    // The first opening happens on the starting day. The scene is opened again after the clock has
    // moved by more than a day, because the panel belongs to a later day's visit.
    game.wallClock_.AdvanceHours(25.0);
    game.Open("SceneMainMenu", 2.5);
    for (auto _ : state) {
        game.harness_.Step();
    }
}
BENCHMARK(BM_MainMenuIdleFrameWithRewardPanel);

// From the request to the filled page: scene switch, the screen's start and the 20 tiles made
// to fit (one layout pass per tile) and filled.
void BM_OpenBoardPage(benchmark::State& state) {
    MenuGame game;
    game.Open("SceneMainMenu", 0.2);
    // The first round leaves the main menu and later ones replace the previous board page, so the
    // timing includes dropping the old screen.
    for (auto _ : state) {
        game.harness_.GetEngine().LoadScene("SceneSelBoards");
        game.harness_.Step(2);           // built, started
        game.harness_.StepSeconds(0.1);  // the tiles are made
        benchmark::DoNotOptimize(game.harness_.GetWorld()
                                     .FindBehaviour<BivoSelectBoardsScript>()
                                     ->countOfInstantiatedBoards);
    }
}
BENCHMARK(BM_OpenBoardPage)->Unit(benchmark::kMicrosecond);

void BM_TurnBoardPage(benchmark::State& state) {
    MenuGame game;
    game.Open("SceneMainMenu", 0.2);
    // Set before the scene is opened, so the page starts with this difficulty.
    game.gameManager_->selectedDiff = BivoDifficultyType::MEDIUM;
    game.Open("SceneSelBoards", 0.3);
    // The reference belongs to the loaded scene. It stays usable because the loop loads no other
    // scene.
    BivoSelectBoardsScript& page =
        *game.harness_.GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    bool forward = true;
    for (auto _ : state) {
        // Going forward and back in turn keeps the run near its first page, however many
        // iterations there are. No frame is stepped, so the time is that of the handler alone.
        if (forward) {
            page.HandleClickedNextPage();
        } else {
            page.HandleClickedPrevPage();
        }
        forward = !forward;
    }
}
BENCHMARK(BM_TurnBoardPage)->Unit(benchmark::kMicrosecond);

// A frame of the INSANE board page while the next endless board (26 x 26) is being made in the
// background: every listed board solved, "More boards" asked again whenever a board arrives, so
// every frame measured runs beside the generator's thread.
void BM_BoardPageFrameWhileAnEndlessBoardIsMade(benchmark::State& state) {
    MenuGame game;
    game.Open("SceneMainMenu", 0.2);
    BivoSaveManager& saves = *game.gameManager_->saveManager;
    for (int b = 1; b <= 1000; ++b) {
        saves.AddFinishedMatch(std::make_shared<const BivoDynamicBoardFinishedDataRaw>(
            BivoDifficultyType::INSANE, b, 600));
    }
    game.gameManager_->selectedDiff = BivoDifficultyType::INSANE;
    game.gameManager_->prefsManager->SetMiddleElementBoardNumber(1000, BivoDifficultyType::INSANE);
    game.Open("SceneSelBoards", 0.3);
    BivoSelectBoardsScript& page =
        *game.harness_.GetWorld().FindBehaviour<BivoSelectBoardsScript>();
    std::int64_t boardsAsked = 0;
    for (auto _ : state) {
        if (!page.GetEndlessBoards().IsMakingAny()) {
            state.PauseTiming();
            ++boardsAsked;
            page.HandleClickMoreBoards();
            state.ResumeTiming();
        }
        game.harness_.Step();
    }
    state.counters["boards_asked"] = static_cast<double>(boardsAsked);
}
BENCHMARK(BM_BoardPageFrameWhileAnEndlessBoardIsMade)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
}  // namespace bivo

BENCHMARK_MAIN();
