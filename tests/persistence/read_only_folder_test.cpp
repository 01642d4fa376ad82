// A data folder that refuses writes (a read-only mount, lost permissions): every save is
// reported, nothing on disk changes, and the first save after the folder heals writes all.

#include <gtest/gtest.h>

#include "platform/storage/read_only_folder.h"
#include "save_test_support.h"

namespace bivo {
namespace {

using testing::Ongoing;
using testing::ReadFileText;
using testing::ReadOnlyFolder;
using testing::SaveRig;
using D = BivoDifficultyType;

TEST(SaveManagerFailures, ReadOnlyFolder) {
    SaveRig rig;
    auto m = rig.Start();
    m->SaveOngoingMatch(Ongoing(D::EASY, 3, 60));
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 9, 61));
    const std::string ongoingBefore = ReadFileText(rig.Ongoing());
    const std::string finishedBefore = ReadFileText(rig.Finished());

    ReadOnlyFolder readOnly(rig.folder.Path());
    if (!readOnly.Works()) {
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    rig.OpenBoard(*m, D::EASY, 4);
    m->SaveOngoingMatch(Ongoing(D::EASY, 4, 70));
    m->SaveFinishedMatch(BivoDynamicBoardFinishedDataRaw(D::EASY, 10, 71));
    m->SaveOngoingMatch(Ongoing(D::EASY, 6, 72));
    // One report and one toast for the whole time the folder refuses writes.
    ASSERT_EQ(rig.host.reported.size(), 1u);
    EXPECT_EQ(rig.host.reported[0].first, "ERROR_WRITE_ONGOING_MATCHES");
    EXPECT_NE(rig.host.reported[0].second.find("save_ongoing_temp.txt"), std::string::npos);
    EXPECT_EQ(rig.host.notKept.size(), 1u);
    EXPECT_EQ(ReadFileText(rig.Ongoing()), ongoingBefore);
    EXPECT_EQ(ReadFileText(rig.Finished()), finishedBefore);
    EXPECT_EQ(rig.TempFiles(), std::vector<std::string>{});

    // Writable again: the next save writes both files, the board won meanwhile included.
    readOnly.Release();
    m->SaveOngoingMatch(Ongoing(D::EASY, 5, 80));
    EXPECT_EQ(SplitTextLines(ReadFileText(rig.Ongoing())).size(), 4u);   // 3, 4, 6 and 5
    EXPECT_EQ(SplitTextLines(ReadFileText(rig.Finished())).size(), 2u);  // 9 and 10
    EXPECT_EQ(rig.host.reported.size(), 1u);
}

}  // namespace
}  // namespace bivo
