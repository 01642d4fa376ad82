// Where the game finds the licence notices it opens from the help panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/licence_notices.h"
#include "temp_folder.h"

namespace bivo {
namespace {

void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file)
        << "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n";
}

TEST(LicenceNotices, InstalledCopyrightFirstThenTheSourceTreeThenNone) {
    TempFolder folder;
    const std::filesystem::path resources = folder.Path() / "share" / "bivo-tents";
    std::filesystem::create_directories(resources);
    EXPECT_EQ(LicenceNoticesAddress(resources), "") << "nothing beside the resources";

    // A game run from its build folder: resources/ and packaging/ side by side in the source.
    Touch(folder.Path() / "share" / "packaging" / "copyright");
    EXPECT_EQ(LicenceNoticesAddress(resources),
              "file://" + (folder.Path() / "share" / "packaging" / "copyright").string());

    // An installed game: share/doc/bivo-tents/copyright beside share/bivo-tents wins.
    Touch(folder.Path() / "share" / "doc" / "bivo-tents" / "copyright");
    EXPECT_EQ(LicenceNoticesAddress(resources),
              "file://" + (folder.Path() / "share" / "doc" / "bivo-tents" / "copyright").string());

    // A folder named copyright is no notices file.
    TempFolder other;
    std::filesystem::create_directories(other.Path() / "doc" / "bivo-tents" / "copyright");
    std::filesystem::create_directories(other.Path() / "res");
    EXPECT_EQ(LicenceNoticesAddress(other.Path() / "res"), "");
}

TEST(LicenceNotices, ShippedResourcesFindTheSourceTreesNotices) {
    const std::string address =
        LicenceNoticesAddress(std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR));
    EXPECT_EQ(address, "file://" + (std::filesystem::path(BIVO_SOURCE_RESOURCES_DIR).parent_path() /
                                    "packaging" / "copyright")
                                       .lexically_normal()
                                       .string());
}

}  // namespace
}  // namespace bivo
