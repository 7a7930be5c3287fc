// The profile's clocks: life regeneration and its per-second tick, infinite lives and VIP, the
// free packs, the daily-gift streak, login days and the sale countdown.

#include "core/ConfigString.h"
#include "core/DateText.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Check.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "shell/UISupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace {

using CS = ConfigString;
constexpr double kDaySeconds = 86400;
// The index of the super box, the fifth and last gift of a daily-gift cycle.
constexpr int kLastDailyGift = 4;

std::string Pad2(int64_t v) { return v <= 9 && v >= 0 ? fmt::format("0{}", v) : fmt::format("{}", v); }

// One life per this many seconds. A remote value of 0 or less would divide by zero: the
// built-in two minutes stand in for it.
float RecoveryIntervalSeconds() {
    int minutes = RemoteCfg::GetInt(RemoteKey::LiveRecoveryMinutes);
    if (minutes <= 0) {
        hr::Log::Warning("PlayerData: LiveRecoveryMinutes {} is not a positive number of minutes; 2 is used", minutes);
        minutes = 2;
    }
    return static_cast<float>(minutes * 60);
}

// Today's local midnight plus `days` calendar days.
double MidnightInDays(double today, int days) {
    std::tm fields = hr::Clock::ToCalendar(today);
    fields.tm_mday += days;
    return hr::Clock::FromCalendar(fields);
}

} // namespace

double PlayerData::DTimeToUTime(const std::tm &localReading) { return hr::Clock::FromCalendar(localReading); }

std::tm PlayerData::UTimeToDTime(double profileSeconds) { return hr::Clock::ToCalendar(profileSeconds); }

double PlayerData::Now() {
    hr::Clock *clock = hr::Services::Get().clock;
    HR_CHECK(clock, 0.0, "PlayerData::Now: no clock is installed");
    return clock->NowLocalSeconds();
}

double PlayerData::Today() { return hr::Clock::LocalMidnight(Now()); }

void PlayerData::Update(float deltaTime) {
    if (!isStartCountDown)
        return;
    liveTimer += deltaTime;
    if (liveTimer < 1)
        return;
    liveTimer = 0; // the excess over a second is dropped on purpose
    double now = Now();
    if (IsVIP) {
        UISupport::ShowLiveCountDown("", true);
    } else if (Infinite24hLive > now) {
        UISupport::ShowLiveCountDown(TimeToString(static_cast<int>(Infinite24hLive - now)), true);
    } else {
        AddLiveByTime();
        liveCountDownStr = GetAddLiveByTimeString();
        UISupport::ShowLiveCountDown(liveCountDownStr, false);
    }
}

void PlayerData::AddLiveByTime() {
    int maxLive = RemoteCfg::GetInt(RemoteKey::MaxLive);
    double now = Now();
    if (Live >= maxLive) {
        // Every second while lives are full: the stamp moves in memory, and reaches the store
        // once per stretch (a new stamp each second would fill the write-ahead log); spending a
        // life stores it again (SetIntValue).
        LastTimeAddLive = now;
        if (!fullLivesStampStored_) {
            SetStringValue(CS::PlayerLastTimeAddLive, hr::FormatDecimal(now));
            fullLivesStampStored_ = true;
        }
        return;
    }
    fullLivesStampStored_ = false;
    // Whole intervals since the last life; the part of an interval already passed is not carried.
    double n = std::trunc((now - LastTimeAddLive) / RecoveryIntervalSeconds());
    if (n < 1)
        return; // also a clock set back before the last life
    int lives = n < static_cast<double>(maxLive - Live) ? Live + static_cast<int>(n) : maxLive;
    SetIntValue(CS::PlayerLive, lives);
    SetStringValue(CS::PlayerLastTimeAddLive, hr::FormatDecimal(now));
    UISupport::ShowCurrency();
}

std::string PlayerData::GetAddLiveByTimeString() const {
    if (Live >= RemoteCfg::GetInt(RemoteKey::MaxLive))
        return "00:00";
    double interval = RecoveryIntervalSeconds();
    double remaining = interval - std::fmod(Now() - LastTimeAddLive, interval);
    auto minutes = static_cast<int64_t>(remaining / 60);
    auto seconds = static_cast<int64_t>(remaining - 60.0 * static_cast<double>(minutes));
    return Pad2(minutes) + ":" + Pad2(seconds);
}

std::string PlayerData::TimeToString(int delta) {
    int hours = delta / 3600;
    int minutes = (delta - 3600 * hours) / 60;
    int seconds = delta - 3600 * hours - 60 * minutes;
    return Pad2(hours) + ":" + Pad2(minutes) + ":" + Pad2(seconds);
}

void PlayerData::SetInfinite24hLive() {
    Infinite24hLive = Now() + kDaySeconds;
    hr::Log::Info("Set Infinite 24h Live: {}", DateText::Format(Infinite24hLive));
    WriteTime(CS::Infinite24hLive, Infinite24hLive);
}

void PlayerData::ExtendInfinite24hLive() {
    Infinite24hLive = std::max(Now(), Infinite24hLive) + kDaySeconds;
    hr::Log::Info("Set Infinite 24h Live: {}", DateText::Format(Infinite24hLive));
    WriteTime(CS::Infinite24hLive, Infinite24hLive);
}

double PlayerData::GetInfinite24hLive() const { return ReadTime(CS::Infinite24hLive); }

bool PlayerData::isInfiniteLive() const { return IsVIP || Infinite24hLive > Now(); }

void PlayerData::SetTimeResetFreeDiamon() {
    TimeResetFreeDiamon = MidnightInDays(Today(), RemoteCfg::GetInt(RemoteKey::DayResetFreeDiamond));
    hr::Log::Info("Set Time Reset Free Diamon: {}", DateText::Format(TimeResetFreeDiamon));
    WriteTime(CS::TimeResetFreeDiamon, TimeResetFreeDiamon);
}

void PlayerData::SetTimeResetFreeGold() {
    TimeResetFreeGold = MidnightInDays(Today(), RemoteCfg::GetInt(RemoteKey::DayResetFreeGold));
    hr::Log::Info("Set Time Reset Free Gold: {}", DateText::Format(TimeResetFreeGold));
    WriteTime(CS::TimeResetFreeGold, TimeResetFreeGold);
}

double PlayerData::GetTimeResetFreeDiamon() const { return ReadTime(CS::TimeResetFreeDiamon); }
double PlayerData::GetTimeResetFreeGold() const { return ReadTime(CS::TimeResetFreeGold); }

void PlayerData::CheckDailyGift() {
    double today = Today();
    std::tm stored = UTimeToDTime(CheckDailyGiftTime);
    std::tm now = UTimeToDTime(today);
    double d = today - DTimeToUTime(stored);
    auto reset = [&] {
        SetIntValue(CS::DailyGiftReceived, -1);
        SetIntValue(CS::DailyGiftUnlocked, 0);
        SetStringValue(CS::CheckDailyGiftTime, hr::FormatDecimal(today));
    };
    if (d >= 2 * kDaySeconds) {
        reset();
    } else if (d >= kDaySeconds && DailyGiftReceived >= 4) {
        reset();
    } else if (d > 0 &&
               (stored.tm_year != now.tm_year || stored.tm_mon != now.tm_mon || stored.tm_mday < now.tm_mday)) {
        // Only a stored day before today opens the next gift: a clock set back never does. The
        // super box is the last gift of a cycle: it stays open, and no gift follows it.
        if (DailyGiftUnlocked < kLastDailyGift)
            SetIntValue(CS::DailyGiftUnlocked, DailyGiftUnlocked + 1);
        SetStringValue(CS::CheckDailyGiftTime, hr::FormatDecimal(today));
    }
}

void PlayerData::SetLastLoginDay() { WriteTime(CS::LastLoginDay, Today()); }

double PlayerData::GetLastLoginDay() const { return ReadTime(CS::LastLoginDay); }

void PlayerData::SetFirstLoginTimeInDay() {
    FirstLoginTimeInDay = Now();
    hr::Log::Info("Now {}", DateText::Format(FirstLoginTimeInDay));
    WriteTime(CS::FirstTimeLoginDay, FirstLoginTimeInDay);
}

double PlayerData::GetFirstLoginTimeInDay() const { return ReadTime(CS::FirstTimeLoginDay); }

std::string PlayerData::GetSaleTimeString(bool isSalePopup) const {
    if (!GSetting::saleItem)
        return "00 : 00 : 00";
    double left = std::trunc(GSetting::saleItem->EndCheck - Now());
    if (!(left >= 0))
        return "00 : 00 : 00";
    auto r = static_cast<int64_t>(std::min(left, 9.0e15));
    int64_t days = r / 86400;
    int64_t hours = r % 86400 / 3600;
    int64_t minutes = r % 3600 / 60;
    int64_t seconds = r % 60;
    if (isSalePopup) {
        if (r >= 86400)
            return Pad2(days) + " : " + Pad2(hours) + " : " + Pad2(minutes);
        return Pad2(hours) + " : " + Pad2(minutes) + " : " + Pad2(seconds);
    }
    if (r >= 2 * 86400)
        return fmt::format("{} {}", days, LocalizationManager::GetString("Days"));
    if (r >= 86400)
        return fmt::format("{} {}", days, LocalizationManager::GetString("Day"));
    if (r >= 3600)
        return Pad2(hours) + " : " + Pad2(minutes);
    return Pad2(minutes) + " : " + Pad2(seconds);
}
