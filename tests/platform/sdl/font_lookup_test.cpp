// The game's font faces are found through fontconfig, with Debian's DejaVu path when it finds none.
#include "platform/sdl/font_lookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/storage/temp_folder.h"

namespace bivo {
namespace {

using testing::TempFolder;
using testing::WriteFileText;

// A fontconfig configuration that knows only the fonts in folder/fonts (copies of the DejaVu
// faces when withFaces) and keeps its cache in the folder; returns the configuration file.
std::filesystem::path FontFolderConfig(const TempFolder& folder, bool withFaces) {
    const std::filesystem::path fonts = folder / "fonts";
    std::filesystem::create_directories(fonts);
    if (withFaces) {
        std::filesystem::copy_file(DEJAVU_SANS_FILE, fonts / "DejaVuSans.ttf");
        std::filesystem::copy_file(DEJAVU_SANS_BOLD_FILE, fonts / "DejaVuSans-Bold.ttf");
    }
    const std::filesystem::path config = folder / "fonts.conf";
    WriteFileText(config, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts.string() +
                              "</dir><cachedir>" + (folder / "cache").string() +
                              "</cachedir></fontconfig>\n");
    return config;
}

TEST(FontLookup, FontconfigPicksEachFaceFromTheFoldersItKnows) {
    TempFolder folder;
    const std::filesystem::path config = FontFolderConfig(folder, true);
    EXPECT_EQ(FontconfigFile("DejaVu Sans", config),
              (folder / "fonts" / "DejaVuSans.ttf").string());
    EXPECT_EQ(FontconfigFile("DejaVu Sans:bold", config),
              (folder / "fonts" / "DejaVuSans-Bold.ttf").string());
}

TEST(FontLookup, NoFontKnownOrNoConfigurationFindsNothing) {
    TempFolder folder;
    EXPECT_EQ(FontconfigFile("DejaVu Sans", FontFolderConfig(folder, false)), std::nullopt);
    EXPECT_EQ(FontconfigFile("DejaVu Sans", folder / "missing.conf"), std::nullopt);
}

// The defaults are asked once per run, so each case runs in a fresh run of this test program
// with FONTCONFIG_FILE naming its configuration.
TEST(FontLookupDeathTest, TheDefaultFacesAreFontconfigsElseDebiansDejaVuFiles) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool withFaces : {true, false}) {
        EXPECT_EXIT(
            {
                TempFolder folder;
                const std::filesystem::path config = FontFolderConfig(folder, withFaces);
                setenv("FONTCONFIG_FILE", config.c_str(), 1);
                const std::string regular =
                    withFaces ? (folder / "fonts" / "DejaVuSans.ttf").string() : DEJAVU_SANS_FILE;
                const std::string bold = withFaces
                                             ? (folder / "fonts" / "DejaVuSans-Bold.ttf").string()
                                             : DEJAVU_SANS_BOLD_FILE;
                const bool same =
                    DefaultFontFile(false) == regular && DefaultFontFile(true) == bold;
                if (!same) {
                    std::cerr << "defaults " << DefaultFontFile(false) << ", "
                              << DefaultFontFile(true) << "; expected " << regular << ", " << bold;
                }
                std::exit(same ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (withFaces ? "fontconfig's files" : "no font known to fontconfig");
    }
}

}  // namespace
}  // namespace bivo
