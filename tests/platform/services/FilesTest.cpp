/*
 * Exercises the file layer on real temporary folders: which names count as plain, how a write
 * replaces a file, what reads and copies refuse, and how a folder is locked to one holder. The
 * first tests that build a Files give it one folder for both data and assets; the later ones keep
 * the two apart through DataAndAssets. Links, FIFOs and oversized files are set up with
 * std::filesystem, mkfifo or Put, past the checks of Files itself. Several refusals are matched by
 * a fragment of their message, so rewording those errors breaks tests here.
 */
#include "platform/services/Files.h"

#include "tests/support/TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace hr {

// The length limit counts bytes: 255 pass and 256 do not. The name holding a NUL needs its
// explicit length of 3, because a bare literal would end at the NUL and the case would test just
// "a".
TEST(Files, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"song.mp3", true},       {"a..b.mp3", true},      {"with space.bin", true},
        {"Überlied.mp3", true},   {"", false},             {".", false},
        {"..", false},            {"../x", false},         {"a/b", false},
        {"/etc/passwd", false},   {"a\\b", false},         {std::string("a\0b", 3), false},
        {std::string(255, 'x'), true}, {std::string(256, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::IsPlainFileName(c.name), c.plain);
    }
}

TEST(Files, AtomicWriteReplacesWholeFileAndInjectedFailureKeepsTheOld) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    std::string path = files.DataPath("catalogue.csv");
    ASSERT_TRUE(files.WriteAtomic(path, std::string_view("old")));
    // Makes the write fail as a full disk would, without needing one. Passing 0 further down takes
    // the injection away again.
    files.InjectWriteFailure(ENOSPC);
    Status s = files.WriteAtomic(path, std::string_view("new"));
    ASSERT_FALSE(s);
    EXPECT_NE(s.ErrorMessage().find("No space left"), std::string::npos) << s.ErrorMessage();
    EXPECT_EQ(files.LastWriteErrno(), ENOSPC);
    files.InjectWriteFailure(0);
    EXPECT_EQ(files.ReadText(path).Value(), "old");
    // A failed write must not leave its temporary file beside the target.
    EXPECT_FALSE(files.Exists(path + ".tmp"));
}

TEST(Files, SafeJoinRefusesOutsideNames) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    // This test creates neither the Songs folder nor the file, so joining must work for a target
    // that does not exist yet, such as a song about to be saved.
    EXPECT_TRUE(files.SafeJoin("Songs", "a.mp3"));
    auto bad = files.SafeJoin("Songs", "../a.mp3");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("not a plain file name"), std::string::npos);
    EXPECT_EQ(Files::LastPathPart("https://host/x/y/song.mp3"), "song.mp3");
}

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the whole text is in the file when
// Put returns. Binary mode keeps the byte count equal to the text's size, which the cap checks
// rely on.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A data folder and a separate assets folder, so reads are checked as the game's are.
struct DataAndAssets {
    // Must stay the first member: the three paths below are built from it in declaration order.
    test::TempFolder tmp;
    std::string data = tmp / "data";
    std::string assets = tmp / "assets";
    std::string outside = tmp / "outside";
    // The data folder is not made here, yet the tests put files straight into it once a Files
    // exists, so they count on it being there by then.
    DataAndAssets() {
        fs::create_directories(assets);
        fs::create_directories(outside);
    }
};

} // namespace

TEST(Files, AReadTakesOnlyARegularFileWithinItsCapAndNamesTheFileOtherwise) {
    DataAndAssets folders;
    Files files(folders.data, folders.assets);
    const std::string path = files.DataPath("notifications.json");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(path); }, "is not a regular file"},
        {"a FIFO (the read must not wait for a writer)", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "is not a regular file"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path); }, "leads out of the data folder"},
        {"a file past the cap", [&] { Put(path, std::string(100, 'x')); }, "is 100 bytes, more than the 64"},
        {"a missing file", [] {}, "cannot open"},
    };
    // The cases share one path, so what the case before left is cleared first. remove_all takes
    // away a link itself and not its target, and does nothing when the path is absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        Result<std::string> text = files.ReadText(path, 64);
        ASSERT_FALSE(text);
        EXPECT_NE(text.ErrorMessage().find(path), std::string::npos) << text.ErrorMessage();
        EXPECT_NE(text.ErrorMessage().find(c.reason), std::string::npos) << text.ErrorMessage();
        // The same cases go through the byte reader, so that both ways of reading keep the same
        // refusals.
        Result<std::vector<uint8_t>> bytes = files.ReadBytes(path, 64);
        ASSERT_FALSE(bytes);
        EXPECT_NE(bytes.ErrorMessage().find(c.reason), std::string::npos) << bytes.ErrorMessage();
    }
    // Outside the data folder the device is refused for what it is.
    auto device = files.ReadBytes("/dev/zero");
    ASSERT_FALSE(device);
    EXPECT_NE(device.ErrorMessage().find("'/dev/zero' is not a regular file"), std::string::npos);

    fs::remove_all(path);
    Put(path, std::string(64, 'y'));
    EXPECT_EQ(files.ReadText(path, 64).Value(), std::string(64, 'y')) << "a file at the cap reads whole";
    // 8 << 20 is 8,388,608 bytes, or 8 MiB.
    EXPECT_EQ(Files::kMaxTextBytes, int64_t(8) << 20);
}

TEST(Files, ALinkOrASongsFolderLeadingOutOfTheDataFolderIsRefused) {
    DataAndAssets folders;
    Files files(folders.data, folders.assets);
    Put(folders.outside + "/secret.txt", "not the game's");
    // One link stands for a folder in the middle of a path, the other for the file at its end, so
    // both places where a path can leave the data folder are tried.
    fs::create_symlink(folders.outside, files.DataPath("Songs"));
    fs::create_symlink(folders.outside + "/secret.txt", files.DataPath("Localization.csv"));

    auto joined = files.SafeJoin("Songs", "tune.mp3");
    ASSERT_FALSE(joined);
    EXPECT_NE(joined.ErrorMessage().find("leads out of the data folder"), std::string::npos) << joined.ErrorMessage();
    // tune.mp3 does not exist yet, so looking at the file itself would show nothing wrong. The
    // refusal has to come from where its parent folder really leads.
    EXPECT_FALSE(files.WriteAtomic(files.DataPath("Songs/tune.mp3"), std::string_view("song")));
    EXPECT_FALSE(files.CreateFolder(files.DataPath("Songs/deeper")));
    EXPECT_FALSE(fs::exists(folders.outside + "/tune.mp3")) << "nothing is written through the link";
    EXPECT_FALSE(fs::exists(folders.outside + "/deeper"));

    auto read = files.ReadText(files.DataPath("Localization.csv"));
    ASSERT_FALSE(read);
    EXPECT_NE(read.ErrorMessage().find("leads out of the data folder"), std::string::npos) << read.ErrorMessage();
    // The source is named inside the data folder but leads out of it, and is refused. The copy
    // test below takes a source whose path is openly outside, so being outside is not by itself a
    // reason to refuse a source.
    EXPECT_FALSE(files.Copy(files.DataPath("Localization.csv"), files.DataPath("copy.csv")));

    // Replacing the link itself is a write inside the folder: the link goes, its target stays.
    ASSERT_TRUE(files.WriteAtomic(files.DataPath("Localization.csv"), std::string_view("Key,English\n")));
    EXPECT_FALSE(fs::is_symlink(files.DataPath("Localization.csv")));
    std::ifstream target(folders.outside + "/secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "not the game's");

    // A link that stays inside is fine.
    Put(files.DataPath("real.csv"), "inside");
    fs::create_symlink(files.DataPath("real.csv"), files.DataPath("alias.csv"));
    EXPECT_EQ(files.ReadText(files.DataPath("alias.csv")).Value(), "inside");
}

TEST(Files, CopyStreamsARegularFileAndRefusesAFifo) {
    DataAndAssets folders;
    Files files(folders.data, folders.assets);
    const std::string big(3 << 20, 'b'); // longer than a read chunk
    Put(folders.outside + "/picked.mp3", big);
    ASSERT_TRUE(files.Copy(folders.outside + "/picked.mp3", files.DataPath("picked.mp3")));
    EXPECT_EQ(files.Size(files.DataPath("picked.mp3")), static_cast<int64_t>(big.size()));
    // Nobody writes to this FIFO, so a copy that simply opened it for reading would block and hang
    // the test.
    ASSERT_EQ(::mkfifo((folders.outside + "/fifo.mp3").c_str(), 0644), 0);
    Status copied = files.Copy(folders.outside + "/fifo.mp3", files.DataPath("fifo.mp3"));
    ASSERT_FALSE(copied);
    EXPECT_NE(copied.ErrorMessage().find("is not a regular file"), std::string::npos) << copied.ErrorMessage();
    // The refusal must come before the destination is created, or be cleaned up after; no empty
    // song may remain.
    EXPECT_FALSE(files.Exists(files.DataPath("fifo.mp3")));
}

TEST(FolderLock, ASecondInstanceOnTheFolderIsToldItIsInUse) {
    test::TempFolder tmp;
    auto first = FolderLock::Acquire(tmp.Path());
    ASSERT_TRUE(first) << first.ErrorMessage();
    // Two checks are needed: the Result can succeed, and the holder inside it must also be
    // non-null.
    ASSERT_TRUE(*first);
    // Both attempts come from the same process, so the lock has to conflict there too. A lock
    // owned by the process as a whole would let this second one through.
    auto second = FolderLock::Acquire(tmp.Path());
    ASSERT_FALSE(second);
    EXPECT_NE(second.ErrorMessage().find("is in use by another instance"), std::string::npos) << second.ErrorMessage();
    // Resets the holder inside the Result, which releases the lock while the Result itself lives
    // on.
    first->reset();
    auto third = FolderLock::Acquire(tmp.Path());
    EXPECT_TRUE(third && *third) << "the lock ends with its holder";
}

} // namespace hr
