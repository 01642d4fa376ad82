#include <gtest/gtest.h>

#include "platform/storage/data_folder.h"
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
    };
    for (const Case& c : cases) {
        ScopedEnv b("BIVO_DATA_DIR", c.bivo);
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(ResolveDataFolder(), c.expected);
    }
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
    // Without share/bivo-tents beside bin/, the source tree is used.
    EXPECT_EQ(ResourceLocator::FindResourcesFolderFrom(folder / "bin"),
              std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR));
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
