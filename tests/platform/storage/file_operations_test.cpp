/*
 * Checks file operations on real files in temporary folders, from plain reads and writes to
 * replacing a file while keeping its predecessor. Results are often read back with a separate
 * helper, so a mistake in the class's own reading cannot hide one in its writing. A derived class
 * makes the link and rename calls fail on demand, to drive the fallback to a copy. Other tests
 * provoke real failures with symbolic links, missing files and a read-only folder, and expect a
 * StorageError. The tests that touch files make their own folders, so they can run in any order.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/storage/posix_file_operations.h"
#include "platform/storage/read_only_folder.h"
#include "platform/storage/storage_error.h"
#include "platform/storage/temp_folder.h"

namespace bivo {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

TEST(SplitTextLines, AnyCommonLineEnding) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // An ending closes a line and does not start another: "a\n" is one line and "\n" is one empty
    // line, while empty text has none. "\r\n" counts as one ending, or an empty line would appear
    // between a and b.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << ::testing::PrintToString(std::string(c.text));
    }
}

TEST(PosixFileOperations, WriteReadDeleteMove) {
    TempFolder folder;
    PosixFileOperations ops;
    const auto a = folder / "a.txt";
    const auto b = folder / "b.txt";

    EXPECT_FALSE(ops.Exists(a));
    ops.WriteAllText(a, "one\r\ntwo\n");
    EXPECT_TRUE(ops.Exists(a));
    // ReadAllText returns the text with its mixed line endings as written; only ReadAllLines takes
    // the endings off.
    EXPECT_EQ(ops.ReadAllText(a), "one\r\ntwo\n");
    EXPECT_EQ(ops.ReadAllLines(a), (std::vector<std::string>{"one", "two"}));

    ops.WriteAllText(a, "short");  // truncates what was there
    EXPECT_EQ(ReadFileText(a), "short");

    ops.Move(a, b);
    EXPECT_FALSE(ops.Exists(a));
    EXPECT_EQ(ReadFileText(b), "short");

    ops.Delete(b);
    EXPECT_FALSE(ops.Exists(b));
    EXPECT_NO_THROW(ops.Delete(b));           // deleting a missing file is no error
    EXPECT_FALSE(ops.Exists(folder.Path()));  // a folder is not a file
}

TEST(PosixFileOperations, ReplaceWithBackupKeepsThePreviousFile) {
    TempFolder folder;
    PosixFileOperations ops;
    const auto main = folder / "save.txt";
    const auto temp = folder / "save_temp.txt";
    const auto prev = folder / "save_prev.txt";

    // No main file yet: a plain move, no backup.
    ops.WriteAllText(temp, "v1\n");
    ops.ReplaceWithBackup(temp, main, prev);
    EXPECT_EQ(ReadFileText(main), "v1\n");
    EXPECT_FALSE(ops.Exists(temp));
    EXPECT_FALSE(ops.Exists(prev));

    ops.WriteAllText(temp, "v2\n");
    // The files rotate one place: the temporary file becomes the main one and the old main one
    // becomes the backup, so v2 moves in and v1 moves out.
    ops.ReplaceWithBackup(temp, main, prev);
    EXPECT_EQ(ReadFileText(main), "v2\n");
    EXPECT_EQ(ReadFileText(prev), "v1\n");
    EXPECT_FALSE(ops.Exists(temp));

    ops.WriteAllText(temp, "v3\n");
    ops.ReplaceWithBackup(temp, main, prev);
    EXPECT_EQ(ReadFileText(main), "v3\n");
    EXPECT_EQ(ReadFileText(prev), "v2\n");  // the older backup was replaced

    // The backup is a file of its own: rewriting the main file later leaves it alone.
    ops.WriteAllText(main, "changed");
    // Were the backup another hard link to the main file's data, writing the main file in place
    // would change it too.
    EXPECT_EQ(ReadFileText(prev), "v2\n");
}

// A file system that refuses hard links or renames with the given error.
class RefusingFileOperations : public PosixFileOperations {
public:
    // An error of 0 lets that call through to the system; any other value is the errno it fails
    // with.
    RefusingFileOperations(int linkError, int renameError)
        : linkError_(linkError), renameError_(renameError) {}

protected:
    int SystemLink(const char* from, const char* to) override {
        return Refuse(linkError_, [&] { return PosixFileOperations::SystemLink(from, to); });
    }
    int SystemRename(const char* from, const char* to) override {
        return Refuse(renameError_, [&] { return PosixFileOperations::SystemRename(from, to); });
    }

private:
    template <typename Call>
    static int Refuse(int error, Call call) {
        if (error == 0) {
            return call();
        }
        // Fails the way link and rename do, with -1 and the reason in errno, so the base class's
        // own error handling decides what happens next. The system call is not made, so the files
        // stay as they were.
        errno = error;
        return -1;
    }
    int linkError_;
    int renameError_;
};

TEST(PosixFileOperations, ARefusedLinkOrRenameFallsBackToACopy) {
    struct Case {
        const char* name;
        int linkError;
        int renameError;
    };
    const Case cases[] = {
        {"no hard links (ENOSYS)", ENOSYS, 0},
        {"hard links not permitted (EACCES)", EACCES, 0},
        {"rename over the file refused (EPERM)", 0, EPERM},
        {"neither (ENOSYS, EBUSY)", ENOSYS, EBUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        RefusingFileOperations ops(c.linkError, c.renameError);
        const auto main = folder / "save.txt";
        const auto temp = folder / "save_temp.txt";
        const auto prev = folder / "save_prev.txt";
        ops.WriteAllText(temp, "v1\n");
        // v1 arrives by Move, so that method meets the refused rename as well. Two replacements
        // follow because the second also has to replace an existing backup: after v3 the backup
        // holds v2, not v1.
        ops.Move(temp, main);
        for (const char* version : {"v2\n", "v3\n"}) {
            ops.WriteAllText(temp, version);
            ops.ReplaceWithBackup(temp, main, prev);
            EXPECT_EQ(ReadFileText(main), version);
            EXPECT_FALSE(ops.Exists(temp));
        }
        EXPECT_EQ(ReadFileText(prev), "v2\n");
    }
    // A full disk is no reason for a copy: that fails the same way, and the error says why.
    TempFolder folder;
    // Links work here but rename fails with ENOSPC, which has to come out of Move as a
    // StorageError and not start a copy.
    RefusingFileOperations full(0, ENOSPC);
    full.WriteAllText(folder / "a.txt", "x");
    try {
        full.Move(folder / "a.txt", folder / "b.txt");
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos);
    }
}

TEST(PosixFileOperations, LinksAreNeverFollowed) {
    TempFolder folder;
    PosixFileOperations ops;
    const auto outside = folder / "outside.txt";
    WriteFileText(outside, "outside");
    const auto link = folder / "save.txt";
    std::filesystem::create_symlink(outside, link);
    EXPECT_TRUE(ops.Exists(link));  // a name taken, to be replaced
    EXPECT_THROW(ops.ReadAllText(link), StorageError);
    try {
        ops.WriteAllText(link, "through the link");
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("A link where a file should be, refused", 0), 0u);
    }
    // Replacing and deleting touch the link itself.
    ops.WriteAllText(folder / "save_temp.txt", "new\n");
    // The new file takes over the link's name and nothing is written through it. The last check
    // depends on that: outside.txt must still hold its text after the refused write, the
    // replacement and the deletion of the backup.
    ops.ReplaceWithBackup(folder / "save_temp.txt", link, folder / "save_prev.txt");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileText(link), "new\n");
    ops.Delete(folder / "save_prev.txt");
    EXPECT_EQ(ReadFileText(outside), "outside");
}

TEST(PosixFileOperations, FailuresNameTheOperationAndThePath) {
    TempFolder folder;
    PosixFileOperations ops;
    WriteFileText(folder / "plain", "x");
    const auto insideAFile = folder / "plain" / "save.txt";  // parent is a file: ENOTDIR
    const auto missing = folder / "missing.txt";

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string mustContain;
    };
    const Case cases[] = {
        {"read missing", [&] { ops.ReadAllText(missing); }, missing.string()},
        {"lines missing", [&] { ops.ReadAllLines(missing); }, "No such file"},
        {"write under a file", [&] { ops.WriteAllText(insideAFile, "x"); }, insideAFile.string()},
        {"move missing", [&] { ops.Move(missing, folder / "b"); }, missing.string()},
        {"replace missing source",
         [&] { ops.ReplaceWithBackup(missing, folder / "plain", folder / "prev"); },
         missing.string()},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Adds a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustContain), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    EXPECT_EQ(ReadFileText(folder / "plain"), "x");  // the failed replace left it alone
}

TEST(PosixFileOperations, ReadOnlyFolderRefusesWrites) {
    TempFolder folder;
    PosixFileOperations ops;
    // Both files are made while the folder can still be written to; afterwards even this setup
    // would be refused.
    ops.WriteAllText(folder / "save.txt", "kept");
    ops.WriteAllText(folder / "save_temp.txt", "new");
    testing::ReadOnlyFolder readOnly(folder.Path());
    if (!readOnly.Works()) {
        GTEST_SKIP() << "no way to make a folder read-only here";
    }
    EXPECT_THROW(ops.WriteAllText(folder / "other.txt", "new"), StorageError);
    EXPECT_THROW(ops.Delete(folder / "save.txt"), StorageError);
    EXPECT_THROW(ops.ReplaceWithBackup(folder / "save_temp.txt", folder / "save.txt",
                                       folder / "save_prev.txt"),
                 StorageError);
    readOnly.Release();
    // The refused replacement must leave nothing half done: the old text is in place and no backup
    // was made.
    EXPECT_EQ(ReadFileText(folder / "save.txt"), "kept");
    EXPECT_FALSE(ops.Exists(folder / "save_prev.txt"));
}

}  // namespace
}  // namespace bivo
