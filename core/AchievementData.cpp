/*
 * Keeps the progress counters as an ordered list of pairs, mirrors them to the preferences and
 * turns counter changes into achievement unlocks. SetInt stores a total, saves the list and
 * compares the total with the rows in GSetting::ListAchievement; newly reached rows go to
 * ShowAchievementEarn, which queues them for LateUpdate. The static calls work on the store
 * registered in Instance, so one must be constructed first. While the catalogue list is empty,
 * counters still change and are saved, but nothing can unlock.
 */
#include "core/AchievementData.h"

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/StoredValue.h"
#include "platform/services/Json.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "shell/InitController.h"
#include "shell/UISupport.h"

#include <algorithm>

AchievementData *AchievementData::Instance = nullptr;

namespace {

// Loading and saving both build their keys here, for example "achi-PLAY_COUNT". A changed prefix
// or member name would leave the values stored under the old key unread.
std::string PrefKey(AchievementType type) {
    return std::string(AchievementData::prefix) + std::string(AchievementTypeName(type));
}

} // namespace

// The first store registers itself; a second one gets its own counters, which the static calls do
// not reach.
AchievementData::AchievementData() {
    if (!Instance)
        Instance = this;
    // Stored order: members 0 to 18, SONG_START, SONG_END, then 21 to 26.
    for (int i = 0; i <= 18; ++i)
        allAchievement.emplace_back(static_cast<AchievementType>(i), 0);
    // By value SONG_END (19) precedes SONG_START (20), so one loop from 0 to 26 would swap these
    // two in the saved order and in the JSON. Lookups go by key and do not depend on the order.
    allAchievement.emplace_back(AchievementType::SONG_START, 0);
    allAchievement.emplace_back(AchievementType::SONG_END, 0);
    for (int i = 21; i < kAchievementTypeCount; ++i)
        allAchievement.emplace_back(static_cast<AchievementType>(i), 0);
}

AchievementData::~AchievementData() {
    if (Instance == this)
        Instance = nullptr;
}

// Searches by key and returns a pointer into the vector, so it must not be kept across a change in
// the vector's size. Null means the key is not in the list, for example a cast from 27.
int *AchievementData::Counter(AchievementType key) {
    for (auto &[type, value] : allAchievement)
        if (type == key)
            return &value;
    return nullptr;
}

// Returns 0 when there is no store or no such counter, so a caller cannot tell these cases from a
// counter that stands at 0.
int AchievementData::GetInt(AchievementType key) {
    HR_CHECK(Instance, 0, "AchievementData::GetInt: '{}' read before the store exists", AchievementTypeName(key));
    int *value = Instance->Counter(key);
    HR_CHECK(value, 0, "AchievementData::GetInt: {} is no counter", static_cast<int>(key));
    return *value;
}

// The value is the new total. It is in the counter and the preferences before any unlock or song
// event runs, so code reached from those steps already reads the new total.
void AchievementData::SetInt(AchievementType key, int value) {
    HR_CHECK_VOID(Instance, "AchievementData::SetInt: '{}' set before the store exists", AchievementTypeName(key));
    int *counter = Instance->Counter(key);
    HR_CHECK_VOID(counter, "AchievementData::SetInt: {} is no counter", static_cast<int>(key));
    *counter = value;
    Instance->SaveToPrefs();

    const std::vector<int> *unlocked = PlayerData::Instance ? &PlayerData::Instance->UnlockedAchievement : nullptr;
    // Copy the rows that unlock first: unlocking changes the profile list being read.
    std::vector<Achievement> reached;
    for (const Achievement &row : GSetting::ListAchievement) {
        bool already = unlocked && std::find(unlocked->begin(), unlocked->end(), row.Id) != unlocked->end();
        // The test is on the total, not on crossing the threshold: with ConditionValue 10, a value
        // of 9 fails while 10 and 12 pass. A jump from 4 to 10 reaches rows at 5 and 10 in the
        // same call. The check by Id keeps later calls from queuing an unlocked row again.
        if (!already && row.Condition == key && row.ConditionValue <= value)
            reached.push_back(row);
    }
    for (const Achievement &row : reached)
        Instance->ShowAchievementEarn(row);

    // The event goes out on each set of these two counters, whatever the value, and describes the
    // song at GSetting::SelectedId, so the selection must be made before the counter is set.
    if (key == AchievementType::SONG_END || key == AchievementType::SONG_START) {
        int index = GSetting::SelectedId;
        if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
            hr::Log::Warning("AchievementData::SetInt: selected song {} is not in the catalogue ({} songs); no "
                             "song event sent",
                             index, GSetting::ListSong.size());
        } else if (key == AchievementType::SONG_END) {
            AnalyticHelper::Song_End(GSetting::ListSong[static_cast<size_t>(index)]);
        } else {
            AnalyticHelper::Song_Start(GSetting::ListSong[static_cast<size_t>(index)]);
        }
    }
}

// The unlock is recorded at once while the notice waits in the queue. Duplicates are not filtered
// here; SetInt does that before calling.
void AchievementData::ShowAchievementEarn(const Achievement &row) {
    if (PlayerData::Instance)
        PlayerData::Instance->UnlockAchievement(row.Id);
    else
        hr::Log::Error("AchievementData::ShowAchievementEarn: no profile to unlock achievement {}", row.Id);
    hr::Log::Info("Unlock Achievement: {}", row.Name);
    needShowAchievement.push_back(row);
}

void AchievementData::LateUpdate(float /*deltaTime*/) {
    if (!isCanShowAchievement || isShowing || needShowAchievement.empty())
        return;
    // Set before the notice is requested, so rows earned in later frames stay queued until the
    // flag is cleared.
    isShowing = true;
    if (needShowAchievement.size() == 1)
        UISupport::ShowAchievementNotice(needShowAchievement.front());
    else
        UISupport::ShowAchievementNotice(std::nullopt);
    // Cleared only after the call, because the single-row case passes a reference to the front
    // element.
    needShowAchievement.clear();
}

// Turning notices off keeps the queue. Rows earned meanwhile appear together, as one notice, once
// notices are allowed again.
void AchievementData::SetCanShow(bool isCanShow) {
    hr::Log::Info("isCanShow {}", isCanShow ? "True" : "False");
    HR_CHECK_VOID(Instance, "AchievementData::SetCanShow: no store exists");
    Instance->isCanShowAchievement = isCanShow;
}

bool AchievementData::GetCanShow() { return Instance && Instance->isCanShowAchievement; }

std::string_view AchievementData::GetSprite(AchievementType type) {
    switch (type) {
    case AchievementType::FIRST_CONNECT_SOCIAL:
    case AchievementType::TURN_ON_NOTIFICATION:
        return "achi_13";
    case AchievementType::SHARE_SONG:
        return "achi_14";
    case AchievementType::RATE_FIVE_STAR:
    case AchievementType::GET_SCORE:
        return "achi_17";
    case AchievementType::THREE_STAR:
        return "achi_1";
    case AchievementType::TOTAL_STAR:
        return "achi_3";
    case AchievementType::OPEN_MYSTERY:
        return "icon_giftbox";
    case AchievementType::COLLECT_GOLD:
        return "achi_20";
    case AchievementType::UNLOCK_SONG_BY_GOLD:
    case AchievementType::UNLOCK_SONG_BY_DIAMOND:
    case AchievementType::UNLOCK_SONG_BY_ADS:
        return "achi_19";
    case AchievementType::BUY_BALL:
        return "achi_7";
    case AchievementType::BUY_ROAD:
        return "achi_8";
    case AchievementType::REVIVE:
        return "achi_4";
    case AchievementType::PLAY_SONG_COUNT:
        return "achi_5";
    case AchievementType::SPEND_LIVE:
        return "achi_21";
    // Counters without a case, such as PLAY_COUNT, share this icon, so a new member compiles
    // without an icon of its own.
    default:
        return "achi_0";
    }
}

// Loading, saving and the default data all go through this one description, which keeps the file
// name, header and row parser the same for each.
CatalogueFile<Achievement> AchievementData::File() {
    return CatalogueFile<Achievement>("AchievementData", GSetting::ACHI_CONFIG_FILE, "achievementconfig",
                                      Achievement::kHeader, &Achievement::FromRow);
}

// Replaces the whole list, then drops the song rewards. SaveData writes this filtered list, so a
// dropped row is absent from the saved file too. The loaded flag is set even when no row remains.
void AchievementData::LoadData() {
    GSetting::ListAchievement = File().LoadData();
    // A song reward names no song (its Earn is a number): such a row could only be claimed for
    // nothing.
    std::erase_if(GSetting::ListAchievement, [](const Achievement &row) {
        if (row.EarnType != Currency::SONG)
            return false;
        hr::Log::Warning("AchievementData::LoadData: achievement {} rewards a SONG, which names no song; the row is "
                         "left out",
                         row.Id);
        return true;
    });
    hr::Log::Info("Loaded {} achievement item", GSetting::ListAchievement.size());
    if (InitController::Instance)
        InitController::Instance->loadedAchievementData = true;
}

void AchievementData::WriteDefaultData() { File().WriteDefaultData(); }

std::vector<Achievement> AchievementData::LoadDefaultData() { return File().LoadDefaultData(); }

void AchievementData::SaveData() { File().SaveData(GSetting::ListAchievement); }

void AchievementData::LoadFromPrefs() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    HR_CHECK_VOID(prefs, "AchievementData::LoadFromPrefs: no preferences store is installed");
    // A missing or wrong-typed preference keeps the counter's current value.
    for (auto &[type, value] : allAchievement) {
        std::string key = PrefKey(type);
        if (StoredValue::HoldsOtherType<int>(*prefs, key))
            hr::Log::Warning("AchievementData::LoadFromPrefs: {} is not an integer; the counter stays {}", key, value);
        // The current value is passed as the fallback. Assigning directly, not through SetInt,
        // means that loading neither unlocks achievements nor sends song events.
        value = prefs->GetInt(key, value);
    }
    hr::Log::Info("Load achievement data done!");
}

void AchievementData::SaveToPrefs() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    HR_CHECK_VOID(prefs, "AchievementData::SaveToPrefs: no preferences store is installed");
    for (const auto &[type, value] : allAchievement)
        prefs->SetInt(PrefKey(type), value);
    prefs->Save();
    hr::Log::Info("Save achievement data done!");
}

std::string AchievementData::ToJson() const {
    hr::OrderedJson array = hr::OrderedJson::array();
    for (const auto &[type, value] : allAchievement)
        array.push_back({{"type", std::string(AchievementTypeName(type))}, {"value", std::to_string(value)}});
    return hr::DumpJson(array);
}

// Changes memory only; SaveToPrefs must follow if the values are to last. Counters the array does
// not name keep their values, and for a repeated name the last readable element wins.
void AchievementData::FromJson(std::string_view text) {
    auto array = hr::ParseJson(text, "achievements");
    HR_CHECK_VOID(array && array->is_array(), "AchievementData::FromJson: the text is not a JSON array{}",
                  array ? "" : ": " + array.ErrorMessage());
    for (const hr::Json &e : *array) {
        auto type = hr::JsonGet<std::string>(e, "type");
        auto value = hr::JsonGet<std::string>(e, "value");
        std::optional<AchievementType> member = type ? AchievementTypeFromName(*type) : std::nullopt;
        auto number = value ? hr::ParseInt(*value) : hr::Result<int>(hr::MakeError("no value"));
        // Both parts must read before anything is written: {"type":"PLAY_COUNT"} with no value is
        // skipped, and the loop goes on with the next element.
        if (!member || !number) {
            hr::Log::Warning("AchievementData::FromJson: element {} cannot be read; skipped", hr::DumpJson(e));
            continue;
        }
        *Counter(*member) = *number;
    }
}
