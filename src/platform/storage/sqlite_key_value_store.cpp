/*
 * Keeps integer and text settings in a SQLite table and goes on working when the file is damaged
 * or cannot be opened. Opening checks the file, creates the table if needed and prepares three
 * statements; a damaged file is moved aside for a fresh one, and other failures lead to an
 * in-memory database. Reads and writes then run through RunStep, which recovers from damage and
 * tries once more. A change that could not be written waits in pending_, which reads consult
 * before the database, and is tried again after a later successful write, on Save and on
 * destruction.
 */
#include "platform/storage/sqlite_key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"

namespace bivo {
namespace {

// A table that exists only in databases this game created (made with the settings table, in one
// transaction); a settings table without it was kept from a version before the mark.
const std::string NEW_MARK_TABLE = "store_created_new";

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The connection's message describes its latest failed call, so this has to run before the
// connection is closed or used again. It is added only when it says more than the general text for
// the code.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) {
            text += std::string(": ") + detail;
        }
    }
    return text;
}

// Resets the statement, clears its bindings and binds the key as the first parameter.
void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    // A statement that has been stepped refuses new bindings until it is reset, and a reset alone
    // keeps the old bindings, so both calls come before the bind.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

// The reporter can be called during construction already, when opening meets damage or a refusal,
// so whatever it uses must be ready by then.
SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path,
                                         StorageProblemReporter reporter)
    : path_(std::move(path)), reporter_(std::move(reporter)) {
    OpenOrRecover();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (!pending_.empty()) {
        reporter_ = {};  // whoever receives reports may be going away too
        WritePending();  // a last try for changes kept in memory
    }
    Close();
}

void SqliteKeyValueStore::Report(const std::string& code, const std::string& text) {
    earlierVersion_ = false;  // a value that reads as absent may just be unreadable
    // The code stays in the set until RunStep erases it after a success, so a series of failing
    // writes gives one report, not one for each write.
    if (!quietCodes_.insert(code).second) {
        return;  // reported already; quiet until an operation works again
    }
    Log::Error("Key-value store " + path_.string() + ": " + code + " " + text);
    if (reporter_) {
        reporter_(code, text);
    }
}

// Can be called repeatedly: SQLite ignores a null statement, and the pointers are cleared here.
// The null pointers also tell RunStep and the resets after it that no database is open.
void SqliteKeyValueStore::Close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Returns SQLITE_OK only when the check has passed and all three statements are ready. After a
// failure `why` is filled and the connection may still be half set up; callers go on to
// RecoverFromDamage, another OpenAt or Close, each of which releases it.
int SqliteKeyValueStore::OpenAt(const std::string& location, std::string* why) {
    Close();
    int rc =
        sqlite3_open_v2(location.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto failed = [&](int code) {
        *why = ErrorText(db_, code);
        return code;
    };
    // SQLite usually hands back a connection even when opening fails, so the error text can still
    // be read from it and it still has to be closed.
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to two seconds for a lock held by another connection before a call fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);

    // A damaged file often opens fine and fails only when read: check it now.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    std::string verdict;
    // A sound file gives the single row "ok", a damaged one a row for each problem. The first row
    // is kept for the report, but stepping goes on to the end because the last code tells a
    // finished check from one that broke off.
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        if (verdict.empty() && text != nullptr) {
            verdict = reinterpret_cast<const char*>(text);
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) {
        return failed(rc);
    }
    // A check that returns no text counts as damage too. The corrupt code makes the caller move
    // the file aside rather than merely fall back to memory.
    if (verdict != "ok") {
        *why = "integrity check: " + verdict;
        return SQLITE_CORRUPT;
    }

    // SQLite does not store this setting in the file, so each new connection has to set it again.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    bool hasTable = false;
    rc =
        QueryFlag("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &hasTable);
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    // An existing settings table without the mark must stay unmarked, or
    // ReadWhetherOfAnEarlierVersion could no longer recognise it.
    if (!hasTable) {
        // The table and the mark that says "made by this game, not kept from an older one" are
        // one transaction: a start killed at any moment leaves both or neither.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS " +
            NEW_MARK_TABLE +
            " (created INTEGER);"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT "
            "NULL, value);"
            "COMMIT";
        rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Execution stops at the first failing statement, which can leave the transaction
            // open; this ends it.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed(rc);
        }
    }
    // Preparing looks up the table, so this must follow its creation. The value column has no
    // declared type, so integers and texts are stored as bound, and the getters can tell them
    // apart by column type.
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v2(db_, s.sql, -1, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            return failed(rc);
        }
    }
    return SQLITE_OK;
}

// Sets the flag to whether the query yields at least one row. When the statement cannot be
// prepared the flag is left untouched, so the returned code has to be checked first.
int SqliteKeyValueStore::QueryFlag(const char* sql, bool* result) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &query, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(query);
        *result = rc == SQLITE_ROW;
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(query);
    return rc;
}

// True only for a database that has no mark and holds at least one value. An unmarked but empty
// table gives false, and so does a query that fails, so a read problem is not taken for an earlier
// version.
bool SqliteKeyValueStore::ReadWhetherOfAnEarlierVersion() {
    bool marked = true;
    bool holdsValues = false;
    const std::string findMark =
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" + NEW_MARK_TABLE + "'";
    return QueryFlag(findMark.c_str(), &marked) == SQLITE_OK && !marked &&
           QueryFlag("SELECT 1 FROM prefs LIMIT 1", &holdsValues) == SQLITE_OK && holdsValues;
}

void SqliteKeyValueStore::OpenOrRecover() {
    std::error_code ec;
    if (!path_.parent_path().empty()) {
        // An error here is not handled separately: without the folder, opening the database fails
        // and is reported then.
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    // A link planted where the database or its journal should be is never followed: the
    // journal's is removed (a journal of ours is never a link), the database's moved aside.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path extra = path_;
        extra += companion;
        if (std::filesystem::is_symlink(extra, ec)) {
            std::filesystem::remove(extra, ec);
        }
    }
    // Left to OpenAt, a link would be refused as a file that cannot be opened, which is not
    // damage, and the store would run in memory. Checking first lets the link be moved aside and a
    // real file take its place.
    if (std::filesystem::is_symlink(path_, ec)) {
        RecoverFromDamage("a link where the settings file should be, refused");
        return;
    }
    std::string why;
    const int rc = OpenAt(path_.string(), &why);
    if (rc == SQLITE_OK) {
        inMemory_ = false;
        earlierVersion_ = ReadWhetherOfAnEarlierVersion();
        return;
    }
    if (IsDamage(rc)) {
        RecoverFromDamage(why);
        return;
    }
    // A file that is locked or may not be opened can still hold good values, so it is left where
    // it is.
    OpenInMemory(why);
}

void SqliteKeyValueStore::RecoverFromDamage(const std::string& why) {
    // The old connection has to be gone before its files are renamed and removed.
    Close();
    std::filesystem::path aside = path_;
    aside += ".damaged";
    std::error_code ec;
    // "prefs.db" would become "prefs.db.damaged", replacing an earlier file of that name, so only
    // the latest damaged copy is kept. Renaming a link moves the link itself.
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        // Cannot keep the damaged file: remove it so that a fresh one can start.
        std::filesystem::remove(path_, ec);
    }
    // A journal left from the old database could be applied to the new one under the same name and
    // spoil it.
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path extra = path_;
        extra += companion;
        std::filesystem::remove(extra, ec);
    }
    // No database is open at this moment: a reporter that called back into the store would read
    // only pending values and defaults.
    Report("ERROR_PREFS_DB_DAMAGED", why + "; moved aside to " + aside.filename().string());
    std::string reopenWhy;
    if (OpenAt(path_.string(), &reopenWhy) == SQLITE_OK) {
        inMemory_ = false;
        return;
    }
    OpenInMemory(reopenWhy);
}

void SqliteKeyValueStore::OpenInMemory(const std::string& why) {
    Report("ERROR_PREFS_DB_OPEN", why + "; values kept in memory for this run");
    std::string memoryWhy;
    // If even this fails, db_ stays null: RunStep refuses each call, reads give pending values or
    // defaults, and writes collect in pending_.
    if (OpenAt(":memory:", &memoryWhy) != SQLITE_OK) {
        Log::Error("Key-value store: in-memory database failed: " + memoryWhy);
        Close();
    }
    inMemory_ = true;
}

// A step reports success as SQLITE_ROW or SQLITE_DONE. It may run twice, and recovery in between
// replaces the connection and the statements, so it must take them from the members and bind its
// values again on each call.
template <typename Step>
int SqliteKeyValueStore::RunStep(const char* errorCode, Step step) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Tested on each attempt, because a recovery after the first one may have ended without
        // any database.
        if (db_ == nullptr) {
            return SQLITE_MISUSE;
        }
        const int rc = step();
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            quietCodes_.erase(errorCode);  // reads work in a read-only folder: writes stay quiet
            return rc;
        }
        const std::string why = ErrorText(db_, rc);
        // Recovery is tried once, and only for the file: damage met while running in memory says
        // nothing about the file at path_, which must not be moved for it.
        if (IsDamage(rc) && attempt == 0 && !inMemory_) {
            RecoverFromDamage(why);
            continue;
        }
        Report(errorCode, why);
        return rc;
    }
    return SQLITE_ERROR;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) {
    // An entry without a value is a deletion still waiting to be written, so the key counts as
    // absent even if its old row is still in the database.
    if (const auto it = pending_.find(key); it != pending_.end()) {
        return it->second.has_value();
    }
    const int rc = RunStep("ERROR_PREFS_DB_READ", [&] {
        BindKey(select_, key);
        return sqlite3_step(select_);
    });
    // A statement left standing on a row keeps its read lock and can hold up writers. The pointer
    // is null when a recovery inside RunStep could not open any database.
    if (select_ != nullptr) {
        sqlite3_reset(select_);
    }
    return rc == SQLITE_ROW;
}

std::int32_t SqliteKeyValueStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    if (const auto it = pending_.find(key); it != pending_.end()) {
        // A waiting text gives the default, just as a text row in the database does below.
        const auto* value = it->second ? std::get_if<std::int32_t>(&*it->second) : nullptr;
        return value != nullptr ? *value : defaultValue;
    }
    // Starting from the default covers a missing key, a value of another type and a failed read
    // alike.
    std::int32_t result = defaultValue;
    RunStep("ERROR_PREFS_DB_READ", [&] {
        BindKey(select_, key);
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
            // Read whole and held to the 32-bit range: 2147483648 coins are the most coins,
            // never the 0 (or the negative number) its lower 32 bits make.
            result = static_cast<std::int32_t>(std::clamp<sqlite3_int64>(
                sqlite3_column_int64(select_, 0), std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
        }
        return rc;
    });
    if (select_ != nullptr) {
        sqlite3_reset(select_);
    }
    return result;
}

std::string SqliteKeyValueStore::GetString(const std::string& key,
                                           const std::string& defaultValue) {
    if (const auto it = pending_.find(key); it != pending_.end()) {
        const auto* value = it->second ? std::get_if<std::string>(&*it->second) : nullptr;
        return value != nullptr ? *value : defaultValue;
    }
    std::string result = defaultValue;
    RunStep("ERROR_PREFS_DB_READ", [&] {
        BindKey(select_, key);
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
            const auto* text = sqlite3_column_text(select_, 0);
            // Asked for after the text, the count is that of its UTF-8 bytes, and using it keeps
            // zero bytes inside the value. The copy is made here because the pointer is no longer
            // valid once the statement is reset.
            const int bytes = sqlite3_column_bytes(select_, 0);
            result = text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                                   static_cast<std::size_t>(bytes))
                                     : std::string();
        }
        return rc;
    });
    if (select_ != nullptr) {
        sqlite3_reset(select_);
    }
    return result;
}

// Writes one change without touching pending_; no value means delete the key. Deleting a key that
// is not there also ends in SQLITE_DONE and counts as written.
bool SqliteKeyValueStore::WriteNow(const std::string& key, const PendingValue& value) {
    int rc;
    if (!value) {
        rc = RunStep("ERROR_PREFS_DB_WRITE", [&] {
            BindKey(delete_, key);
            return sqlite3_step(delete_);
        });
        if (delete_ != nullptr) {
            sqlite3_reset(delete_);
        }
    } else {
        rc = RunStep("ERROR_PREFS_DB_WRITE", [&] {
            BindKey(upsert_, key);
            if (const auto* number = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(upsert_, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
            return sqlite3_step(upsert_);
        });
        if (upsert_ != nullptr) {
            sqlite3_reset(upsert_);
        }
    }
    return rc == SQLITE_DONE;
}

void SqliteKeyValueStore::Write(const std::string& key, PendingValue value) {
    if (!WriteNow(key, value)) {
        // Kept in memory (and read back from there) until a write works again.
        pending_[key] = std::move(value);
        return;
    }
    // An older waiting value must go before the rest is written: if 3 failed and still waits when
    // 4 is stored, WritePending would put 3 back over it.
    pending_.erase(key);
    WritePending();
    NotifyDataFolderChanged();
}

void SqliteKeyValueStore::WritePending() {
    while (!pending_.empty()) {
        const auto it = pending_.begin();
        // The first failure ends the round. Entries are erased only once written, so this one and
        // the rest stay for the next try.
        if (!WriteNow(it->first, it->second)) {
            return;
        }
        pending_.erase(it);
    }
}

void SqliteKeyValueStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, PendingValue(value));
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    Write(key, PendingValue(value));
}

// Takes the same path as a write, so a deletion that fails is remembered and hides the old row
// from reads.
void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    Write(key, std::nullopt);
}

void SqliteKeyValueStore::DeleteAll() {
    // Waiting changes go as well, or a later successful write would bring their values back.
    pending_.clear();
    RunStep("ERROR_PREFS_DB_WRITE", [&] {
        const int rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
        // Executing returns SQLITE_OK on success, which RunStep would treat as a failure, so it is
        // turned into SQLITE_DONE.
        return rc == SQLITE_OK ? SQLITE_DONE : rc;
    });
    NotifyDataFolderChanged();
}

void SqliteKeyValueStore::Save() {
    // Every change was committed with a full flush when it was made; only changes whose write
    // failed may still wait.
    WritePending();
}

}  // namespace bivo
