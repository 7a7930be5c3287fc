// Every file the game reads from its data folder, damaged in each way a disk or another program
// can damage it: the game starts, plays the first song to its end, keeps the bad file or moves it
// aside (never destroys it) and says so in one clear log line. And a data folder whose store
// cannot be opened: the game plays on and says once that progress will not be kept.

#include "app/Autoplay.h"

#include "app/HeadlessGame.h"
#include "core/LocalizationManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "shell/NoticeMessage.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFrameCap = 60 * 60 * 10;

enum class Damage { Folder, Fifo, Endless, Oversize, RandomBytes };

const char *Name(Damage d) {
    switch (d) {
    case Damage::Folder: return "a folder";
    case Damage::Fifo: return "a FIFO";
    case Damage::Endless: return "a link to an endless device";
    case Damage::Oversize: return "an oversize file";
    case Damage::RandomBytes: return "random bytes";
    }
    return "?";
}

void Make(const std::string &path, Damage d) {
    fs::create_directories(fs::path(path).parent_path());
    switch (d) {
    case Damage::Folder: fs::create_directory(path); break;
    case Damage::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Damage::Endless: fs::create_symlink("/dev/zero", path); break;
    case Damage::Oversize: std::ofstream(path, std::ios::binary) << std::string(hr::Files::kMaxTextBytes + 1, 'A'); break;
    case Damage::RandomBytes: {
        std::string bytes(4096, '\0');
        uint32_t x = 2463534242u;
        for (char &c : bytes) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            c = static_cast<char>(x);
        }
        std::ofstream(path, std::ios::binary) << bytes;
        break;
    }
    }
}

// The bad entry is still there, or moved aside to "<name>.bad".
bool KeptOrMovedAside(const std::string &path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found ||
           fs::symlink_status(path + ".bad", ec).type() != fs::file_type::not_found;
}

struct Played {
    bool finished = false;
    bool reachedEnd = false;
    std::string notice; // the notice on screen when the game ended, if any
};

Played PlayFirstSong(const std::string &dataFolder) {
    HeadlessGame game({.dataFolder = dataFolder, .assetsFolder = hr::Files::DefaultAssetsFolder()});
    Autoplay &autoplay = game.StartAutoplay();
    for (int frame = 0; frame < kFrameCap && !game.engine().QuitRequested(); ++frame)
        game.runner().Step(1);
    Played run{autoplay.finished, autoplay.outcome.reachedEnd, {}};
    if (NoticeMessage::instance)
        run.notice = NoticeMessage::instance->Message();
    return run;
}

class BadFiles : public ::testing::Test {
protected:
    BadFiles() { hr::Log::SetConsoleLevel(hr::LogLevel::Error); }
    ~BadFiles() override { hr::Log::SetConsoleLevel(hr::LogLevel::Info); }
};

} // namespace

TEST_F(BadFiles, TheGameStartsAndPlaysWhateverStandsInPlaceOfAFileItReads) {
    const char *texts[] = {"songconfig.csv", "shopconfig.csv", "achievementconfig.csv", "notifications.json",
                           "Localization.csv"};
    const Damage damages[] = {Damage::Folder, Damage::Fifo, Damage::Endless, Damage::Oversize, Damage::RandomBytes};
    struct Case {
        std::string file;
        Damage damage;
    };
    std::vector<Case> cases;
    for (const char *file : texts)
        for (Damage d : damages)
            cases.push_back({file, d});
    // A song's content file and the log, where a FIFO used to hold the start for ever.
    cases.push_back({"Songs/hueroll_first.bin", Damage::Fifo});
    cases.push_back({"log.txt", Damage::Fifo});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file + ": " + Name(c.damage));
        hr::test::TempFolder tmp;
        const std::string data = tmp / "data";
        const std::string path = data + "/" + c.file;
        Make(path, c.damage);
        hr::LogCapture log;
        const Played run = PlayFirstSong(data);
        EXPECT_TRUE(run.finished) << "the results came up";
        EXPECT_TRUE(run.reachedEnd);
        EXPECT_TRUE(KeptOrMovedAside(path)) << "the bad file is never destroyed";
        if (c.file != "log.txt") {
            EXPECT_TRUE(log.Contains(path, hr::LogLevel::Warning)) << "a line names the file";
        }
    }
}

TEST_F(BadFiles, AStoreThatCannotBeOpenedIsSaidOnceAndTheGamePlaysOn) {
    hr::test::TempFolder tmp;
    const std::string data = tmp / "data";
    fs::create_directories(data + "/preferences.db"); // no store can be made here
    hr::LogCapture log;
    const Played run = PlayFirstSong(data);
    EXPECT_TRUE(run.finished);
    EXPECT_TRUE(run.reachedEnd);
    size_t said = 0;
    for (const hr::LogLine &line : log.Lines())
        said += line.level == hr::LogLevel::Warning && line.text.find("progress will not be kept") != std::string::npos;
    EXPECT_EQ(said, 1u) << "said once on the console";
    EXPECT_NE(run.notice.find("progress will not be kept"), std::string::npos) << "and once in the window: " << run.notice;
    EXPECT_TRUE(fs::is_directory(data + "/preferences.db")) << "left as it was";
}
