#pragma once
// SettingsStore: the platform's key-value store of ints, floats and strings (the
// player's settings, the per-player day counters, the local copy of the record).
// One store per data folder, owned by the engine context; main thread only.
//
// Every Set and Delete is written through before it returns: one SQLite
// transaction in "settings.db" in the data folder, in WAL mode with
// synchronous=FULL, so that a write that has returned survives a killed process
// and a power loss alike (synchronous=NORMAL would be enough for a killed process
// but may lose the last writes on power loss). A transaction is all or nothing, so
// the store is never torn. Reads come from an in-memory copy loaded when the store
// opens.
//
// Types are strict: a key written as an int reads as the default through GetFloat
// or GetString. Keys and strings are any bytes (UTF-8 in practice, NUL included);
// strings of several MiB are fine.
//
// When the file cannot be used the store still works, for this run only:
//   - a file that is not a database or is corrupt is renamed "settings.db.corrupt"
//     (its -wal and -shm files alike; when that name is taken by an earlier copy,
//     "settings.db.corrupt.2", ".3", ...), logged, and a fresh store is created;
//   - any other failure (folder not writable, file locked by another process) is
//     logged and the store keeps its values in memory; IsPersistent() is then false
//     and every Set returns false.
// A write that fails later (disk full) is logged, still updates the in-memory copy,
// and returns false.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.db";

    // Opens (creating when needed) the store in folder.
    explicit SettingsStore(const std::filesystem::path& folder);
    // A store with no file: values are kept in memory for this run only.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The setters return true once the value is on disk.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // False when the store fell back to memory (see the top of this file).
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& FilePath() const { return path_; }

  private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    enum class OpenOutcome { Opened, Corrupt, Failed };

    OpenOutcome OpenFile(std::string& error);
    void CloseFile();
    bool LoadAll(std::string& error);
    void MoveAsideCorruptFiles();
    // Writes one row through the prepared upsert; false (logged) when it failed.
    bool WriteRow(std::string_view key, const Value& value);
    bool RunKeyStatement(sqlite3_stmt* statement, std::string_view key, const char* what);
    void Store(std::string_view key, Value value);

    std::filesystem::path folder_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
