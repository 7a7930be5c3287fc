// The profile's clocks, driven by a manual clock and stepped frames.

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "platform/services/Numbers.h"
#include "platform/services/SqlitePreferences.h"
#include "tests/core/CoreFixture.h"

namespace hr::test {
namespace {

// Time moves only when a test advances the manual clock, so stamps can be compared with LocalNow()
// exactly. Advancing the clock by itself stands for time away from the game; Frames also runs the
// profile's Update.
class PlayerDataTimersTest : public CoreFixture {
protected:
    PlayerDataTimersTest() : game(Game()), profile(game.profile) {
        GSetting::IsRelease = true;
        profile.FirstLoad(); // 15 lives, above the 9 of MaxLive
    }
    // Lives as a profile that spent some: `lives` left, the last regeneration `ago` seconds back.
    void LivesAt(int lives, double ago) {
        profile.Live = lives;
        profile.LastTimeAddLive = LocalNow() - ago;
    }
    // Steps `frames` frames of `seconds` each, moving the clock with them.
    void Frames(int frames, float seconds) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves first, so Update sees the time at the end of the frame it is given.
            clock.Advance(seconds);
            profile.Update(seconds);
        }
    }
    // `game` has to stay declared above `profile`: members are initialised in declaration order,
    // and `profile` binds to a member of `game`.
    GameServices &game;
    PlayerData &profile;
};

} // namespace

TEST_F(PlayerDataTimersTest, LivesComeBackOnePerIntervalUpToTheMaximum) {
    // With the built-in interval of two minutes, 300 s hold two whole intervals, so 7 lives become
    // 9, and 8 stop at 9 instead of reaching 10. 299 s also hold two; the 59 s beyond 240 are
    // dropped, and the countdown starts again at 02:00. At 90 s nothing is granted, so the stamp
    // stays and 30 s remain. A stamp 650 s ahead of the clock grants nothing and is left where it
    // is.
    struct Case {
        const char *what;
        int lives;
        double ago;
        int after;
        bool restarted; // the regeneration clock moves to now
        const char *countdown;
    } cases[] = {
        {"7 lives, 5 minutes", 7, 300, 9, true, "00:00"},
        {"8 lives, 5 minutes: capped", 8, 300, 9, true, "00:00"},
        {"7 lives, 90 s", 7, 90, 7, false, "00:30"},
        {"3 lives, 4 min 59 s", 3, 299, 5, true, "02:00"},
        {"full", 9, 1000, 9, true, "00:00"},
        {"never regenerated", 0, LocalNow(), 9, true, "00:00"},
        {"clock set back", 4, -650, 4, false, "02:50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LivesAt(c.lives, c.ago);
        double before = profile.LastTimeAddLive;
        profile.AddLiveByTime();
        EXPECT_EQ(profile.Live, c.after);
        // An unchanged count need not have been written: in the 90 s case the store may still hold
        // the 9 of the case before it.
        if (c.after != c.lives) {
            EXPECT_EQ(prefs->GetInt("PlayerLive", -1), c.after);
        }
        EXPECT_DOUBLE_EQ(profile.LastTimeAddLive, c.restarted ? LocalNow() : before);
        EXPECT_EQ(profile.GetAddLiveByTimeString(), c.countdown);
    }
}

TEST_F(PlayerDataTimersTest, WhileLivesAreFullTheStampIsStoredOnceNotEverySecond) {
    const std::string path = DataFile("timer.db");
    auto store = SqlitePreferences::Open(path).Value();
    // Taken before the move: ownership goes to UsePreferences, while the hook and the reads below
    // still need the object.
    SqlitePreferences &disk = *store;
    int writes = 0;
    disk.SetWriteHook([&writes] { ++writes; });
    UsePreferences(std::move(store));
    profile.FirstLoad(); // 15 lives: full
    profile.isStartCountDown = true;
    writes = 0;
    Frames(600, 1.0f); // ten minutes of full lives
    EXPECT_LE(writes, 1) << "one stamp for the stretch, not one a second";
    EXPECT_DOUBLE_EQ(profile.LastTimeAddLive, LocalNow()) << "the stamp still follows the clock in memory";

    // Spending a life from full stores the stamp the recovery counts from, as a restart reads it.
    clock.Advance(0.5);
    // 8 is below the maximum of 9, so recovery starts here. The half second before it sets this
    // moment apart from the last tick, so a stamp left over from that tick would fail the check.
    profile.SetIntValue("PlayerLive", 8);
    EXPECT_EQ(hr::ParseDouble(disk.GetString("PlayerLastTimeAddLive")).Value(), LocalNow());
    auto reread = SqlitePreferences::Open(path).Value();
    EXPECT_EQ(hr::ParseDouble(reread->GetString("PlayerLastTimeAddLive")).Value(), LocalNow());
}

TEST_F(PlayerDataTimersTest, TheTickRunsOncePerAccumulatedSecondAndDropsTheRest) {
    profile.isStartCountDown = true;
    // The sum passes one second on every other frame, at 1.8, and goes back to zero, which makes 5
    // ticks in 10 frames. Carrying the 0.8 over would give more.
    Frames(10, 0.9f);
    EXPECT_EQ(game.ui.liveCountDowns.size(), 5u) << "0.9 + 0.9 passes a second; the 0.8 over it is dropped";
    Frames(59, 1.0f / 60);
    EXPECT_EQ(game.ui.liveCountDowns.size(), 5u);
}

TEST_F(PlayerDataTimersTest, TheLifeTimerCarriesOnAcrossPauseAndResume) {
    profile.isStartCountDown = true;
    LivesAt(5, 0);
    // Sixty frames may sum to just under one second in float; six more make sure of the tick
    // without reaching a second one. It comes slightly over 1 s after the stamp, leaving just
    // under 119 s, which the text cuts down to 01:58.
    Frames(66, 1.0f / 60); // a little over a second of play: one tick
    ASSERT_EQ(game.ui.liveCountDowns.size(), 1u);
    EXPECT_EQ(game.ui.liveCountDowns.back().text, "01:58");
    EXPECT_FALSE(game.ui.liveCountDowns.back().isInfinite);

    clock.Advance(5 * 60 + 30); // paused, away for five and a half minutes: no frames
    EXPECT_EQ(profile.Live, 5);
    // The next tick sees about 332 s since the stamp: two intervals of 120 s give 5 + 2 = 7, and
    // the other 92 s or so are dropped as the stamp restarts.
    Frames(66, 1.0f / 60); // resumed
    EXPECT_EQ(profile.Live, 7) << "two whole intervals passed while away";
    EXPECT_EQ(prefs->GetInt("PlayerLive", -1), 7);
    EXPECT_EQ(game.ui.liveCountDowns.back().text, "02:00") << "the part interval is not carried";
}

TEST_F(PlayerDataTimersTest, TheLifeTimerRunsThroughLocalMidnight) {
    SetLocal(2026, 3, 10, 23, 59, 0);
    profile.isStartCountDown = true;
    LivesAt(2, 0);
    Frames(5 * 60, 1.0f); // to 00:04 of the next day
    EXPECT_EQ(profile.Live, 4);
    EXPECT_EQ(Clock::ToCalendar(LocalNow()).tm_mday, 11);
}

TEST_F(PlayerDataTimersTest, InfiniteLivesAndVIPShowAnInfiniteCountdown) {
    profile.isStartCountDown = true;
    profile.SetInfinite24hLive();
    clock.Advance(3600);
    // The end is now plus 86400 s, counted from this second call; adding a day to the first end
    // would leave 47 hours.
    profile.SetInfinite24hLive(); // replaces, never adds
    EXPECT_DOUBLE_EQ(profile.Infinite24hLive, LocalNow() + 86400);
    LivesAt(3, 10000);
    Frames(1, 1.0f);
    EXPECT_EQ(game.ui.liveCountDowns.back().text, "23:59:59");
    EXPECT_TRUE(game.ui.liveCountDowns.back().isInfinite);
    EXPECT_EQ(profile.Live, 3) << "no regeneration while lives are infinite";
    EXPECT_TRUE(profile.isInfiniteLive());
    clock.Advance(86400);
    EXPECT_FALSE(profile.isInfiniteLive());

    profile.SetVIP(true);
    Frames(1, 1.0f);
    EXPECT_EQ(game.ui.liveCountDowns.back().text, "");
    EXPECT_TRUE(game.ui.liveCountDowns.back().isInfinite);
    // Under VIP a spend is not applied: 2 is passed in and 3 stays.
    profile.SetIntValue("PlayerLive", profile.Live - 1);
    EXPECT_EQ(profile.Live, 3);
}

TEST_F(PlayerDataTimersTest, TimeTexts) {
    EXPECT_EQ(PlayerData::TimeToString(3725), "01:02:05");
    EXPECT_EQ(PlayerData::TimeToString(40000), "11:06:40");
    EXPECT_EQ(PlayerData::TimeToString(0), "00:00:00");
}

TEST_F(PlayerDataTimersTest, TheDailyGiftStreak) {
    double today = PlayerData::Today();
    // Unlocked 0 with received -1 is a streak starting over, after a skipped day or once gift 4,
    // the last one, was taken. A visit exactly one day later opens one more gift, 3 to 4. A stored
    // day ahead of the clock changes nothing and is not pulled back to today.
    struct Case {
        const char *what;
        double stored;
        int received;
        int unlockedBefore;
        int unlockedAfter;
        int receivedAfter;
        double storedAfter;
    } cases[] = {
        {"yesterday, gift 2 taken", today - 86400, 2, 3, 4, 2, today},
        {"yesterday, every gift taken", today - 86400, 4, 5, 0, -1, today},
        {"two days ago", today - 2 * 86400, 1, 2, 0, -1, today},
        {"today", today, 1, 2, 2, 1, today},
        {"tomorrow: the clock was set back", today + 86400, 1, 2, 2, 1, today + 86400},
        {"next month: the clock was set back", today + 40 * 86400, 1, 2, 2, 1, today + 40 * 86400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        profile.CheckDailyGiftTime = c.stored;
        profile.DailyGiftReceived = c.received;
        profile.DailyGiftUnlocked = c.unlockedBefore;
        profile.CheckDailyGift();
        EXPECT_EQ(profile.DailyGiftUnlocked, c.unlockedAfter);
        EXPECT_EQ(profile.DailyGiftReceived, c.receivedAfter);
        EXPECT_DOUBLE_EQ(profile.CheckDailyGiftTime, c.storedAfter);
    }
}

TEST_F(PlayerDataTimersTest, TheStreakOpensTheNextGiftAfterMidnight) {
    SetLocal(2026, 3, 31, 23, 58, 0);
    profile.CheckDailyGiftTime = PlayerData::Today();
    profile.DailyGiftReceived = 0;
    profile.DailyGiftUnlocked = 0;
    profile.CheckDailyGift();
    EXPECT_EQ(profile.DailyGiftUnlocked, 0);
    // Only five minutes pass, so the step from 0 to 1 comes from the change of calendar day, here
    // across a month end, and not from 24 hours elapsed.
    clock.Advance(5 * 60); // April 1st, 00:03
    profile.CheckDailyGift();
    EXPECT_EQ(profile.DailyGiftUnlocked, 1);
    EXPECT_EQ(prefs->GetInt("DailyGiftUnlocked", -1), 1);
    EXPECT_DOUBLE_EQ(profile.CheckDailyGiftTime, PlayerData::Today());
}

TEST_F(PlayerDataTimersTest, FreePacksResetAtALocalMidnight) {
    SetLocal(2026, 1, 31, 22, 0, 0);
    profile.SetTimeResetFreeDiamon();
    // Two hours ahead, not 24: the reset falls on the coming midnight. tm_mon counts from 0, so 1
    // is February.
    std::tm reset = Clock::ToCalendar(profile.TimeResetFreeDiamon);
    EXPECT_EQ(reset.tm_mon, 1);
    EXPECT_EQ(reset.tm_mday, 1);
    EXPECT_EQ(reset.tm_hour, 0);
    game.remote.MergePreKeys({{"DayResetFreeGold", "3"}}, "");
    profile.SetTimeResetFreeGold();
    EXPECT_DOUBLE_EQ(profile.GetTimeResetFreeGold(), PlayerData::Today() + 3 * 86400);
}

TEST_F(PlayerDataTimersTest, LoginDays) {
    EXPECT_DOUBLE_EQ(profile.GetLastLoginDay(), 0);
    profile.SetLastLoginDay();
    EXPECT_DOUBLE_EQ(profile.GetLastLoginDay(), PlayerData::Today());
    clock.Advance(3600);
    profile.SetFirstLoginTimeInDay();
    EXPECT_DOUBLE_EQ(profile.GetFirstLoginTimeInDay(), LocalNow());
    EXPECT_GT(PlayerData::Today() + 86400, profile.GetLastLoginDay()) << "tomorrow counts as a new day";
}

TEST_F(PlayerDataTimersTest, TheSaleCountdown) {
    EXPECT_EQ(profile.GetSaleTimeString(true), "00 : 00 : 00") << "no sale on offer";
    EXPECT_EQ(profile.GetSaleTimeString(false), "00 : 00 : 00");
    // The popup shows hours, minutes and seconds below one day, and days, hours and minutes from
    // there on: 90061 s is 1 day, 1 h, 1 min and 1 s, and the last second is not shown. The button
    // shows whole days, then hours and minutes, then minutes and seconds below an hour.
    struct Case {
        double left;
        const char *popup;
        const char *button;
    } cases[] = {
        {86400 + 3600 + 61, "01 : 01 : 01", "1 Day"}, {59, "00 : 00 : 59", "00 : 59"},
        {-1, "00 : 00 : 00", "00 : 00 : 00"},         {3 * 86400 + 5, "03 : 00 : 00", "3 Days"},
        {11 * 86400, "11 : 00 : 00", "11 Days"},      {2 * 3600 + 5 * 60, "02 : 05 : 00", "02 : 05"},
        {15 * 3600, "15 : 00 : 00", "15 : 00"},       {10 * 60 + 9, "00 : 10 : 09", "10 : 09"},
    };
    LocalizationManager::GetDictionary("Key,English\nDay,Day\nDays,Days\n", "English");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left);
        SaleItem sale;
        sale.EndCheck = LocalNow() + c.left;
        GSetting::saleItem = sale;
        EXPECT_EQ(profile.GetSaleTimeString(true), c.popup);
        EXPECT_EQ(profile.GetSaleTimeString(false), c.button);
    }
}

TEST_F(PlayerDataTimersTest, ARemoteIntervalOfZeroDoesNotStopTheGame) {
    game.remote.MergePreKeys({{"LiveRecoveryMinutes", "0"}}, "");
    LivesAt(3, 250);
    profile.AddLiveByTime();
    EXPECT_EQ(profile.Live, 5) << "the built-in two minutes stand in";
    EXPECT_TRUE(log.Contains("LiveRecoveryMinutes 0", LogLevel::Warning));
}

TEST_F(PlayerDataTimersTest, ProfileTimesAreLocalReadings) {
    clock.SetLocalOffset(5 * 3600 + 1800); // a device at UTC+05:30
    // 00:30 here is 19:00 of the day before in UTC, so a day taken from UTC would start at another
    // midnight and the 1800 s below would not hold.
    SetLocal(2026, 7, 4, 0, 30, 0);
    std::tm now = PlayerData::UTimeToDTime(PlayerData::Now());
    EXPECT_EQ(now.tm_hour, 0);
    EXPECT_EQ(now.tm_min, 30);
    EXPECT_DOUBLE_EQ(PlayerData::Now() - PlayerData::Today(), 1800);
    EXPECT_DOUBLE_EQ(PlayerData::DTimeToUTime(now), PlayerData::Now());
}

} // namespace hr::test
