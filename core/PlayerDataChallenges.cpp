// The profile's challenge records and won event songs: their list texts and the event-song
// records taken from the remote SongEvent list.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/ListText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cctype>

namespace {

using CS = ConfigString;

std::optional<Challenge> ParseChallenge(std::span<const std::string_view> f) {
    if (f.size() != 6)
        return std::nullopt;
    auto step = hr::ParseInt(f[1]);
    auto round = hr::ParseInt(f[2]);
    auto done = ListText::ParseBool(f[3]);
    auto cap = hr::ParseInt(f[4]);
    auto earn = hr::ParseInt(f[5]);
    if (!step || !round || !done || !cap || !earn)
        return std::nullopt;
    return Challenge{std::string(f[0]), *step, *round, *done, *cap, *earn};
}

std::string Text(const hr::Json &e, const char *name) { return hr::JsonGet<std::string>(e, name).ValueOr(""); }

} // namespace

void PlayerData::LoadChallenge() {
    if (GSetting::isEventNote && AchievementData::Instance &&
        AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3)
        return; // the challenge waits for the music event
    ChallengeRound = ReadInt(CS::ChallegeRound, 0);
    CurrChallenge = ReadText(CS::CurrChallenge, "");
    hr::Log::Info("CurrChallenge: {}", CurrChallenge);
}

Challenge *PlayerData::GetCurrChallenge() {
    for (Challenge &c : ListChallenged)
        if (c.Path == CurrChallenge)
            return &c;
    return nullptr;
}

void PlayerData::LoadChallenged() {
    ListChallenged = ListText::Read<Challenge>(CS::Chanllenged, ReadText(CS::Chanllenged, ""), ParseChallenge);
}

void PlayerData::SaveChallenged() {
    Store().SetString(
        CS::Chanllenged, ListText::Write(std::span<const Challenge>(ListChallenged), [](const Challenge &c) {
            return ListText::JoinFields({c.Path, std::to_string(c.ScoreStep), std::to_string(c.Round),
                                         ListText::Bool(c.IsDone), std::to_string(c.Cap), std::to_string(c.Earn)});
        }));
}

Song PlayerData::GetEventSong(std::string_view path) const {
    Song song;
    hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (!events.is_array()) {
        hr::Log::Warning("PlayerData::GetEventSong: SongEvent is not a JSON array; no event song");
        return song;
    }
    for (const hr::Json &e : events) {
        if (!e.is_object() || Text(e, "path") != path)
            continue;
        song.Path = std::string(path);
        song.Name = Text(e, "name");
        song.PriceType = Currency::NOTE;
        song.Price = 0;
        song.Difficulty = Text(e, "difficulty");
        std::transform(song.Difficulty.begin(), song.Difficulty.end(), song.Difficulty.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        auto theme = e.find("theme");
        if (theme != e.end() && theme->is_number())
            song.Theme = static_cast<int>(theme->get<float>());
    }
    return song;
}

void PlayerData::LoadUnlockEventSong() {
    std::string text = ReadText(CS::UnlockedEventSong, "");
    hr::Log::Info("UnlockedEventSong = {}", text);
    UnlockedEventSong = ListText::Read<Song>(CS::UnlockedEventSong, text, [this](std::span<const std::string_view> f) {
        std::optional<Song> song;
        if (f.size() != 3)
            return song;
        auto version = hr::ParseInt(f[2]);
        if (!version)
            return song;
        song = GetEventSong(f[1]);
        song->Version = *version;
        return song;
    });
}

void PlayerData::UnlockEventSong(std::string_view name, std::string_view path) {
    hr::Log::Info("Unlock Event Song Id: {} - {}", name, path);
    bool held =
        std::any_of(UnlockedEventSong.begin(), UnlockedEventSong.end(), [&](const Song &s) { return s.Path == path; });
    if (held)
        return;
    Song song = GetEventSong(path);
    // The record comes from remote values: it must name a song file and survive the list text.
    if (song.Path.empty() || !hr::Files::IsPlainFileName(song.Path)) {
        hr::Log::Warning("PlayerData::UnlockEventSong: '{}' is no event song of SongEvent; not unlocked", path);
        return;
    }
    if (!ListText::AcceptField("PlayerData::UnlockEventSong", song.Name) ||
        !ListText::AcceptField("PlayerData::UnlockEventSong", song.Path))
        return;
    UnlockedEventSong.push_back(song);
    SetSongScore(path, 0, 0, -1);
    AnalyticHelper::MusicEventUnlockEventSong(song.Name);
    WriteEventSong();
}

void PlayerData::WriteEventSong() {
    std::vector<std::string> items;
    for (const Song &s : UnlockedEventSong) {
        if (!ListText::AcceptField("PlayerData::WriteEventSong", s.Name) ||
            !ListText::AcceptField("PlayerData::WriteEventSong", s.Path))
            continue;
        items.push_back(ListText::JoinFields({s.Name, s.Path, std::to_string(s.Version)}));
    }
    Store().SetString(CS::UnlockedEventSong, ListText::JoinItems(items));
}

void PlayerData::LoadNoteEvent() {
    // The music event decides here, from its remote window and steps, whether it runs for this
    // player; until the event is built it never runs.
    GSetting::isEventNote = false;
}

void PlayerData::CalculateChallenge() { hr::Log::Info("PlayerData::CalculateChallenge: challenges kept as they are"); }
