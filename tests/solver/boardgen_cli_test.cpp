/*
 * Runs the board tool's command line inside the test process and checks its exit code, both output
 * streams and the files it leaves. RunCli passes string streams to RunBoardgenCli, and the fixture
 * gives each test its own folder for generated files. The generate tests read those files back and
 * compare them between runs, or with a direct BivoBoardGenRun. The last two tests drive
 * BivoProgressBar on its own with made-up progress values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boardgen_cli.h"
#include "model/board_raw.h"
#include "progress_bar.h"
#include "solver/board_gen_run.h"

namespace bivo {
namespace {

namespace fs = std::filesystem;

struct CliResult {
    int code = 0;
    std::string out;
    std::string err;
};

// Callers leave out the program name, which is put in front here as argv[0].
CliResult RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "bivo-boardgen");
    // These pointers refer into the strings of args, so args must not change once the loop has
    // started.
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    CliResult result;
    result.code = RunBoardgenCli(static_cast<int>(argv.size()), argv.data(), out, err, false);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Binary mode keeps line ends as written, so comparisons are byte for byte. A file that can't be
// opened reads as an empty string, just like an empty file; tests that care check existence or
// line counts as well.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no extra entry and an empty text gives no lines, so the size equals the
// number of boards in a file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class BoardgenCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders. The folder is only cleared here, not created, so a generate test also shows
        // that the tool creates its output folder.
        folder_ = fs::temp_directory_path() /
                  ("bivo-boardgen-test-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// The order matters: it is the order in which the tool writes the files, and tests pick entries by
// position, such as index 2 for the hard boards.
const std::vector<std::string> FILE_NAMES = {"boards_easy.txt",   "boards_medium.txt",
                                             "boards_hard.txt",   "boards_extreme.txt",
                                             "boards_insane.txt", "failed_solver.txt"};

TEST_F(BoardgenCli, HelpNamesBothCommands) {
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("generate"), std::string::npos);
    EXPECT_NE(help.out.find("solve"), std::string::npos);
    const CliResult generateHelp = RunCli({"generate", "--help"});
    EXPECT_EQ(generateHelp.code, 0);
    EXPECT_NE(generateHelp.out.find("--seed"), std::string::npos);
    EXPECT_NE(generateHelp.out.find("--jobs"), std::string::npos);
}

TEST_F(BoardgenCli, VersionIsOneLineWithTheProjectVersion) {
    const CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.code, 0);
    // The macro has to be a string literal, since it is joined with its neighbours at compile
    // time.
    EXPECT_EQ(version.out, "bivo-boardgen " BIVO_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// Solve reports an unsolvable board as a normal result: the exit code stays 0 and the answer is in
// the output text.
TEST_F(BoardgenCli, SolveLogsTheAnswer) {
    const CliResult tutorial =
        RunCli({"solve", "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;"});
    EXPECT_EQ(tutorial.code, 0);
    EXPECT_EQ(tutorial.out, "Match solvable? True\n");
    const CliResult impossible = RunCli({"solve", "1;2;4;4;2;2,12;0,0,1,1;1,1,0,0;;;;"});
    EXPECT_EQ(impossible.code, 0);
    EXPECT_EQ(impossible.out, "Match solvable? False\n");
}

struct BadCommand {
    std::vector<std::string> args;
    int code;
    std::string message;
};

// Exit code 2 stands for a wrong command line, 1 for a board text that can't be used or an output
// folder that can't be had.
TEST_F(BoardgenCli, BadInputGivesOneErrorLineAndNoFiles) {
    const std::string file = (folder_ / "plain-file").string();
    fs::create_directories(folder_);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool runs. It then serves as an output path that is no folder, and as a parent under which
    // no folder can be created.
    std::ofstream(file) << "x";
    const std::vector<BadCommand> cases = {
        {{"solve", "1;2;5;5"}, 1, "Static Board string - string too small! Len[7]"},
        {{"solve", "1;2;5;5;3;1,2;2,1,0,2,0;2,0,2,0,1;;;;"},
         1,
         "ERROR parsing static board: numTrees doesnt match trees len: 2"},
        {{"solve", "1;2;3;3;0;;0,0,0;1,0,0;;;;"},
         1,
         "Has more tents than possible blocks!! Col: 0"},
        {{"generate", "--first", "abc", "--last", "3"}, 2, "--first must be a decimal integer"},
        {{"generate", "--first", "1", "--last", "3x"}, 2, "--last must be a decimal integer"},
        {{"generate", "--first", "0", "--last", "3"}, 2, "--first must be at least 1"},
        {{"generate", "--first", "1", "--last", "2", "--diff", "easy,hardest"},
         2,
         "unknown difficulty 'hardest'"},
        {{"generate", "--first", "1", "--last", "2", "--jobs", "0"},
         2,
         "--jobs must be at least 1"},
        {{"generate", "--first", "1", "--last", "2", "--out", file}, 1, "is not a folder"},
        {{"generate", "--first", "1", "--last", "2", "--out", file + "/sub"},
         1,
         "cannot create folder"},
        {{"generate", "--last", "2"}, 2, "--first is required"},
        {{"generate", "--first", "1", "--last", "2", "--generator", "v3"},
         2,
         "--generator must be v1 or v2"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.code, c.code) << c.args[0] << " " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // rfind with position 0 can match only at the start, so this is a prefix test that doesn't
        // search the rest of the text.
        EXPECT_EQ(result.err.rfind("bivo-boardgen: ", 0), 0u) << result.err;
    }
    EXPECT_FALSE(fs::exists(file + "/sub"));
    // The one entry is plain-file itself; a refused command must not leave anything beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A last number just below the first means an empty range and not an error, and all six files are
// still written.
TEST_F(BoardgenCli, EmptyRangeWritesSixEmptyFiles) {
    const CliResult result =
        RunCli({"generate", "--first", "1", "--last", "0", "--out", folder_.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    for (const auto& name : FILE_NAMES) {
        ASSERT_TRUE(fs::exists(folder_ / name)) << name;
        EXPECT_EQ(fs::file_size(folder_ / name), 0u) << name;
    }
    // One line before each file, in the order the files are written.
    std::vector<std::string> writing;
    for (const auto& line : Lines(result.out)) {
        if (line.rfind("Writing boards... ", 0) == 0) {
            writing.push_back(line);
        }
    }
    ASSERT_EQ(writing.size(), 6u);
    EXPECT_EQ(writing[0], "Writing boards... Diff[boards_easy] Count[0] Path[" +
                              fs::absolute(folder_ / "boards_easy.txt").string() + "]");
    EXPECT_NE(writing[5].find("Diff[failed_solver] Count[0]"), std::string::npos);
}

TEST_F(BoardgenCli, OnlyEasyGivesTheTutorialBoardAndTwoSmallBoards) {
    // Board 1 comes out as the fixed tutorial board although a seed is given; boards 2 and 3 are
    // generated, so just their number, 4x4 size and tree count are checked.
    const CliResult result = RunCli({"generate", "--first", "1", "--last", "3", "--diff", "easy",
                                     "--seed", "12", "--out", folder_.string(), "--quiet"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto easy = Lines(ReadFile(folder_ / "boards_easy.txt"));
    ASSERT_EQ(easy.size(), 3u);
    EXPECT_EQ(easy[0], "1;1;5;5;5;3,2,5,10,16;2,1,0,2,0;2,0,2,0,1;4,7,0,15,17;;;");
    EXPECT_EQ(easy[1].rfind("1;2;4;4;3;", 0), 0u) << easy[1];
    EXPECT_EQ(easy[2].rfind("1;3;4;4;3;", 0), 0u) << easy[2];
    for (const auto& name :
         {"boards_medium.txt", "boards_hard.txt", "boards_extreme.txt", "boards_insane.txt"}) {
        EXPECT_EQ(fs::file_size(folder_ / name), 0u) << name;
    }
    for (const auto& failed : Lines(ReadFile(folder_ / "failed_solver.txt"))) {
        EXPECT_EQ(failed.rfind("1;", 0), 0u) << failed;
    }
    // Anything left under another extension, such as a temporary file, would fail here.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
    }
    EXPECT_TRUE(result.err.empty()) << result.err;
}

// The single-threaded run becomes the reference for the run with four jobs. All six files are
// compared, so the order of boards and the list of failed ones must not depend on which thread
// finishes first.
TEST_F(BoardgenCli, SameSeedGivesTheSameFilesOnAnyNumberOfThreads) {
    std::vector<std::string> first;
    for (const char* jobs : {"1", "4"}) {
        const fs::path out = folder_ / jobs;
        const CliResult result =
            RunCli({"generate", "--first", "1", "--last", "12", "--diff", "easy,medium,hard",
                    "--seed", "77", "--jobs", jobs, "--out", out.string(), "--quiet"});
        ASSERT_EQ(result.code, 0) << result.err;
        std::vector<std::string> texts;
        for (const auto& name : FILE_NAMES) {
            texts.push_back(ReadFile(out / name));
        }
        if (first.empty()) {
            first = texts;
            // Without this count, two runs that wrote nothing would compare as equal.
            EXPECT_EQ(Lines(texts[2]).size(), 12u);
        } else {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(texts[i], first[i]) << FILE_NAMES[i];
            }
        }
    }
}

TEST_F(BoardgenCli, GeneratorOptionChoosesTheFillAndVersionOneIsTheDefault) {
    std::vector<std::string> texts;
    // The first element names its type because the bare braces after it give the compiler nothing
    // to deduce one from.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, {"--generator", "v1"}, {"--generator", "v2"}}) {
        // texts grows by one per run, so the runs write to folders 0, 1 and 2 and can't overwrite
        // each other.
        const fs::path out = folder_ / std::to_string(texts.size());
        std::vector<std::string> args = {"generate", "--first", "20",         "--last", "23",
                                         "--diff",   "hard",    "--seed",     "13",     "--jobs",
                                         "2",        "--out",   out.string(), "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliResult result = RunCli(args);
        ASSERT_EQ(result.code, 0) << result.err;
        // The log has to name the generator exactly when v2 was asked for. The size test comes
        // first because extra is empty in the default run and extra[1] would not exist.
        EXPECT_EQ(result.out.find("generator v2") != std::string::npos,
                  extra.size() == 2 && extra[1] == "v2")
            << result.out;
        texts.push_back(ReadFile(out / "boards_hard.txt"));
    }
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_NE(texts[2], texts[0]);
    // The same range, seed and difficulty are run through the library directly, which ties the
    // file's text to the V2 setting and not merely to being different from v1.
    BivoBoardGenRunSettings settings;
    settings.firstBoardNum = 20;
    settings.lastBoardNum = 23;
    settings.selected = {false, false, true, false, false};
    settings.seed = 13;
    settings.version = BivoBoardgenVersion::V2;
    std::string v2;
    const auto result = BivoBoardGenRun(settings).Run();
    for (const auto& board : result.boards[2]) {
        v2 += board->BuildTextLine() + "\n";
    }
    EXPECT_EQ(texts[2], v2);
}

TEST(BoardgenProgress, TextShowsBoardsAttemptsAndTimeLeft) {
    BivoBoardGenProgress progress;
    progress.boardsDone = 5;
    progress.boardsTotal = 20;
    progress.attempts = 1234;
    // 5 of 20 boards in 10 seconds is 2 seconds a board, so the 15 left take about 30 seconds. A
    // quarter of a bar 4 wide is one mark.
    EXPECT_EQ(BivoProgressBar::BuildText(progress, 10.0, 4),
              "[#...] 5/20 boards | 1234 attempts | 0:10 elapsed | ~0:30 left");
    // With no board done there is no rate to estimate from, so the time left stays open. Width 0
    // drops the bar and its brackets.
    progress.boardsDone = 0;
    EXPECT_EQ(BivoProgressBar::BuildText(progress, 3.0, 0),
              "0/20 boards | 1234 attempts | 0:03 elapsed | ~--:-- left");
    // 3725 is 1 * 3600 + 2 * 60 + 5; the hours appear once there are some.
    EXPECT_EQ(BivoProgressBar::FormatDuration(3725), "1:02:05");
}

TEST(BoardgenProgress, LogLinesClearTheBarOnATerminal) {
    // Separate streams show that the log line goes to out while drawing and clearing go to err.
    std::ostringstream err;
    std::ostringstream out;
    BivoProgressBar bar(err, true, true);
    BivoBoardGenProgress progress;
    progress.boardsTotal = 2;
    bar.Update(progress, 1.0);
    bar.Print(out, "a log line");
    EXPECT_EQ(out.str(), "a log line\n");
    const std::string drawn = err.str();
    // Drawn, cleared before the line, drawn again after it.
    const std::size_t clear = drawn.find("\r\x1b[K");
    ASSERT_NE(clear, std::string::npos);
    // find gives the first drawing and rfind the last. If the bar were drawn just once, both would
    // give the same position and one of the two checks would fail.
    EXPECT_LT(drawn.find("0/2 boards"), clear);
    EXPECT_GT(drawn.rfind("0/2 boards"), clear);
    // Once finished, the bar stays on its own line and is not drawn again.
    bar.Finish();
    // Remembering the length lets the check below look at just what was written after Finish,
    // which must be nothing, while Print still passes its line on to out.
    const std::size_t before = err.str().size();
    bar.Print(out, "after the run");
    bar.Update(progress, 2.0);
    EXPECT_EQ(err.str().substr(before), "");
    EXPECT_EQ(out.str(), "a log line\nafter the run\n");
}

}  // namespace
}  // namespace bivo
