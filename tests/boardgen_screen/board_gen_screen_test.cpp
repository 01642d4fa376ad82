/*
 * Drives the board generation screen on the headless engine as a user would: it fills in the
 * fields, clicks, steps frames and then compares files, log lines and frame counts. The fixture
 * gives each test a fresh data folder and a newly started scene, and empties the log last, so a
 * test sees only its own lines. A run starts with the click but needs stepped frames to go on, and
 * it writes its lists at the end. The frame counts rest on 24 frames to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boardgen_screen/board_gen_scene.h"
#include "boardgen_screen/board_gen_screen_layout.h"
#include "boardgen_screen/board_gen_screen_script.h"
#include "model/board_raw.h"
#include "platform/core/log_capture.h"
#include "platform/headless/test_harness.h"
#include "platform/scene/node.h"
#include "platform/storage/posix_file_operations.h"
#include "platform/storage/storage_error.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "solver/board_generator.h"
#include "solver/boardgen_solver.h"

namespace bivo {
namespace {

namespace fs = std::filesystem;

// The frame count of the EXTREME test needs at least four failed tries before the first success. A
// change in how the generator uses its seed may call for another value here.
constexpr std::uint64_t EXTREME_SEED = 212;

// The order matters: it is the order in which the lists are written and logged. The names stand
// without an extension, as the log shows them; FileOf adds it.
const std::vector<std::string> FILE_NAMES = {"boards_easy",    "boards_medium", "boards_hard",
                                             "boards_extreme", "boards_insane", "failed_solver"};

// A file that cannot be opened gives no lines, just like an empty one, so tests that care about
// the difference check existence or size themselves.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Built by the generator instead of stored as text, so it follows changes of the line format. It
// serves both as the expected first EASY board and as input for the debug solver.
std::string TutorialLine() {
    return BivoBoardGenerator::BuildBoard(BivoDifficultyType::EASY, 1,
                                          BivoBoardGenerator::BuildTutorialLayout())
        ->BuildTextLine();
}

// The screen on the headless backend, writing into a fresh data folder named by BIVO_DATA_DIR.
class BoardGenScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it must be a writable copy and not a
        // pointer to a literal.
        char pattern[] = "/tmp/bivo-genscreen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir = pattern;
        if (const char* old = std::getenv("BIVO_DATA_DIR")) {
            // Copied into a string at once, because the setenv below may invalidate the pointer
            // that getenv returned.
            previousDataDir = old;
        }
        // Set before the scene is registered and started, so the screen cannot come up with the
        // caller's folder.
        setenv("BIVO_DATA_DIR", dataDir.c_str(), 1);
        RegisterBoardGenScene(harness.GetEngine());
        harness.StartScene("SceneBoardGen");
        script = harness.Find("ScreenBoardGen").GetBehaviour<BivoBoardGenScreenScript>();
        ASSERT_NE(script, nullptr);
        // Drops what the start logged; several tests compare the whole log.
        log.Clear();
    }
    // The variable belongs to the process and would reach later tests, so its old value comes
    // back, or it is removed if there was none.
    void TearDown() override {
        if (previousDataDir) {
            setenv("BIVO_DATA_DIR", previousDataDir->c_str(), 1);
        } else {
            unsetenv("BIVO_DATA_DIR");
        }
        fs::remove_all(dataDir);
    }

    TextInput& Input(const char* path) { return *harness.Find(path).GetBehaviour<TextInput>(); }
    void SetRange(const std::string& first, const std::string& last) {
        Input(board_gen_layout::PATH_INPUT_FIRST_BOARD_NUM).SetText(first);
        Input(board_gen_layout::PATH_INPUT_LAST_BOARD_NUM).SetText(last);
    }
    void ClickGenerate() {
        harness.Find(board_gen_layout::PATH_BUTTON_GENERATE).GetBehaviour<Button>()->Click();
    }
    // Directory order is unspecified, so tests use this only for emptiness, a count or a single
    // name.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    fs::path FileOf(const std::string& name) const { return dataDir / (name + ".txt"); }

    // Declared before the harness, so it is built earlier and destroyed later and captures for the
    // harness's whole life.
    LogCapture log;
    fs::path dataDir;
    std::optional<std::string> previousDataDir;
    HeadlessHarness harness;
    BivoBoardGenScreenScript* script = nullptr;
};

// A last number one below the first is a valid empty range, not an error: all six lists are still
// written, each with no lines.
TEST_F(BoardGenScreenTest, EmptyRangeWritesSixEmptyFilesAfterOneSecond) {
    SetRange("1", "0");
    ClickGenerate();
    EXPECT_EQ(script->GetRunningGenerations(), 1);
    // Frame 23 is the last one inside the first second; the next step completes it and must write
    // everything.
    harness.Step(23);
    EXPECT_TRUE(FolderEntries().empty()) << "written before the first second was over";
    harness.Step(1);

    std::vector<std::string> expectedLog;
    for (const auto& name : FILE_NAMES) {
        ASSERT_TRUE(fs::exists(FileOf(name))) << name;
        EXPECT_EQ(fs::file_size(FileOf(name)), 0u) << name;
        expectedLog.push_back("Writing boards... Diff[" + name + "] Count[0] Path[" +
                              FileOf(name).string() + "]");
    }
    // Comparing the whole log checks the order of the lists as well as that nothing else was
    // logged.
    EXPECT_EQ(log.Lines(), expectedLog);
    EXPECT_EQ(FolderEntries().size(), 6u) << "no temporary file stays behind";
    EXPECT_EQ(script->GetRunningGenerations(), 0);
}

// Board 1 of EASY is the fixed tutorial board, so the range 1 to 3 leaves two boards that are
// really generated.
TEST_F(BoardGenScreenTest, EasyOnlyRunWritesTutorialAndTwoFourByFourBoards) {
    // Switch off every difficulty but EASY with the toggles themselves.
    for (const auto diff : {BivoDifficultyType::MEDIUM, BivoDifficultyType::HARD,
                            BivoDifficultyType::EXTREME, BivoDifficultyType::INSANE}) {
        // Tapping the node tests the way from input to setting; the stored selection and the
        // visible check mark must both change.
        harness.TapNode(harness.Find(board_gen_layout::TogglePath(diff)));
        EXPECT_FALSE(script->IsDiffSelected(diff));
        EXPECT_FALSE(harness
                         .Find(board_gen_layout::TogglePath(diff) + "/" +
                               board_gen_layout::TOGGLE_CHECK_NAME)
                         .IsActiveSelf());
    }
    EXPECT_TRUE(script->generateEasy);
    EXPECT_TRUE(harness
                    .Find(board_gen_layout::TogglePath(BivoDifficultyType::EASY) + "/" +
                          board_gen_layout::TOGGLE_CHECK_NAME)
                    .IsActiveSelf());
    // An older list is replaced by the run's (empty) one.
    std::ofstream(FileOf("boards_hard")) << "old list\n";

    SetRange("1", "3");
    ClickGenerate();
    // One second, then three frames after each of the three board numbers.
    harness.Step(24 + 3 * 3 - 1);
    // This is frame 32 of 33: 24 for the first second and 3 x 3 for the board numbers. Nothing may
    // appear before the last of them.
    EXPECT_FALSE(fs::exists(FileOf("boards_easy")));
    harness.Step(1);
    ASSERT_TRUE(fs::exists(FileOf("boards_easy")));
    EXPECT_EQ(script->GetRunningGenerations(), 0);

    const auto easy = ReadLines(FileOf("boards_easy"));
    ASSERT_EQ(easy.size(), 3u);
    EXPECT_EQ(easy[0], TutorialLine());
    // Boards stand in number order without gaps, so board 2 is at index 1.
    for (std::int32_t boardNum : {2, 3}) {
        const std::string& line = easy[static_cast<std::size_t>(boardNum - 1)];
        const auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
        EXPECT_EQ(board->diffType, BivoDifficultyType::EASY) << line;
        EXPECT_EQ(board->boardNum, boardNum) << line;
        EXPECT_EQ(board->lines, 4) << line;
        EXPECT_EQ(board->cols, 4) << line;
        EXPECT_EQ(board->numTrees, 3) << line;
        EXPECT_TRUE(BivoBoardgenSolver::RunSolver(line)) << line;
    }
    // Lists of switched off difficulties are written too. Size 0 for boards_hard shows that the
    // old text was replaced and not kept or added to.
    for (const char* name : {"boards_medium", "boards_hard", "boards_extreme", "boards_insane"}) {
        EXPECT_EQ(fs::file_size(FileOf(name)), 0u) << name;
    }
    // Rejected boards are EASY boards of this run that the solver cannot finish.
    for (const auto& line : ReadLines(FileOf("failed_solver"))) {
        const auto board = BivoStaticBoardRaw::BuildFromTextLine(line, true);
        EXPECT_EQ(board->diffType, BivoDifficultyType::EASY) << line;
        EXPECT_TRUE(board->boardNum == 2 || board->boardNum == 3) << line;
        EXPECT_FALSE(BivoBoardgenSolver::RunSolver(line)) << line;
    }
    EXPECT_TRUE(log.Contains("Writing boards... Diff[boards_easy] Count[3] Path[" +
                             FileOf("boards_easy").string() + "]"));
}

// Takes the number of failures from the log and derives from it both the length of the run in
// frames and the number of rejected boards.
TEST_F(BoardGenScreenTest, ExtremeRunCountsFailedTriesAndGivesAFrameAfterTheFourth) {
    for (const auto diff : {BivoDifficultyType::EASY, BivoDifficultyType::MEDIUM,
                            BivoDifficultyType::HARD, BivoDifficultyType::INSANE}) {
        script->SetDiffSelected(diff, false);
    }
    // A seed whose first EXTREME board needs 40 failed attempts first.
    script->randomSeed = EXTREME_SEED;
    SetRange("1", "1");
    ClickGenerate();
    int frames = 0;
    // The limit keeps a run that never ends from hanging the test; the assertion after the loop
    // then fails.
    while (script->GetRunningGenerations() > 0 && frames < 5000) {
        harness.Step(1);
        ++frames;
    }
    ASSERT_EQ(script->GetRunningGenerations(), 0);

    const std::string prefix = "EXTREME-1: Generated Size[19] after ";
    // rfind with position 0 tests whether the line starts with the prefix. The search needs begin
    // and end of one container, so Lines() must not return a new list each time.
    const auto found = std::find_if(log.Lines().begin(), log.Lines().end(),
                                    [&](const auto& l) { return l.rfind(prefix, 0) == 0; });
    ASSERT_NE(found, log.Lines().end());
    // stoi stops at the first character that is no digit, so the rest of the line is checked by
    // rebuilding it below.
    const int tries = std::stoi(found->substr(prefix.size()));
    EXPECT_EQ(*found, prefix + std::to_string(tries) + " tries");
    EXPECT_GE(tries, 4) << "pick a seed with more failures";
    // One frame after the failures counted 3, 103, 203, ... before their increment.
    const int yieldFrames = tries <= 3 ? 0 : (tries - 4) / 100 + 1;
    // With 40 failures, (40 - 4) / 100 + 1 gives one extra frame and 24 + 1 + 3 = 28 in all. The
    // 104th failure would be the first to add a second one.
    EXPECT_EQ(frames, 24 + yieldFrames + 3);

    const auto extreme = ReadLines(FileOf("boards_extreme"));
    ASSERT_EQ(extreme.size(), 1u);
    EXPECT_TRUE(BivoBoardgenSolver::RunSolver(extreme[0]));
    const auto failed = ReadLines(FileOf("failed_solver"));
    // The logged number counts failures only, not the final success, so it equals the number of
    // rejected lines.
    ASSERT_EQ(failed.size(), static_cast<std::size_t>(tries));
    for (const auto& line : failed) {
        const auto board = BivoStaticBoardRaw::BuildFromTextLine(line, false);
        EXPECT_EQ(board->diffType, BivoDifficultyType::EXTREME);
        EXPECT_EQ(board->lines, 19);
    }
}

// One text for the debug field and the single log line it must produce; the name only marks the
// case in a failure message.
struct DebugSolverCase {
    const char* name;
    std::string line;
    std::string expectedLog;
};

TEST_F(BoardGenScreenTest, DebugSolverLogsItsAnswerOrTheLinesError) {
    // Len means different things: "1;1;5;5" has 7 characters, while the next text is long enough
    // but has 7 fields. In the last case the fifth field announces 4 trees and the list
    // 3,2,5,10,16 holds five.
    const std::vector<DebugSolverCase> cases = {
        {"tutorial board", TutorialLine(), "Match solvable? True"},
        // Two trees one above the other: the counts allow two tent layouts, so no deduction.
        {"two layouts", "1;2;4;4;2;1,5;1,1,0,0;1,0,1,0;2,4;;;", "Match solvable? False"},
        {"too short", "1;1;5;5", "Static Board string - string too small! Len[7]"},
        {"missing fields", "1;1;5;5;5;3,2,5,10,16;2,1",
         "Static Board string - not enough fields!! Len[7]"},
        {"tree count", "1;1;5;5;4;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;",
         "ERROR parsing static board: numTrees doesnt match trees len: 5"},
    };
    Node& button = harness.Find(board_gen_layout::PATH_BUTTON_RUN_DEBUG_SOLVER);
    for (const auto& c : cases) {
        // The cases share one screen and one log, so each must start empty for the comparison with
        // exactly one line.
        log.Clear();
        Input(board_gen_layout::PATH_INPUT_BOARD_RAW_TEXT).SetText(c.line);
        harness.TapNode(button);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.expectedLog}) << c.name;
    }
    EXPECT_TRUE(FolderEntries().empty());
}

// The two range texts and the only line the refused run may log.
struct BadRangeCase {
    std::string first;
    std::string last;
    std::string expectedLog;
};

// The first four cases are not 32-bit integers: letters, nothing, a trailing letter, too many
// digits. The last two are readable but pass the lower or the upper bound by one.
TEST_F(BoardGenScreenTest, BadBoardNumberStopsTheRunWithOneLineAndNoFiles) {
    const std::vector<BadRangeCase> cases = {
        {"abc", "3", "Board generation stopped: Invalid integer: [abc]"},
        {"", "3", "Board generation stopped: Invalid integer: []"},
        {"1", "2x", "Board generation stopped: Invalid integer: [2x]"},
        {"1", "99999999999", "Board generation stopped: Invalid integer: [99999999999]"},
        {"0", "2", "Board generation stopped: Board numbers must be within 1 and 99999: 0 / 2"},
        {"99999", "100000",
         "Board generation stopped: Board numbers must be within 1 and 99999: 99999 / 100000"},
    };
    for (const auto& c : cases) {
        log.Clear();
        SetRange(c.first, c.last);
        ClickGenerate();
        // Two seconds go past the moment when an accepted run would write its files, so a run that
        // wrongly went on would show up.
        harness.StepSeconds(2.0);  // the screen keeps running
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.expectedLog}) << c.first << " " << c.last;
        EXPECT_EQ(script->GetRunningGenerations(), 0);
    }
    EXPECT_TRUE(FolderEntries().empty());
}

// Real files, except that renaming one chosen list fails as a full disk would.
class FailingMoveFiles : public PosixFileOperations {
public:
    explicit FailingMoveFiles(std::string failingName) : failingName_(std::move(failingName)) {}
    void Move(const fs::path& from, const fs::path& to) override {
        // Compares the bare file name, extension included. It throws before the real move, so the
        // source file is still there and the code under test has to remove it.
        if (to.filename() == failingName_) {
            throw StorageError("No space left on device (Move " + to.string() + ")");
        }
        PosixFileOperations::Move(from, to);
    }

private:
    std::string failingName_;
};

// The lists are moved in order, so EASY is complete when the second one fails; it stays, and the
// later lists never appear.
TEST_F(BoardGenScreenTest, FailedWriteIsLoggedAndLeavesNoTemporaryFile) {
    FailingMoveFiles files("boards_medium.txt");
    // The script gets only a pointer, so the object must live until the run is over, which the
    // last check confirms.
    script->files = &files;
    SetRange("1", "0");
    ClickGenerate();
    harness.StepSeconds(1.5);

    // Only the last line is compared, because lines about lists written before the failure may
    // precede it.
    EXPECT_EQ(log.Lines().back(), "Board generation stopped: No space left on device (Move " +
                                      FileOf("boards_medium").string() + ")");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"boards_easy.txt"});
    EXPECT_EQ(script->GetRunningGenerations(), 0);
}

}  // namespace
}  // namespace bivo
