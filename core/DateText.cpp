/*
 * Converts between ISO 8601 text and the clock's seconds. ParseIsoLocal walks the text once with a
 * shared position that ReadDigits and Expect move forward, checks the ranges, and only then asks
 * the clock for a time. Format goes the other way and writes whole seconds, without fraction or
 * zone.
 */
#include "core/DateText.h"

#include "platform/engine/Clock.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t &pos, size_t digits, int &out) {
    // On failure neither `pos` nor `out` changes, here or at a wrong character further on.
    if (pos + digits > text.size())
        return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    out = value;
    return true;
}

// Steps over `c` only when it is next; otherwise the position stays, so callers can try one
// character after another.
bool Expect(std::string_view text, size_t &pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}; // immutable
    // By this rule 2000 and 2024 are leap years and 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

hr::Result<double> DateText::ParseIsoLocal(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    bool ok = ReadDigits(text, pos, 4, year) && Expect(text, pos, '-') && ReadDigits(text, pos, 2, month) &&
              Expect(text, pos, '-') && ReadDigits(text, pos, 2, day);
    // A date alone is accepted and means midnight, since the time fields keep their zeros. Once
    // anything follows the date, hours and minutes are required.
    if (ok && pos < text.size()) {
        ok = (Expect(text, pos, 'T') || Expect(text, pos, ' ')) && ReadDigits(text, pos, 2, hour) &&
             Expect(text, pos, ':') && ReadDigits(text, pos, 2, minute);
        if (ok && Expect(text, pos, ':'))
            ok = ReadDigits(text, pos, 2, second);
        if (ok && (Expect(text, pos, '.') || Expect(text, pos, ','))) {
            double scale = 0.1;
            size_t first = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Each digit counts a tenth of the one before: ".25" gives 2 * 0.1 + 5 * 0.01 =
                // 0.25.
                fraction += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            // A point or comma with no digit after it is an error.
            ok = pos > first;
        }
        if (ok && pos < text.size()) {
            // The zone is read to check the text, then dropped on purpose.
            int zh = 0, zm = 0;
            if (Expect(text, pos, 'Z')) {
            } else if (Expect(text, pos, '+') || Expect(text, pos, '-')) {
                ok = ReadDigits(text, pos, 2, zh);
                if (ok && pos < text.size()) {
                    // The colon is optional, so "+07", "+0700" and "+07:00" all pass.
                    Expect(text, pos, ':');
                    ok = ReadDigits(text, pos, 2, zm);
                }
            } else {
                ok = false;
            }
        }
        ok = ok && pos == text.size();
    }
    // The month is checked before DaysInMonth uses it as a table index. Second 60 is let through
    // for leap seconds.
    if (!ok || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 60)
        return hr::MakeError("DateText::ParseIsoLocal: '{}' is not an ISO 8601 date and time", text);
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // The calendar fields hold whole seconds only, so the fraction is added afterwards.
    return hr::Clock::FromCalendar(fields) + fraction;
}

std::string DateText::Format(double profileSeconds) {
    // NaN and infinity have no calendar date, so they are answered before the conversion.
    if (!std::isfinite(profileSeconds))
        return "invalid time";
    std::tm f = hr::Clock::ToCalendar(profileSeconds);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour,
                       f.tm_min, f.tm_sec);
}
