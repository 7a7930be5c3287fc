// Older profiles: data version 0 and 1 kept song levels where version 3 keeps song Paths, and
// version 2 kept challenge steps that are now restarted.

#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/ListText.h"
#include "core/PlayerData.h"
#include "core/StoredValue.h"
#include "platform/engine/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>

namespace {

using CS = ConfigString;

// The catalogue Path of the song with `level`; none (logged) when the catalogue has no such song.
std::optional<std::string> PathOfLevel(int level, std::string_view what) {
    int index = SongItemData::GetIndexByLevel(level);
    if (index < 0 || index >= static_cast<int>(GSetting::ListSong.size())) {
        hr::Log::Warning("PlayerData::UpdateVersion: {}: level {} is not in the song catalogue; dropped", what, level);
        return std::nullopt;
    }
    return GSetting::ListSong[static_cast<size_t>(index)].Path;
}

// Scores whose Path still holds a level number get the catalogue Path of that level; records of
// unknown levels are dropped (logged), records already keyed by Path stay.
std::vector<SongScore> ScoresByPath(const std::vector<SongScore> &old) {
    std::vector<SongScore> out;
    for (const SongScore &s : old) {
        auto level = hr::ParseInt(s.Path);
        if (!level) {
            out.push_back(s);
            continue;
        }
        if (auto path = PathOfLevel(*level, "score"))
            out.emplace_back(*path, s.Percent, s.Star, s.BestScore);
    }
    return out;
}

} // namespace

void PlayerData::UpdateVersion(int version) {
    hr::Preferences &prefs = Store();
    hr::Log::Info("PlayerData::UpdateVersion: step {}", version);
    switch (version) {
    case 1: {
        std::vector<std::string> paths;
        for (const std::string &item : UnlockedLevel) {
            std::optional<std::string> path = item;
            if (auto level = hr::ParseInt(item))
                path = PathOfLevel(*level, "unlocked song");
            if (path && std::find(paths.begin(), paths.end(), *path) == paths.end())
                paths.push_back(*path);
        }
        UnlockedLevel = std::move(paths);
        prefs.SetString(CS::UnlockedLevel, ListText::JoinItems(UnlockedLevel));

        // Version 1 kept its score list in the text of "Language". A "Language" that holds an
        // integer is the player's language: the scores are then those of "SongScore", and the
        // language stays.
        bool oldScores = prefs.HasKey(CS::Language) && !StoredValue::HoldsOtherType<std::string>(prefs, CS::Language);
        ListSongScore = ScoresByPath(oldScores ? GetSongScoreByStringName(CS::Language) : ListSongScore);
        WriteSongScores();
        if (oldScores)
            SetLanguage(::Language::English);
        break;
    }
    case 2: {
        // "LastSongId" held a level number (an integer, or its text).
        std::optional<int> level;
        if (prefs.HasKey(CS::LastSongId) && !StoredValue::HoldsOtherType<int>(prefs, CS::LastSongId))
            level = prefs.GetInt(CS::LastSongId, 0);
        else if (!prefs.HasKey(CS::LastSongId))
            level = 0;
        else if (auto parsed = hr::ParseInt(prefs.GetString(CS::LastSongId, "")))
            level = *parsed;
        if (level) {
            if (auto path = PathOfLevel(*level, "last song"))
                prefs.SetString(CS::LastSongId, *path);
        }
        LastSongId = GetLastSongId();
        break;
    }
    case 3:
        LoadChallenged();
        for (Challenge &c : ListChallenged)
            c.ScoreStep = 0;
        SaveChallenged();
        break;
    default:
        hr::Log::Error("PlayerData::UpdateVersion: there is no step {}", version);
        break;
    }
}

void PlayerData::MigrateToCurrentVersion() {
    int stored = GetVersion();
    if (stored >= PlayerDataVersion)
        return;
    for (int step = std::max(stored, 0) + 1; step <= PlayerDataVersion; ++step)
        UpdateVersion(step);
    Store().SetInt(CS::PlayerDataVersion, PlayerDataVersion);
}
