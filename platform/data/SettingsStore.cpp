/*
 * Keeps the settings in two places at once: rows of one SQLite table and the map values_, which
 * answers the reads. The constructor opens the file through OpenFile, which ends by loading each
 * known row into the map; a damaged file is moved aside and the opening tried once more. A setter
 * writes its row first and then updates the map whatever came of the write, so the map holds the
 * newest value and the returned bool tells about the file. A null db_ is the mark of a store in
 * memory: writes then return false at once and reads go on as before.
 */
#include "platform/data/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/data/BrowserStorage.h"

namespace engine {

namespace {

// The type column: how the value column is to be read.
constexpr int kTypeInt = 1;
// These numbers are stored in the rows, so changing one would make existing files read back under
// the wrong type.
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Makes a directory entry created in dir durable (the folder we just created).
void SyncDirectory(const std::filesystem::path& dir) {
    // Syncing a file need not cover its name in the folder, hence the fsync on the folder itself.
    // This is best effort: a folder that cannot be opened is passed over without a report.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Extended result codes keep the primary code in the low byte, so the mask catches the variants
// too: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF is 11, SQLITE_CORRUPT.
bool IsCorruption(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs one statement that returns no rows we need.
int Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

// Ends with either an open database and a loaded map, or a null db_ and an empty map. There is one
// retry only: a second Corrupt outcome falls through to memory just as Failed does.
SettingsStore::SettingsStore(const std::filesystem::path& folder)
    : folder_(folder), path_(folder / kFileName) {
    std::string error;
    OpenOutcome outcome = OpenFile(error);
    if (outcome == OpenOutcome::Corrupt) {
        Log::Error("settings store {} is damaged ({}); keeping it as {}.corrupt and starting afresh",
                   path_.string(), error, kFileName);
        // OpenFile has already closed the database here, so no connection of ours holds the files
        // while they are renamed.
        MoveAsideCorruptFiles();
        values_.clear();
        outcome = OpenFile(error);
    }
    if (outcome != OpenOutcome::Opened) {
        Log::Error("settings store {} cannot be used ({}); settings are kept for this run only",
                   path_.string(), error);
        // LoadAll may have stopped halfway; rows read before the error must not pass for a full
        // set of settings.
        values_.clear();
        return;
    }
    Log::Debug("settings store {} opened with {} keys", path_.string(), values_.size());
}

// With db_ null from the start, the setters return false but still fill the map, and FilePath() is
// empty.
SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    CloseFile();
}

// Opens the file, prepares the statements and loads the map. On an outcome other than Opened,
// error is set and db_ is null again, so the constructor can call this a second time.
SettingsStore::OpenOutcome SettingsStore::OpenFile(std::string& error) {
    std::error_code ec;
    // The result is true only when a folder was made; false means either that it was there already
    // or that it failed, which is why ec is tested separately below. For a relative folder such as
    // "data" the parent path is empty, and "." is synced in its place.
    if (std::filesystem::create_directories(folder_, ec)) {
        SyncDirectory(folder_.parent_path().empty() ? std::filesystem::path(".") : folder_.parent_path());
    }
    if (ec) {
        error = "cannot create the folder: " + ec.message();
        return OpenOutcome::Failed;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message must be fetched before CloseFile, which gives up the handle it comes from. A
    // failed open can leave a handle that still needs closing, or none at all, in which case the
    // text comes from the code alone.
    auto fail = [&](int code) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        CloseFile();
        return IsCorruption(code) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another process holding the file (a second copy of the game) gets a moment.
    sqlite3_busy_timeout(db_, 1000);

    // WAL with synchronous=FULL: each commit is fsynced before it returns (see the
    // header). The table is the whole schema.
    if ((rc = Execute(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Execute(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    // The value column has no declared type, so SQLite stores ints, doubles and blobs as they are
    // bound. It may also be NULL, which a NaN float needs.
    if ((rc = Execute(db_,
                      "CREATE TABLE IF NOT EXISTS settings("
                      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) != SQLITE_OK) {
        return fail(rc);
    }
    // Prepared only after the table exists, because SQLite checks a statement against the schema
    // when compiling it. If one fails, CloseFile finalizes those before it; finalizing null does
    // nothing.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_,
         "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM settings"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) !=
            SQLITE_OK) {
            return fail(rc);
        }
    }
    if (!LoadAll(error)) {
        // Read the code before CloseFile, as it belongs to the connection. LoadAll has set error
        // already.
        rc = sqlite3_extended_errcode(db_);
        CloseFile();
        return IsCorruption(rc) ? OpenOutcome::Corrupt : OpenOutcome::Failed;
    }
    return OpenOutcome::Opened;
}

// Replaces the map with the rows of the table. On failure it returns false with error set, and the
// map may hold part of the rows.
bool SettingsStore::LoadAll(std::string& error) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    values_.clear();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Fetch the pointer first and the byte count second, the order SQLite asks for. The
        // pointer is null for an empty key, hence the "" fallback; the explicit length keeps NUL
        // bytes inside a key.
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_int(select, 1)) {
            case kTypeInt:
                values_.emplace(std::move(key), sqlite3_column_int(select, 2));
                break;
            case kTypeFloat:
                // SQLite stores a NaN as NULL; a NULL float can only have been one.
                values_.emplace(std::move(key), sqlite3_column_type(select, 2) == SQLITE_NULL
                                                    ? std::numeric_limits<float>::quiet_NaN()
                                                    : static_cast<float>(sqlite3_column_double(select, 2)));
                break;
            case kTypeString: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 2));
                values_.emplace(std::move(key),
                                std::string(bytes ? bytes : "",
                                            static_cast<std::size_t>(sqlite3_column_bytes(select, 2))));
                break;
            }
            default:
                // The row is left in the file but not in the map, so to readers the key does not
                // exist.
                Log::Warning("settings store: key \"{}\" has an unknown type; ignored", key);
        }
    }
    // The loop ends with SQLITE_DONE after the last row, or with an error code. The text is taken
    // before the finalize, which also makes its own call on the connection.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// Can be called in any state, half opened or closed, since each handle is nulled after its
// release. Statements go before the connection they belong to.
void SettingsStore::CloseFile() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::MoveAsideCorruptFiles() {
    // Earlier damaged copies are kept: the first is "settings.db.corrupt", later
    // ones "settings.db.corrupt.2", ".3", ... (the first number none of the three
    // files has), so that a copy someone may want to look at is never overwritten.
    const char* const suffixes[] = {"", "-wal", "-shm"};
    // Each round tests the current mark and, when taken, picks the next. With
    // "settings.db.corrupt" and "settings.db.corrupt.2-wal" present, the first two rounds fail and
    // ".corrupt.3" is used for all three files.
    std::string mark = ".corrupt";
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const char* suffix : suffixes) {
            std::filesystem::path to = path_;
            to += mark + suffix;
            std::error_code ec;
            taken = taken || std::filesystem::exists(to, ec);
        }
        if (!taken) break;
        mark = ".corrupt." + std::to_string(n);
    }
    // The -wal file goes too: left behind, it would be replayed into the new store.
    for (const char* suffix : suffixes) {
        // The suffix goes after the mark, "settings.db-wal" becoming "settings.db.corrupt-wal", so
        // the moved files still match by name as SQLite expects.
        std::filesystem::path from = path_;
        from += suffix;
        std::filesystem::path to = path_;
        to += mark + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            Log::Error("settings store: cannot move {} aside: {}", from.string(), ec.message());
            // A file that cannot be renamed is deleted instead, or the second OpenFile would meet
            // it again.
            std::filesystem::remove(from, ec);
        }
    }
    SyncDirectory(folder_);
}

bool SettingsStore::WriteRow(std::string_view key, const Value& value) {
    if (!db_) return false;
    sqlite3_reset(upsert_);
    // SQLITE_STATIC: key and value outlive the step below, so SQLite need not copy them.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = SQLITE_OK;
    // The variant's alternative decides both the type number and the bind call. A float widens to
    // double without loss, so LoadAll's cast gives back the same number.
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeInt);
        rc = sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kTypeFloat);
        rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        // A blob, not text: the bytes come back exactly as given, NULs included.
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kTypeString);
        rc = sqlite3_bind_blob64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC);
    }
    // Outside an explicit transaction the step is also the commit, so SQLITE_DONE means the row is
    // written. A value that could not be bound, such as one over SQLite's size limit, never gets
    // this far.
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) Log::Error("settings store: cannot write \"{}\": {}", key, sqlite3_errmsg(db_));
    // The bindings point into the caller's key and value, so they are dropped before those can go
    // away.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (ok) BrowserStorage::Flush();
    return ok;
}

// Runs either delete statement; what is the verb for the log. Deleting a key that has no row still
// ends in SQLITE_DONE and counts as success.
bool SettingsStore::RunKeyStatement(sqlite3_stmt* statement, std::string_view key, const char* what) {
    if (!db_) return false;
    sqlite3_reset(statement);
    // The statement that deletes all rows has no parameter, and DeleteAll passes an empty key for
    // it.
    if (sqlite3_bind_parameter_count(statement) > 0) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) Log::Error("settings store: cannot {} \"{}\": {}", what, key, sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (ok) BrowserStorage::Flush();
    return ok;
}

// Replaces the whole variant, so a key may change its type. The lookup works on the string_view; a
// std::string is built only for a new key.
void SettingsStore::Store(std::string_view key, Value value) {
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    const Value v(value);
    const bool ok = WriteRow(key, v);
    Store(key, v);
    return ok;
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    const Value v(value);
    const bool ok = WriteRow(key, v);
    Store(key, v);
    return ok;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    Value v(std::in_place_type<std::string>, value);
    const bool ok = WriteRow(key, v);
    // Move only after WriteRow, which binds the bytes of v without copying them.
    Store(key, std::move(v));
    return ok;
}

// No conversion between types: after SetFloat("x", 2.0f), GetInt("x", 7) returns 7.
int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(fallback);
}

// True for a value of any type, so a getter of another type may still return its fallback.
bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// The map forgets the key even when the statement fails; false then means that the row may still
// be in the file and be loaded at the next opening.
bool SettingsStore::DeleteKey(std::string_view key) {
    const bool ok = RunKeyStatement(delete_, key, "delete");
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return ok;
}

bool SettingsStore::DeleteAll() {
    const bool ok = RunKeyStatement(deleteAll_, {}, "delete all keys");
    values_.clear();
    return ok;
}

}  // namespace engine
