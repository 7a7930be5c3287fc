/*
 * Follows reminders from a request to the schedule file and back. Delays are given in seconds from
 * now and stored as absolute UTC times, so a manual clock makes the expected values exact. The
 * file can be read without a live object, and a new object starts from what the file holds.
 * Unusable requests and an unreadable file leave an empty schedule.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace hr {

constexpr double kDay = 86400.0;

TEST(LocalNotifications, ScheduleIsKeptInTheDataFolderAndSurvivesARestart) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    ManualClock clock(1'000'000.0);
    {
        // This object is gone before the file is read, so what is found below was really written.
        LocalNotifications n(files, clock);
        n.Initialise();
        n.ScheduleOnce(1, 1 * kDay, "Game", "Come back");
        n.ScheduleRepeating(2, 3 * kDay, 9 * kDay, "Game", "Ça te manque ?");
    }
    auto kept = LocalNotifications::ReadSchedule(files);
    ASSERT_TRUE(kept) << kept.ErrorMessage();
    ASSERT_EQ(kept->size(), 2u);
    EXPECT_EQ((*kept)[0].id, 1);
    // One day after the clock's 1,000,000 s, that is 1,086,400. The zero interval below marks a
    // reminder that does not repeat.
    EXPECT_EQ((*kept)[0].fireAtUtcSeconds, 1'000'000.0 + kDay);
    EXPECT_EQ((*kept)[0].intervalSeconds, 0.0);
    EXPECT_EQ((*kept)[1].text, "Ça te manque ?");
    EXPECT_EQ((*kept)[1].intervalSeconds, 9 * kDay);

    LocalNotifications restarted(files, clock);
    EXPECT_EQ(restarted.Scheduled().size(), 2u);
}

// The game cancels all and schedules its plan at every start: the plan never piles up, and an
// id scheduled twice is one reminder.
TEST(LocalNotifications, CancelAllThenScheduleLeavesExactlyThePlan) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    ManualClock clock;
    // The second round starts from the file the first one left; without CancelAll having its
    // effect, old entries could stay.
    for (int start = 0; start < 2; ++start) {
        LocalNotifications n(files, clock);
        n.CancelAll();
        n.ScheduleOnce(1, kDay, "t", "PUSH_1");
        n.ScheduleRepeating(2, 3 * kDay, 9 * kDay, "t", "PUSH_2");
        n.ScheduleRepeating(3, 6 * kDay, 9 * kDay, "t", "PUSH_3");
        n.ScheduleRepeating(4, 9 * kDay, 9 * kDay, "t", "PUSH_1");
        n.ScheduleRepeating(4, 9 * kDay, 9 * kDay, "t", "PUSH_1");
    }
    auto kept = LocalNotifications::ReadSchedule(files);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*kept)[i].id, i + 1);
}

TEST(LocalNotifications, BadRequestsAndABrokenFileAreRefusedNotFatal) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    ManualClock clock;
    // The array is cut off before its closing brackets, as a half-written file would be.
    ASSERT_TRUE(files.WriteAtomic(files.DataPath(LocalNotifications::kFileName), std::string_view("[{\"id\": 1")));
    LogCapture log;
    LocalNotifications n(files, clock);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(log.Contains("starting with no reminders", LogLevel::Warning));

    n.ScheduleRepeating(1, kDay, 0.0, "t", "x"); // would fire without end
    n.ScheduleOnce(2, std::numeric_limits<double>::quiet_NaN(), "t", "x");
    EXPECT_TRUE(n.Scheduled().empty());
    n.ScheduleOnce(3, -5.0, "t", "x"); // in the past: shown at once
    ASSERT_EQ(n.Scheduled().size(), 1u);
    // The clock has not moved, so the delay of -5 s was raised to zero instead of giving a time 5
    // s ago.
    EXPECT_EQ(n.Scheduled()[0].fireAtUtcSeconds, clock.NowUtcSeconds());
}

} // namespace hr
