#pragma once

// What the fuzz targets share: the game's log kept quiet, a finding reported in one line, a save
// manager host and an in-memory data folder, the shipped resources, and a player who taps a few
// squares of a match, undoes one and has the whole board checked.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/current_match.h"
#include "persistence/save_manager_host.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/file_operations.h"
#include "platform/storage/resource_locator.h"
#include "platform/storage/storage_error.h"

namespace bivo::fuzz {

// The last error line the game logged (kept, not written).
inline std::string& LastLoggedError() {
    static std::string line;
    return line;
}

// The game writes a line for every refused input; millions of inputs would fill the disk.
inline void QuietLogs() {
    static const bool once = [] {
        Log::SetSink([](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) {
                LastLoggedError() = line;
            }
        });
        Log::SetDevelopmentBuild(false);
        return true;
    }();
    (void)once;
}

// An exception the game does not catch at that point would stop it: a finding.
[[noreturn]] inline void Finding(const char* where, const std::exception& e) {
    std::fprintf(stderr, "FINDING in %s: %s\n", where, e.what());
    std::abort();
}

[[noreturn]] inline void Finding(const char* where, const std::string& what) {
    std::fprintf(stderr, "FINDING in %s: %s\n", where, what.c_str());
    std::abort();
}

// A 64-bit seed made from the input, so that the moves follow the input.
inline std::uint64_t SeedOf(std::string_view data) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : data) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

// The game manager as the save manager sees it, with a still clock and seeded numbers.
class FuzzSaveHost : public BivoSaveManagerHost {
public:
    explicit FuzzSaveHost(std::uint64_t seed = 1) : random(seed) {}
    BivoDifficultyType GetSelectedDiff() const override { return selectedDiff; }
    std::int32_t GetSelectedBoardNum() const override { return selectedBoardNum; }
    void SetCurrentMatch(std::unique_ptr<BivoCurrentMatch> match) override {
        currentMatch = std::move(match);
    }
    BivoMatchEnvironment BuildMatchEnvironment() override {
        BivoMatchEnvironment env;
        env.clock = &clock;
        env.random = &random;
        return env;
    }
    void ReportError(const std::string&, const std::string&) override {}

    BivoDifficultyType selectedDiff = BivoDifficultyType::EASY;
    std::int32_t selectedBoardNum = -1;
    std::unique_ptr<BivoCurrentMatch> currentMatch;
    ManualClock clock;
    SeededRandom random;
};

// A data folder in memory: the save files a fuzz input writes never touch the disk.
class MemoryFiles : public FileOperations {
public:
    bool Exists(const std::filesystem::path& path) override { return files.count(path) > 0; }
    std::string ReadAllText(const std::filesystem::path& path) override {
        const auto found = files.find(path);
        if (found == files.end()) {
            throw StorageError("read " + path.string() + ": no such file");
        }
        return found->second;
    }
    std::vector<std::string> ReadAllLines(const std::filesystem::path& path) override {
        return SplitTextLines(ReadAllText(path));
    }
    void WriteAllText(const std::filesystem::path& path, std::string_view text) override {
        files[path] = std::string(text);
    }
    void Delete(const std::filesystem::path& path) override { files.erase(path); }
    void Move(const std::filesystem::path& from, const std::filesystem::path& to) override {
        files[to] = ReadAllText(from);
        files.erase(from);
    }
    void ReplaceWithBackup(const std::filesystem::path& source,
                           const std::filesystem::path& destination,
                           const std::filesystem::path& backup) override {
        if (Exists(destination)) {
            files[backup] = files[destination];
        }
        Move(source, destination);
    }

    std::map<std::filesystem::path, std::string> files;
};

// The shipped resources, read once.
inline const ResourceLocator& ShippedResources() {
    static const ResourceLocator locator(ResourceLocator::FindResourcesFolder());
    return locator;
}

// A player taps a few squares and trees (chosen by the seed), undoes the last tap, and the whole
// board is checked, as the match screen would do over a few seconds.
inline void PlayAFewMoves(BivoCurrentMatch& match, std::uint64_t seed) {
    SeededRandom random(seed);
    for (int tap = 0; tap < 6; ++tap) {
        const std::int32_t line = random.Range(0, match.numLines);
        const std::int32_t col = random.Range(0, match.numCols);
        if (match.HasTreeAt(line, col)) {
            match.HandleToggleLinkAtTree(line, col);
        } else {
            match.HandleToggleSquare(line, col);
        }
        match.RunSquareValidationsHelper(line, col, true);
    }
    match.UndoLastMove();
    match.RunSquareValidationsHelper(-1, -1, false);
    // The issue display asks for the issue to show, and where each one is, as it shows them.
    if (const auto issue = match.GetAndConsumeNextValidationError()) {
        match.GetIndexOfIssue(issue.get());
        match.IsValidationErrorStillApplicable(issue.get());
    }
    match.BuildNewHint();
    match.BuildOngoingSaveData();
    match.BuildFinishedMatchData();
}

}  // namespace bivo::fuzz
