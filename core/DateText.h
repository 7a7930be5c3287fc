#pragma once
// Profile times as text. A profile time is seconds since 1970-01-01 00:00:00 of a reading of the
// device's local clock (both taken as wall-clock values, see hr::Clock::NowLocalSeconds).

#include "platform/engine/Result.h"

#include <string>
#include <string_view>

class DateText {
public:
    // An ISO 8601 date and time ("2020-01-01T00:00:00.000Z", "2021-05-01T10:00:00+07:00",
    // "2021-05-01 10:00") read with its date and clock time as written: a zone designator or
    // offset is accepted and not applied, so the reading is a local-clock time on every device.
    [[nodiscard]] static hr::Result<double> ParseIsoLocal(std::string_view text);
    // "2026-01-02 10:00:05", the form of the profile's log lines.
    [[nodiscard]] static std::string Format(double profileSeconds);
};
