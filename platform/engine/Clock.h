#pragma once
// The wall clock and the random source: services that tests replace. The game reads local time
// only through Clock, so a test can stand at any date (midnight, a leap day, 30 minutes away).

#include <cstdint>
#include <ctime>
#include <random>

namespace hr {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC, with a fraction.
    virtual double NowUtcSeconds() const = 0;
    // The local offset from UTC in seconds at `utcSeconds` (daylight saving included).
    virtual long LocalOffsetSeconds(double utcSeconds) const;

    // The local wall-clock reading, written as if it were UTC: seconds from 1970-01-01 00:00:00
    // to the reading of the local clock (both taken as wall-clock values).
    double NowLocalSeconds() const;
    // Local midnight that starts the day holding the local reading `localSeconds`.
    static double LocalMidnight(double localSeconds);
    // Splits a local reading into calendar fields (tm_year from 1900, tm_mon 0-11, ...).
    static std::tm ToCalendar(double localSeconds);
    // The local reading of a calendar date; fields out of range are normalised (day 32 -> next
    // month), as mktime does.
    static double FromCalendar(std::tm fields);
};

// The real clock of the machine.
class SystemClock final : public Clock {
public:
    double NowUtcSeconds() const override;
};

// A clock that stands still until a test moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double utcSeconds = 1'800'000'000.0, long localOffsetSeconds = 0)
        : utc_(utcSeconds), offset_(localOffsetSeconds) {}
    double NowUtcSeconds() const override { return utc_; }
    long LocalOffsetSeconds(double) const override { return offset_; }
    void SetUtc(double utcSeconds) { utc_ = utcSeconds; }
    void Advance(double seconds) { utc_ += seconds; }
    void SetLocalOffset(long seconds) { offset_ = seconds; }

private:
    double utc_;
    long offset_;
};

// A seeded random source. The same seed gives the same sequence on every machine: the
// distributions are written here rather than taken from <random>, whose output is not
// specified across standard libraries.
class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();
    uint64_t NextBits() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

} // namespace hr
