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
#include <functional>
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
    void BeginTransaction() override;
    void CommitTransaction() override;

    const std::string &Path() const { return path_; }
    // False when the file opened but refuses writes (a read-only file or folder): values read,
    // nothing set is kept.
    bool Writable() const { return writable_; }
    // Runs before every write reaches the file (a Set, a Delete, a commit). Tests count writes
    // with it and stop the process at a chosen one.
    void SetWriteHook(std::function<void()> hook) { writeHook_ = std::move(hook); }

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
    bool writable_ = true;
    bool inTransaction_ = false;
    std::function<void()> writeHook_;
    std::unique_ptr<sqlite3, DatabaseDeleter> db_;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    // The values as stored; every read is answered here.
    std::unique_ptr<Preferences> values_ = MakeMemoryPreferences();
};

struct OpenedPreferences {
    std::unique_ptr<Preferences> store;
    // Empty when what is set is kept; otherwise why it is not (said once as a warning).
    std::string notKept;
};

// Opens the store at `path`. A file that is not a store is moved aside under a dated name
// ("preferences.db.2026-12-27-204107.bad", never deleted) and a new store is made in its place.
// When no store can be opened or written (a read-only folder, a full disk), logs one warning
// and returns a store in memory so the game goes on, saying why in `notKept`.
// `nowUtcSeconds` dates the name of a file moved aside.
[[nodiscard]] OpenedPreferences OpenPreferencesOrMemory(const std::string &path, double nowUtcSeconds);

} // namespace hr
