/*
 * Keeps the analytics user record in step with the game. Load restores it from the preferences and
 * asks for an advertising id, whose answer arrives later; OnStartSession notes the starting
 * balances; Save refreshes the other values from the live game objects, stores the record and
 * sends it on. The table kFields drives reading, writing and sending alike, so the three agree on
 * names and order.
 */
#include "core/UserProperties.h"

#include "core/ANALYTIC_STRING.h"
#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "run/GameController.h"

#include <array>
#include <variant>

namespace {

using IntField = int UserProperties::*;
using TextField = std::string UserProperties::*;

// Pairs a stored name with the member it fills; the variant tells numbers from texts. Changing the
// name makes FromJson miss values stored earlier. A new field needs a row in kFields and a larger
// array size, but a size above the number of rows would leave a null member pointer for the loops
// to follow.
struct Field {
    std::string_view name;
    std::variant<IntField, TextField> member;
};

// The fields in their stored and sent order.
constexpr std::array<Field, 26> kFields = {{
    {"ab", &UserProperties::ab},
    {"bannerads_click", &UserProperties::bannerads_click},
    {"bannerads_show", &UserProperties::bannerads_show},
    {"ccol_gold", &UserProperties::ccol_gold},
    {"ccol_diamond", &UserProperties::ccol_diamond},
    {"cown_gold", &UserProperties::cown_gold},
    {"cown_diamond", &UserProperties::cown_diamond},
    {"fullads_click", &UserProperties::fullads_click},
    {"fullads_finish", &UserProperties::fullads_finish},
    {"fullads_show", &UserProperties::fullads_show},
    {"iapltv", &UserProperties::iapltv},
    {"lvl", &UserProperties::lvl},
    {"play_time", &UserProperties::play_time},
    {"scol", &UserProperties::scol},
    {"screen", &UserProperties::screen},
    {"session", &UserProperties::session},
    {"session_duration", &UserProperties::session_duration},
    {"song_buy", &UserProperties::song_buy},
    {"song_end", &UserProperties::song_end},
    {"song_start", &UserProperties::song_start},
    {"sown", &UserProperties::sown},
    {"total_time", &UserProperties::total_time},
    {"uid", &UserProperties::uid},
    {"videoads_click", &UserProperties::videoads_click},
    {"videoads_finish", &UserProperties::videoads_finish},
    {"videoads_show", &UserProperties::videoads_show},
}};

// Reads 0 while AchievementData does not exist, so callers need no check of their own.
int Counter(AchievementType type) { return AchievementData::Instance ? AchievementData::GetInt(type) : 0; }

} // namespace

UserProperties UserProperties::Load() {
    UserProperties fresh;
    if (hr::Device *device = hr::Services::Get().device) {
        // The callback captures nothing, because the local record here is gone by the time it
        // runs; it looks up the record in use instead.
        device->RequestAdvertisingId([](const std::string &advertisingId) {
            // The answer comes a frame later, to whichever record is in use by then.
            std::optional<UserProperties> &record = AnalyticHelper::userProperties;
            // A uid restored from the store or set earlier wins over the new answer.
            if (!record || !record->uid.empty())
                return;
            if (!advertisingId.empty()) {
                record->uid = advertisingId;
            } else if (hr::Device *d = hr::Services::Get().device) {
                record->uid = d->DeviceId();
            }
        });
    }
    hr::Preferences *prefs = hr::Services::Get().preferences;
    if (!prefs)
        return fresh;
    std::string text = prefs->GetString(ANALYTIC_STRING::USER_PROPERTIES, "");
    if (text.empty())
        return fresh;
    auto stored = FromJson(text);
    // The unreadable text is left in the store here; the next Save replaces it.
    if (!stored) {
        hr::Log::Warning("UserProperties::Load: {}; a new record is used", stored.ErrorMessage());
        return fresh;
    }
    return *stored;
}

hr::Result<UserProperties> UserProperties::FromJson(std::string_view text) {
    auto doc = hr::ParseOrderedJson(text, ANALYTIC_STRING::USER_PROPERTIES);
    if (!doc)
        return doc.GetError();
    if (!doc->is_object())
        return hr::MakeError("UserProperties::FromJson: '{}' is not a JSON object", ANALYTIC_STRING::USER_PROPERTIES);
    UserProperties record;
    // Walks the table, not the document, so unknown members are ignored and missing or mistyped
    // ones keep their defaults: {"lvl": 5, "song_end": "x"} gives lvl 5 and song_end 0.
    for (const Field &f : kFields) {
        if (const IntField *i = std::get_if<IntField>(&f.member)) {
            if (auto v = hr::JsonGet<int>(*doc, f.name))
                record.*(*i) = *v;
        } else if (auto v = hr::JsonGet<std::string>(*doc, f.name)) {
            record.*std::get<TextField>(f.member) = *v;
        }
    }
    return record;
}

hr::OrderedJson UserProperties::ToJson() const {
    hr::OrderedJson doc = hr::OrderedJson::object();
    for (const Field &f : kFields) {
        if (const IntField *i = std::get_if<IntField>(&f.member))
            doc[std::string(f.name)] = this->*(*i);
        else
            doc[std::string(f.name)] = this->*std::get<TextField>(f.member);
    }
    return doc;
}

// Changes the record in memory; the values reach the store at the next Save. With 100 gold now and
// 140 at that save, ccol_gold is 100 and cown_gold 140.
void UserProperties::OnStartSession() {
    if (PlayerData *profile = PlayerData::Instance) {
        ccol_gold = profile->Gold;
        ccol_diamond = profile->Diamond;
    }
    scol = Counter(AchievementType::TOTAL_STAR);
}

// The fields are refreshed first, since both ToJson and the sending loop read them from the
// record. Where the helper or the profile does not exist, its fields keep their former values.
void UserProperties::Save() {
    if (AnalyticHelper *helper = AnalyticHelper::instance) {
        session = helper->sessionID;
        session_duration = helper->sessionDuration;
    }
    screen = AnalyticHelper::GetCurrentLocation();
    if (PlayerData *profile = PlayerData::Instance) {
        cown_gold = profile->Gold;
        cown_diamond = profile->Diamond;
        lvl = static_cast<int>(profile->UnlockedLevel.size());
        song_buy = lvl;
    }
    sown = Counter(AchievementType::TOTAL_STAR);
    song_end = Counter(AchievementType::SONG_END);
    song_start = Counter(AchievementType::SONG_START);
    // Outside a run the last play_time is kept. In a run entered at clock time 300, a save at 345
    // gives 45.
    if (GameController::Instance)
        play_time = GameTime::GetTime() - GSetting::StartPlayTime;
    total_time = GameTime::GetTime();

    if (hr::Preferences *prefs = hr::Services::Get().preferences)
        prefs->SetString(ANALYTIC_STRING::USER_PROPERTIES, hr::DumpJson(ToJson()));
    // Runs even without a preferences service. Numbers go out as text here, so an lvl stored as 5
    // is sent as "5".
    for (const Field &f : kFields) {
        if (const IntField *i = std::get_if<IntField>(&f.member))
            AnalyticHelper::SetUserProperty(f.name, std::to_string(this->*(*i)));
        else
            AnalyticHelper::SetUserProperty(f.name, this->*std::get<TextField>(f.member));
    }
}
