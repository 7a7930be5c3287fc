/*
 * Keeps key-value settings in one SQLite table and answers reads from a copy in memory. Opening
 * sets up the connection and its prepared statements, then loads the rows into that copy. A setter
 * or delete changes the copy first and then sends its bound statement through Step, which runs the
 * write hook, logs a refusal and resets the statement for reuse. Outside BeginTransaction and
 * CommitTransaction each write commits by itself. OpenPreferencesOrMemory sits on top: it replaces
 * a file that is not a database, and falls back to a store in memory when none can be opened.
 */
#include "platform/services/SqlitePreferences.h"

#include "platform/engine/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace hr {
namespace {

// BeginUpsert writes these numbers to the type column and LoadAll compares against them, so a
// renumbering would make rows in existing files unreadable.
static_assert(static_cast<int>(SqlitePreferences::ValueType::Int) == 0, "stored value changed");
static_assert(static_cast<int>(SqlitePreferences::ValueType::Float) == 1, "stored value changed");
static_assert(static_cast<int>(SqlitePreferences::ValueType::String) == 2, "stored value changed");

// WITHOUT ROWID: the key is the only lookup, so the table is the key's index.
constexpr const char *kCreateTable = "CREATE TABLE IF NOT EXISTS preferences("
                                     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                                     "WITHOUT ROWID";
// A key that changes type, say from Int to String, has both columns replaced and still holds one
// row.
constexpr const char *kUpsert = "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char *kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char *kDeleteAll = "DELETE FROM preferences";
constexpr const char *kSelectAll = "SELECT key, type, value FROM preferences";

// The view borrows SQLite's memory and ends with the next step, reset or finalize of the
// statement. The text is fetched before its byte count, so the count is that of the UTF-8 form. A
// NULL column gives an empty view.
std::string_view ColumnText(sqlite3_stmt *s, int column) {
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string_view();
}

} // namespace

void SqlitePreferences::StatementDeleter::operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }

void SqlitePreferences::DatabaseDeleter::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }

Result<std::unique_ptr<SqlitePreferences>> SqlitePreferences::Open(const std::string &path) {
    // When a step below fails, the early return destroys this half-built store, which closes the
    // connection; the file can then be renamed.
    std::unique_ptr<SqlitePreferences> store(new SqlitePreferences());
    if (Status s = store->Prepare(path); !s)
        return s.GetError();
    if (Status s = store->LoadAll(); !s)
        return s.GetError();
    return store;
}

// A transaction still open here is rolled back by the close, not committed.
SqlitePreferences::~SqlitePreferences() {
    // Statements go before the connection they belong to.
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    db_.reset();
}

Status SqlitePreferences::Prepare(const std::string &path) {
    path_ = path;
    sqlite3 *raw = nullptr;
    // NOMUTEX leaves the connection without a lock of its own, so it must not be used by two
    // threads at once.
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw); // a failed open still hands back a handle that must be closed
    // The handle is null only when SQLite could not allocate it; the text then comes from the
    // result code.
    if (rc != SQLITE_OK)
        return MakeError("SqlitePreferences::Open: '{}': {}", path, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(raw, 1);

    // The journal mode answers with the mode it ended in; a file system without shared memory
    // keeps the old journal, which is still safe, only slower.
    sqlite3_stmt *journal = nullptr;
    // Opening does not read the file yet. This is the first statement that does, so a file that is
    // no database is reported from here.
    rc = sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &journal, nullptr);
    Statement journalOwner(journal);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(journal);
    if (rc != SQLITE_ROW)
        return MakeError("SqlitePreferences::Open: '{}': {}", path, sqlite3_errmsg(raw));
    if (std::string_view mode = ColumnText(journal, 0); mode != "wal")
        Log::Warning("SqlitePreferences::Open: '{}': journal mode stays '{}' (write-ahead log refused)", path, mode);
    journalOwner.reset();

    // SQLite falls back to read-only when a file is write-protected, and the open still succeeds,
    // so this has to be asked separately.
    writable_ = sqlite3_db_readonly(raw, "main") == 0;
    for (const char *sql : {"PRAGMA synchronous=NORMAL", kCreateTable}) {
        if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return MakeError("SqlitePreferences::Open: '{}': {}", path, sqlite3_errmsg(raw));
    }
    struct {
        Statement *target;
        const char *sql;
    } statements[] = {{&upsert_, kUpsert}, {&delete_, kDelete}, {&deleteAll_, kDeleteAll}};
    // Compiling a statement looks up its table, so this must follow the CREATE TABLE above.
    for (auto &[target, sql] : statements) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            return MakeError("SqlitePreferences::Open: '{}': {}", path, sqlite3_errmsg(raw));
        target->reset(s);
    }
    return {};
}

// Fills the copy in memory directly, not through this class's setters, so loading writes nothing
// back.
Status SqlitePreferences::LoadAll() {
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &raw, nullptr) != SQLITE_OK)
        return MakeError("SqlitePreferences::Open: '{}': {}", path_, sqlite3_errmsg(db_.get()));
    Statement select(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string_view key = ColumnText(raw, 0);
        int64_t type = sqlite3_column_int64(raw, 1);
        // The value column has no declared type, so SQLite keeps the form that was bound: 2.0
        // stays a float and the text "12" stays text. That is why the form can be checked against
        // the type.
        int storage = sqlite3_column_type(raw, 2);
        // A row this program did not write (an edited file) is skipped, never guessed at.
        if (type == static_cast<int64_t>(ValueType::Int) && storage == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(raw, 2);
            // An integer such as 3000000000 does not fit an int; it falls through to the warning
            // instead of being cut down.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_->SetInt(key, static_cast<int>(v));
                continue;
            }
        } else if (type == static_cast<int64_t>(ValueType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite keeps a NaN as NULL.
            values_->SetFloat(key, storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                          : static_cast<float>(sqlite3_column_double(raw, 2)));
            continue;
        } else if (type == static_cast<int64_t>(ValueType::String) && storage == SQLITE_TEXT) {
            values_->SetString(key, ColumnText(raw, 2));
            continue;
        }
        Log::Warning("SqlitePreferences::Open: '{}': key '{}' has an unreadable value (type {}); skipped", path_, key,
                     type);
    }
    // Only SQLITE_DONE means that the last row was reached. A read that broke off fails the open,
    // so missing rows are not mistaken for unset keys.
    if (rc != SQLITE_DONE)
        return MakeError("SqlitePreferences::Open: '{}': {}", path_, sqlite3_errmsg(db_.get()));
    return {};
}

// The key is bound without a copy and must stay alive until Step has run. Step clears the
// bindings, so the value has to be bound anew for each write.
sqlite3_stmt *SqlitePreferences::BeginUpsert(std::string_view key, ValueType type) {
    sqlite3_stmt *s = upsert_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(type));
    return s;
}

void SqlitePreferences::Step(sqlite3_stmt *s, std::string_view method, std::string_view key) {
    // A store that refuses writes was said to be so once when it opened; its values live in
    // memory for the session.
    if (!writable_) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return;
    }
    if (writeHook_)
        writeHook_();
    int rc = sqlite3_step(s);
    // None of these statements returns rows, so SQLITE_DONE is the one successful answer.
    if (rc != SQLITE_DONE)
        Log::Error("SqlitePreferences::{}: key '{}' was not written to '{}': {}; it is kept for this session only",
                   method, key, path_, sqlite3_errmsg(db_.get()));
    // A statement that has been stepped refuses new bindings until it is reset.
    sqlite3_reset(s);
    // The bound texts borrow the caller's memory (SQLITE_STATIC); drop them before it goes.
    sqlite3_clear_bindings(s);
}

int SqlitePreferences::GetInt(std::string_view key, int fallback) const { return values_->GetInt(key, fallback); }

float SqlitePreferences::GetFloat(std::string_view key, float fallback) const {
    return values_->GetFloat(key, fallback);
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view fallback) const {
    return values_->GetString(key, fallback);
}

bool SqlitePreferences::HasKey(std::string_view key) const { return values_->HasKey(key); }

// As in the other setters, memory changes first, so the new value is readable even if the disk
// refuses it.
void SqlitePreferences::SetInt(std::string_view key, int value) {
    values_->SetInt(key, value);
    sqlite3_stmt *s = BeginUpsert(key, ValueType::Int);
    sqlite3_bind_int(s, 3, value);
    Step(s, "SetInt", key);
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
    values_->SetFloat(key, value);
    sqlite3_stmt *s = BeginUpsert(key, ValueType::Float);
    sqlite3_bind_double(s, 3, static_cast<double>(value)); // exact: every float is a double
    Step(s, "SetFloat", key);
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    values_->SetString(key, value);
    sqlite3_stmt *s = BeginUpsert(key, ValueType::String);
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Step(s, "SetString", key);
}

void SqlitePreferences::DeleteKey(std::string_view key) {
    values_->DeleteKey(key);
    sqlite3_bind_text(delete_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Step(delete_.get(), "DeleteKey", key);
}

void SqlitePreferences::DeleteAll() {
    values_->DeleteAll();
    // The "*" only fills the key's place in the log message; the statement has no parameters.
    Step(deleteAll_.get(), "DeleteAll", "*");
}

void SqlitePreferences::Save() {
    // Inside a transaction the checkpoint waits for its commit (it would fail on the open write).
    if (inTransaction_)
        return;
    // A failed checkpoint loses no committed value: it stays in the journal, which SQLite reads at
    // the next open. Without a write-ahead log the call does nothing and succeeds.
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Log::Warning("SqlitePreferences::Save: '{}': checkpoint failed: {}", path_, sqlite3_errmsg(db_.get()));
}

// Transactions do not nest: after two begins, the first commit ends the whole group.
void SqlitePreferences::BeginTransaction() {
    if (inTransaction_ || !writable_)
        return;
    // IMMEDIATE takes the write lock now, so a locked file shows here and not at the first write.
    // On failure the flag stays false and the matching commit does nothing.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("SqlitePreferences::BeginTransaction: '{}': {}; the writes go one by one", path_,
                   sqlite3_errmsg(db_.get()));
        return;
    }
    inTransaction_ = true;
}

void SqlitePreferences::CommitTransaction() {
    if (!inTransaction_)
        return;
    // Cleared before the outcome is known, so Save and the next BeginTransaction work again even
    // after a failed commit.
    inTransaction_ = false;
    // The hook has already run for each write in the group: three SetInt calls and their commit
    // make four runs.
    if (writeHook_)
        writeHook_();
    if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message is read before the ROLLBACK, which would replace it. Without the rollback a
        // refused commit could leave the transaction open and make the next BEGIN fail.
        Log::Error("SqlitePreferences::CommitTransaction: '{}': {}; the values are kept for this session only", path_,
                   sqlite3_errmsg(db_.get()));
        (void)sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

namespace {

// "2026-12-27-204107" in UTC.
std::string DateStamp(double utcSeconds) {
    // Converting NaN or infinity to an integer is undefined, so those give the stamp
    // 1970-01-01-000000.
    const auto when = static_cast<std::time_t>(std::isfinite(utcSeconds) ? utcSeconds : 0.0);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &utc);
    return text;
}

// Moves a file that is not a store (and its journal) aside under a dated name; the old bytes
// stay the player's to keep. Returns the new name, or an error.
Result<std::string> MoveAside(const std::string &path, double nowUtcSeconds) {
    std::string aside = path + "." + DateStamp(nowUtcSeconds) + ".bad";
    // rename would silently replace an existing file, so a taken name gets "-2", then "-3", before
    // ".bad".
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = path + "." + DateStamp(nowUtcSeconds) + "-" + std::to_string(n) + ".bad";
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return MakeError("cannot move '{}' aside: {}", path, std::strerror(errno));
    // A journal left behind would lie beside the new store under the name SQLite looks for. The
    // suffix goes after ".bad", so the moved file and its journal still match.
    for (const char *suffix : {"-wal", "-shm"}) {
        const std::string journal = path + suffix;
        if (::access(journal.c_str(), F_OK) == 0)
            (void)std::rename(journal.c_str(), (aside + suffix).c_str());
    }
    return aside;
}

} // namespace

OpenedPreferences OpenPreferencesOrMemory(const std::string &path, double nowUtcSeconds) {
    auto store = SqlitePreferences::Open(path);
    // The cause is recognised by SQLite's own text inside the error, so Open must keep passing
    // that text on. Other failures, such as missing permission, leave the file where it is.
    if (!store && store.ErrorMessage().find("not a database") != std::string::npos) {
        // A damaged or foreign file: kept aside, so the player's progress is kept from now on and
        // the old bytes are not lost.
        if (auto aside = MoveAside(path, nowUtcSeconds); aside) {
            Log::Warning("{}; moved aside to '{}' and a new store is made", store.ErrorMessage(), *aside);
            // If this second open fails too, its error is the one reported with the store in
            // memory below.
            store = SqlitePreferences::Open(path);
        } else {
            Log::Error("SqlitePreferences: {}", aside.ErrorMessage());
        }
    }
    if (store && (*store)->Writable())
        return {std::move(store).Value(), {}};
    // Reached only by a store that opened read-only.
    if (store) {
        // Its values still read, so the player sees the progress made before.
        std::string why = fmt::format("SqlitePreferences::Open: '{}' cannot be written", path);
        Log::Warning("{}; progress will not be kept", why);
        return {std::move(store).Value(), why};
    }
    Log::Warning("{}; progress will not be kept (preferences are kept in memory for this session)",
                 store.ErrorMessage());
    return {MakeMemoryPreferences(), store.ErrorMessage()};
}

} // namespace hr
