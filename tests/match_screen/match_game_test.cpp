// The match screen over the real game manager: a board opened as from the command line, played
// with the mouse to its end, and a damaged save; the saves are read back from the data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/board_option.h"
#include "match_screen/board_keyboard_script.h"
#include "match_screen/inner_square_script.h"
#include "match_screen/match_camera_script.h"
#include "match_screen/match_scene.h"
#include "match_screen/match_screen_script.h"
#include "match_test_support.h"
#include "platform/device/engine.h"
#include "platform/render/camera.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/resource_locator.h"
#include "platform/ui/button.h"
#include "services/game_manager.h"
#include "services/sound_manager.h"

namespace bivo::test {
namespace {

const std::vector<std::string> kEasy5 = {
    "T#...", ".....", "..#T.", ".....", "#T...",
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MatchGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("bivo-match-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path res(BIVO_SOURCE_RESOURCES_DIR);
        for (const char* lang : {"lang_EN", "lang_PT", "lang_ES"}) {
            texts.Set(lang, ReadFile(res / (std::string(lang) + ".txt")));
        }
        std::string easy;
        for (int n = 1; n <= 5; ++n) {
            easy += MatchBoardLine(kEasy5, BivoDifficultyType::EASY, n) + "\n";
        }
        texts.Set("boards_easy", easy);
        for (const char* list :
             {"boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
            texts.Set(list, "");
        }
        store = std::make_shared<MemoryKeyValueStore>();
        StartGame();
    }
    void TearDown() override {
        StopGame();
        std::filesystem::remove_all(folder);
    }
    // The screens go first, then the managers they use, as when the game ends.
    void StopGame() {
        harness.reset();
        sound.reset();
        game.reset();
    }
    // A fresh process: a new engine on the same data folder and store; its game manager is made
    // at the first use, as the app makes it after the engine.
    void StartGame() {
        StopGame();
        harness = std::make_unique<HeadlessHarness>();
        harness->RegisterScene("SceneSelBoards", [](Scene& scene) { scene.CreateRoot("Sel"); });
        harness->RegisterScene("SceneMainMenu", [](Scene& scene) { scene.CreateRoot("Menu"); });
    }
    BivoGameManager& Game() {
        if (game == nullptr) {
            Engine& engine = harness->GetEngine();
            BivoServicesEnvironment env;
            env.engine = &engine;
            env.resources = &texts;
            env.dataFolder = folder;
            env.store = store;
            env.deviceLanguage = [] { return std::string("en"); };
            game = BivoGameManager::Create(std::move(env));
            sound =
                std::make_unique<BivoSoundManager>(engine.GetAudio(), engine.GetClock(),
                                                   engine.GetResources(), game->prefsManager.get());
            RegisterMatchScene(engine, *game, *sound);
        }
        return *game;
    }
    // The board of the command line's --board option.
    std::optional<std::string> OpenBoard(std::string_view text) {
        return OpenBoardFromCommandLine(harness->GetEngine(), Game(), text);
    }
    BivoCurrentMatch& Match() { return *Game().currentMatch; }
    void Click(int line, int col) {
        const Vec2 world{Match().ConvertSquareColToWorldX(col),
                         Match().ConvertSquareLineToWorldY(line)};
        harness->ClickScreen(harness->WorldToScreen(world));
        harness->StepSeconds(0.35);  // past the square sound's gap
    }

    std::filesystem::path folder;
    InMemoryTextResources texts;
    std::shared_ptr<KeyValueStore> store;
    std::unique_ptr<BivoGameManager> game;
    std::unique_ptr<BivoSoundManager> sound;
    std::unique_ptr<HeadlessHarness> harness;
};

TEST_F(MatchGameTest, AnEasyBoardPlayedWithTheMouseToItsEndIsSavedAsFinished) {
    EXPECT_EQ(OpenBoard("EASY:5"), std::nullopt);
    harness->Step();
    ASSERT_EQ(harness->GetEngine().GetActiveSceneName(), "SceneMatch");
    harness->StepSeconds(2.0);
    auto* screen = harness->GetWorld().FindBehaviour<BivoMatchScreenScript>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->linkWorldDiffNameAndNumber->GetText()->text.find("#5") != std::string::npos,
              true);
    const int coins = Game().prefsManager->GetNumberOfCoins();

    // Row 1 and columns 3 and 4 need no tent: their headers fill them with grass.
    harness->ClickScreen(harness->WorldToScreen(
        {Match().ConvertSquareColToWorldX(-1), Match().ConvertSquareLineToWorldY(1)}));
    harness->StepSeconds(0.5);
    EXPECT_EQ(Match().GetSquareState(1, 4), BivoSquareState::GRASS);
    for (const auto& tent : std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {4, 0}}) {
        Click(tent.first, tent.second);
        Click(tent.first, tent.second);
    }
    harness->Step();
    ASSERT_TRUE(Match().hasFinished);
    const std::string plays = [&] {
        std::string all;
        for (const auto& p : harness->GetBackend().GetRecordingAudio().plays) {
            all += p + " ";
        }
        return all;
    }();
    EXPECT_NE(plays.find("Sounds/square_tent"), std::string::npos);
    EXPECT_NE(plays.find("Sounds/win_game"), std::string::npos);
    harness->StepSeconds(4.2);
    EXPECT_EQ(harness->GetEngine().GetActiveSceneName(), "SceneSelBoards");
    EXPECT_EQ(Game().prefsManager->GetNumberOfCoins(), coins + 1);
    EXPECT_EQ(Game().isPendingAnimateStarToBoardNum, 5);
    EXPECT_EQ(Game().lastFinishedMatchBoardNum, 5);
    EXPECT_NE(Game().saveManager->GetSaveFinishedData(BivoDifficultyType::EASY, 5), nullptr);
    const std::string finished = ReadFile(folder / "save_finished.txt");
    EXPECT_NE(finished.find("1;5;"), std::string::npos) << finished;
}

// The undo and redo of a board in progress stay with it while the game runs: leaving it and
// opening it again keeps both (the buttons and the keys), a restart before leaving or a new
// start of the game keeps neither.
TEST_F(MatchGameTest, UndoAndRedoOfABoardInProgressAreKeptWhileTheGameRuns) {
    enum class Leave { AND_COME_BACK, AFTER_A_RESTART, AND_START_THE_GAME_AGAIN };
    struct Case {
        const char* name;
        const char* board;
        Leave leave;
        bool kept;
    };
    const Case cases[] = {
        {"left and opened again", "EASY:2", Leave::AND_COME_BACK, true},
        {"restarted, then left", "EASY:3", Leave::AFTER_A_RESTART, false},
        {"the game started again", "EASY:4", Leave::AND_START_THE_GAME_AGAIN, false},
    };
    const auto undoButton = [this](const char* name) -> const Button& {
        return *harness->Find(std::string("Canvas/TopBar/") + name).GetBehaviour<Button>();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        ASSERT_EQ(OpenBoard(c.board), std::nullopt);
        harness->Step();
        harness->StepSeconds(2.0);
        Click(1, 0);
        Click(1, 0);  // a tent
        Click(3, 0);  // grass, undone: one step to redo
        harness->PressKey(Key::Z, {true, false});
        harness->StepSeconds(0.35);
        ASSERT_EQ(Match().GetSquareState(3, 0), BivoSquareState::UNKNOWN);
        ASSERT_TRUE(undoButton("ButtonRedo").IsInteractable());
        harness->StepSeconds(5.0);  // a board played 5 s or less is not kept in progress
        auto* screen = harness->GetWorld().FindBehaviour<BivoMatchScreenScript>();
        switch (c.leave) {
            case Leave::AND_COME_BACK:
                screen->ExitMatchScreen();
                break;
            case Leave::AFTER_A_RESTART:
                screen->ExecuteRestartMatch();
                harness->StepSeconds(0.5);
                screen->ExitMatchScreen();
                break;
            case Leave::AND_START_THE_GAME_AGAIN:
                StartGame();  // the board is saved as the game closes
                break;
        }
        harness->Step(2);
        ASSERT_EQ(OpenBoard(c.board), std::nullopt);
        harness->Step();
        harness->StepSeconds(2.0);
        EXPECT_EQ(undoButton("ButtonUndo").IsInteractable(), c.kept);
        EXPECT_EQ(undoButton("ButtonRedo").IsInteractable(), c.kept);
        if (!c.kept) {
            continue;
        }
        EXPECT_EQ(Match().GetSquareState(1, 0), BivoSquareState::TENT);
        harness->PressKey(Key::Y, {true, false});  // the grass back
        harness->StepSeconds(0.35);
        EXPECT_EQ(Match().GetSquareState(3, 0), BivoSquareState::GRASS);
        harness->PressKey(Key::Z, {true, false});
        harness->StepSeconds(0.35);
        harness->PressKey(Key::Z, {true, false});  // and the tent taken back
        harness->StepSeconds(0.35);
        EXPECT_EQ(Match().GetSquareState(3, 0), BivoSquareState::UNKNOWN);
        EXPECT_EQ(Match().GetSquareState(1, 0), BivoSquareState::GRASS);
    }
}

// Seconds of play short of a minute are the game's, not the board's: 40 s on one board and
// 20 s on the next make one played minute.
TEST_F(MatchGameTest, PlayedSecondsShortOfAMinuteCarryOverToTheNextBoard) {
    ASSERT_EQ(OpenBoard("EASY:3"), std::nullopt);
    harness->Step();
    harness->StepSeconds(45.0);  // counted every 20 s from the board's opening
    EXPECT_EQ(Game().prefsManager->GetNumberOfPlayedMinutesWithoutInterstitial(), 0);
    EXPECT_EQ(Game().playedSecondsNotYetCounted, 40);
    harness->GetWorld().FindBehaviour<BivoMatchScreenScript>()->ExitMatchScreen();
    harness->Step();

    ASSERT_EQ(OpenBoard("EASY:4"), std::nullopt);
    harness->Step();
    EXPECT_EQ(Game().playedSecondsNotYetCounted, 40) << "kept while no board is played";
    harness->StepSeconds(25.0);
    EXPECT_EQ(Game().prefsManager->GetNumberOfPlayedMinutesWithoutInterstitial(), 1);
    EXPECT_EQ(Game().playedSecondsNotYetCounted, 0);
}

TEST_F(MatchGameTest, ABoardLeftInPlayComesBackAndADamagedSaveStartsAfreshWithAToast) {
    ASSERT_EQ(OpenBoard("EASY:3"), std::nullopt);
    harness->Step();
    harness->StepSeconds(2.0);
    Click(3, 3);
    harness->StepSeconds(5.0);
    harness->GetWorld().FindBehaviour<BivoMatchScreenScript>()->ExitMatchScreen();
    harness->Step();
    const std::string saved = ReadFile(folder / "save_ongoing.txt");
    ASSERT_NE(saved.find("1;3;"), std::string::npos) << saved;

    StartGame();
    ASSERT_EQ(OpenBoard("EASY:3"), std::nullopt);
    EXPECT_EQ(Match().GetSquareState(3, 3), BivoSquareState::GRASS) << "continued";

    // The squares text of the save gets a digit that is no state.
    std::string damaged = saved;
    const std::size_t squares = damaged.find("000000000000000001");
    ASSERT_NE(squares, std::string::npos) << saved;
    damaged[squares] = '7';
    {
        std::ofstream out(folder / "save_ongoing.txt", std::ios::trunc);
        out << damaged;
    }
    StartGame();
    ASSERT_EQ(OpenBoard("EASY:3"), std::nullopt);
    harness->Step();
    EXPECT_EQ(Game().currentShowingToastText, std::optional<std::string>("Error loading save"));
    EXPECT_EQ(Match().GetSquareState(3, 3), BivoSquareState::UNKNOWN) << "afresh";
    EXPECT_EQ(ReadFile(folder / "save_ongoing.txt"), damaged) << "kept until the next save";
}

TEST_F(MatchGameTest, CtrlQQuitsFromTheBoardAndKeepsItAsClosingTheWindowDoes) {
    ASSERT_EQ(OpenBoard("EASY:3"), std::nullopt);
    harness->Step();
    harness->StepSeconds(2.0);
    Click(3, 3);
    harness->StepSeconds(5.0);  // a board is worth keeping after a few seconds of play
    harness->PressKey(Key::Q);  // Q alone is no command here
    EXPECT_FALSE(harness->GetBackend().IsQuitRequested());
    harness->PressKey(Key::Q, {true, false});
    EXPECT_TRUE(harness->GetBackend().IsQuitRequested());
    EXPECT_FALSE(std::filesystem::exists(folder / "save_ongoing.txt"))
        << "nothing saved yet: the board is kept as the game closes";

    harness.reset();  // the frame loop stops and the engine goes, with the screen in it
    const std::string saved = ReadFile(folder / "save_ongoing.txt");
    ASSERT_NE(saved.find("1;3;"), std::string::npos) << saved;
    StartGame();
    ASSERT_EQ(OpenBoard("EASY:3"), std::nullopt);
    EXPECT_EQ(Match().GetSquareState(3, 3), BivoSquareState::GRASS) << "continued";
}

// The desktop's mouse on a board that zooms: a right-click steps a square backwards as one undo
// step, the wheel zooms about the point under the pointer, the middle button pans; then Ctrl+Q
// leaves and the board is kept.
TEST_F(MatchGameTest, RightClickWheelAboutThePointerMiddleDragAndCtrlQKeepingTheBoard) {
    std::vector<std::string> rows(14, std::string(14, '.'));
    rows[0] = "T#............";
    rows[7] = "......T#......";
    rows[13] = "............#T";
    texts.Set("boards_hard", MatchBoardLine(rows, BivoDifficultyType::HARD, 1) + "\n");
    StartGame();
    ASSERT_EQ(OpenBoard("HARD:1"), std::nullopt);
    harness->Step();
    harness->StepSeconds(2.0);
    auto at = [&](int line, int col) {
        return harness->WorldToScreen(
            {Match().ConvertSquareColToWorldX(col), Match().ConvertSquareLineToWorldY(line)});
    };
    auto rightClick = [&](int line, int col) {
        harness->MouseMove(at(line, col));
        harness->MouseDown(at(line, col), 1);
        harness->Step();
        harness->MouseUp(at(line, col), 1);
        harness->Step();
        harness->StepSeconds(0.35);
    };
    const std::int32_t groups = Match().GetCurrentUndoGroupIndex();
    const BivoSquareState backwards[] = {BivoSquareState::TENT, BivoSquareState::GRASS,
                                         BivoSquareState::UNKNOWN};
    for (BivoSquareState expected : backwards) {
        rightClick(2, 2);
        EXPECT_EQ(Match().GetSquareState(2, 2), expected);
    }
    EXPECT_EQ(Match().GetCurrentUndoGroupIndex(), groups + 3) << "one undo step each";
    rightClick(2, 2);  // a tent again
    harness->TapNode(harness->Find("Canvas/TopBar/ButtonUndo"));
    EXPECT_EQ(Match().GetSquareState(2, 2), BivoSquareState::UNKNOWN) << "undone at once";
    rightClick(0, 0);  // a tree: nothing
    EXPECT_TRUE(Match().HasTreeAt(0, 0));
    EXPECT_EQ(Match().GetTreeLink(0, 0), BivoLinkDirectionType::TREE_NOT_LINKED);

    // The wheel: the square under the pointer stays under it while the view zooms in and out,
    // within the zoom limits.
    auto* screen = harness->GetWorld().FindBehaviour<BivoMatchScreenScript>();
    ASSERT_NE(screen, nullptr);
    Camera& camera = *screen->cameraScript->GetCamera();
    const Vec2 pointer = at(6, 6);
    const Vec2 under = camera.ScreenToWorld(pointer).XY();
    const float zoomBefore = camera.GetOrthographicSize();
    harness->MouseMove(pointer);
    harness->Wheel(2.0f);  // forward: zoom in
    harness->Step();
    EXPECT_LT(camera.GetOrthographicSize(), zoomBefore);
    EXPECT_NEAR(camera.ScreenToWorld(pointer).x, under.x, 1e-3f);
    EXPECT_NEAR(camera.ScreenToWorld(pointer).y, under.y, 1e-3f);
    harness->Wheel(-1.0f);
    harness->Step();
    EXPECT_NEAR(camera.ScreenToWorld(pointer).x, under.x, 1e-3f);
    EXPECT_NEAR(camera.ScreenToWorld(pointer).y, under.y, 1e-3f);
    harness->Wheel(100.0f);
    harness->Step();
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), screen->cameraScript->boardMinZoomIn);
    harness->Wheel(-100.0f);
    harness->Step();
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), screen->cameraScript->boardMaxZoomOut);
    harness->Wheel(100.0f);  // close in: a board wholly in view is not dragged about
    harness->Step();
    screen->cameraScript->SetCameraPositionNow({0.0f, 0.0f}, BivoZoomDragChangeSource::FROM_SYSTEM);

    // The middle button drags the board with the pointer; the squares under it stay unchanged.
    const Vec2 from = at(7, 3);
    const Vec2 grabbed = camera.ScreenToWorld(from).XY();
    harness->MouseMove(from);
    harness->MouseDown(from, 2);
    harness->Step();
    harness->MouseMove(from + Vec2{40.0f, -30.0f});
    harness->Step();
    harness->MouseUp(from + Vec2{40.0f, -30.0f}, 2);
    harness->Step();
    EXPECT_NEAR(camera.ScreenToWorld(from + Vec2{40.0f, -30.0f}).x, grabbed.x, 1e-3f);
    EXPECT_NEAR(camera.ScreenToWorld(from + Vec2{40.0f, -30.0f}).y, grabbed.y, 1e-3f);
    EXPECT_EQ(Match().GetSquareState(7, 3), BivoSquareState::UNKNOWN);

    // Ctrl+Q: the board in play is kept as the game closes.
    rightClick(4, 4);
    ASSERT_EQ(Match().GetSquareState(4, 4), BivoSquareState::TENT);
    harness->StepSeconds(5.0);
    harness->PressKey(Key::Q, {true, false});
    ASSERT_TRUE(harness->GetBackend().IsQuitRequested());
    harness.reset();
    StartGame();
    ASSERT_EQ(OpenBoard("HARD:1"), std::nullopt);
    EXPECT_EQ(Match().GetSquareState(4, 4), BivoSquareState::TENT) << "kept";
}

// A whole shipped MEDIUM board played to its end with the keyboard alone: the cursor walks to
// every tent of the answer; some tents are made with two presses of Space, the others with T;
// a row of no tents is filled by Space on its count; one tent is undone with Ctrl+Z and put back.
TEST_F(MatchGameTest, AWholeMediumBoardPlayedToVictoryByKeysAlone) {
    const std::string medium =
        ReadFile(std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR) / "boards_medium.txt");
    texts.Set("boards_medium", medium);
    StartGame();
    ASSERT_EQ(OpenBoard("MEDIUM:2"), std::nullopt);
    harness->Step();
    harness->StepSeconds(2.0);
    auto* screen = harness->GetWorld().FindBehaviour<BivoMatchScreenScript>();
    ASSERT_NE(screen, nullptr);
    BivoBoardKeyboardScript& keys = *screen->keyboardScript;
    auto press = [&](Key key, KeyModifiers mods = {}) {
        harness->PressKey(key, mods);
        harness->StepSeconds(0.3);
    };
    auto goTo = [&](int line, int col) {
        while (keys.GetCursorLine() < line)
            press(Key::Down);
        while (keys.GetCursorLine() > line)
            press(Key::Up);
        while (keys.GetCursorCol() < col)
            press(Key::Right);
        while (keys.GetCursorCol() > col)
            press(Key::Left);
    };
    BivoStaticBoardRaw& board = Match().boardRaw->GetArraysOrParseIfNeeded(false);
    const std::vector<std::int32_t> tents = *board.tentsAnswerIndexes;
    const int cols = Match().numCols;
    press(Key::Right);  // shows the cursor at the top-left square
    ASSERT_TRUE(keys.IsCursorShown());
    // A row that holds no tent: Space on its count fills it with grass.
    int emptyRow = 0;
    while (Match().GetTotalTentsOfLineOrCol(true, emptyRow) != 0) {
        ++emptyRow;
    }
    goTo(emptyRow, 0);
    press(Key::Left);
    press(Key::Space);
    harness->StepSeconds(1.0);
    for (int c = 0; c < cols; ++c) {
        if (!Match().HasTreeAt(emptyRow, c)) {
            EXPECT_EQ(Match().GetSquareState(emptyRow, c), BivoSquareState::GRASS) << c;
        }
    }
    press(Key::Right);
    for (std::size_t i = 0; i < tents.size(); ++i) {
        const int line = tents[i] / cols;
        const int col = tents[i] % cols;
        goTo(line, col);
        if (i % 2 == 0) {
            press(Key::Space);
            press(Key::Space);
        } else {
            press(Key::T);
        }
        ASSERT_EQ(Match().GetSquareState(line, col), BivoSquareState::TENT) << line << "," << col;
        if (i == 1) {  // made with T: one step back to empty
            press(Key::Z, {true, false});
            EXPECT_EQ(Match().GetSquareState(line, col), BivoSquareState::UNKNOWN);
            press(Key::T);
        }
        if (Match().hasFinished) {
            break;
        }
    }
    harness->StepSeconds(1.0);
    EXPECT_TRUE(Match().hasFinished);
    EXPECT_EQ(Match().GetCountOfPlacedTents(), static_cast<std::int32_t>(tents.size()));
    harness->StepSeconds(6.0);  // the stars, then the board page
    const std::string finished = ReadFile(folder / "save_finished.txt");
    EXPECT_NE(finished.find("2;2;"), std::string::npos) << finished;
}

TEST_F(MatchGameTest, ABoardChoiceIsADifficultyAndANumber) {
    const struct {
        const char* text;
        bool valid;
        BivoDifficultyType diff;
        int num;
    } cases[] = {{"EASY:5", true, BivoDifficultyType::EASY, 5},
                 {"insane:12", true, BivoDifficultyType::INSANE, 12},
                 {"3:7", true, BivoDifficultyType::HARD, 7},
                 {"EASY", false, {}, 0},
                 {"EASY:0", false, {}, 0},
                 {"EASY:5x", false, {}, 0},
                 {"WILD:2", false, {}, 0},
                 {"6:1", false, {}, 0}};
    for (const auto& c : cases) {
        const auto choice = ParseBoardChoice(c.text);
        ASSERT_EQ(choice.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(choice->diff, c.diff) << c.text;
            EXPECT_EQ(choice->boardNum, c.num) << c.text;
        }
    }
    EXPECT_NE(OpenBoard("EASY:9"), std::nullopt) << "only five EASY boards";
    EXPECT_NE(OpenBoard("HARD:1"), std::nullopt);
}

TEST_F(MatchGameTest, AnUnavailableBoardNamedOnTheCommandLineIsRefusedWithItsReason) {
    // Board 6's line lists one line count for its five lines: the list reading leaves it out.
    std::string easy;
    for (int n = 1; n <= 5; ++n) {
        easy += MatchBoardLine(kEasy5, BivoDifficultyType::EASY, n) + "\n";
    }
    texts.Set("boards_easy", easy + "1;6;5;5;5;3,2,5,10,16;2;2,0,2,0,1;4,7,0,15,17;;;\n");
    StartGame();
    EXPECT_EQ(OpenBoard("EASY:6"),
              std::optional<std::string>(
                  "Board 6 of EASY is unavailable: its line in the board list is broken"));
    EXPECT_EQ(Game().currentMatch, nullptr);
}

TEST_F(MatchGameTest, ThePaletteChosenInTheSettingsDrawsTheBoardAtOnceAndIsKept) {
    // Chosen in an earlier game: the board opens in it.
    store->SetString(BivoPrefsManager::PREF_PALETTE_TYPE, "DARK");
    auto open = [&] {
        EXPECT_EQ(OpenBoard("EASY:5"), std::nullopt);
        harness->Step();
        harness->StepSeconds(2.0);
        return harness->GetWorld().FindBehaviour<BivoMatchScreenScript>();
    };
    BivoMatchScreenScript* screen = open();
    ASSERT_NE(screen, nullptr);
    auto unknownColor = [&] {
        return screen->GetInnerSquareScript(1, 1)->linkLayerBkgImage->color;
    };
    EXPECT_EQ(unknownColor(), GetBoardPalette(BivoPaletteType::DARK).squareUnknown);
    EXPECT_EQ(screen->linkMatchBkg->GetSprite()->color,
              GetBoardPalette(BivoPaletteType::DARK).boardBkgTint);

    // The settings line names it and a tap moves on to the next one (the standard palette, after
    // the dark one), at once and for good.
    harness->TapNode(harness->Find("Canvas/TopBar/ButtonMenu"));
    const std::string line = "Canvas/PanelsContainer/PanelSettings/LinePalette";
    EXPECT_EQ(harness->Find(line + "/Text").GetText()->text, "Colours: dark");
    harness->TapNode(harness->Find(line));
    EXPECT_EQ(harness->Find(line + "/Text").GetText()->text, "Colours: standard");
    EXPECT_EQ(unknownColor(), GetBoardPalette(BivoPaletteType::STANDARD).squareUnknown);
    harness->TapNode(harness->Find(line));
    EXPECT_EQ(harness->Find(line + "/Text").GetText()->text, "Colours: colour-blind");
    EXPECT_EQ(store->GetString(BivoPrefsManager::PREF_PALETTE_TYPE, ""), "COLOR_BLIND");

    StartGame();
    screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(&screen->GetPalette(), &GetBoardPalette(BivoPaletteType::COLOR_BLIND));
}

}  // namespace
}  // namespace bivo::test
