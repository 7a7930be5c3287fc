/*
 * Turns a participant's scores and profile into maps of database path to value, and keeps the same
 * values in the entry's own fields. SaveScores handles one board together with the total. Backup
 * takes the document from GetGameData, which walks a fixed table of preferences and adds the
 * progress counters at the end. Both return their updates to the caller and send nothing
 * themselves.
 */
#include "core/UserEntry.h"

#include "core/AchievementData.h"
#include "core/ConfigString.h"
#include "core/DateText.h"
#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"

#include <array>
#include <fmt/format.h>

namespace {

using CS = ConfigString;

// Selects the typed read for a preference. It must match the type the value is stored with,
// because a read as the other type gives the fallback.
enum class Kind : uint8_t { Int, Text };

struct Member {
    std::string_view key;
    Kind kind;
};

// The members of the backup document in their order, each the preference of the same name.
// "DataVersion" is written by nothing, so it reads 0.
constexpr std::array<Member, 32> kBackupMembers = {{
    {CS::PlayerDataVersion, Kind::Int},
    {CS::PlayerGold, Kind::Int},
    {CS::PlayerDiamond, Kind::Int},
    {CS::PlayerLive, Kind::Int},
    {CS::PlayerLastTimeAddLive, Kind::Text},
    {CS::DailyGiftReceived, Kind::Int},
    {CS::DailyGiftUnlocked, Kind::Int},
    {CS::CheckDailyGiftTime, Kind::Text},
    {CS::UnlockedLevel, Kind::Text},
    {CS::UnlockedBall, Kind::Text},
    {CS::UnlockedRoad, Kind::Text},
    {CS::UnlockedAchievement, Kind::Text},
    {CS::ReceivedAchievement, Kind::Text},
    {CS::SoundOn, Kind::Int},
    {CS::MusicOn, Kind::Int},
    {CS::ADSOn, Kind::Int},
    {CS::Language, Kind::Int},
    {CS::SongScore, Kind::Text},
    {"DataVersion", Kind::Int},
    {"LanguageVersion", Kind::Int},
    {CS::Infinite24hLive, Kind::Text},
    {CS::TimeResetFreeDiamon, Kind::Text},
    {CS::TimeResetFreeGold, Kind::Text},
    {CS::CurrBall, Kind::Int},
    {CS::CurrRoad, Kind::Int},
    {CS::VIP, Kind::Int},
    {"RateLater", Kind::Int},
    {CS::LastLoginDay, Kind::Text},
    {CS::Chanllenged, Kind::Text},
    {CS::ChallegeRound, Kind::Int},
    {CS::CurrChallenge, Kind::Text},
    {CS::UnlockedEventSong, Kind::Text},
}};
// Last, the progress counters as their JSON array.
constexpr std::string_view kAchievementValue = "AchievementValue";

} // namespace

DatabaseUpdates UserEntry::SaveScores(std::string_view boardId, int score, int total) {
    DatabaseUpdates updates;
    // The id becomes one segment of the paths below, so it is checked before anything is stored or
    // built.
    if (!hr::Files::IsPlainFileName(boardId)) {
        hr::Log::Warning("UserEntry::SaveScores: board id '{}' is not a plain name; no score is kept",
                         boardId.substr(0, 100));
        return updates;
    }
    // Stored as passed, without comparison to the score already held. If boardId equals
    // DBKey_Total, the total is written second to the same keys and stays.
    scores[std::string(boardId)] = score;
    scores[std::string(CS::DBKey_Total)] = total;
    updates[fmt::format("/{}/{}/{}", CS::DBKey_LeaderBoards, boardId, auId)] = score;
    updates[fmt::format("/{}/{}/{}", CS::DBKey_LeaderBoards, CS::DBKey_Total, auId)] = total;
    // The profile paths start with profileKey as it stands, with no slash added in front: a key
    // "users/7" gives "users/7/score/Total".
    updates[fmt::format("{}/score/{}", profileKey, boardId)] = score;
    updates[fmt::format("{}/score/{}", profileKey, CS::DBKey_Total)] = total;
    return updates;
}

DatabaseUpdates UserEntry::Backup() {
    DatabaseUpdates updates;
    gameData = GetGameData();
    lastDate = DateText::Format(PlayerData::Now());
    hr::Device *device = hr::Services::Get().device;
    // Without a device service the version is empty, and it is still included in the updates.
    version = device ? device->ApplicationVersion() : std::string();
    updates[profileKey + "/gameData"] = gameData;
    updates[profileKey + "/lastDate"] = lastDate;
    updates[profileKey + "/version"] = version;
    // The map holds its own copy, so the field can be cleared. A second Backup then has no
    // createdDate entry, which makes the first result the one that carries it.
    if (!createdDate.empty()) {
        updates[profileKey + "/createdDate"] = createdDate;
        createdDate.clear();
    }
    return updates;
}

std::string UserEntry::GetGameData() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    hr::OrderedJson doc = hr::OrderedJson::object();
    // Values come from the preferences store, not from PlayerData's fields, so a change not yet
    // written there is absent from the backup.
    for (const Member &m : kBackupMembers) {
        std::string key(m.key);
        if (m.kind == Kind::Int)
            doc[key] = prefs ? prefs->GetInt(m.key, 0) : 0;
        else
            doc[key] = prefs ? prefs->GetString(m.key, "") : std::string();
    }
    // Without AchievementData, or when its text does not parse, the member is still written, as an
    // empty array.
    std::string counters = AchievementData::Instance ? AchievementData::Instance->ToJson() : "[]";
    auto parsed = hr::ParseOrderedJson(counters, "AchievementData::ToJson");
    doc[std::string(kAchievementValue)] = parsed ? *parsed : hr::OrderedJson::array();
    return hr::DumpJson(doc);
}
