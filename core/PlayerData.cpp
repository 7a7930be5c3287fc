/*
 * Loads the player profile from the preferences store at launch, holds it in fields and writes
 * changes straight back. LoadAllValue runs the launch in order: NormalLoad fills the fields, or
 * FirstLoad builds a new profile when none is stored, and the language, switches and balances they
 * set feed the steps that follow. Setters change a field together with its key, while loading
 * assigns fields from getters. Lists are kept as one text per key and rewritten whole on a change.
 * Catalogue loaders and the home screen are global instances that may not exist, so they are
 * tested for null before use.
 */
#include "core/PlayerData.h"

#include "core/AchievementData.h"
#include "core/ConfigString.h"
#include "core/Configuration.h"
#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/ListText.h"
#include "core/LocalizationManager.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "core/StoredValue.h"
#include "menus/HomeController.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "shell/InitController.h"
#include "shell/PrefabSupport.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

PlayerData *PlayerData::Instance = nullptr;

namespace {

using CS = ConfigString;

// Gives an empty path when no file service is installed, so callers need no null test of their
// own.
std::string DataFolder() {
    hr::Files *files = hr::Services::Get().files;
    return files ? files->DataFolder() : std::string();
}

std::string IdsText(const std::vector<int> &ids) {
    return ListText::Write(std::span<const int>(ids), [](int id) { return std::to_string(id); });
}

// An id item has exactly one field; an item with more fields, or one that is not an integer, gives
// no value.
std::optional<int> ParseId(std::span<const std::string_view> fields) {
    if (fields.size() == 1)
        if (auto id = hr::ParseInt(fields[0]))
            return *id;
    return std::nullopt;
}

// The field order must match what WriteSongScores writes: path, percent, star, best score. A
// record with a missing, extra or unreadable field is rejected whole instead of being filled up
// with zeros.
std::optional<SongScore> ParseScore(std::span<const std::string_view> f) {
    if (f.size() != 4)
        return std::nullopt;
    auto percent = hr::ParseFloat(f[1]);
    auto star = hr::ParseInt(f[2]);
    auto best = hr::ParseInt(f[3]);
    if (!percent || !std::isfinite(*percent) || !star || !best)
        return std::nullopt;
    return SongScore(std::string(f[0]), *percent, *star, *best);
}

// True when the profile store holds a profile (a marker, or the balances of one whose marker was
// lost): such a store is never treated as a fresh install.
bool HoldsProfile(const hr::Preferences &prefs) {
    return prefs.HasKey(CS::INIT) || prefs.HasKey(CS::PlayerDataVersion) || prefs.HasKey(CS::PlayerGold);
}

} // namespace

// The first object built becomes the shared instance and a later one leaves it in place. The
// destructor clears the pointer only when it is its own, so destroying a second object does not
// cut off the first.
PlayerData::PlayerData() {
    if (!Instance)
        Instance = this;
}

PlayerData::~PlayerData() {
    if (Instance == this)
        Instance = nullptr;
}

// The service is looked up on each call, so a store installed later takes over from the memory
// store; what was written to the memory store stays there. The fallback member is mutable because
// const readers may be the first to need it.
hr::Preferences &PlayerData::Store() const {
    if (hr::Preferences *prefs = hr::Services::Get().preferences)
        return *prefs;
    // The app always installs a store; should it not, a memory store keeps this run going.
    if (!fallbackStore_) {
        hr::Log::Error("PlayerData: no preferences store is installed; the profile lives in memory only");
        fallbackStore_ = hr::MakeMemoryPreferences();
    }
    return *fallbackStore_;
}

// Wipes the whole store, keys of other services included, whereas FirstLoad removes the profile's
// own keys. Fields already in memory keep their values.
void PlayerData::Start() {
    if (GSetting::IsTest) {
        hr::Log::Warning("PlayerData::Start: the test build switch is on; every preference is deleted");
        Store().DeleteAll();
    }
}

// ---------------------------------------------------------------------------------------------
// Load at launch

void PlayerData::LoadAllValue() {
    hr::Log::Info("LoadAllValue");
    if (!NormalLoad())
        FirstLoad();

    // Needs the profile first: Language, set by either load above, picks the dictionary.
    if (LocalizationManager::instance)
        LocalizationManager::GetDictionary(FileDownloader::LoadLanguageData(), LanguageName(Language));
    else
        hr::Log::Error("PlayerData::LoadAllValue: no localization manager; texts stay untranslated");
    Configuration::ScheduleNotification();

    hr::Log::Info("Load AchievementData");
    if (AchievementData::Instance)
        AchievementData::Instance->LoadData();
    else
        hr::Log::Error("PlayerData::LoadAllValue: no achievement store; the achievement catalogue is not loaded");

    if (GSetting::IsActiveNoteEvent)
        LoadNoteEvent();
    LoadChallenge();

    hr::Log::Info("isABTest: {}", IsABTest ? "True" : "False");
    LoadSoundConfig();

    hr::Log::Info("AddLiveByTime");
    // The life balance and its time stamp are loaded by now; the countdown flag goes up only after
    // the lives have been brought up to date.
    AddLiveByTime();
    isStartCountDown = true;

    if (GSetting::IsUseContentTool) {
        // With the content tool the song catalogue is not loaded here; the song data is marked as
        // loaded directly instead.
        hr::Log::Info("UnlockLevel");
        if (InitController::Instance)
            InitController::Instance->loadedSongData = true;
    } else {
        hr::Log::Info("SongItemData LoadData");
        if (SongItemData::Instance)
            SongItemData::Instance->LoadData();
        else
            hr::Log::Error("PlayerData::LoadAllValue: no song catalogue store; the song catalogue is not loaded");
    }

    hr::Log::Info("Load ShopData");
    if (ShopData::Instance)
        ShopData::Instance->LoadData();
    else
        hr::Log::Error("PlayerData::LoadAllValue: no shop catalogue loader; the shop catalogue is not loaded");

    hr::Log::Info("Load Sale");
    LoadSales();

    CoreUser::InitializeFacebook();
}

// Packs are appended to the global lists without clearing them, so this belongs to a single
// launch: a second call would add the same packs again.
void PlayerData::LoadSales() {
    // Each pack is read on its own: one malformed pack costs only itself.
    hr::Json global = RemoteCfg::GetJson(RemoteKey::GlobalSales);
    if (global.is_array()) {
        for (const hr::Json &element : global) {
            auto pack = GlobalSaleItem::FromJson(element);
            if (pack)
                GSetting::ListGlobalSale.push_back(std::move(*pack));
            else
                hr::Log::Warning("PlayerData::LoadSales: GlobalSales: {}; pack skipped", pack.ErrorMessage());
        }
    } else if (!global.is_null()) {
        // A null document passes without a log line, as no sale at all; a document of another type
        // is reported.
        hr::Log::Warning("PlayerData::LoadSales: GlobalSales is not a JSON array; no global sale");
    }
    hr::Json offers = RemoteCfg::GetJson(RemoteKey::SpecialOffers);
    if (offers.is_array()) {
        for (const hr::Json &element : offers) {
            auto pack = SpecialOfferItem::FromJson(element);
            if (pack)
                GSetting::ListSpecialOffer.push_back(std::move(*pack));
            else
                hr::Log::Warning("PlayerData::LoadSales: SpecialOffers: {}; pack skipped", pack.ErrorMessage());
        }
    } else if (!offers.is_null()) {
        hr::Log::Warning("PlayerData::LoadSales: SpecialOffers is not a JSON array; no special offer");
    }
}

bool PlayerData::NormalLoad() {
    hr::Preferences &prefs = Store();
    if (!HoldsProfile(prefs)) {
        hr::Log::Info("PlayerData::NormalLoad: no profile marker '{}'; a new profile is made", INIT);
        return false;
    }
    // A damaged marker is only a damaged marker: the profile behind it is loaded as it stands.
    std::string marker = prefs.GetString(INIT, "");
    // Three kinds of damage are told apart, and only for the log text: the marker is missing, is
    // stored as another type, or is text that is no integer. None of them stops the load.
    if (!prefs.HasKey(INIT) || StoredValue::HoldsOtherType<std::string>(prefs, INIT) || !hr::ParseInt(marker))
        hr::Log::Error("PlayerData::NormalLoad: profile marker '{}' does not hold an integer ({}); the stored "
                       "profile is loaded as it stands",
                       INIT,
                       !prefs.HasKey(INIT)                                     ? "missing"
                       : StoredValue::HoldsOtherType<std::string>(prefs, INIT) ? "not a text"
                                                                               : marker);

    Gold = ReadInt(CS::PlayerGold, 0);
    Diamond = ReadInt(CS::PlayerDiamond, 0);
    Live = ReadInt(CS::PlayerLive, 0);
    // The raw value is already in Live, so the repair counts as a rise: with Live = -3,
    // SetIntValue sees 0 >= -3 and stores 0 without adding to the spent-lives counter or moving
    // the recovery stamp.
    if (Live < 0)
        SetIntValue(CS::PlayerLive, 0);
    if (Diamond < 0)
        SetIntValue(CS::PlayerDiamond, 0);
    if (Gold < 0)
        SetIntValue(CS::PlayerGold, 0);

    LastTimeAddLive = ReadTime(CS::PlayerLastTimeAddLive);
    DailyGiftReceived = ReadInt(CS::DailyGiftReceived, 0);
    DailyGiftUnlocked = ReadInt(CS::DailyGiftUnlocked, 0);
    CheckDailyGiftTime = ReadTime(CS::CheckDailyGiftTime);
    CheckDailyGift();

    LoadChallenged();
    std::string levels = ReadText(CS::UnlockedLevel, "");
    hr::Log::Info("UnlockedLevel = {}", levels);
    // An unlocked song is a single path, so an item that splits into several fields gives no
    // value.
    UnlockedLevel = ListText::Read<std::string>(CS::UnlockedLevel, levels, [](std::span<const std::string_view> f) {
        return f.size() == 1 ? std::optional<std::string>(std::string(f[0])) : std::nullopt;
    });
    LoadUnlockEventSong();
    UnlockedBall = ReadIdList(CS::UnlockedBall, "UnlockedBall");
    UnlockedRoad = ReadIdList(CS::UnlockedRoad, "UnlockedRoad");
    UnlockedAchievement = ReadIdList(CS::UnlockedAchievement, "UnlockedRAchievement");
    ReceivedAchievement = ReadIdList(CS::ReceivedAchievement, "ReceivedRAchievement");

    // The fields are assigned directly instead of through SetCurrBall and the other setters, so a
    // default standing in for a damaged value stays in memory and the stored key is left as it
    // was. The textures follow the checked id, not the stored one.
    CurrBall = GetCurrBall();
    SetBallTexture(CurrBall);
    CurrRoad = GetCurrRoad();
    IsABTest = GetABTest();
    IsSoundOn = GetSoundOn();
    IsMusicOn = GetMusicOn();
    IsAdsOn = GetADSOn();
    LastSongId = GetLastSongId();
    CurrentFolderPath = GetCurrentFolderPath();
    Language = GetLanguage();
    ListSongScore = GetSongScore();
    Infinite24hLive = GetInfinite24hLive();
    TimeResetFreeDiamon = GetTimeResetFreeDiamon();
    TimeResetFreeGold = GetTimeResetFreeGold();
    IsAutoPlayOn = GetAutoPlayOn();
    IsVIP = GetVIP();
    IsVibrate = GetVibrate();

    if (AchievementData::Instance)
        AchievementData::Instance->Load();
    else
        hr::Log::Error("PlayerData::NormalLoad: no achievement store; the progress counters are not loaded");
    GSetting::IsFirstPlay = false;
    hr::Log::Info("Normal Load Player Data");
    return true;
}

// Resets both sides, the stored keys and the fields in memory, because deleting a key does not
// change the field loaded from it.
void PlayerData::FirstLoad() {
    hr::Preferences &prefs = Store();
    // The new profile and its marker are written as one: a process killed on the way leaves a
    // whole profile or none, never a marker without the road, the diamonds or the starting gold.
    prefs.BeginTransaction();
    // Only the profile's own keys: the remote overrides, the first-game flag and the analytics
    // session, written by other services moments before, stay.
    for (std::string_view key : CS::kProfileKeys)
        prefs.DeleteKey(key);
    // The marker must parse as an integer, or NormalLoad would report it as damaged at the next
    // launch.
    prefs.SetString(INIT, "0");

    // Zeroing comes before the opening balances because SetIntValue compares new lives with old
    // ones. With 10 lives left in memory and 5 to start with, the drop would be counted as 5 lives
    // spent; from 0 it is a plain rise.
    Gold = Diamond = Live = 0;
    IsVIP = false;
    Infinite24hLive = 0;
    if (GSetting::IsRelease) {
        // The amounts pass through the same refusal as other changes: a negative remote amount is
        // not stored and the balance stays at the 0 set above.
        SetIntValue(CS::PlayerGold, RemoteCfg::GetInt(RemoteKey::InitGold));
        SetIntValue(CS::PlayerDiamond, RemoteCfg::GetInt(RemoteKey::InitDiamond));
        SetIntValue(CS::PlayerLive, RemoteCfg::GetInt(RemoteKey::InitLive));
    } else {
        SetIntValue(CS::PlayerGold, 8999);
        SetIntValue(CS::PlayerDiamond, 8999);
        SetIntValue(CS::PlayerLive, 899);
    }
    // Recovery of lives counts from the moment the profile is made, so no time before it can earn
    // any.
    SetStringValue(CS::PlayerLastTimeAddLive, hr::FormatDecimal(Now()));
    // A negative start value is accepted here because SetIntValue refuses negatives for gold,
    // diamonds and lives, not for the gift counters.
    SetIntValue(CS::DailyGiftReceived, -1);
    SetIntValue(CS::DailyGiftUnlocked, 0);
    SetStringValue(CS::CheckDailyGiftTime, hr::FormatDecimal(Today()));

    ListSongScore.clear();
    UnlockedLevel.clear();
    UnlockedEventSong.clear();
    hr::Log::Info("Release: {}", GSetting::IsRelease ? "True" : "False");
    if (!GSetting::IsRelease)
        hr::Log::Info("UnlockForTest");
    ListChallenged.clear();
    UnlockedBall.clear();
    // Must be empty before UnlockRoad(1) below: if road 1 were still listed in memory, UnlockId
    // would take it as owned and not write the key that was just deleted.
    UnlockedRoad.clear();
    UnlockedAchievement.clear();
    ReceivedAchievement.clear();

    SetCurrBall(1);
    // Only the road is entered in its owned list; GetCurrBall lets the default ball pass without
    // an entry.
    UnlockRoad(1);
    SetCurrRoad(1);
    SetABTest(false);
    SetSoundOn(true);
    SetMusicOn(true);
    SetADSOn(true);
    SetLastSongId("");
    SetCurrentFolderPath(DataFolder());
    SetLanguage(::Language::English);
    SetVIP(false);
    SetVibrate(true);

    // WriteTime touches the keys alone, hence the separate assignment of the three fields below.
    WriteTime(CS::Infinite24hLive, 0);
    WriteTime(CS::TimeResetFreeDiamon, 0);
    WriteTime(CS::TimeResetFreeGold, 0);
    Infinite24hLive = TimeResetFreeDiamon = TimeResetFreeGold = 0;
    SetAutoPlayOn(false);

    if (AchievementData::Instance)
        AchievementData::Instance->InitSave();
    else
        hr::Log::Error("PlayerData::FirstLoad: no achievement store; the progress counters are not written");
    hr::Log::Info("First Load Player Data");
    GSetting::IsFirstPlay = true;
    // A new profile starts at the current version, 3, so the migration, which begins at stored
    // version + 1, finds no step to run.
    prefs.SetInt(CS::PlayerDataVersion, PlayerDataVersion);
    prefs.CommitTransaction();
}

// A profile without a version key counts as version 0, so its migration begins at step 1.
int PlayerData::GetVersion() const { return ReadInt(CS::PlayerDataVersion, 0); }

// ---------------------------------------------------------------------------------------------
// Balances and switches

void PlayerData::SetIntValue(std::string_view key, int value, LiveUse use) {
    hr::Log::Info("SetIntValue {} {}", key, value);
    hr::Preferences &prefs = Store();
    // Marks the three values that may not go below 0. The same flag decides on the currency
    // refresh at the end, which also runs when the change was refused, so the display matches the
    // kept balance.
    bool balance = key == CS::PlayerGold || key == CS::PlayerDiamond || key == CS::PlayerLive;
    if (balance && value < 0) {
        hr::Log::Warning("PlayerData::SetIntValue: {} cannot go below 0 ({}); unchanged", key, value);
    } else if (key == CS::PlayerGold) {
        Gold = value;
        prefs.SetInt(key, value);
    } else if (key == CS::PlayerDiamond) {
        Diamond = value;
        prefs.SetInt(key, value);
    } else if (key == CS::DailyGiftReceived) {
        DailyGiftReceived = value;
        prefs.SetInt(key, value);
    } else if (key == CS::DailyGiftUnlocked) {
        DailyGiftUnlocked = value;
        prefs.SetInt(key, value);
    } else if (key == CS::PlayerLive) {
        // A rise, or an unchanged value, is stored whatever the player's status; the free-play
        // rules below concern a drop only.
        if (value >= Live) {
            Live = value;
            prefs.SetInt(key, value);
        } else if (IsVIP && use == LiveUse::Play) {
            // A free play changes nothing: the field, the stored key and the spent-lives counter
            // all keep their values. A purchase passes this test and the next one and is charged
            // below.
            hr::Log::Info("VIP");
        } else if (Now() <= Infinite24hLive && use == LiveUse::Play) {
            // The end of the period is included: a play in the very second of Infinite24hLive is
            // still free.
            hr::Log::Info("Infinite 24h live");
        } else {
            // Must run before Live is overwritten, since the amount spent is the difference: going
            // from 5 lives to 3 adds 2 to the counter.
            if (AchievementData::Instance)
                AchievementData::SetInt(AchievementType::SPEND_LIVE,
                                        AchievementData::GetInt(AchievementType::SPEND_LIVE) + (Live - value));
            const int maxLive = RemoteCfg::GetInt(RemoteKey::MaxLive);
            // True only for the step that crosses the maximum, and computed while Live still holds
            // the old count. With a maximum of 10, going from 10 to 9 or from 12 to 8 restarts the
            // recovery stamp; 12 to 11 is still full, and 9 to 8 leaves a recovery already running
            // alone.
            const bool leavesFull = Live >= maxLive && value < maxLive;
            Live = value;
            prefs.SetInt(key, value);
            // While lives were full the stamp followed the clock in memory only: the recovery of
            // the life just spent counts from now, also after a restart.
            if (leavesFull) {
                SetStringValue(CS::PlayerLastTimeAddLive, hr::FormatDecimal(Now()));
                // Lowered so that the next stretch of full lives counts as one whose stamp has not
                // been stored yet.
                fullLivesStampStored_ = false;
            }
        }
    }
    if (balance)
        UISupport::ShowCurrency();
}

// Keys other than the two clocks are ignored without a log line. The number is checked before
// anything changes, so a bad text costs neither the field nor the stored value.
void PlayerData::SetStringValue(std::string_view key, std::string_view value) {
    if (key != CS::PlayerLastTimeAddLive && key != CS::CheckDailyGiftTime)
        return;
    auto time = hr::ParseDouble(value);
    HR_CHECK_VOID(time && std::isfinite(*time), "PlayerData::SetStringValue: {} = '{}' is not a number; unchanged", key,
                  value);
    (key == CS::PlayerLastTimeAddLive ? LastTimeAddLive : CheckDailyGiftTime) = *time;
    // The text is stored as received, not formatted again from the parsed number.
    Store().SetString(key, value);
}

void PlayerData::LogOtherType(std::string_view key, std::string_view wanted) const {
    hr::Log::Warning("PlayerData: stored {} is not {}; its default is used", key, wanted);
}

// The type test only adds a log line; the result comes from the store's own typed read with the
// fallback in both cases.
int PlayerData::ReadInt(std::string_view key, int fallback) const {
    if (StoredValue::HoldsOtherType<int>(Store(), key))
        LogOtherType(key, "an integer");
    return Store().GetInt(key, fallback);
}

std::string PlayerData::ReadText(std::string_view key, std::string_view fallback) const {
    if (StoredValue::HoldsOtherType<std::string>(Store(), key))
        LogOtherType(key, "a text");
    return Store().GetString(key, fallback);
}

double PlayerData::ReadTime(std::string_view key) const {
    std::string text = ReadText(key, "0");
    auto time = hr::ParseDouble(text);
    if (!time || !std::isfinite(*time)) {
        hr::Log::Warning("PlayerData: stored time {} = '{}' is not a number; read as 0", key, text);
        return 0;
    }
    return *time;
}

void PlayerData::WriteTime(std::string_view key, double value) { Store().SetString(key, hr::FormatDecimal(value)); }

// Flags are stored as integers: 0 is off and any other number reads as on.
bool PlayerData::ReadFlag(std::string_view key, bool fallback) const { return ReadInt(key, fallback ? 1 : 0) != 0; }

void PlayerData::WriteFlag(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// Changes the field and the key, not the volume: what is heard follows when LoadSoundConfig next
// reads IsSoundOn.
void PlayerData::SetSoundOn(bool on) {
    IsSoundOn = on;
    WriteFlag(CS::SoundOn, on);
}
void PlayerData::SetMusicOn(bool on) {
    IsMusicOn = on;
    WriteFlag(CS::MusicOn, on);
}
void PlayerData::SetADSOn(bool on) {
    IsAdsOn = on;
    WriteFlag(CS::ADSOn, on);
}
void PlayerData::SetVibrate(bool on) {
    IsVibrate = on;
    WriteFlag(CS::IsVibrate, on);
}
void PlayerData::SetAutoPlayOn(bool on) {
    IsAutoPlayOn = on;
    WriteFlag(CS::AutoPlayOn, on);
}
void PlayerData::SetABTest(bool on) {
    IsABTest = on;
    WriteFlag(CS::ABTest, on);
}
// The enumerator's number is what gets stored, so reordering the languages would change the
// meaning of saved profiles. The dictionary is not reloaded here.
void PlayerData::SetLanguage(::Language language) {
    Language = language;
    Store().SetInt(CS::Language, static_cast<int>(language));
}
void PlayerData::SetLastSongId(std::string_view path) {
    LastSongId = std::string(path);
    Store().SetString(CS::LastSongId, path);
}
void PlayerData::SetCurrRoad(int id) {
    CurrRoad = id;
    Store().SetInt(CS::CurrRoad, id);
}

void PlayerData::SetVIP(bool value) {
    Store().SetInt(CS::VIP, value ? 1 : 0);
    if (value)
        SetADSOn(false);
    IsVIP = value;
}

void PlayerData::SetCurrentFolderPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Near the end substr returns fewer than three characters, which cannot match, so no
        // separate length test is needed. On a match i moves by 2 here and by 1 in the loop:
        // "My%20Music" becomes "My Music". Other escapes are copied as they are.
        if (path.substr(i, 3) == "%20") {
            out += ' ';
            i += 2;
        } else {
            out += path[i];
        }
    }
    CurrentFolderPath = out;
    Store().SetString(CS::CurrentFolderPath, out);
}

void PlayerData::SetCurrBall(int id) {
    CurrBall = id;
    Store().SetInt(CS::CurrBall, id);
    SetBallTexture(id);
}

// The defaults of these switches equal the values FirstLoad writes, so a lost key reads as it
// would in a new profile. A change to one side needs the same change on the other.
bool PlayerData::GetSoundOn() const { return ReadFlag(CS::SoundOn, true); }
bool PlayerData::GetMusicOn() const { return ReadFlag(CS::MusicOn, true); }
bool PlayerData::GetADSOn() const { return ReadFlag(CS::ADSOn, true); }
bool PlayerData::GetVibrate() const { return ReadFlag(CS::IsVibrate, true); }
bool PlayerData::GetAutoPlayOn() const { return ReadFlag(CS::AutoPlayOn, false); }
bool PlayerData::GetABTest() const { return ReadFlag(CS::ABTest, false); }
bool PlayerData::GetVIP() const { return ReadFlag(CS::VIP, false); }

::Language PlayerData::GetLanguage() const {
    int stored = ReadInt(CS::Language, 0);
    // The range is tested before the cast, with the name table as the bound: the table needs one
    // entry per language, in enumerator order.
    if (stored < 0 || stored >= static_cast<int>(kLanguageNames.size())) {
        hr::Log::Warning("PlayerData::GetLanguage: stored language {} names no language; English is used", stored);
        return ::Language::English;
    }
    return static_cast<::Language>(stored);
}

std::string PlayerData::GetLastSongId() const { return ReadText(CS::LastSongId, ""); }
std::string PlayerData::GetCurrentFolderPath() const { return ReadText(CS::CurrentFolderPath, DataFolder()); }
int PlayerData::GetCurrBall() const {
    const int ball = ReadInt(CS::CurrBall, 1);
    // A stored ball the player does not own (a damaged store) would break every run: the
    // default ball stands in. Read after the owned list (UnlockedBall) is loaded.
    if (ball == GSetting::DefaultBall || std::find(UnlockedBall.begin(), UnlockedBall.end(), ball) != UnlockedBall.end())
        return ball;
    hr::Log::Warning("PlayerData: the current ball {} is not one the player owns; the default ball {} is used", ball,
                     GSetting::DefaultBall);
    return GSetting::DefaultBall;
}
int PlayerData::GetCurrRoad() const { return ReadInt(CS::CurrRoad, 1); }

// Reads IsSoundOn, so it has to run after the profile is loaded. Either audio object may be
// absent, and then its part is skipped.
void PlayerData::LoadSoundConfig() {
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SetVolume(SuperpoweredSDK::Instance->songVolume);
    if (SoundManager::instance)
        SoundManager::instance->soundVolume = IsSoundOn ? 0.3f : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Unlocks and scores

std::vector<int> PlayerData::ReadIdList(std::string_view key, std::string_view logName) const {
    std::string text = ReadText(key, "");
    hr::Log::Info("{} = {}", logName, text);
    return ListText::Read<int>(key, text, ParseId);
}

void PlayerData::WriteIdList(std::string_view key, const std::vector<int> &ids) {
    Store().SetString(key, IdsText(ids));
}

// The search keeps the list free of duplicates, and the result lets callers react to a new id
// once: a second UnlockBall(7) returns false here and shows no reward. The list and key passed in
// must belong together, because the whole list is written under that key.
bool PlayerData::UnlockId(std::vector<int> &list, std::string_view key, std::string_view logText, int id) {
    hr::Log::Info("{}{}", logText, id);
    if (std::find(list.begin(), list.end(), id) != list.end())
        return false;
    list.push_back(id);
    WriteIdList(key, list);
    return true;
}

void PlayerData::UnlockLevel(std::string_view level) {
    hr::Log::Info("Unlock Level = {}", level);
    // A path that the stored list format cannot hold is refused before any list changes.
    if (!ListText::AcceptField("PlayerData::UnlockLevel", level))
        return;
    if (std::find(UnlockedLevel.begin(), UnlockedLevel.end(), level) != UnlockedLevel.end())
        return;
    UnlockedLevel.emplace_back(level);
    // A song that already has a score record keeps it. A new one gets an empty record whose best
    // score is -1, which differs from the 0 that GetSongBestScore gives for a song without a
    // record.
    bool scored =
        std::any_of(ListSongScore.begin(), ListSongScore.end(), [&](const SongScore &s) { return s.Path == level; });
    if (!scored)
        SetSongScore(level, 0, 0, -1);
    Store().SetString(CS::UnlockedLevel, ListText::JoinItems(UnlockedLevel));
    // The third unlocked song switches challenges on. The counter is then 1, so later unlocks skip
    // this block while it stays above 0.
    if (UnlockedLevel.size() > 2 && AchievementData::Instance &&
        AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE) == 0) {
        AchievementData::SetInt(AchievementType::ACTIVE_CHALLENGE, 1);
        if (HomeController::Instance)
            HomeController::Instance->LoadChallenge();
    }
}

// The reward is shown only for a new ball and only while the home screen exists; otherwise the
// unlock is stored without a popup. UnlockRoad follows the same rule.
void PlayerData::UnlockBall(int id) {
    if (UnlockId(UnlockedBall, CS::UnlockedBall, "Unlock Ball Id: ", id) && HomeController::Instance)
        UISupport::ShowReceiveSpecial(Currency::BALL, id);
}

void PlayerData::UnlockRoad(int id) {
    if (UnlockId(UnlockedRoad, CS::UnlockedRoad, "Unlock Road Id: ", id) && HomeController::Instance)
        UISupport::ShowReceiveSpecial(Currency::ROAD, id);
}

// Achievements have two lists: this one for those unlocked and another, filled by
// ReceiveAchievement, for those received. Neither call shows a popup or touches the other list.
void PlayerData::UnlockAchievement(int id) {
    UnlockId(UnlockedAchievement, CS::UnlockedAchievement, "Unlock Achievement Id: ", id);
}

void PlayerData::ReceiveAchievement(int id) {
    UnlockId(ReceivedAchievement, CS::ReceivedAchievement, "Receive Achievement Id: ", id);
}

// The records share one text under one key, so a change to a single song rewrites them all. The
// field order is the one ParseScore expects.
void PlayerData::WriteSongScores() {
    Store().SetString(CS::SongScore, ListText::Write(std::span<const SongScore>(ListSongScore), [](const SongScore &s) {
                          return ListText::JoinFields({s.Path, hr::FormatDecimal(s.Percent), std::to_string(s.Star),
                                                       std::to_string(s.BestScore)});
                      }));
}

// Values replace the old ones as given, even when they are lower; keeping the best result is up to
// the caller.
int PlayerData::SetSongScore(std::string_view level, float percent, int star, int bestScore) {
    if (!ListText::AcceptField("PlayerData::SetSongScore", level))
        return -1;
    auto it =
        std::find_if(ListSongScore.begin(), ListSongScore.end(), [&](const SongScore &s) { return s.Path == level; });
    if (it != ListSongScore.end()) {
        it->Star = star;
        it->BestScore = bestScore;
        it->Percent = percent;
    } else {
        ListSongScore.emplace_back(std::string(level), percent, star, bestScore);
        // Appending may move the vector's storage and invalidate the old iterator, so it is taken
        // again before the index is computed.
        it = ListSongScore.end() - 1;
    }
    int index = static_cast<int>(it - ListSongScore.begin());
    WriteSongScores();
    return index;
}

// A result of 0 means either a record without stars or no record at all; callers cannot tell the
// two apart.
int PlayerData::GetSongStar(std::string_view level) const {
    for (const SongScore &s : ListSongScore)
        if (s.Path == level)
            return s.Star;
    return 0;
}

int PlayerData::GetSongBestScore(std::string_view level) const {
    for (const SongScore &s : ListSongScore)
        if (s.Path == level)
            return s.BestScore;
    return 0;
}

float PlayerData::GetSongPercent(std::string_view level) const {
    for (const SongScore &s : ListSongScore)
        if (s.Path == level)
            return s.Percent;
    return 0;
}

std::vector<SongScore> PlayerData::GetSongScore() const { return GetSongScoreByStringName(CS::SongScore); }

// Reads any key that holds the score format and returns a copy; ListSongScore is not changed.
std::vector<SongScore> PlayerData::GetSongScoreByStringName(std::string_view key) const {
    return ListText::Read<SongScore>(key, ReadText(key, ""), ParseScore);
}

void PlayerData::SetBallTexture(int value) {
    PrefabSupport *registry = PrefabSupport::Instance;
    // Without the registry there is nothing to fill; SetCurrBall has already stored the choice by
    // then.
    if (!registry)
        return;
    // Ball ids count from 1 and asset names from 0: ball 3 uses "ball_2_0" to "ball_2_3".
    int n = value - 1;
    if (n < 0) {
        // Ball ids start at 1; a ball without looks would make every colour look the same.
        hr::Log::Error("PlayerData::SetBallTexture: ball {} has no textures; ball 1's are used", value);
        n = 0;
    }
    // Emptied first, so a change of ball replaces the four entries instead of adding four more.
    registry->ballTextures.clear();
    registry->sprBallF.clear();
    registry->sprBallL.clear();
    // The three lists are filled in step, so one index picks the texture and both sprites of the
    // same variant. For ball 3, index 1 gives "ball_2_1", "ball_2_1_f" and "ball_2_1_l".
    for (int i = 0; i < 4; ++i) {
        registry->ballTextures.push_back(fmt::format("Textures/Ball/ball_{}_{}", n, i));
        registry->sprBallF.push_back(fmt::format("Textures/BallSprite/ball_{}_{}_f", n, i));
        registry->sprBallL.push_back(fmt::format("Textures/BallSprite/ball_{}_{}_l", n, i));
    }
}
