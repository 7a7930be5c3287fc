/*
 * Exercises a key-value store through its setters and getters, then checks the outcome from
 * another side: a reopened store, a raw SQLite connection, the captured log or the bytes on disk.
 * The parameterised tests run the same calls on the disk store and the memory store, and the rest
 * deal with the file. Tests share no state, since each one works in its own temporary folder.
 * Inner scopes matter here: they close one store before the same path is opened again, so what is
 * read back came from the file and not from memory. The last test forks a writer process, kills it
 * and compares the file with the writes it had reported.
 */
#include "platform/services/SqlitePreferences.h"

#include "platform/engine/Log.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace hr {
namespace {

// A second, plain connection to the store's file: what another program (or an inspector) sees.
class RawDatabase {
public:
    // Without the CREATE flag SQLite opens an existing file but does not make one, so a store must
    // have created the path first.
    explicit RawDatabase(const std::string &path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    // SQLite accepts a null handle here, and a handle from a failed open has to be closed as well.
    ~RawDatabase() { sqlite3_close_v2(db_); }
    // The first column of the first row, as text.
    std::string Query(const char *sql) {
        sqlite3_stmt *s = nullptr;
        std::string out;
        // An SQL error, an empty result and a NULL value all leave the text empty, so callers
        // compare with a non-empty expected string. The text belongs to the statement and has to
        // be copied before the finalize below.
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            if (const unsigned char *t = sqlite3_column_text(s, 0))
                out = reinterpret_cast<const char *>(t);
        sqlite3_finalize(s);
        return out;
    }
    // No busy timeout is set on this connection, so a lock held elsewhere gives false at once
    // instead of waiting.
    bool Exec(const char *sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3 *db_ = nullptr;
};

// Uses EXPECT because an ASSERT can only return from a void function. A failed open is recorded as
// a test failure and gives null; on success the ownership moves out of the result to the caller.
std::unique_ptr<SqlitePreferences> OpenOrFail(const std::string &path) {
    auto store = SqlitePreferences::Open(path);
    EXPECT_TRUE(store) << store.ErrorMessage();
    return store ? std::move(store).Value() : nullptr;
}

// Plain == is wrong twice for an exact round trip: NaN differs from itself, and 0.0 equals -0.0.
// So NaN matches any NaN, and other values must agree in sign bit as well.
bool SameFloat(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : (a == b && std::signbit(a) == std::signbit(b));
}

} // namespace

// The same contract holds for the store on disk and the one in memory.
class PreferencesContract : public testing::TestWithParam<bool /*onDisk*/> {
protected:
    void SetUp() override {
        // The cast gives both arms of the conditional one type, a pointer to the interface, so the
        // tests cannot tell which store they hold.
        prefs_ = GetParam() ? std::unique_ptr<Preferences>(OpenOrFail(tmp_ / "prefs.db")) : MakeMemoryPreferences();
        // A fatal failure in SetUp makes the framework skip the test body, which is why the bodies
        // can dereference the pointer unchecked.
        ASSERT_TRUE(prefs_);
    }
    // Declared before the store because members are destroyed in reverse order: the store closes
    // its file before the folder object goes.
    test::TempFolder tmp_;
    std::unique_ptr<Preferences> prefs_;
};

TEST_P(PreferencesContract, WrongTypeReadReturnsDefaultAndNeverConverts) {
    Preferences &p = *prefs_;
    p.SetInt("lives", 3);
    p.SetFloat("volume", 0.5f);
    p.SetString("name", "42");
    // Each default differs from what a conversion would give. Converting lives would return 3.0
    // here, and converting volume to int would return 0 instead of 7.
    EXPECT_EQ(p.GetFloat("lives", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("lives", "none"), "none");
    EXPECT_EQ(p.GetInt("volume", 7), 7);
    EXPECT_EQ(p.GetInt("name", 7), 7); // "42" is text, not a number
    EXPECT_EQ(p.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(p.HasKey("missing"));

    // A key takes the type of its latest Set.
    p.SetString("lives", "many");
    // The int written first must be gone, not hidden behind the text: a leftover would return 3
    // instead of the default.
    EXPECT_EQ(p.GetInt("lives", -1), -1);
    EXPECT_EQ(p.GetString("lives"), "many");
}

TEST_P(PreferencesContract, DeleteKeyAndDeleteAll) {
    Preferences &p = *prefs_;
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    p.DeleteKey("a");
    // Deleting an absent key has to be harmless and must leave the other keys as they were.
    p.DeleteKey("never-set");
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("b"), 2);
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("b"));
}

// The generator replaces the index in the test name with Sqlite or Memory, so a failure shows
// which store broke the contract. The framework requires such names to be unique and made of plain
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesContract, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqlitePreferences, EveryValueSurvivesReopenExactly) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    // Values a careless format would change: the sign of zero, a fraction with no short decimal
    // form, both ends of the float range, and NaN, which SQLite turns into NULL when it is bound
    // as a real number.
    struct FloatCase {
        const char *key;
        float value;
    } floats[] = {
        {"zero", 0.0f},
        {"negZero", -0.0f},
        {"third", 1.0f / 3.0f},
        {"max", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    // The quoted text would break a statement built by pasting strings together. The nul case
    // passes its length because a plain literal would end at the zero byte, and 100000 characters
    // exceed SQLite's largest page, 65536 bytes.
    struct StringCase {
        const char *key;
        std::string value;
    } strings[] = {
        {"empty", ""},
        {"quote", "it's \"quoted\"; DROP TABLE preferences; --"},
        {"utf8", "Überlied 歌 🎵"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    // INT_MIN and INT_MAX catch a narrower or unsigned column. The value is also part of the key,
    // so a minus sign is tested in key names too.
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    {
        auto p = OpenOrFail(path);
        for (const auto &c : floats)
            p->SetFloat(c.key, c.value);
        for (const auto &c : strings)
            p->SetString(c.key, c.value);
        for (int v : ints)
            p->SetInt("int" + std::to_string(v), v);
        p->SetString("key with 'quote'", "v");
    }
    auto p = OpenOrFail(path);
    for (const auto &c : floats) {
        SCOPED_TRACE(c.key);
        // 99 is not in the table, so a lost key cannot pass as a stored value.
        EXPECT_TRUE(SameFloat(p->GetFloat(c.key, 99.0f), c.value)) << p->GetFloat(c.key, 99.0f);
    }
    for (const auto &c : strings) {
        SCOPED_TRACE(c.key);
        // The default tells a stored empty string from a missing key, which an empty default would
        // hide.
        EXPECT_EQ(p->GetString(c.key, "?"), c.value);
    }
    for (int v : ints)
        EXPECT_EQ(p->GetInt("int" + std::to_string(v), 12345), v);
    EXPECT_EQ(p->GetString("key with 'quote'"), "v");
}

TEST(SqlitePreferences, DeletionsAndTypeChangesArePersisted) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    {
        auto p = OpenOrFail(path);
        p->SetInt("gone", 1);
        p->SetInt("kept", 2);
        p->SetInt("retyped", 3);
        p->DeleteKey("gone");
        p->SetFloat("retyped", 3.5f);
    }
    {
        auto p = OpenOrFail(path);
        EXPECT_FALSE(p->HasKey("gone"));
        EXPECT_EQ(p->GetInt("kept"), 2);
        // Falling back to -1 shows that the new float replaced the old row on disk; a surviving
        // int row would give 3.
        EXPECT_EQ(p->GetInt("retyped", -1), -1);
        EXPECT_EQ(p->GetFloat("retyped"), 3.5f);
        // Done just before the scope closes the store, so the third open below proves that the
        // clearing reached the file.
        p->DeleteAll();
    }
    auto p = OpenOrFail(path);
    EXPECT_FALSE(p->HasKey("kept"));
}

TEST(SqlitePreferences, UsesWriteAheadLogAndOneRowPerKey) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    auto p = OpenOrFail(path);
    p->SetInt("a", 1);
    p->SetInt("a", 2);
    p->SetString("b", "x");
    // Opened while the store is still open: a second connection sees what is committed, including
    // rows that are still in the log.
    RawDatabase raw(path);
    // SQLite records WAL mode in the database file itself, so another connection reports it too.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    // Three writes but two distinct keys: the second write to a must update its row, not add one.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM preferences"), "2");
    EXPECT_EQ(raw.Query("SELECT value FROM preferences WHERE key = 'a'"), "2");
}

TEST(SqlitePreferences, SaveLeavesEveryValueInTheMainFile) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    auto p = OpenOrFail(path);
    for (int i = 0; i < 100; ++i)
        p->SetInt(fmt::format("k{}", i), i);
    p->Save();
    // The store must still be open, since SQLite normally removes the log when the last connection
    // closes and file_size throws on a missing file. Zero bytes means that the log was emptied
    // into the main file.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    // A copy of the main file alone, without its journal, holds everything.
    std::filesystem::copy_file(path, tmp / "copy.db");
    auto copy = OpenOrFail(tmp / "copy.db");
    // The last key written is the one most likely to be missing if Save left the tail of the log
    // behind.
    EXPECT_EQ(copy->GetInt("k99", -1), 99);
}

TEST(SqlitePreferences, OpenFailureNamesTheFileAndFallsBackToMemory) {
    test::TempFolder tmp;
    const std::string garbage = tmp / "garbage.db";
    // A run of one letter lacks the SQLite file header, so the file opens but is rejected when it
    // is read.
    const std::string garbageBytes(4096, 'g');
    std::ofstream(garbage, std::ios::binary) << garbageBytes;
    struct Case {
        std::string path;
        const char *reason;
    } cases[] = {
        {garbage, "not a database"},
        {tmp / "no-such-folder/prefs.db", "unable to open"},
        {tmp.Path(), "unable to open"}, // a folder
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        auto store = SqlitePreferences::Open(c.path);
        // Stops the test, because the error text read below exists only for a failed open.
        ASSERT_FALSE(store);
        EXPECT_NE(store.ErrorMessage().find(c.path), std::string::npos) << store.ErrorMessage();
        EXPECT_NE(store.ErrorMessage().find(c.reason), std::string::npos) << store.ErrorMessage();
    }
    // Open alone never touches the unreadable file: it is the player's data.
    std::ifstream in(garbage, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbageBytes);

    // The garbage file is left out because this call moves such a file aside, as the next test
    // shows. These two paths offer no file to move, so memory is the fallback.
    for (const std::string &path : {tmp / "no-such-folder/prefs.db", tmp.Path()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        OpenedPreferences fallback = OpenPreferencesOrMemory(path, 1'800'000'000.0);
        ASSERT_TRUE(fallback.store);
        EXPECT_TRUE(log.Contains("progress will not be kept", LogLevel::Warning));
        // A non-empty text here is how the caller learns that values will be lost at exit, and it
        // has to name the path.
        EXPECT_NE(fallback.notKept.find(path), std::string::npos) << fallback.notKept;
        fallback.store->SetInt("k", 5);
        EXPECT_EQ(fallback.store->GetInt("k"), 5);
    }
}

TEST(SqlitePreferences, AFileThatIsNoStoreIsMovedAsideUnderADatedNameAndANewStoreIsKept) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    const std::string garbageBytes(4096, 'g');
    std::ofstream(path, std::ios::binary) << garbageBytes;
    {
        LogCapture log;
        OpenedPreferences opened = OpenPreferencesOrMemory(path, 1'800'000'000.0); // 2027-01-15 08:00:00 UTC
        ASSERT_TRUE(opened.store);
        // Empty means a real file now backs the store, unlike the memory fallback of the previous
        // test.
        EXPECT_TRUE(opened.notKept.empty()) << "the new store keeps what is set: " << opened.notKept;
        EXPECT_TRUE(log.Contains("moved aside to", LogLevel::Warning));
        opened.store->SetInt("coins", 7);
    }
    // The suffix is the time passed in, written in UTC, so a fixed argument gives a fixed name.
    const std::string aside = path + ".2027-01-15-080000.bad";
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbageBytes) << "the old bytes are not lost";
    // The temporary store closes at the end of this statement, which leaves the files free to be
    // removed below.
    EXPECT_EQ(OpenOrFail(path)->GetInt("coins", -1), 7) << "progress is kept from then on";

    // A second bad file on the same second does not replace the first one moved aside.
    std::filesystem::remove(path);
    // A log left from the removed database must not sit beside the new bad file. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::ofstream(path, std::ios::binary) << std::string(4096, 'h');
    (void)OpenPreferencesOrMemory(path, 1'800'000'000.0);
    EXPECT_TRUE(std::filesystem::exists(aside));
    // The time is the same, so the plain dated name is taken and a counter starting at 2 is added.
    EXPECT_TRUE(std::filesystem::exists(path + ".2027-01-15-080000-2.bad"));
}

TEST(SqlitePreferences, ATransactionIsWrittenWholeOrNotAtAll) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    {
        auto p = OpenOrFail(path);
        p->BeginTransaction();
        p->SetInt("a", 1);
        p->SetString("b", "two");
        p->CommitTransaction();
    }
    auto after = OpenOrFail(path);
    EXPECT_EQ(after->GetInt("a", -1), 1);
    EXPECT_EQ(after->GetString("b", ""), "two");
    {
        // A store closed (or a process ended) before the commit keeps none of the batch.
        auto p = OpenOrFail(path);
        // The scope ends without a commit. Both an overwrite and a deletion are pending, so the
        // checks below cover undoing each kind.
        p->BeginTransaction();
        p->SetInt("a", 10);
        p->DeleteKey("b");
    }
    auto rolledBack = OpenOrFail(path);
    EXPECT_EQ(rolledBack->GetInt("a", -1), 1);
    EXPECT_EQ(rolledBack->GetString("b", ""), "two");
}

TEST(SqlitePreferences, RefusedWriteIsLoggedAndKeptForTheSession) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    auto p = OpenOrFail(path);
    p->SetInt("coins", 10);
    RawDatabase other(path);
    // In WAL mode this lock stops other writers while readers can go on, so the store can still be
    // used but its next write fails.
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE")); // another writer holds the file
    {
        LogCapture log;
        p->SetInt("coins", 20);
        EXPECT_TRUE(log.Contains("SqlitePreferences::SetInt: key 'coins' was not written", LogLevel::Error));
        // The file still holds 10 at this point, so 20 can only come from what the store keeps in
        // memory.
        EXPECT_EQ(p->GetInt("coins"), 20);
    }
    ASSERT_TRUE(other.Exec("COMMIT"));
    p->SetInt("coins", 30); // the store recovers once the file is free
    // Closes the store first, so the 30 read next comes from the file.
    p.reset();
    EXPECT_EQ(OpenOrFail(path)->GetInt("coins"), 30);
}

TEST(SqlitePreferences, RowsItDidNotWriteAreSkipped) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    // Creates the table and closes again, so the raw insert below has a table to write to and no
    // competing writer.
    OpenOrFail(path)->SetInt("good", 1);
    {
        RawDatabase raw(path);
        // Each row breaks one rule: a type mark of 9, text where a number belongs, a number above
        // INT_MAX (2147483647), and raw bytes.
        ASSERT_TRUE(raw.Exec("INSERT INTO preferences VALUES('unknownType', 9, 1),"
                             "('intAsText', 0, 'abc'), ('tooBig', 0, 99999999999), ('blob', 2, x'00ff')"));
    }
    // Capturing starts before the open so that warnings given while the rows load are caught as
    // well.
    LogCapture log;
    auto p = OpenOrFail(path);
    EXPECT_EQ(p->GetInt("good"), 1);
    for (const char *key : {"unknownType", "intAsText", "tooBig", "blob"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(p->HasKey(key));
        EXPECT_TRUE(log.Contains(std::string("key '") + key + "' has an unreadable value", LogLevel::Warning));
    }
}

// A child process writes a burst and tells the parent after each write returns; the parent kills
// it mid-burst. Every reported write must be found afterwards, and the file must be sound.
TEST(SqlitePreferences, KilledWriterLosesNoReportedWrite) {
    test::TempFolder tmp;
    const std::string path = tmp / "prefs.db";
    constexpr int kBurst = 10'000'000; // far more than the child can finish before the kill
    constexpr int kKillAfter = 2000;
    constexpr int kKeys = 300; // later rounds overwrite earlier rows

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        // With the child's copy closed, the parent holds the only read end, so a child that
        // outlives it fails on write instead of blocking on a full pipe.
        close(fds[0]);
        auto store = SqlitePreferences::Open(path);
        // Leaves with _exit so that the child does not run the test framework's cleanup or flush
        // buffers copied from the parent. The code 2 or 3 tells the two failures apart.
        if (!store)
            _exit(2);
        for (int i = 0; i < kBurst; ++i) {
            const std::string key = fmt::format("k{}", i % kKeys);
            // 300 is a multiple of 3, so a key keeps one type in all rounds: write 301 goes to k1,
            // and both 301 and 1 leave remainder 1. Floats hold the numbers exactly, as they stay
            // below 2^24.
            switch (i % 3) {
            case 0:
                (*store)->SetInt(key, i);
                break;
            case 1:
                (*store)->SetFloat(key, static_cast<float>(i));
                break;
            default:
                (*store)->SetString(key, std::to_string(i));
                break;
            }
            // Sent only after the setter returned, so a number in the pipe stands for a finished
            // write.
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(3);
        }
        _exit(0);
    }
    // If the parent kept this end open, reading would not reach the end of the pipe after the
    // child dies, and the drain below would stop only on its timeout.
    close(fds[1]);

    // Reads whole reports; false when the pipe is closed or nothing came for five seconds.
    int lastReported = -1;
    auto readReport = [&] {
        pollfd pfd{fds[0], POLLIN, 0};
        // A closed pipe also wakes poll; the read then returns 0 bytes and the size check ends the
        // loop.
        if (poll(&pfd, 1, 5000) <= 0)
            return false;
        int value;
        ssize_t n = read(fds[0], &value, sizeof value);
        if (n != sizeof value)
            return false; // 4-byte pipe writes are atomic: a short read is the end
        lastReported = value;
        return true;
    };
    // Counting starts at -1, so the loop stops once write 1999 is reported, which makes 2000
    // writes.
    while (lastReported + 1 < kKillAfter && readReport()) {
    }
    ASSERT_EQ(lastReported + 1, kKillAfter) << "the writer stopped early";
    // SIGKILL cannot be caught, so the child's store gets no chance to close or tidy its file.
    kill(child, SIGKILL);
    // The child runs ahead of the reader, so skipping these would set the expected values too low.
    while (readReport()) { // reports already in the pipe count too
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code instead of the signal would mean that nothing was interrupted and the test
    // proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before the kill";

    {
        RawDatabase raw(path);
        EXPECT_EQ(raw.Query("PRAGMA integrity_check"), "ok");
    }
    auto p = OpenOrFail(path);
    auto holds = [&](const std::string &key, int write) {
        switch (write % 3) {
        case 0:
            return p->GetInt(key, -1) == write;
        case 1:
            return p->GetFloat(key, -1.0f) == static_cast<float>(write);
        default:
            return p->GetString(key) == std::to_string(write);
        }
    };
    // The child starts a write only after reporting the one before, so at most one can be finished
    // but unreported.
    const int inFlight = lastReported + 1; // the one write that may or may not have landed
    for (int k = 0; k < kKeys; ++k) {
        // Finds the newest reported write for this key. With lastReported 2005 and k 10, 1995 %
        // 300 is 195, so the write is 1810, and 1810 % 300 is 10 again. The difference stays
        // positive because at least 2000 writes were reported.
        const int lastWrite = lastReported - ((lastReported - k) % kKeys);
        const std::string key = fmt::format("k{}", k);
        SCOPED_TRACE(key + ", last reported write " + std::to_string(lastWrite));
        // The unreported value is accepted for the single key it belongs to; the other keys must
        // hold their last reported write.
        EXPECT_TRUE(holds(key, lastWrite) || (inFlight % kKeys == k && holds(key, inFlight)));
    }
}

} // namespace hr
