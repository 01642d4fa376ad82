// A seed names its boards for good: generation runs give, line for line, the boards (and the same
// failed list) that they gave when tests/data/pinned_boards.txt was written. Any speed-up of the
// generator has to keep every random draw in its place to pass. Each version of the fill has its
// own runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/board_raw.h"
#include "solver/board_gen_run.h"

namespace bivo {
namespace {

struct PinnedRun {
    std::uint64_t seed = 0;
    std::string diff;
    std::int32_t first = 0;
    std::int32_t last = 0;
    BivoBoardgenVersion version = BivoBoardgenVersion::V1;
    std::vector<std::string> boards;
    std::size_t failedCount = 0;
    std::string failedDigest;
};

// FNV-1a over the failed list's lines, each ended by a newline, as 16 hex digits.
std::string Digest(const BivoBoardGenRunResult::BoardList& boards) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](char c) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    };
    for (const auto& board : boards) {
        for (const char c : board->BuildTextLine()) {
            add(c);
        }
        add('\n');
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The fixture: "run SEED DIFF FIRST LAST [VERSION]" (version v1 if not given), its "board LINE"s in
// board order, then "failed COUNT DIGEST"; lines starting with # are comments.
std::vector<PinnedRun> ReadPinnedRuns() {
    std::ifstream in(std::string(BIVO_TEST_DATA_DIR) + "/pinned_boards.txt");
    EXPECT_TRUE(in) << "missing tests/data/pinned_boards.txt";
    std::vector<PinnedRun> runs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "run") {
            runs.emplace_back();
            words >> runs.back().seed >> runs.back().diff >> runs.back().first >> runs.back().last;
            std::string version;
            if (words >> version) {
                runs.back().version = BivoBoardgenVersionMethods::GetTypeFromString(version);
            }
        } else if (kind == "board") {
            runs.back().boards.push_back(line.substr(6));
        } else if (kind == "failed") {
            words >> runs.back().failedCount >> runs.back().failedDigest;
        }
    }
    return runs;
}

TEST(PinnedBoards, EachSeedGivesTheBoardsItGaveBefore) {
    const auto runs = ReadPinnedRuns();
    ASSERT_GE(runs.size(), 5u);
    bool has33 = false;
    bool has33V2 = false;
    for (const PinnedRun& pinned : runs) {
        SCOPED_TRACE("seed " + std::to_string(pinned.seed) + " " + pinned.diff + " " +
                     BivoBoardgenVersionMethods::GetStringOfType(pinned.version));
        const BivoDifficultyType diff = BivoDifficultyTypeMethods::GetTypeFromString(pinned.diff);
        BivoBoardGenRunSettings settings;
        settings.firstBoardNum = pinned.first;
        settings.lastBoardNum = pinned.last;
        settings.selected = {false, false, false, false, false};
        settings.selected[static_cast<std::size_t>(diff)] = true;
        settings.jobs = 2;
        settings.seed = pinned.seed;
        settings.version = pinned.version;
        const auto result = BivoBoardGenRun(settings).Run();
        const auto& boards = result.boards[static_cast<std::size_t>(diff)];
        ASSERT_EQ(boards.size(), pinned.boards.size());
        for (std::size_t i = 0; i < boards.size(); ++i) {
            EXPECT_EQ(boards[i]->BuildTextLine(), pinned.boards[i]) << "board " << i;
            has33 = has33 || (boards[i]->lines == 33 && pinned.version == BivoBoardgenVersion::V1);
            has33V2 =
                has33V2 || (boards[i]->lines == 33 && pinned.version == BivoBoardgenVersion::V2);
        }
        EXPECT_EQ(result.failedSolver.size(), pinned.failedCount);
        EXPECT_EQ(Digest(result.failedSolver), pinned.failedDigest);
    }
    EXPECT_TRUE(has33) << "the pinned runs should include a 33 x 33 board";
    EXPECT_TRUE(has33V2) << "the pinned version 2 runs should include a 33 x 33 board";
}

}  // namespace
}  // namespace bivo
