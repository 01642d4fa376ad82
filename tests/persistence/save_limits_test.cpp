// Save files far larger or stranger than the game writes: boards of no list, duplicate lines by
// the thousand, times at the 32-bit top.

#include <gtest/gtest.h>

#include "model/current_match.h"
#include "save_test_support.h"

namespace bivo {
namespace {

using testing::ReadFileText;
using testing::SaveRig;
using testing::WriteFileText;
using D = BivoDifficultyType;
using Finished = BivoDynamicBoardFinishedDataRaw;

std::vector<std::string> Lines(const std::filesystem::path& path) {
    return SplitTextLines(ReadFileText(path));
}

TEST(SaveLimits, BoardsOfNoListAreKeptInTheFileButNotInTheLists) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    // EASY 500 and HARD 99999 are in no list (a later list may hold them); EASY 5 is.
    std::string text;
    for (int round = 0; round < 1000; ++round) {  // the same boards again and again
        text += "1;500;" + std::to_string(100 + round) + ";;;\n";
        text += "1;5;" + std::to_string(1000 - round) + ";;;\n";
    }
    text += "3;99999;77;;;\n";
    WriteFileText(rig.Finished(), text);
    WriteFileText(rig.Ongoing(), "2;800;60;0;0;;;\n1;6;60;1200000000000000000000000;00000;;;\n");
    auto m = rig.Start();

    ASSERT_EQ(m->GetSavedFinishedList().size(), 1u);  // only EASY 5, its last line
    ASSERT_NE(m->GetSaveFinishedData(D::EASY, 5), nullptr);
    EXPECT_EQ(m->GetSaveFinishedData(D::EASY, 5)->bestTimeSecs, 1);
    EXPECT_EQ(m->GetSaveFinishedData(D::EASY, 500), nullptr);
    EXPECT_EQ(m->GetUnlistedFinishedLines(), "1;500;1099;;;\n3;99999;77;;;\n");
    ASSERT_EQ(m->GetSavedOngoingList().size(), 1u);
    EXPECT_EQ(m->GetUnlistedOngoingLines(), "2;800;60;0;0;;;\n");

    // Saves write them back, first in the file, and never count them in the bound.
    m->SaveFinishedMatch(Finished(D::EASY, 7, 50));
    EXPECT_EQ(Lines(rig.Finished()), (std::vector<std::string>{"1;500;1099;;;", "3;99999;77;;;",
                                                               "1;5;1;;;", "1;7;50;;;"}));
    for (int n = 2; n <= 25; ++n) {
        m->SaveOngoingMatch(testing::Ongoing(D::EASY, n, 60));
    }
    const auto ongoing = Lines(rig.Ongoing());
    ASSERT_EQ(ongoing.size(), 20u);  // the 19 of the bound and EASY 500
    EXPECT_EQ(ongoing.front(), "2;800;60;0;0;;;");

    auto again = rig.Start();
    EXPECT_EQ(again->GetUnlistedFinishedLines(), "1;500;1099;;;\n3;99999;77;;;\n");
    EXPECT_EQ(again->GetSavedFinishedList().size(), 2u);
}

TEST(SaveLimits, AnOngoingTimeAtTheTopIsSavedAsIs) {
    SaveRig rig;
    rig.prefs.SetExecutedMigrationDeleteOngoingOldBoardsV1();
    WriteFileText(rig.Ongoing(), "2;2;2147483647;1200000000000000000000000;00000;;;\n");
    auto m = rig.Start();
    rig.OpenBoard(*m, D::MEDIUM, 2);
    ASSERT_TRUE(rig.host.currentMatch);
    m->SaveOngoingMatch(rig.host.currentMatch->BuildOngoingSaveData());
    EXPECT_EQ(Lines(rig.Ongoing()),
              std::vector<std::string>{"2;2;2147483647;1200000000000000000000000;00000;;;"});
}

}  // namespace
}  // namespace bivo
