#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/data_folder.h"
#include "platform/storage/data_folder_lock.h"
#include "platform/storage/resource_locator.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/temp_folder.h"

namespace bivo {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteFileText;

TEST(DataFolder, EnvironmentDecidesInOrder) {
    struct Case {
        std::optional<std::string> bivo, xdg, home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/d/bivo", "/d/xdg", "/home/p", "/d/bivo"},
        {std::nullopt, "/d/xdg", "/home/p", "/d/xdg/bivo-tents"},
        {"", "/d/xdg", "/home/p", "/d/xdg/bivo-tents"},  // empty counts as unset
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/bivo-tents"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/bivo-tents"},
        // A relative XDG_DATA_HOME is no folder at all (the base-directory rules say to ignore
        // it); a relative folder named for the game is taken from where it was started, once.
        {std::nullopt, "data/xdg", "/home/p", "/home/p/.local/share/bivo-tents"},
        {"data/bivo", "/d/xdg", "/home/p", std::filesystem::current_path() / "data/bivo"},
    };
    for (const Case& c : cases) {
        ScopedEnv b("BIVO_DATA_DIR", c.bivo);
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(ResolveDataFolder(), c.expected);
    }
}

// Without any variable the folder is never one relative to where the game was started from:
// the platform's preferences folder, else the account's home folder from the password database.
TEST(DataFolder, WithoutVariablesThePlatformFolderThenTheAccountsHome) {
    ScopedEnv b("BIVO_DATA_DIR", std::nullopt);
    ScopedEnv x("XDG_DATA_HOME", std::nullopt);
    ScopedEnv h("HOME", std::nullopt);
    const std::filesystem::path fallback = ResolveDataFolder();
    EXPECT_TRUE(fallback.empty() || fallback.is_absolute()) << fallback;
    if (!fallback.empty()) {
        EXPECT_EQ(fallback.filename(), "bivo-tents");
    }

    int asked = 0;
    SetPlatformDataFolderSource([&asked] {
        ++asked;
        return std::filesystem::path("/platform/prefs/bivo-tents/");
    });
    EXPECT_EQ(ResolveDataFolder(), "/platform/prefs/bivo-tents/");
    {
        ScopedEnv home("HOME", "/home/p");  // a variable comes first, and the platform is not asked
        EXPECT_EQ(ResolveDataFolder(), "/home/p/.local/share/bivo-tents");
    }
    EXPECT_EQ(asked, 1);
    SetPlatformDataFolderSource([] { return std::filesystem::path(); });  // it has none
    EXPECT_EQ(ResolveDataFolder(), fallback);
    SetPlatformDataFolderSource({});
}

TEST(DataFolder, EnsureCreatesTheFolderOrFails) {
    TempFolder folder;
    {
        ScopedEnv b("BIVO_DATA_DIR", (folder / "deep" / "data").string());
        EXPECT_EQ(EnsureDataFolder(), folder / "deep" / "data");
        EXPECT_TRUE(std::filesystem::is_directory(folder / "deep" / "data"));
    }
    WriteFileText(folder / "file", "x");
    ScopedEnv b("BIVO_DATA_DIR", (folder / "file" / "data").string());
    EXPECT_THROW(EnsureDataFolder(), StorageError);
    EXPECT_THROW(EnsureFolderExists(std::filesystem::path()), StorageError);
}

TEST(DataFolderLock, OneHolderAtATimeAcrossProcesses) {
    TempFolder folder;
    {
        DataFolderLock first(folder.Path());
        EXPECT_EQ(first.GetState(), DataFolderLock::State::HELD);
        DataFolderLock second(folder.Path());
        EXPECT_EQ(second.GetState(), DataFolderLock::State::HELD_ELSEWHERE);

        // Another process sees it held too.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            DataFolderLock other(folder.Path());
            ::_exit(other.GetState() == DataFolderLock::State::HELD_ELSEWHERE ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Released with its holder.
    {
        DataFolderLock again(folder.Path());
        EXPECT_EQ(again.GetState(), DataFolderLock::State::HELD);
        // No file inside the folder takes part: removing or planting files lets nobody in.
        std::filesystem::remove(folder / "bivo-tents.lock");
        WriteFileText(folder / "bivo-tents.lock", "");
        DataFolderLock second(folder.Path());
        EXPECT_EQ(second.GetState(), DataFolderLock::State::HELD_ELSEWHERE);
    }

    WriteFileText(folder / "file", "x");
    DataFolderLock none(folder / "file");
    EXPECT_EQ(none.GetState(), DataFolderLock::State::UNAVAILABLE);
    EXPECT_NE(none.GetReason().find("Not a directory"), std::string::npos);
}

TEST(ResourceLocator, EnvironmentFolderFirstThenTheSourceTree) {
    TempFolder folder;
    {
        ScopedEnv r("BIVO_RESOURCES_DIR", folder.Path().string());
        EXPECT_EQ(ResourceLocator::FindResourcesFolder(), folder.Path());
    }
    ScopedEnv r("BIVO_RESOURCES_DIR", std::nullopt);
    // The test binary is not installed, so the compiled-in source folder is used.
    EXPECT_EQ(ResourceLocator::FindResourcesFolder(),
              std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR));
}

TEST(ResourceLocator, InstalledLayoutNextToTheExecutable) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "bin");
    ScopedEnv r("BIVO_RESOURCES_DIR", "");
    // Without share/bivo-tents beside bin/, and outside a build folder, resources/ here.
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(folder / "bin"),
              std::filesystem::path("resources"));
    const std::filesystem::path installed =
        (folder / "bin" / ResourceLocator::InstalledFolderFromExecutable()).lexically_normal();
    std::filesystem::create_directories(installed);
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(folder / "bin"), installed);
    {
        // $BIVO_RESOURCES_DIR still wins over an installed folder.
        ScopedEnv over("BIVO_RESOURCES_DIR", (folder / "mine").string());
        EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(folder / "bin"), folder / "mine");
    }
    // The usual install folders: bin/ and share/ side by side.
    EXPECT_EQ(ResourceLocator::InstalledFolderFromExecutable(),
              std::filesystem::path("../share/bivo-tents"));
}

TEST(ResourceLocator, BuildFolderNamesTheSourceTreeForItsProgramsOnly) {
    TempFolder build;
    std::filesystem::create_directories(build / "src" / "app");
    WriteFileText(build / ResourceLocator::BUILD_FOLDER_FILE, "/checkout/resources\n");
    ScopedEnv r("BIVO_RESOURCES_DIR", std::nullopt);
    // A program two folders below the top of its build folder, and one at the top.
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(build / "src" / "app"),
              std::filesystem::path("/checkout/resources"));
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(build.Path()),
              std::filesystem::path("/checkout/resources"));
    // An installed layout beside the program wins over the build folder's file.
    std::filesystem::create_directories(build / "share" / "bivo-tents");
    std::filesystem::create_directories(build / "bin");
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(build / "bin"),
              (build / "share" / "bivo-tents").lexically_normal());
    // The file is looked for only a few folders up, not anywhere above.
    std::filesystem::create_directories(build / "a" / "b" / "c" / "d");
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(build / "a" / "b" / "c" / "d"),
              std::filesystem::path("resources"));
}

TEST(ResourceLocator, TextResourcesByName) {
    TempFolder folder;
    WriteFileText(folder / "boards_easy.txt", "line one\nline two\n");
    std::filesystem::create_directories(folder / "Sounds");
    WriteFileText(folder / "Sounds" / "tap.wav", "RIFF");
    const ResourceLocator locator(folder.Path());

    EXPECT_EQ(locator.LoadTextResource("boards_easy"), "line one\nline two\n");
    EXPECT_EQ(locator.LoadTextResource("boards_medium"), std::nullopt);
    EXPECT_TRUE(locator.Exists("Sounds/tap.wav"));
    EXPECT_FALSE(locator.Exists("Sounds/none.wav"));
    EXPECT_EQ(locator.ResolvePath("Sounds/tap.wav"), folder / "Sounds" / "tap.wav");

    InMemoryTextResources memory;
    memory.Set("lang_EN", "KEY;text;;;");
    EXPECT_EQ(memory.LoadTextResource("lang_EN"), "KEY;text;;;");
    EXPECT_EQ(memory.LoadTextResource("lang_PT"), std::nullopt);
}

}  // namespace
}  // namespace bivo
