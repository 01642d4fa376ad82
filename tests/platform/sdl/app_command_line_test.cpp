// The game's command line, run in-process: screenshots, headless runs, bad scenes, no display,
// and a resources folder with missing and broken files.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/app_main.h"
#include "platform/core/log_capture.h"
#include "sdl_fixture.h"

namespace bivo {
namespace {

using testing::ResourcesFolder;

int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), "bivo-tents");
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    return RunBivoTents(static_cast<int>(argv.size()), argv.data());
}

class AppCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder_ =
            std::filesystem::temp_directory_path() / ("bivo_app_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        // The game's settings and saves go to a folder of the test's own, never the player's.
        const char* previous = std::getenv("BIVO_DATA_DIR");
        savedDataDir_ = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        setenv("BIVO_DATA_DIR", (folder_ / "data").c_str(), 1);
    }
    void TearDown() override {
        if (savedDataDir_.has_value()) {
            setenv("BIVO_DATA_DIR", savedDataDir_->c_str(), 1);
        } else {
            unsetenv("BIVO_DATA_DIR");
        }
        std::filesystem::remove_all(folder_);
    }
    std::string Temp(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    std::optional<std::string> savedDataDir_;
};

TEST_F(AppCommandLineTest, ScreenshotIsWrittenAndTheRunEnds) {
    LogCapture log;
    const std::string shot = Temp("gallery.png");
    EXPECT_EQ(RunGame({"--scene", "SceneGallery", "--screenshot", shot, "--frames", "3"}), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    EXPECT_TRUE(log.Contains("Screenshot written: " + shot));
}

TEST_F(AppCommandLineTest, BadRequestsEndWithOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string line;  // part of the one error line
    };
    const std::vector<Case> cases = {
        {{"--scene", "SceneNowhere", "--screenshot", Temp("x.png")},
         2,
         "Scene not registered: SceneNowhere"},
        {{"--headless", "--scene", "SceneNowhere"}, 2, "Scene not registered: SceneNowhere"},
        {{"--scene", "SceneGallery", "--screenshot", "/nonexistent/folder/x.png"},
         1,
         "Screenshot failed"},
        {{"--headless", "--screenshot", Temp("x.png")}, 2, "--screenshot needs a window"},
        {{"--click", "5:10", "--screenshot", Temp("x.png")}, 2, "--click wants FRAME:X:Y"},
        {{"--click", "0:10:10", "--screenshot", Temp("x.png")}, 2, "--click wants FRAME:X:Y"},
        {{"--click", "3:10:10x", "--screenshot", Temp("x.png")}, 2, "--click wants FRAME:X:Y"},
        {{"--click", "3:10:10"}, 2, "--click scripts a --screenshot run"},
        // Without these the game used to open its window for good, or a screen not asked for.
        {{"--frames", "3"}, 2, "--frames counts the frames of a --screenshot or --headless run"},
        {{"--screenshot", "", "--frames", "3"}, 2, "--screenshot wants the name of the PNG"},
        {{"--headless", "--board", "EASY:2", "--scene", "SceneGallery"},
         2,
         "--board opens the board's own screen"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(RunGame(c.args), c.exitCode) << c.line;
        std::vector<std::string> errors;
        for (const std::string& l : log.Lines()) {
            if (l.find(c.line) != std::string::npos) {
                errors.push_back(l);
            }
        }
        EXPECT_EQ(errors.size(), 1u) << c.line;
    }
    // Options the parser refuses.
    EXPECT_EQ(RunGame({"--frames", "0"}), 2);
    EXPECT_EQ(RunGame({"--no-such-option"}), 2);
    EXPECT_EQ(RunGame({"--help"}), 0);
}

TEST_F(AppCommandLineTest, VersionPrintsOneLineAndEnds) {
    ::testing::internal::CaptureStdout();
    const int code = RunGame({"--version"});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "bivo-tents " BIVO_PROJECT_VERSION "\n");
}

TEST_F(AppCommandLineTest, HeadlessRunsTheGalleryWithoutAWindow) {
    LogCapture log;
    EXPECT_EQ(RunGame({"--headless", "--scene", "SceneGallery", "--frames", "10"}), 0);
    EXPECT_TRUE(log.Contains("Ran 10 frames of SceneGallery without a window"));
}

// A board opened from the command line and left open when the run ends: the match screen goes
// before the game manager it saves through (under AddressSanitizer a screen outliving the
// manager is a use after free), and what it kept is in the data folder.
TEST_F(AppCommandLineTest, ABoardOpenAtTheEndIsKeptAsTheGameEnds) {
    LogCapture log;
    EXPECT_EQ(RunGame({"--headless", "--board", "EASY:3", "--frames", "200"}), 0);
    EXPECT_TRUE(log.Contains("Ran 200 frames of SceneMatch without a window"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "data" / "prefs.sqlite"));
}

TEST_F(AppCommandLineTest, NoDisplayAndNoOffscreenDriverFailsCleanly) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    LogCapture log;
    EXPECT_EQ(RunGame({"--screenshot", Temp("x.png")}), 1);
    EXPECT_FALSE(std::filesystem::exists(Temp("x.png")));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Cannot open the game window"), std::string::npos);
    setenv("SDL_VIDEODRIVER", saved.empty() ? "offscreen" : saved.c_str(), 1);
}

// The game manager is made before the first screen: resources without the board lists stop the
// game at once with the reason, whichever screen was asked for.
TEST_F(AppCommandLineTest, ResourcesWithoutBoardListsStopTheGameWithTheReason) {
    const std::filesystem::path empty = folder_ / "no-boards";
    std::filesystem::create_directories(empty);
    const char* previous = std::getenv("BIVO_RESOURCES_DIR");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("BIVO_RESOURCES_DIR", empty.c_str(), 1);
    for (const char* scene : {"SceneMainMenu", "SceneGallery"}) {
        LogCapture log;
        EXPECT_EQ(RunGame({"--headless", "--scene", scene, "--frames", "2"}), 1) << scene;
        EXPECT_TRUE(log.ContainsSubstring("The game stopped: ERROR reading boards")) << scene;
    }
    setenv("BIVO_RESOURCES_DIR", saved.c_str(), 1);
}

TEST_F(AppCommandLineTest, MissingOrBrokenArtFontsAndSoundsAreLoggedOnceAndTheGameGoesOn) {
    // A copy of the resources without one tree, with a broken tent, without sounds.
    const std::filesystem::path copy = folder_ / "resources";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(ResourcesFolder() / "sprites", copy / "sprites",
                          std::filesystem::copy_options::recursive);
    // The board lists and the language files stay: without them the game does not start.
    for (const auto& entry : std::filesystem::directory_iterator(ResourcesFolder())) {
        if (entry.path().extension() == ".txt") {
            std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
        }
    }
    std::filesystem::remove(copy / "sprites" / "tree_1.svg");
    std::ofstream(copy / "sprites" / "tent_2.svg") << "<svg this is not";
    const char* previous = std::getenv("BIVO_RESOURCES_DIR");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("BIVO_RESOURCES_DIR", copy.c_str(), 1);
    LogCapture log;
    const std::string shot = Temp("gallery.png");
    EXPECT_EQ(RunGame({"--scene", "SceneGallery", "--screenshot", shot, "--frames", "5",
                       "--font-bold", Temp("missing-bold.ttf")}),
              0);
    setenv("BIVO_RESOURCES_DIR", saved.c_str(), 1);
    EXPECT_TRUE(std::filesystem::exists(shot));
    auto countLines = [&](const std::string& part) {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(countLines("tree_1.svg"), 1);
    EXPECT_EQ(countLines("tent_2.svg"), 1);
    EXPECT_EQ(countLines("missing-bold.ttf"), 1);
}

}  // namespace
}  // namespace bivo
