/*
 * Runs one list of checks against an in-memory and an SQLite-backed key-value store, then tests
 * what the SQLite one does beyond that: keeping changes across a reopen, starting anew after
 * damage, falling back to memory, and holding back writes that fail. The SQLite tests often work
 * in rounds: a store writes and is destroyed at the end of its block, the file is altered by plain
 * file writes or raw SQLite calls, and a new store on the same path shows what was kept. Problem
 * codes reach the tests through a callback that gathers them in a vector, in the order reported.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/storage/memory_key_value_store.h"
#include "platform/storage/read_only_folder.h"
#include "platform/storage/sqlite_key_value_store.h"
#include "platform/storage/temp_folder.h"

namespace bivo {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// Gathers the problem codes and drops the message text. The callback from Reporter() holds a
// pointer to this object, so declare it before the store that gets the callback, and do not copy
// or move it afterwards.
struct Reported {
    std::vector<std::string> codes;
    StorageProblemReporter Reporter() {
        return [this](const std::string& code, const std::string&) { codes.push_back(code); };
    }
};

// The same contract for both stores.
void CheckValuesAndDefaults(KeyValueStore& store) {
    // The store passed in must hold neither of these keys yet, since the first checks rely on the
    // defaults.
    EXPECT_FALSE(store.HasKey("PREF_OWNED_COINS"));
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 8);
    store.SetInt("PREF_OWNED_COINS", 12);
    EXPECT_TRUE(store.HasKey("PREF_OWNED_COINS"));
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 12);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    store.SetInt("PREF_OWNED_COINS", -2147483647 - 1);
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), -2147483647 - 1);

    EXPECT_EQ(store.GetString("PREF_LAST_USER_COUNTRY_CODE", ""), "");
    store.SetString("PREF_LAST_USER_COUNTRY_CODE", "PT");
    EXPECT_EQ(store.GetString("PREF_LAST_USER_COUNTRY_CODE", ""), "PT");
    store.SetString("PREF_LAST_USER_COUNTRY_CODE", "");  // an empty text is a stored value
    EXPECT_TRUE(store.HasKey("PREF_LAST_USER_COUNTRY_CODE"));
    // The default is "x" here, so a stored empty text can be told apart from a missing key. With
    // "" as the default both would look alike.
    EXPECT_EQ(store.GetString("PREF_LAST_USER_COUNTRY_CODE", "x"), "");

    // A key read as the other kind gives the default.
    EXPECT_EQ(store.GetString("PREF_OWNED_COINS", "none"), "none");
    EXPECT_EQ(store.GetInt("PREF_LAST_USER_COUNTRY_CODE", 5), 5);

    store.SetString("PREF_OWNED_COINS", "now a text");  // one value per key: replaced
    // Gives the default 8, neither the number stored earlier nor the 0 that SQLite makes of a text
    // without digits.
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 8);

    store.DeleteKey("PREF_OWNED_COINS");
    EXPECT_FALSE(store.HasKey("PREF_OWNED_COINS"));
    // With the country code still stored, DeleteAll has two keys to remove, so clearing just one
    // would show.
    store.SetInt("A", 1);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_FALSE(store.HasKey("PREF_LAST_USER_COUNTRY_CODE"));
}

TEST(MemoryKeyValueStore, ValuesAndDefaults) {
    MemoryKeyValueStore store;
    CheckValuesAndDefaults(store);
}

TEST(SqliteKeyValueStore, ValuesAndDefaults) {
    TempFolder folder;
    Reported reported;
    SqliteKeyValueStore store(folder / SqliteKeyValueStore::FILE_NAME, reported.Reporter());
    CheckValuesAndDefaults(store);
    EXPECT_FALSE(store.IsInMemory());
    // Creating a database where none existed is not a problem to report.
    EXPECT_TRUE(reported.codes.empty());
}

TEST(SqliteKeyValueStore, EveryChangeSurvivesWithoutSave) {
    TempFolder folder;
    const auto path = folder / "data" / "prefs.sqlite3";  // the folder is created when missing
    {
        SqliteKeyValueStore store(path);
        store.SetInt("PREF_OWNED_COINS", 21);
        store.SetString("PREF_LAST_ASKED_RATE_GAME", "03/07/2025 14:05:09");
        // No Save(), no clean shutdown of anything but the handle.
    }
    SqliteKeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("PREF_OWNED_COINS", 8), 21);
    EXPECT_EQ(reopened.GetString("PREF_LAST_ASKED_RATE_GAME", ""), "03/07/2025 14:05:09");
}

TEST(SqliteKeyValueStore, DamagedFileIsMovedAsideAndStartsEmpty) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"not a database", [](const auto& p) { WriteFileText(p, std::string(5000, 'x')); }},
        {"zero bytes of garbage header",
         [](const auto& p) {
             std::string text = ReadFileText(p);
             // An SQLite file begins with a 100-byte header. Only that is zeroed; the length and
             // the rest of the file stay as they were.
             for (std::size_t i = 0; i < 100 && i < text.size(); ++i) {
                 text[i] = '\0';
             }
             WriteFileText(p, text);
         }},
        {"table pages overwritten",
         [](const auto& p) {
             std::string text = ReadFileText(p);
             // The first 4096 bytes are left alone, so the header still looks like a database and
             // the damage lies further in. The filler changes from byte to byte: 0xA5 at 4096,
             // 0xA4 at 4097.
             for (std::size_t i = 4096; i < text.size(); ++i) {
                 text[i] = static_cast<char>(0xA5 ^ (i & 0xff));
             }
             WriteFileText(p, text);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto path = folder / "prefs.sqlite3";
        {
            SqliteKeyValueStore store(path);
            // 40 values of 400 characters make 16000 bytes, well past offset 4096, where the last
            // damage case begins to overwrite.
            for (int i = 0; i < 40; ++i) {  // enough rows for several pages
                store.SetString("KEY_" + std::to_string(i), std::string(400, 'v'));
            }
            store.SetInt("PREF_OWNED_COINS", 30);
        }
        c.damage(path);

        Reported reported;
        LogCapture log;
        SqliteKeyValueStore store(path, reported.Reporter());
        // Every value reads its default, and the store works from here on.
        EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 8);
        // Three different numbers keep the outcomes apart: 30 is the lost value, 8 the default, 9
        // the one written after recovery.
        store.SetInt("PREF_OWNED_COINS", 9);
        EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 9);
        // Must be an ASSERT: front() on an empty vector is undefined. Only the first code is
        // compared, so later reports do not fail the test.
        ASSERT_FALSE(reported.codes.empty());
        EXPECT_EQ(reported.codes.front(), "ERROR_PREFS_DB_DAMAGED");
        EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite3.damaged"));
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_TRUE(log.ContainsSubstring("ERROR_PREFS_DB_DAMAGED"));

        // Opened while the recovered store is still alive. Reading 9 here shows that the new value
        // reached the file and not just that store's memory.
        SqliteKeyValueStore reopened(path);
        EXPECT_EQ(reopened.GetInt("PREF_OWNED_COINS", 8), 9);
    }
}

TEST(SqliteKeyValueStore, DamageWhileOpenIsRecoveredOnTheNextCall) {
    TempFolder folder;
    const auto path = folder / "prefs.sqlite3";
    Reported reported;
    LogCapture log;
    SqliteKeyValueStore store(path, reported.Reporter());
    store.SetInt("PREF_OWNED_COINS", 30);
    WriteFileText(path, std::string(8192, 'z'));  // something else overwrote the file

    // The first read after the overwrite must already notice the damage. An answer of 30 would
    // mean a remembered value was served.
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 8);
    store.SetInt("PREF_OWNED_COINS", 11);
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 11);
    ASSERT_FALSE(reported.codes.empty());
    EXPECT_EQ(reported.codes.front(), "ERROR_PREFS_DB_DAMAGED");
}

TEST(SqliteKeyValueStore, UnusableFolderKeepsValuesInMemory) {
    TempFolder folder;
    // A regular file stands where the database's folder should be, so the folder cannot be
    // created, whatever rights the user has.
    WriteFileText(folder / "file", "x");
    Reported reported;
    LogCapture log;
    SqliteKeyValueStore store(folder / "file" / "prefs.sqlite3", reported.Reporter());
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(reported.codes, std::vector<std::string>{"ERROR_PREFS_DB_OPEN"});
    store.SetInt("PREF_OWNED_COINS", 3);
    EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 3);
}

// Only a database that was there before and opened whole holds values of an earlier run.
TEST(SqliteKeyValueStore, KnowsWhetherItsValuesAreOfAnEarlierVersion) {
    TempFolder folder;
    const auto path = folder / SqliteKeyValueStore::FILE_NAME;
    {
        SqliteKeyValueStore fresh(path);
        EXPECT_FALSE(fresh.HoldsSettingsOfAnEarlierVersion());
        fresh.SetInt("PREF_OWNED_COINS", 3);
    }
    {
        // Created by this game: marked when it was created, however much it holds.
        SqliteKeyValueStore kept(path);
        EXPECT_FALSE(kept.HoldsSettingsOfAnEarlierVersion());
        EXPECT_EQ(kept.GetInt("PREF_OWNED_COINS", 0), 3);
    }
    // A database as an earlier version wrote it: the settings table alone.
    const auto old = folder / "old.sqlite";
    // Writes through a plain SQLite connection, so nothing the store adds on creation gets into
    // this file. A failed ASSERT leaves only the lambda, not the test.
    const auto writeOld = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    writeOld("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)");
    {
        SqliteKeyValueStore emptyOld(old);  // holds nothing: says nothing about any age
        EXPECT_FALSE(emptyOld.HoldsSettingsOfAnEarlierVersion());
    }
    // The store above has already opened this file. That must not have marked it as newly created,
    // because with one row added the next store has to answer true.
    writeOld("INSERT INTO prefs VALUES ('PREF_OWNED_COINS', 9)");
    {
        SqliteKeyValueStore earlier(old);
        EXPECT_TRUE(earlier.HoldsSettingsOfAnEarlierVersion());
        EXPECT_EQ(earlier.GetInt("PREF_OWNED_COINS", 0), 9);
    }
    // This file existed before, but it cannot be opened whole. The store starts empty, so it holds
    // nothing from an earlier run.
    WriteFileText(path, std::string(2048, 'j'));
    {
        SqliteKeyValueStore recovered(path);
        EXPECT_FALSE(recovered.HoldsSettingsOfAnEarlierVersion());
    }
    WriteFileText(folder / "file", "x");
    SqliteKeyValueStore inMemory(folder / "file" / SqliteKeyValueStore::FILE_NAME);
    EXPECT_FALSE(inMemory.HoldsSettingsOfAnEarlierVersion());
    MemoryKeyValueStore memory;
    EXPECT_FALSE(memory.HoldsSettingsOfAnEarlierVersion());
}

// A number beyond 32 bits (written by hand or by another program) reads held to the 32-bit range.
TEST(SqliteKeyValueStore, NumbersAreReadWholeAndHeldToTheRange) {
    TempFolder folder;
    const auto path = folder / SqliteKeyValueStore::FILE_NAME;
    { SqliteKeyValueStore create(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('big', 2147483648), ('huge', 9000000000000),"
                           "('low', -2147483649), ('top', 2147483647)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqliteKeyValueStore store(path);
    // Held to the limit, not cut to the low 32 bits: 2147483648 would wrap to the smallest int,
    // and -2147483649 to the largest.
    EXPECT_EQ(store.GetInt("big", 0), 2147483647);
    EXPECT_EQ(store.GetInt("huge", 0), 2147483647);
    EXPECT_EQ(store.GetInt("low", 0), -2147483647 - 1);
    EXPECT_EQ(store.GetInt("top", 0), 2147483647);
}

// A folder that refuses writes does not report every change (once, until a write works again),
// and keeps the changes in memory until they can be written.
TEST(SqliteKeyValueStore, FailingWritesAreReportedOnceAndKeptUntilOneWorks) {
    TempFolder folder;
    const auto path = folder / SqliteKeyValueStore::FILE_NAME;
    Reported reported;
    {
        SqliteKeyValueStore store(path, reported.Reporter());
        store.SetInt("PREF_OWNED_COINS", 1);
        store.SetString("PREF_LAST_USER_COUNTRY_CODE", "PT");
        // Declared after the store, so on leaving the block the folder becomes writable again
        // before the store is destroyed. SQLite puts its journal files beside the database, which
        // is why refusing new files can stop a write.
        testing::ReadOnlyFolder readOnly(folder.Path());
        if (!readOnly.Works()) {
            GTEST_SKIP() << "no way to make a folder read-only here";
        }
        for (int i = 0; i < 5; ++i) {
            store.SetInt("PREF_OWNED_COINS", 10 + i);
            EXPECT_EQ(store.GetInt("PREF_OWNED_COINS", 8), 10 + i);  // read back from memory
        }
        store.SetString("PREF_NEW_TEXT", "kept");
        store.DeleteKey("PREF_LAST_USER_COUNTRY_CODE");
        EXPECT_FALSE(store.HasKey("PREF_LAST_USER_COUNTRY_CODE"));
        EXPECT_EQ(store.GetString("PREF_NEW_TEXT", ""), "kept");
        // Seven changes have failed by now, five numbers, one text and one deletion, yet the whole
        // list is a single code.
        EXPECT_EQ(reported.codes, std::vector<std::string>{"ERROR_PREFS_DB_WRITE"});

        readOnly.Release();
        store.SetInt("PREF_OTHER", 3);  // the first write that works writes what waited
        EXPECT_EQ(reported.codes.size(), 1u);
    }
    SqliteKeyValueStore again(path);
    // 14 is the last of the waiting values 10 to 14; the earlier ones were replaced.
    EXPECT_EQ(again.GetInt("PREF_OWNED_COINS", 8), 14);
    EXPECT_EQ(again.GetString("PREF_NEW_TEXT", ""), "kept");
    // The deletion waited as well: the file held "PT" until the first write that worked.
    EXPECT_FALSE(again.HasKey("PREF_LAST_USER_COUNTRY_CODE"));
    EXPECT_EQ(again.GetInt("PREF_OTHER", 0), 3);
}

}  // namespace
}  // namespace bivo
