/*
 * Checks that IsProgramOnPath accepts a bare name only if one of the colon-separated folders holds
 * an executable file of that name. The test builds its own folder tree, runs a table of questions
 * against it and removes it.
 */
#include "platform/core/program_path.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bivo {
namespace {

TEST(ProgramPathTest, FindsOnlyExecutableFilesInTheListedFolders) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bivo_program_path_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "other");
    std::filesystem::create_directories(root / "bin" / "a-folder");
    // The unnamed stream is closed at the end of this statement, so the text is written before the
    // permissions change.
    std::ofstream(root / "bin" / "opener") << "#!/bin/sh\n";
    std::filesystem::permissions(root / "bin" / "opener", std::filesystem::perms::owner_all);
    std::ofstream(root / "other" / "plain") << "text\n";
    std::filesystem::permissions(root / "other" / "plain", std::filesystem::perms::owner_read);
    const std::string bin = (root / "bin").string();
    const std::string other = (root / "other").string();
    struct Case {
        const char* program;
        std::string path;
        bool found;
    };
    // The second row has its hit in the second folder, which shows that the search goes on after a
    // miss.
    const Case cases[] = {
        {"opener", bin, true},
        {"opener", other + ":" + bin, true},
        {"opener", other, false},
        {"opener", "", false},
        {"plain", other, false},               // not executable
        {"a-folder", bin, false},              // a folder, not a program
        {"bin/opener", root.string(), false},  // names, not paths
        {"", bin, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsProgramOnPath(c.program, c.path), c.found) << c.program << " in " << c.path;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace bivo
