// Names from outside that would become file names on the disk: the download path (a catalogue
// Path's stem plus an extension), the import path (the Level 0 song's files) and the content-tool
// path (the part of a listed key after its last "/") all refuse them through the one shared
// check, hr::Files::IsPlainFileName, and take the names that are plain.

#include "platform/services/Files.h"
#include "songs/PelContentTool.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/ImportMusic.h"
#include "songs/catalogue/Song.h"
#include "tests/songs/SongsFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hr::test {
namespace {

using namespace std::string_literals;

class HostileNamesTest : public SongsFixture {};

// Printable for SCOPED_TRACE: control bytes as \xNN, long names shortened.
std::string Shown(const std::string &name) {
    std::string out;
    for (unsigned char c : name.substr(0, 40))
        out += c < 0x20 ? fmt::format("\\x{:02x}", c) : std::string(1, static_cast<char>(c));
    return name.size() > 40 ? out + fmt::format("... ({} bytes)", name.size()) : out;
}

const std::vector<std::string> kHostile = {
    "../evil.mp3",
    "..\\evil.mp3",
    "/etc/passwd",
    "/abs.mp3",
    "a/b.mp3",
    "a\\b.mp3",
    "a\0b.mp3"s,
    "evil.mp3\0.txt"s,
    "\0"s,
    "",
    ".",
    "..",
    std::string(256, 'x'),
    std::string(252, 'y') + ".mp3",
    "sub/",
    "/",
    "\\",
    "C:\\songs\\x.mp3",
    "x/../../y.mp3",
    "./x.mp3",
    "%2e%2e/x.mp3",
    "..\\..\\..\\etc\\passwd",
};

const std::vector<std::string> kPlain = {
    "a..b.mp3", "my song.mp3", "Ünïcødé – ñame.mp3",           "日本語の歌.mp3", "...",
    ".mp3",     "x.bin",       std::string(251, 'z') + ".mp3",
};

} // namespace

TEST_F(HostileNamesTest, EveryPathRefusesANameThatIsNotPlain) {
    for (const std::string &name : kHostile) {
        SCOPED_TRACE(Shown(name));
        ASSERT_FALSE(Files::IsPlainFileName(name));
        // The download path: the derived name is the stem and its extension.
        EXPECT_FALSE(FileDownloader::SongFilePath(name, "").Ok());
        // The import path: the Level 0 song's Path names both targets.
        Song song;
        song.Path = name;
        EXPECT_FALSE(ImportMusic::ImportTargets(song).Ok());
        // The content-tool path: a key may hold "/"; only the part after the last one names a
        // file, and it is taken only when plain.
        const std::optional<std::string> fromKey = PelContentTool::SongFileName("team/" + name);
        if (name.find('/') == std::string::npos) {
            EXPECT_FALSE(fromKey.has_value());
        } else if (fromKey) {
            EXPECT_TRUE(Files::IsPlainFileName(*fromKey)) << Shown(*fromKey);
        }
    }
    // Nothing reached the disk.
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() + "/evil.mp3"));
    std::vector<std::string> written;
    if (std::filesystem::exists(DataFile("Songs")))
        for (const auto &entry : std::filesystem::recursive_directory_iterator(DataFile("Songs")))
            written.push_back(entry.path().string());
    EXPECT_TRUE(written.empty()) << written.front();
}

TEST_F(HostileNamesTest, PlainNamesPassEveryPath) {
    for (const std::string &name : kPlain) {
        SCOPED_TRACE(Shown(name));
        Result<std::string> download = FileDownloader::SongFilePath(name, "");
        ASSERT_TRUE(download.Ok()) << download.ErrorMessage();
        EXPECT_EQ(*download, DataFile("Songs/" + name));
        Song song;
        song.Path = name;
        Result<ImportMusic::Targets> import = ImportMusic::ImportTargets(song);
        ASSERT_TRUE(import.Ok()) << import.ErrorMessage();
        EXPECT_EQ(import->bin, DataFile("Songs/" + FileDownloader::StemOf(name) + ".bin"));
        EXPECT_EQ(PelContentTool::SongFileName("team/sub/" + name), name);
    }
}

} // namespace hr::test
