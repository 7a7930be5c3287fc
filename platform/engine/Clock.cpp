#include "platform/engine/Clock.h"

#include <chrono>
#include <cmath>

namespace hr {

long Clock::LocalOffsetSeconds(double utcSeconds) const {
    std::time_t t = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

double Clock::NowLocalSeconds() const {
    double utc = NowUtcSeconds();
    return utc + static_cast<double>(LocalOffsetSeconds(utc));
}

// Local readings are kept as "UTC-shaped" numbers, so calendar arithmetic on them is done in UTC
// with timegm/gmtime_r: no time zone is applied twice, and a day is always 86,400 s long.
double Clock::LocalMidnight(double localSeconds) {
    double day = std::floor(localSeconds / 86400.0);
    return day * 86400.0;
}

std::tm Clock::ToCalendar(double localSeconds) {
    std::time_t t = static_cast<std::time_t>(std::floor(localSeconds));
    std::tm fields{};
    gmtime_r(&t, &fields);
    return fields;
}

double Clock::FromCalendar(std::tm fields) {
    return static_cast<double>(timegm(&fields));
}

double SystemClock::NowUtcSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw uniform for every span.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    do {
        bits = engine_();
    } while (bits >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::Value() {
    // 24 random bits: every float in [0, 1] on the grid of 2^-24, both ends included.
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace hr
