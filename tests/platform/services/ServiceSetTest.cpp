/*
 * Checks the object that builds all services, publishes them through the global Services and ties
 * them to an engine's frames. Install puts the set in place and its destruction brings the former
 * one back. After AttachTo, engine steps drive music, adverts, captures and HTTP completions. The
 * later tests cover the log file, which is attached on construction and detached on destruction:
 * its opening line, its rotation, its folding of repeated warnings and its refusal of special
 * files.
 */
#include "platform/services/ServiceSet.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Files.h"
#include "platform/services/HeadlessMusicSource.h"
#include "platform/services/Http.h"
#include "platform/services/Preferences.h"
#include "platform/services/SqlitePreferences.h"
#include "tests/platform/services/SoundFixture.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include <sys/stat.h>

namespace hr {

TEST(ServiceSet, InstallsEveryServiceAndRestoresThePreviousSet) {
    test::TempFolder tmp;
    // A copy, not a reference, so that it still holds the old pointers while the set is installed.
    Services before = Services::Get();
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path()});
        services.Install();
        const Services &s = Services::Get();
        // The cast to const void * lets pointers of unrelated types share one list.
        for (const void *p : {(const void *)s.preferences, (const void *)s.files, (const void *)s.clock,
                              (const void *)s.random, (const void *)s.remoteConfigFetch, (const void *)s.http,
                              (const void *)s.music, (const void *)s.interfaceSounds, (const void *)s.device,
                              (const void *)s.adverts, (const void *)s.socialLogin, (const void *)s.notifications,
                              (const void *)s.purchases, (const void *)s.analytics})
            EXPECT_NE(p, nullptr);
        EXPECT_EQ(s.files, &services.files());
        // The store is the one on disk, in the data folder.
        s.preferences->SetInt("k", 7);
        EXPECT_TRUE(services.files().Exists(services.files().DataPath(kPreferencesFileName)));
    }
    EXPECT_EQ(Services::Get().files, before.files);
    EXPECT_EQ(Services::Get().preferences, before.preferences);
}

TEST(ServiceSet, EngineFramesDriveTheServicesOnUnscaledTime) {
    test::TempFolder tmp;
    // Declared before the set, which borrows its clock and random source by pointer, so the runner
    // is destroyed after it.
    HeadlessRunner runner;
    ServiceSet services({.dataFolder = tmp.Path(),
                         .assetsFolder = tmp.Path(),
                         .clock = &runner.clock(),
                         .random = &runner.random(),
                         .adverts = {.countdownSeconds = 0.5}});
    services.Install();
    services.AttachTo(runner.engine());
    EXPECT_EQ(&services.clock(), &runner.clock());
    // With a clock passed in, the set has no manual clock of its own to offer.
    EXPECT_EQ(services.manualClock(), nullptr);

    // The music moves with unscaled time, also while the game's time stands still.
    ASSERT_TRUE(test::WriteSine(tmp / "song.ogg", {.seconds = 2.0}));
    services.music().Load(tmp / "song.ogg");
    services.music().Play();
    // The scale is global state, so it is put back to 1 before the rest of the test runs.
    Time::SetTimeScale(0.0f);
    runner.Step(30);
    // 30 steps move the music by 0.5 s, so a step is 1/60 s even at a time scale of zero.
    EXPECT_NEAR(services.music().PositionSeconds(), 0.5, 1e-6);
    Time::SetTimeScale(1.0f);

    // An advert's countdown is real time too, and its callback comes through a frame.
    bool rewarded = false;
    services.adverts().ShowRewarded([&](bool completed, const std::string &) { rewarded = completed; });
    // 30 steps would just meet the 0.5 s countdown; one more leaves room for rounding.
    runner.Step(31);
    EXPECT_TRUE(rewarded);

    // A capture asked for in a frame is on disk once that frame ends.
    const std::string shot = services.files().DataPath("screenshot.png");
    services.device().CaptureScreen(shot);
    runner.Step(1);
    EXPECT_TRUE(services.files().Exists(shot));

    // HTTP completions arrive in the engine's frames; the worker is real, so the wait is bounded.
    ASSERT_TRUE(services.files().WriteAtomic(tmp / "local.txt", std::string_view("x")));
    // An empty body means "not arrived yet" to the loop below, so the file must hold some text for
    // the wait to end early.
    std::string body;
    (void)services.http().Get({.url = "file://" + tmp / "local.txt"}, [&](const HttpResponse &r) { body = r.body; });
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         body.empty() && std::chrono::steady_clock::now() < until;) {
        runner.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(body, "x");
}

TEST(ServiceSet, LogFileInTheDataFolderIsKeptFromGrowingWithoutEnd) {
    test::TempFolder tmp;
    // A separate object on the same folder, so the log can still be read once the set is gone.
    Files files(tmp.Path(), tmp.Path());
    const std::string log = files.DataPath(ServiceSet::kLogFileName);
    const std::string old = files.DataPath(ServiceSet::kOldLogFileName);
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path(), .attachLogFile = true});
        Log::Info("first run line");
    }
    Log::Info("after the set is gone"); // the file is detached with its set
    EXPECT_NE(files.ReadText(log).Value().find("first run line"), std::string::npos);
    EXPECT_EQ(files.ReadText(log).Value().find("after the set"), std::string::npos);

    // One byte over the cap, so that the next set has to move the file aside when it starts.
    ASSERT_TRUE(files.WriteAtomic(log, std::string(ServiceSet::kMaxLogBytes + 1, 'x')));
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path(), .attachLogFile = true});
        Log::Info("second run line");
    }
    // The exact size shows that the oversized file was moved whole, and the small size of the new
    // log that it started afresh.
    EXPECT_EQ(files.Size(old), ServiceSet::kMaxLogBytes + 1);
    EXPECT_NE(files.ReadText(log).Value().find("second run line"), std::string::npos);
    EXPECT_LT(files.Size(log), 1000);
}

TEST(ServiceSet, EachRunOpensTheLogWithItsDateVersionAndDataFolder) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    {
        // 1,800,000,000 s after the epoch is 2027-01-15 08:00:00 UTC, the date expected in the
        // line below.
        ServiceSet services({.dataFolder = tmp.Path(),
                             .assetsFolder = tmp.Path(),
                             .startUtcSeconds = 1'800'000'000.0,
                             .attachLogFile = true});
    }
    const std::string text = files.ReadText(files.DataPath(ServiceSet::kLogFileName)).Value();
    // With a position of 0, rfind can match only at the very start, so this checks that the line
    // opens the file.
    EXPECT_EQ(text.rfind("==== 2027-01-15 08:00:00 UTC hueroll " + std::string(ServiceSet::kProgramVersion) +
                             " started, data folder '" + tmp.Path() + "'\n",
                         0),
              0u)
        << text;
}

TEST(ServiceSet, TheLogRotatesWhileTheProgramRuns) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    const std::string log = files.DataPath(ServiceSet::kLogFileName);
    const std::string old = files.DataPath(ServiceSet::kOldLogFileName);
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path(), .attachLogFile = true});
        const std::string line(1000, 'l');
        for (int i = 0; i < 3000; ++i) // three times the cap, in distinct lines
            Log::Info("{} {}", i, line);
        Log::Info("the last line");
    }
    // Each line is a little over 1000 characters, so the 2000 bytes allow a file to pass the cap
    // by the line that reaches it.
    EXPECT_LE(files.Size(log), ServiceSet::kMaxLogBytes + 2000);
    EXPECT_LE(files.Size(old), ServiceSet::kMaxLogBytes + 2000);
    // An old log of more than half the cap shows that files are not rotated far too early.
    EXPECT_GT(files.Size(old), ServiceSet::kMaxLogBytes / 2);
    EXPECT_NE(files.ReadText(log).Value().find("the last line"), std::string::npos);
}

TEST(ServiceSet, RepeatedWarningsAreFoldedInTheLogFileButReachTheSink) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    // Created before the set and destroyed after it, so it sees the lines in their unfolded form
    // throughout.
    LogCapture capture;
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path(), .attachLogFile = true});
        // The two warnings alternate, so repeats must be counted per text; folding only
        // neighbouring lines would fold nothing here.
        for (int i = 0; i < 450; ++i) {
            Log::Warning("Table: key 'X' is unreadable");
            Log::Warning("Other: a second warning");
        }
        Log::Info("an information line, never folded");
        Log::Info("an information line, never folded");
    }
    const std::string text = files.ReadText(files.DataPath(ServiceSet::kLogFileName)).Value();
    auto count = [&](std::string_view fragment) {
        size_t n = 0;
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
            ++n;
        return n;
    };
    // Written once, then at 10 and 100 repeats, then the rest when the log is closed.
    EXPECT_EQ(count("Table: key 'X' is unreadable"), 4u) << text;
    // The first line and the 100 repeats reported so far cover 101 of the 450, which leaves 349
    // for closing.
    EXPECT_NE(text.find("Table: key 'X' is unreadable ... and 349 more like it"), std::string::npos) << text;
    EXPECT_NE(text.find("Other: a second warning ... and 349 more like it"), std::string::npos) << text;
    EXPECT_EQ(count("an information line, never folded"), 2u);
    size_t seen = 0;
    for (const LogLine &line : capture.Lines())
        seen += line.text == "Table: key 'X' is unreadable";
    EXPECT_EQ(seen, 450u) << "a test sink sees every line";
}

TEST(ServiceSet, ALogPathThatIsNoRegularFileIsNotAttachedAndNeverBlocks) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    const std::string log = files.DataPath(ServiceSet::kLogFileName);
    // Opening a FIFO for writing normally waits until someone reads it. Nobody does here, so a
    // plain open of the log would hang the test.
    ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path(), .attachLogFile = true});
        Log::Info("goes to no file");
    }
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left as it was";
}

} // namespace hr
