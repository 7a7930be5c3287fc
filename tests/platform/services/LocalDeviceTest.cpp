#include "platform/services/LocalDevice.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace hr {

TEST(LocalDevice, AnswersComeInTheNextTickNotInTheCall) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    LocalDevice device(files, {.advertisingId = "ad-123", .storagePermission = false});
    std::string id = "unset";
    // Starts as the opposite of the configured answer, so a callback that never ran would be
    // noticed.
    bool granted = true;
    device.RequestAdvertisingId([&](const std::string &answer) { id = answer; });
    device.RequestStoragePermission([&](bool answer) { granted = answer; });
    EXPECT_EQ(id, "unset");
    device.Tick();
    EXPECT_EQ(id, "ad-123");
    EXPECT_FALSE(granted);

    // A request made from inside an answer is answered a frame later, not in the same Tick.
    int answers = 0;
    // Held in a named std::function so that it can hand itself to the next request. Each Tick
    // answers one link of the chain, so three answers take three Ticks.
    std::function<void(const std::string &)> again = [&](const std::string &) {
        if (++answers < 3)
            device.RequestAdvertisingId(again);
    };
    device.RequestAdvertisingId(again);
    device.Tick();
    EXPECT_EQ(answers, 1);
    device.Tick();
    device.Tick();
    EXPECT_EQ(answers, 3);
}

TEST(LocalDevice, RecordsVibrationsClipboardAndIdentity) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    LocalDevice device(files, {.applicationId = "com.test.app", .applicationVersion = "2.0.1", .language = "fr"});
    device.Vibrate(50);
    device.Vibrate(0); // nothing to feel
    device.Vibrate(300);
    // The zero-length request is dropped and the other two keep their order.
    EXPECT_EQ(device.Vibrations(), (std::vector<int>{50, 300}));
    device.SetClipboard("CODE-42");
    EXPECT_EQ(device.Clipboard(), "CODE-42");
    EXPECT_EQ(device.ApplicationId(), "com.test.app");
    EXPECT_EQ(device.ApplicationVersion(), "2.0.1");
    EXPECT_EQ(device.Language(), "fr");
    EXPECT_FALSE(device.DeviceId().empty());
}

TEST(LocalDevice, OpensOnlyWebAddresses) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    LocalDevice device(files);
    // The cases cover an upper-case scheme, other schemes, an empty host, a space, a newline and
    // an address of more than 3000 characters.
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.x", true},
        {"HTTP://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-a https://example.com", false}, // would read as an option to an opener
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"market://details?id=x", false},
        {"https://example.com/" + std::string(3000, 'x'), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        // A fresh capture for each case, so that a warning from an earlier address cannot satisfy
        // a later one.
        LogCapture log;
        EXPECT_EQ(device.OpenUrl(c.url), c.opened);
        EXPECT_EQ(log.Contains("refused", LogLevel::Warning), !c.opened);
    }
    // Only the two accepted addresses are recorded; refused ones leave no trace here.
    EXPECT_EQ(device.OpenedUrls().size(), 2u);
}

// The opener gets the address as one argument and no shell reads it: the characters a shell
// acts on reach the program unchanged and run nothing.
TEST(LocalDevice, OpenerReceivesTheAddressAsOneArgumentWithoutAShell) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    const std::string opener = tmp / "opener.sh";
    const std::string out = tmp / "argv.txt";
    {
        std::ofstream script(opener);
        // The script writes the number of its arguments on the first line, then each argument on a
        // line of its own.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << "'\n";
    }
    // A file made by a stream has no execute permission, so the script could not be started
    // without this.
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    LocalDevice device(files, {.openUrlsWith = opener});
    // Should a shell read this, the part after the semicolon would create the file "pwned". ${IFS}
    // stands in for the space that command needs, because an address with a real space is refused
    // before the opener starts.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + tmp / "pwned" + "&b=$(id)|`id`";
    ASSERT_TRUE(device.OpenUrl(url));
    // The opener is a real process: wait for it (bounded), reaping it as the frames do.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         device.RunningOpeners() > 0 && std::chrono::steady_clock::now() < until;) {
        device.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(device.RunningOpeners(), 0);
    std::ifstream in(out);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    // The file would exist had any shell acted on the address.
    EXPECT_FALSE(files.Exists(tmp / "pwned"));

    LocalDevice missing(files, {.openUrlsWith = tmp / "no-such-opener"});
    LogCapture log;
    EXPECT_FALSE(missing.OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains("cannot start", LogLevel::Warning));
}

TEST(LocalDevice, CaptureIsWrittenAtTheEndOfTheFrame) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    LocalDevice device(files);
    const std::string path = files.DataPath("screenshot.png");
    device.CaptureScreen(path, 2);
    EXPECT_FALSE(files.Exists(path));
    device.EndOfFrame();
    ASSERT_TRUE(files.Exists(path));
    auto bytes = files.ReadBytes(path);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 8u);
    // A PNG file starts with the byte 0x89 followed by the letters PNG. The size check above keeps
    // these iterators inside the buffer.
    EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
    ASSERT_EQ(device.Captures().size(), 1u);
    EXPECT_EQ(device.Captures()[0].scale, 2);

    // A refused write leaves no file and says why; the game's wait simply goes on.
    files.Delete(path).Ok();
    // The earlier capture is deleted first, so a file found below could only come from the refused
    // write. ENOSPC is the system error whose text begins "No space left".
    files.InjectWriteFailure(ENOSPC);
    device.CaptureScreen(path);
    LogCapture log;
    device.EndOfFrame();
    EXPECT_FALSE(files.Exists(path));
    EXPECT_TRUE(log.Contains("No space left", LogLevel::Warning));
}

} // namespace hr
