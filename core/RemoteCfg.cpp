/*
 * Keeps one typed value per configuration key and serves it through static getters. The first
 * instance to be constructed fills its table from kDefaults, then lays stored preferences over it,
 * so the getters work before any fetch. LoadRemoteConfig merges fetched texts into that same table
 * and ends in FetchComplete, which only raises a flag; Update later turns that flag into the end
 * of loading. A merge that took at least one value raises a second flag, and Update saves the
 * table before it ends the load. The getters depend on the static instance pointer, so a read
 * without a live instance logs an error and returns an empty value.
 */
#include "core/RemoteCfg.h"

#include "core/AppService.h"
#include "core/Configuration.h"
#include "core/StoredValue.h"
#include "core/TextResource.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/services/Json.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"

#include <array>
#include <cmath>

#ifndef HUEROLL_CONTENT_BASE_ADDRESS
#error "HUEROLL_CONTENT_BASE_ADDRESS comes from the build configuration (core/CMakeLists.txt)"
#endif

RemoteCfg *RemoteCfg::instance = nullptr;
bool RemoteCfg::loaded = false;

namespace {

// Where a key's built-in default comes from.
enum class Source : uint8_t {
    Literal,  // the value as written
    Based,    // the content store's base address followed by the text
    Resource, // the text of the built-in resource "Text/" + text
    Mirrors,  // the three song mirrors: a JSON object "1", "2", "3" of base + "Qir/Anime/"
    None,     // no built-in value: the table holds no entry
};

// Which of i, f and text counts depends on source and type; the others keep their empty defaults.
// Only the pointer of text is stored, so it has to point at something that lives as long as the
// table, as a string literal does.
struct Default {
    RemoteValueType type;
    Source source;
    int i = 0;
    float f = 0;
    const char *text = "";
};

// These helpers keep type and source in step. BuiltIn returns a text for Based, Mirrors and
// Resource without looking at type, so a row that paired one of them with Int would make TypeOf
// disagree with the value in the table.
constexpr Default Int(int v) { return {RemoteValueType::Int, Source::Literal, v, 0, ""}; }
constexpr Default Float(float v) { return {RemoteValueType::Float, Source::Literal, 0, v, ""}; }
constexpr Default Text(const char *v) { return {RemoteValueType::Text, Source::Literal, 0, 0, v}; }
constexpr Default Based(const char *v) { return {RemoteValueType::Text, Source::Based, 0, 0, v}; }
constexpr Default Resource(const char *name) { return {RemoteValueType::Text, Source::Resource, 0, 0, name}; }
constexpr Default MirrorBases() { return {RemoteValueType::Text, Source::Mirrors, 0, 0, "Qir/Anime/"}; }
// The type is still declared here, because LoadFromPrefs and MergePreKeys need it to decide what a
// key without an entry may receive.
constexpr Default NoDefault(RemoteValueType type) { return {type, Source::None, 0, 0, ""}; }

// One entry per key, in key order.
constexpr std::array<Default, kRemoteKeyCount> kDefaults = {
    Based("test/"),                      // 0 ConfigPath
    Based("Qir/Anime/"),                 // 1 DataPath
    MirrorBases(),                       // 2 SongPath
    Based("songconfig.csv"),             // 3 SongConfigPath
    NoDefault(RemoteValueType::Text),    // 4 NewSongConfigPath
    Based("shopconfig.csv"),             // 5 ShopConfigPath
    Based("test/achievementconfig.csv"), // 6 AchievementConfigPath
    Int(0),                              // 7 ActiveJsonSongConfig
    Resource("SongConfig"),              // 8 SongConfig
    Based("Localization.csv"),           // 9 LanguagePath
    Int(1),                              // 10 LanguageVersion
    Int(0),                              // 11 ActiveDiamond
    Int(0),                              // 12 ActiveMusicEvent
    Int(3),                              // 13 MusicEventAfterUnlockedLevelCount
    Text("2020-01-01T00:00:00.000Z"),    // 14 NoteEventStartTime
    Text("2020-02-01T00:00:00.000Z"),    // 15 NoteEventEndTime
    Resource("NoteEvent"),               // 16 NoteEvent
    Resource("SongEvent"),               // 17 SongEvent
    Int(1),                              // 18 ActiveTryPlayEventSong
    Int(0),                              // 19 ActivePopularSong
    Float(0.2f),                         // 20 EndlessSpeedIncrease
    Int(0),                              // 21 ActiveEndlessMode
    Float(1.5f),                         // 22 FingerSensitivity
    Float(25.0f),                        // 23 FingerSpeed
    Float(0.025f),                       // 24 CameraFollowSpeed
    Float(0.0f),                         // 25 CameraPosX
    Float(11.0f),                        // 26 CameraPosY
    Float(-23.0f),                       // 27 CameraPosZ
    Float(15.0f),                        // 28 CameraRotX
    Int(65),                             // 29 CameraViewField
    Int(2),                              // 30 LiveRecoveryMinutes
    Int(30),                             // 31 Ad_DelayBeforeFirstFS
    Int(30),                             // 32 Ad_DelayBetweenFS
    Int(10),                             // 33 Ad_MaxGamesBetweenFS
    Int(30),                             // 34 Ad_DelayBetweenRVAndFS
    Int(0),                              // 35 OpenAllLevels
    Int(3),                              // 36 ContinuePassByShowAds
    Int(0),                              // 37 ShowAdsEndGame
    Text("2|5|11|15|25"),                // 38 Continues
    Int(9),                              // 39 MaxLive
    Int(3),                              // 40 ContinueWaitTime
    Int(3),                              // 41 StartShowContinueOnlyDiamond
    Int(0),                              // 42 ActiveShowContinueOnlyAdsBeforeShowContinueOnlyDiamond
    Int(1),                              // 43 ShowContinueWithoutDiamond
    Int(1),                              // 44 ActiveDirectContinue
    Float(5.0f),                         // 45 MinTimeDirectContinue
    Float(2.0f),                         // 46 TimeUndeadDirectContinue
    Float(1.0f),                         // 47 DelayShowNothanks
    Int(1),                              // 48 ContinueStyle
    Int(1),                              // 49 ActiveTryPlay
    Int(1),                              // 50 TryPlayPerAds
    Int(1),                              // 51 DayResetFreeDiamond
    Int(1),                              // 52 DayResetFreeGold
    Int(5),                              // 53 DiamondDailyStart
    Int(1),                              // 54 DiamondDailyStep
    Int(15),                             // 55 DiamondDailyFiveStart
    Int(20),                             // 56 DiamondDailyFiveEnd
    Int(1),                              // 57 AdsOpenMisteryBox
    Int(1),                              // 58 DoubleMisteryBox
    Int(0),                              // 59 PreviewMisteryBox
    Int(150),                            // 60 InitGold
    Int(5),                              // 61 InitDiamond
    Int(15),                             // 62 InitLive
    Int(3),                              // 63 AdsDiamond
    Int(100),                            // 64 AdsGold
    Int(5),                              // 65 AdsLive
    Int(70),                             // 66 MisteryRateGold
    Int(0),                              // 67 MisteryRateDiamond
    Int(20),                             // 68 MisteryRateLive
    Int(50),                             // 69 MisteryRateNote
    Int(50),                             // 70 MisteryMinGold
    Int(100),                            // 71 MisteryMaxGold
    Int(0),                              // 72 MisteryMinDiamond
    Int(0),                              // 73 MisteryMaxDiamond
    Int(2),                              // 74 MisteryMinLive
    Int(5),                              // 75 MisteryMaxLive
    Int(2),                              // 76 MisteryMinNote
    Int(5),                              // 77 MisteryMaxNote
    Int(30),                             // 78 RateAtPlayCount
    Int(1000),                           // 79 RateAtScore
    Int(2000),                           // 80 RateAtSecondScore
    Int(1),                              // 81 NoAdsWhenEarnMisteryBox
    Int(1),                              // 82 NoAdsWhenReviveAds
    Text("[]"),                          // 83 GlobalSales
    Text("[]"),                          // 84 SpecialOffers
    Int(1),                              // 85 SaleAutoShow
    Int(1),                              // 86 SaleAutoShowDay
    Text(""),                            // 87 LastVersion
    Int(0),                              // 88 ForceUpdate
    Int(1),                              // 89 ChallengeAutoShow
    Int(80),                             // 90 ChallengeReward1
    Int(100),                            // 91 ChallengeReward2
    Text(
        "[{ \"EarnType\": \"GOLD\", \"Earn\": 150 }, { \"EarnType\": \"LIVE\", \"Earn\": 10 }]"), // 92 ChallengeReward3
    Int(0),                                                                                       // 93 ActiveWhiteGate
    Int(1),        // 94 FullScreenContinueBG
    Float(25.0f),  // 95 CameraDistance
    Float(25.0f),  // 96 CameraAngle
    Float(10.0f),  // 97 CurvationX
    Float(30.0f),  // 98 CurvationY
    Float(10.0f),  // 99 CurvationZ
    Int(0),        // 100 ActiveTouchTip
    Int(300),      // 101 RenderDistance
    Int(300),      // 102 FogEndDistance
    Text(""),      // 103 IronSourceSegment
    Float(0.125f), // 104 iOSSuperpoweredDelay
    Int(0),        // 105 ActiveVibrateEarn
    Int(0),        // 106 ActiveVibrateDie
    Int(0),        // 107 ActiveVibrateJump
    Int(50),       // 108 EarnVibrateTime
    Int(300),      // 109 DieVibrateTime
    Int(0),        // 110 ActiveLongVibrate
    Float(0.5f),   // 111 MaxTimeBetweenNoteToDectectLongVibrate
    Int(3),        // 112 MinNoteToPlayLongVibrate
    Text("**"),    // 113 IronSourceKey
    Int(0),        // 114 ActiveHomeBackgroundMusic
    Int(0),        // 115 ActiveHotTag
    Int(1),        // 116 ActiveSongDifficult
    Int(0),        // 117 ActiveSongUnlock
    Int(0),        // 118 ActiveHomeMusicCD
    Int(0),        // 119 ActiveBall3DFake
};

// The results are sentence fragments that finish log messages such as "is not an integer" or
// "holds a text".
const char *TypeName(RemoteValueType t) {
    switch (t) {
    case RemoteValueType::Int:
        return "an integer";
    case RemoteValueType::Float:
        return "a float";
    case RemoteValueType::Text:
        return "a text";
    }
    return "?";
}

// Relies on the alternatives of RemoteValue standing in the same order as the numbers of
// RemoteValueType: int 0, float 1, text 2. Reordering either one alone would mislabel values here
// and in LoadFromPrefs, which makes the same cast.
RemoteValueType TypeOfValue(const RemoteValue &v) { return static_cast<RemoteValueType>(v.index()); }

// Loading and saving both build the name here, so they always agree. Changing a key's name or the
// prefix leaves values stored under the old name unread.
std::string PrefKey(RemoteKey key) { return std::string(RemoteCfg::prefix) + std::string(RemoteKeyName(key)); }

// The built-in value of a key (none for NewSongConfigPath).
std::optional<RemoteValue> BuiltIn(RemoteKey key) {
    // The enum value is the row index, so a new key needs its row at the same position. A
    // forgotten row still compiles: the rows after it move up by one, and the last key is left
    // with a zeroed row, which reads as the integer 0.
    const Default &d = kDefaults[static_cast<size_t>(key)];
    switch (d.source) {
    case Source::None:
        return std::nullopt;
    case Source::Based:
        // The base address ends in "/", so the table texts carry no leading slash.
        return RemoteValue(RemoteCfg::BaseAddress() + d.text);
    case Source::Mirrors: {
        std::string base = RemoteCfg::BaseAddress() + d.text;
        // The object is stored as dumped text because the table has no JSON type. GetStringArray
        // parses it back and, for the built-in value, yields the same address three times.
        hr::Json mirrors = {{"1", base}, {"2", base}, {"3", base}};
        return RemoteValue(hr::DumpJson(mirrors));
    }
    case Source::Resource: {
        auto text = TextResource::Load(std::string("Text/") + d.text);
        if (!text) {
            hr::Log::Error("RemoteCfg::InitRemoteConfig: default of '{}': {}; using empty text", RemoteKeyName(key),
                           text.ErrorMessage());
            // An empty text rather than nullopt keeps the key in the table, so later reads return
            // "" without a "has no value" error, and GetJson gives a null node.
            return RemoteValue(std::string());
        }
        return RemoteValue(std::move(*text));
    }
    case Source::Literal:
        break;
    }
    // Only Literal rows get this far; each other source has returned above.
    switch (d.type) {
    case RemoteValueType::Int:
        return RemoteValue(d.i);
    case RemoteValueType::Float:
        return RemoteValue(d.f);
    case RemoteValueType::Text:
        return RemoteValue(std::string(d.text));
    }
    return std::nullopt;
}

} // namespace

RemoteCfg::RemoteCfg() {
    // A second instance returns before it builds a table and leaves the pointer alone, so the
    // getters go on reading the first one's values.
    if (instance) {
        hr::Log::Warning("RemoteCfg: an instance is already live; this one stays empty");
        return;
    }
    instance = this;
    InitRemoteConfig();
}

RemoteCfg::~RemoteCfg() {
    // A duplicate being destroyed must not take the live table away from the getters, hence the
    // test. Resetting loaded makes the launch wait again for a fetch ended by the next instance.
    if (instance == this) {
        instance = nullptr;
        loaded = false;
    }
}

void RemoteCfg::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

// Reads the declared row, not the table, so it needs no live instance and also answers for a key
// that has no entry.
RemoteValueType RemoteCfg::TypeOf(RemoteKey key) { return kDefaults[static_cast<size_t>(key)].type; }

std::string RemoteCfg::BaseAddress() { return HUEROLL_CONTENT_BASE_ADDRESS; }

// Clearing first makes a repeated call start from the defaults again; fetched values that have not
// been saved are lost. The defaults have to be in place before LoadFromPrefs, which takes each
// key's type and fallback from its existing entry.
void RemoteCfg::InitRemoteConfig() {
    RemoteDict.clear();
    for (int k = 0; k < kRemoteKeyCount; ++k) {
        auto key = static_cast<RemoteKey>(k);
        // A key without a built-in value gets no entry at all, which lets Find tell "no value"
        // from an empty text.
        if (std::optional<RemoteValue> value = BuiltIn(key))
            RemoteDict.emplace(key, std::move(*value));
    }
    LoadFromPrefs();
}

void RemoteCfg::LoadFromPrefs() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    if (!prefs) {
        hr::Log::Error("RemoteCfg::LoadFromPrefs: no preferences store is installed; built-in values kept");
        return;
    }
    for (int k = 0; k < kRemoteKeyCount; ++k) {
        auto key = static_cast<RemoteKey>(k);
        std::string name = PrefKey(key);
        auto it = RemoteDict.find(key);
        if (it == RemoteDict.end()) {
            // A key without a built-in value has an entry only once a fetch has given it one.
            if (prefs->HasKey(name) && TypeOf(key) == RemoteValueType::Text)
                RemoteDict.emplace(key, prefs->GetString(name));
            continue;
        }
        // A typed read returns the current value when the preference is missing or holds
        // another type, so a wrong-typed override is ignored.
        std::visit(
            [&](auto &v) {
                using T = std::decay_t<decltype(v)>;
                // This test only produces the warning. The override is actually ignored by the
                // typed read below, which hands back v.
                if (StoredValue::HoldsOtherType<T>(*prefs, name))
                    hr::Log::Warning("RemoteCfg::LoadFromPrefs: override {} is not {}; ignored", name,
                                     TypeName(static_cast<RemoteValueType>(it->second.index())));
                // v refers to the entry inside the table, so the assignment changes it in place
                // and cannot change its type. With a built-in 100, a stored integer 50 gives 50,
                // while a missing preference gives 100 again.
                if constexpr (std::is_same_v<T, int>)
                    v = prefs->GetInt(name, v);
                else if constexpr (std::is_same_v<T, float>) {
                    // A stored override that is no finite number (a damaged store) would break
                    // every run that reads it: the built-in value stays.
                    const float stored = prefs->GetFloat(name, v);
                    if (std::isfinite(stored))
                        v = stored;
                    else
                        hr::Log::Warning("RemoteCfg::LoadFromPrefs: override {} is not a finite number; the "
                                         "built-in {} stays",
                                         name, v);
                } else
                    v = prefs->GetString(name, v);
            },
            it->second);
    }
}

// Writes the whole table, not just what a fetch changed. After one save the built-in values are
// stored as overrides too, so a default changed in kDefaults later does not show for a key that
// already has a stored value.
void RemoteCfg::SaveToPrefs() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    HR_CHECK_VOID(prefs, "RemoteCfg::SaveToPrefs: no preferences store is installed");
    for (const auto &[key, value] : RemoteDict) {
        std::string name = PrefKey(key);
        std::visit(
            [&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                // The setter follows the type held in the entry, so the typed reads in
                // LoadFromPrefs accept the value at the next start.
                if constexpr (std::is_same_v<T, int>)
                    prefs->SetInt(name, v);
                else if constexpr (std::is_same_v<T, float>)
                    prefs->SetFloat(name, v);
                else
                    prefs->SetString(name, v);
            },
            value);
    }
    prefs->Save();
}

// Each pair is handled on its own, so one bad value does not undo the others. With pre "Ad_", the
// name "MaxGamesBetweenFS" addresses the key Ad_MaxGamesBetweenFS; the fetch passes an empty pre
// and full names.
int RemoteCfg::MergePreKeys(const std::map<std::string, std::string> &jsonDict, std::string_view pre) {
    int taken = 0;
    for (const auto &[name, text] : jsonDict) {
        std::string full = std::string(pre) + name;
        std::optional<RemoteKey> key = RemoteKeyFromName(full);
        if (!key) {
            hr::Log::Warning("RemoteCfg::MergePreKeys: '{}' is not a remote key; skipped", full);
            continue;
        }
        // The declared type serves keys without an entry, such as NewSongConfigPath. Where an
        // entry exists its own type wins, so a merge never changes the type that readers of the
        // key expect.
        RemoteValueType type = TypeOf(*key);
        if (auto it = RemoteDict.find(*key); it != RemoteDict.end())
            type = TypeOfValue(it->second);
        std::optional<RemoteValue> value;
        // A text key takes whatever arrives, an empty text included. Numbers must parse, and a
        // float must also be finite, the same rule LoadFromPrefs applies to stored ones.
        if (type == RemoteValueType::Text)
            value = RemoteValue(text);
        else if (type == RemoteValueType::Float) {
            if (auto f = hr::ParseFloat(text); f && std::isfinite(*f))
                value = RemoteValue(*f);
        } else if (auto i = hr::ParseInt(text)) {
            value = RemoteValue(*i);
        }
        if (!value) {
            hr::Log::Warning("RemoteCfg::MergePreKeys: '{}' = '{}' is not {}; the current value stays", full, text,
                             TypeName(type));
            continue;
        }
        // Most keys already have an entry from the defaults, and emplace would leave that old
        // value in place.
        RemoteDict.insert_or_assign(*key, std::move(*value));
        ++taken;
    }
    // A value equal to the current one counts as taken as well, so the caller may save a table
    // that has not changed.
    return taken;
}

void RemoteCfg::LoadRemoteConfig() {
    hr::Log::Info("Fetching data...");
    hr::RemoteConfigFetch *fetch = hr::Services::Get().remoteConfigFetch;
    if (!fetch) {
        hr::Log::Warning("RemoteCfg::LoadRemoteConfig: no remote-configuration fetch is installed");
        // Taking the normal completion path leaves the end of loading to Update, just as after a
        // real fetch, instead of running EndLoad inside this call.
        FetchComplete(hr::FetchStatus::Faulted);
        return;
    }
    // The fetch may answer before this call returns; `this` outlives it, since the table lives
    // for the whole application.
    fetch->Fetch([this](const hr::FetchResult &result) {
        // Values are merged whatever the status says, so a result that is not Completed but
        // carries values still counts. The merge comes before FetchComplete, which logs the event
        // times from the table and marks the load as ended.
        if (!result.values.empty() && MergePreKeys(result.values, "") > 0)
            isSavePref = true;
        FetchComplete(result.status);
    });
}

// The status only picks the log line. A canceled or failed fetch ends the load too, and the game
// goes on with the defaults and stored overrides already in the table.
void RemoteCfg::FetchComplete(hr::FetchStatus status) {
    switch (status) {
    case hr::FetchStatus::Canceled:
        hr::Log::Info("Fetch canceled.");
        break;
    case hr::FetchStatus::Faulted:
        hr::Log::Info("Fetch encountered an error.");
        break;
    case hr::FetchStatus::Completed:
        hr::Log::Info("Fetch completed successfully!");
        break;
    }
    hr::Log::Info("Start Event Time: {}", GetString(RemoteKey::NoteEventStartTime));
    hr::Log::Info("End Event Time: {}", GetString(RemoteKey::NoteEventEndTime));
    isEndLoad = true;
}

// Each flag is cleared before its work starts, so a request raised during that work is kept for
// the next frame. When both are set, the save runs first, and GameLoaded is called with the
// fetched values already handed to the preferences.
void RemoteCfg::Update(float /*deltaTime*/) {
    if (isSavePref) {
        isSavePref = false;
        SaveToPrefs();
    }
    if (isEndLoad) {
        isEndLoad = false;
        EndLoad();
    }
}

void RemoteCfg::EndLoad() {
    // Set before the call below, so code reached from GameLoaded already sees the load as ended.
    // Without a Configuration instance this flag is the only sign of it.
    loaded = true;
    if (Configuration::instance)
        Configuration::instance->GameLoaded();
}

// The getter argument is used only in the log messages. The pointer leads into the table and dies
// when InitRemoteConfig clears it or the instance is destroyed, so Get copies the value out at
// once.
const RemoteValue *RemoteCfg::Find(RemoteKey key, const char *getter) {
    if (!instance) {
        hr::Log::Error("RemoteCfg::{}: '{}' read before the table exists", getter, RemoteKeyName(key));
        return nullptr;
    }
    auto it = instance->RemoteDict.find(key);
    if (it == instance->RemoteDict.end()) {
        hr::Log::Error("RemoteCfg::{}: '{}' has no value", getter, RemoteKeyName(key));
        return nullptr;
    }
    return &it->second;
}

// Nothing is converted between types: LiveRecoveryMinutes has the built-in integer 2, yet GetFloat
// on it logs an error and returns 0.0f. T must be one of the RemoteValue alternatives, or
// std::get_if does not compile.
template <class T> T RemoteCfg::Get(RemoteKey key, const char *getter) {
    const RemoteValue *v = Find(key, getter);
    if (!v)
        return T{};
    if (const T *value = std::get_if<T>(v))
        return *value;
    hr::Log::Error("RemoteCfg::{}: '{}' holds {}", getter, RemoteKeyName(key), TypeName(TypeOfValue(*v)));
    return T{};
}

int RemoteCfg::GetInt(RemoteKey key) { return Get<int>(key, "GetInt"); }

float RemoteCfg::GetFloat(RemoteKey key) { return Get<float>(key, "GetFloat"); }

std::string RemoteCfg::GetString(RemoteKey key) { return Get<std::string>(key, "GetString"); }

// Asks BuiltIn afresh instead of the table, so it works without an instance and ignores overrides
// and fetched values. For a Resource key the text is loaded again on each call.
std::string RemoteCfg::GetDefaultString(RemoteKey key) {
    std::optional<RemoteValue> value = BuiltIn(key);
    const std::string *text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

hr::Json RemoteCfg::GetJson(RemoteKey key) {
    std::string text = GetString(key);
    // An empty text is a normal setting, so it gives the null node quietly instead of being
    // reported as a parse error.
    if (text.empty())
        return hr::Json();
    auto node = hr::ParseJson(text, RemoteKeyName(key));
    if (!node) {
        hr::Log::Error("RemoteCfg::GetJson: '{}' is not JSON: {}", RemoteKeyName(key), node.ErrorMessage());
        return hr::Json();
    }
    return std::move(*node);
}

namespace {

// With the separator '|', "2|5|11|15|25" gives five numbers. Skipped items leave no gap: "2|x|5"
// gives 2 and 5, so a position in the result may differ from the position in the text.
template <class T, class Parse>
std::vector<T> SplitParsed(RemoteKey key, char separator, Parse parse, const char *getter) {
    std::vector<T> out;
    std::string text = RemoteCfg::GetString(key);
    // Without this test the loop would run once and hand an empty item to parse.
    if (text.empty())
        return out;
    size_t start = 0;
    // The comparison includes the size so that a trailing separator still yields its empty last
    // item. For "2|5|" start reaches 4, the size, and parse receives an empty view.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        // The view points into text, which stays alive and unchanged for the whole loop.
        std::string_view item(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        if (auto v = parse(item))
            out.push_back(*v);
        else
            hr::Log::Warning("RemoteCfg::{}: '{}' item '{}' is not a number; skipped", getter, RemoteKeyName(key),
                             item);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

} // namespace

std::vector<int> RemoteCfg::GetIntArray(RemoteKey key, char separator, int /*def*/) {
    return SplitParsed<int>(key, separator, hr::ParseInt, "GetIntArray");
}

std::vector<float> RemoteCfg::GetFloatArray(RemoteKey key, char separator, float /*def*/) {
    return SplitParsed<float>(
        key, separator,
        [](std::string_view item) -> std::optional<float> {
            // Turning a non-finite number into nullopt makes SplitParsed log and skip it like any
            // unparsable item.
            auto f = hr::ParseFloat(item);
            return f && std::isfinite(*f) ? std::optional<float>(*f) : std::nullopt;
        },
        "GetFloatArray");
}

// Member names are dropped and only the values are kept; a value that is no string is dumped as
// JSON, so {"1": "a", "2": 5} gives "a" and "5". A JSON array is refused with an error, even an
// empty one.
std::vector<std::string> RemoteCfg::GetStringArray(RemoteKey key) {
    std::vector<std::string> out;
    hr::Json node = GetJson(key);
    if (!node.is_object()) {
        // A null node usually means an empty text or a parse error that GetJson has already
        // logged, so no second error is written.
        if (!node.is_null())
            hr::Log::Error("RemoteCfg::GetStringArray: '{}' is not a JSON object", RemoteKeyName(key));
        return out;
    }
    for (const auto &[name, value] : node.items())
        out.push_back(value.is_string() ? value.get<std::string>() : hr::DumpJson(value));
    return out;
}
