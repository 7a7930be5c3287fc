// The analytics service's instance, sessions, current location and sinks. The event builders are
// in AnalyticHelperEvents.cpp.

#include "core/AnalyticHelper.h"

#include "core/ANALYTIC_STRING.h"
#include "core/AppService.h"
#include "core/TRACK_NAME.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Set in the constructor, so it already holds the first helper when Awake compares against it. The
// static event builders work while it is null.
AnalyticHelper *AnalyticHelper::instance = nullptr;
std::optional<UserProperties> AnalyticHelper::userProperties;

namespace {

constexpr double kMaxActiveSeconds = 365.0 * 86400.0;

// Without a clock this gives 0, so two such readings differ by 0 and count as no time away and no
// active time.
double NowUtc() {
    const hr::Clock *clock = hr::Services::Get().clock;
    return clock ? clock->NowUtcSeconds() : 0.0;
}

} // namespace

AnalyticHelper::AnalyticHelper() {
    // A duplicate stops here with its times at 0 and the record untouched. Start and
    // OnApplicationPause test `instance` again, so it never counts a session.
    if (instance)
        return;
    instance = this;
    // Both times start at the same moment, so the resume that Start makes measures the absence
    // from here and not from 0, which would look like decades away.
    lastActiveTime = NowUtc();
    startActiveTime = lastActiveTime;
    userProperties = UserProperties::Load();
}

AnalyticHelper::~AnalyticHelper() {
    // A duplicate being destroyed must not clear the live helper's pointer or drop its record.
    if (instance == this) {
        instance = nullptr;
        userProperties.reset();
    }
}

void AnalyticHelper::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

void AnalyticHelper::Start() {
    if (instance == this)
        Resume();
}

void AnalyticHelper::OnApplicationPause(bool paused) {
    if (instance != this)
        return;
    if (!paused) {
        Resume();
        return;
    }
    // Noted before the subtraction, and kept as the start of the absence that Resume measures.
    // With a resume at 1000 and a pause at 1090.7, trunc(90.7) adds 90 seconds.
    lastActiveTime = NowUtc();
    // A clock set back while away would give a negative time: it counts as none. One pause adds
    // at most a year, so a clock moved far ahead cannot overflow the duration.
    double active = std::clamp(std::trunc(lastActiveTime - startActiveTime), 0.0, kMaxActiveSeconds);
    // The sum is made in double and capped before the cast, because converting a value outside the
    // int32_t range is undefined.
    sessionDuration = static_cast<int32_t>(std::min<double>(sessionDuration + active, INT32_MAX));
    if (hr::Preferences *prefs = hr::Services::Get().preferences) {
        prefs->SetFloat(ANALYTIC_STRING::SESSION_DURATION, static_cast<float>(sessionDuration));
        prefs->SetFloat(ANALYTIC_STRING::SESSION_PLAY, static_cast<float>(playDuration));
    }
    if (userProperties)
        userProperties->Save();
}

void AnalyticHelper::Resume() {
    double now = NowUtc();
    // The comparison is strict: with 30 minutes, 1800 seconds away continues the session and 1801
    // starts a new one. A clock set back gives a negative difference and starts none.
    if (now - lastActiveTime > static_cast<double>(sessionTimeMinutes) * 60.0) {
        IncreaseSession();
        // Moved forward so that a second resume without a pause between does not count the same
        // absence again.
        lastActiveTime = now;
    }
    // Set on both paths, so the next pause adds only the time since this resume.
    startActiveTime = now;
}

void AnalyticHelper::GameLoaded(bool /*isFirstGame*/) {
    // The stored count replaces the one in memory before it is raised: a stored 4 makes this
    // session 5, and no stored value makes it 1. Without preferences the count in memory goes on.
    if (hr::Preferences *prefs = hr::Services::Get().preferences)
        sessionID = prefs->GetInt(ANALYTIC_STRING::SESSION_ID, 0);
    IncreaseSession();
    // The install-attribution id would be read here; no attribution service reports one.
}

void AnalyticHelper::IncreaseSession() {
    sessionDuration = 0;
    playDuration = 0;
    ++sessionID;
    if (hr::Preferences *prefs = hr::Services::Get().preferences)
        prefs->SetInt(ANALYTIC_STRING::SESSION_ID, sessionID);
    // The first session is counted and stored but not passed to the user properties;
    // OnStartSession is reached from session 2 on.
    if (sessionID >= 2)
        Start_Session();
}

void AnalyticHelper::Start_Session() {
    if (userProperties)
        userProperties->OnStartSession();
}

AnalyticHelper::Params AnalyticHelper::GetDefaultParam(bool includeScreen) {
    Params param;
    if (includeScreen)
        param.push_back({std::string(TRACK_NAME::location), GetCurrentLocation()});
    return param;
}

std::string AnalyticHelper::GetCurrentLocation() {
    if (!instance)
        return std::string(LocationName(LOCATION_NAME::POPUP_CLOSE));
    // POPUP_CLOSE doubles as "no popup", so a popup hides the screen beneath it until it is set
    // back to that value.
    LOCATION_NAME shown =
        instance->current_popup != LOCATION_NAME::POPUP_CLOSE ? instance->current_popup : instance->current_location;
    return std::string(LocationName(shown));
}

void AnalyticHelper::SetCurrentLocation(LOCATION_NAME location, bool isPopup) {
    if (isPopup)
        current_popup = location;
    else
        current_location = location;
    // Tested after the update: opening a popup sends the event and closing it sends none. A screen
    // set while a popup is up is reported under the screen's own name.
    if (current_popup != LOCATION_NAME::POPUP_CLOSE)
        LogEvent(TRACK_NAME::screen, {{std::string(TRACK_NAME::item_name), std::string(LocationName(location))}});
}

void AnalyticHelper::FireString(std::string_view data) { LogEvent(data, {}); }

void AnalyticHelper::LogEvent(std::string_view name, const Params &param) {
    if (hr::AnalyticsSink *sink = hr::Services::Get().analytics)
        sink->LogEvent(name, param);
}

void AnalyticHelper::SetUserProperty(std::string_view name, std::string_view value) {
    if (hr::AnalyticsSink *sink = hr::Services::Get().analytics)
        sink->SetUserProperty(name, value);
}
