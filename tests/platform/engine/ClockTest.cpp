#include "platform/engine/Clock.h"

#include <gtest/gtest.h>

namespace hr {

TEST(Clock, LocalReadingAddsTheOffset) {
    ManualClock clock(1'700'000'000.0, 3600);
    EXPECT_DOUBLE_EQ(clock.NowLocalSeconds(), 1'700'003'600.0);
}

TEST(Clock, MidnightAndCalendarRoundTrip) {
    // 2024-02-29 23:59:59 local, a leap day: midnight is the start of that day, and one more
    // second lands on March 1st.
    std::tm fields{};
    fields.tm_year = 124;
    fields.tm_mon = 1;
    fields.tm_mday = 29;
    fields.tm_hour = 23;
    fields.tm_min = 59;
    fields.tm_sec = 59;
    double local = Clock::FromCalendar(fields);
    EXPECT_DOUBLE_EQ(Clock::LocalMidnight(local), local - 86399.0);
    std::tm next = Clock::ToCalendar(local + 1);
    EXPECT_EQ(next.tm_mon, 2);
    EXPECT_EQ(next.tm_mday, 1);
    EXPECT_EQ(next.tm_hour, 0);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(-3, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        float f = a.Value();
        EXPECT_EQ(f, b.Value());
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);   // empty range gives its start
}

} // namespace hr
