#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/storage/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bivo {

// The key-value store as an SQLite database: one table, one row per key, the value an integer or a
// text. Every change is its own transaction, committed (and flushed) before the call returns.
//
// Damage never reaches the player: a file that is not a database or fails its integrity check,
// when opened or later, is moved aside to "<file>.damaged" (an older one is replaced), a fresh
// empty database takes its place, so every value reads its default, and the event is reported as
// "ERROR_PREFS_DB_DAMAGED". When no database file can be used at all (a read-only folder),
// the store keeps its values in memory for this run, reported as "ERROR_PREFS_DB_OPEN".
// A failed read or write is reported as "ERROR_PREFS_DB_READ" / "ERROR_PREFS_DB_WRITE", once until
// an operation of that kind works again (a full or read-only folder does not report every change).
// A change whose write failed is kept in memory, read back from there, and written with the next
// write that works (or by Save), so coins won while the disk is full are not lost.
class SqliteKeyValueStore : public KeyValueStore {
public:
    // The game's settings database in its data folder.
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    explicit SqliteKeyValueStore(std::filesystem::path path, StorageProblemReporter reporter = {});
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(const std::string& key) override;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
    void SetInt(const std::string& key, std::int32_t value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;
    bool HoldsSettingsOfAnEarlierVersion() const override { return earlierVersion_; }

    const std::filesystem::path& Path() const { return path_; }
    // True when no database file could be used and the values live in memory for this run.
    bool IsInMemory() const { return inMemory_; }

private:
    // Opens the database at `location`, checks it and prepares the statements; returns the SQLite
    // result code of the first failure (SQLITE_OK when usable) and the reason in `why`.
    int OpenAt(const std::string& location, std::string* why);
    void Close();
    // Runs a query; *result is whether it gave a row. Returns the SQLite result code.
    int QueryFlag(const char* sql, bool* result);
    // True for a settings table without this game's creation mark that holds values: settings an
    // older version wrote, which may predate the board lists.
    bool ReadWhetherOfAnEarlierVersion();
    void OpenOrRecover();
    // Moves the damaged file aside and opens a fresh one (or memory when that fails too).
    void RecoverFromDamage(const std::string& why);
    void OpenInMemory(const std::string& why);
    void Report(const std::string& code, const std::string& text);
    // Runs one statement step through `step` (which resets, binds and steps the statement it uses
    // and returns the result code); on damage recovers once and runs it again. Returns the last
    // result code; a failure is reported with `errorCode`.
    template <typename Step>
    int RunStep(const char* errorCode, Step step);

    // A value to write; none deletes the key.
    using PendingValue = std::optional<std::variant<std::int32_t, std::string>>;
    // One write now; false when it failed (reported).
    bool WriteNow(const std::string& key, const PendingValue& value);
    // Writes, or keeps the change pending; a write that works also writes what is pending.
    void Write(const std::string& key, PendingValue value);
    void WritePending();

    std::filesystem::path path_;
    StorageProblemReporter reporter_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool inMemory_ = false;
    bool earlierVersion_ = false;
    // Failure codes reported since the last operation of their kind that worked.
    std::set<std::string> quietCodes_;
    // Changes whose write failed: the latest value of each key (none: the key was deleted).
    std::map<std::string, PendingValue> pending_;
};

}  // namespace bivo
