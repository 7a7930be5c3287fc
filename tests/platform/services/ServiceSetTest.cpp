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

namespace hr {

TEST(ServiceSet, InstallsEveryServiceAndRestoresThePreviousSet) {
    test::TempFolder tmp;
    Services before = Services::Get();
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path()});
        services.Install();
        const Services &s = Services::Get();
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
    HeadlessRunner runner;
    ServiceSet services({.dataFolder = tmp.Path(),
                         .assetsFolder = tmp.Path(),
                         .clock = &runner.clock(),
                         .random = &runner.random(),
                         .adverts = {.countdownSeconds = 0.5}});
    services.Install();
    services.AttachTo(runner.engine());
    EXPECT_EQ(&services.clock(), &runner.clock());
    EXPECT_EQ(services.manualClock(), nullptr);

    // The music moves with unscaled time, also while the game's time stands still.
    ASSERT_TRUE(test::WriteSine(tmp / "song.ogg", {.seconds = 2.0}));
    services.music().Load(tmp / "song.ogg");
    services.music().Play();
    Time::SetTimeScale(0.0f);
    runner.Step(30);
    EXPECT_NEAR(services.music().PositionSeconds(), 0.5, 1e-6);
    Time::SetTimeScale(1.0f);

    // An advert's countdown is real time too, and its callback comes through a frame.
    bool rewarded = false;
    services.adverts().ShowRewarded([&](bool completed, const std::string &) { rewarded = completed; });
    runner.Step(31);
    EXPECT_TRUE(rewarded);

    // A capture asked for in a frame is on disk once that frame ends.
    const std::string shot = services.files().DataPath("screenshot.png");
    services.device().CaptureScreen(shot);
    runner.Step(1);
    EXPECT_TRUE(services.files().Exists(shot));

    // HTTP completions arrive in the engine's frames; the worker is real, so the wait is bounded.
    ASSERT_TRUE(services.files().WriteAtomic(tmp / "local.txt", std::string_view("x")));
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

    ASSERT_TRUE(files.WriteAtomic(log, std::string(ServiceSet::kMaxLogBytes + 1, 'x')));
    {
        ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = tmp.Path(), .attachLogFile = true});
        Log::Info("second run line");
    }
    EXPECT_EQ(files.Size(old), ServiceSet::kMaxLogBytes + 1);
    EXPECT_NE(files.ReadText(log).Value().find("second run line"), std::string::npos);
    EXPECT_LT(files.Size(log), 1000);
}

} // namespace hr
