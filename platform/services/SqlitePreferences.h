#pragma once
// The preferences store on disk: one SQLite file in the data folder, one row per key holding the
// key, the value's type and the value.
//
// Rules:
// - Every Set, DeleteKey and DeleteAll is written through before it returns, in its own
//   transaction (WAL journal, synchronous NORMAL): a value whose Set returned survives the process
//   being killed; a power cut may lose the last writes but never the file.
// - Reads are answered from a copy in memory loaded at open, so a read never touches the disk and
//   cannot fail.
// - A write the disk refuses (full, locked) is logged with the key and the reason; the value stays
//   in memory for this session, so the game goes on.
// - SQL is prepared once with bound parameters; keys and values never become SQL text.
// - One thread uses a store (the engine thread).

#include "platform/engine/Result.h"
#include "platform/services/Preferences.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hr {

// The store's file name in the data folder.
inline constexpr std::string_view kPreferencesFileName = "preferences.db";

class SqlitePreferences final : public Preferences {
public:
    // The stored type of a row: never renumber.
    enum class ValueType : uint8_t { Int = 0, Float = 1, String = 2 };

    // Opens the store at `path`, creating it when missing. Fails, naming the file and SQLite's
    // reason, when the file cannot be opened or is not a store; the file is then left as it is.
    [[nodiscard]] static Result<std::unique_ptr<SqlitePreferences>> Open(const std::string &path);

    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences &) = delete;
    SqlitePreferences &operator=(const SqlitePreferences &) = delete;

    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Moves the journal into the main file, both synced, and empties the journal: afterwards
    // the main file alone holds every value.
    void Save() override;

    const std::string &Path() const { return path_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt *s) const;
    };
    struct DatabaseDeleter {
        void operator()(sqlite3 *db) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    SqlitePreferences() = default;
    [[nodiscard]] Status Prepare(const std::string &path);
    [[nodiscard]] Status LoadAll();
    // The upsert statement with the key and the type bound; the caller binds the value (?3).
    sqlite3_stmt *BeginUpsert(std::string_view key, ValueType type);
    // Runs a prepared write whose parameters are bound, then resets it. Logs a failure.
    void Step(sqlite3_stmt *statement, std::string_view method, std::string_view key);

    std::string path_;
    std::unique_ptr<sqlite3, DatabaseDeleter> db_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    // The values as stored; every read is answered here.
    std::unique_ptr<Preferences> values_ = MakeMemoryPreferences();
};

// Opens the store at `path`; when that fails, logs why and returns a store in memory so the game
// goes on (nothing it sets this session is kept).
[[nodiscard]] std::unique_ptr<Preferences> OpenPreferencesOrMemory(const std::string &path);

} // namespace hr
