// The profile's challenge records, the daily challenge draw, the music event's decision and the
// won event songs: their list texts and the event-song records taken from the remote SongEvent
// list.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/ConfigString.h"
#include "core/DateText.h"
#include "core/GSetting.h"
#include "core/ListText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/TextResource.h"
#include "platform/engine/Clock.h"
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

// Field order is the storage format: Path, ScoreStep, Round, IsDone, Cap, Earn, exactly as
// SaveChallenged joins them. A wrong field count or one unreadable number or flag rejects the
// whole record, so no half-filled challenge comes out.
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

// A failed read of the field gives an empty string, so callers compare or copy the result without
// handling errors.
std::string Text(const hr::Json &e, const char *name) { return hr::JsonGet<std::string>(e, name).ValueOr(""); }

bool Contains(const std::vector<std::string> &list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// While the music event runs and not every step is rewarded, the challenges wait for it: the
// profile does not load the challenge state.
bool ChallengeWaitsForEvent() {
    // The value 3 is the same limit that LoadNoteEvent treats as fully rewarded. Without an
    // AchievementData instance the progress cannot be read, and the challenges do not wait.
    return GSetting::isEventNote && AchievementData::Instance &&
           AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3;
}

// To pick among n items: a uniform real r from 0 to n x 100 - 1 (both ends included, in single
// precision), and r / 100 truncated toward zero is the index.
size_t PickIndex(size_t n) {
    // Zero also ends here, which keeps n - 1 below from wrapping around. The result 0 is no valid
    // index for an empty list, so callers check for emptiness first.
    if (n <= 1)
        return 0;
    hr::Random *random = hr::Services::Get().random;
    // With n = 3 the range is 0 to 299: r = 250 gives 2.5 and index 2, r = 99.5 gives index 0.
    // Without a random service the first item is picked.
    float r = random ? random->Range(0.0f, static_cast<float>(n) * 100.0f - 1.0f) : 0.0f;
    auto index = static_cast<size_t>(std::max(0.0f, r / 100.0f));
    // For a very large n a float can no longer hold the "- 1", so r / 100 could reach n; the clamp
    // keeps the index inside the list.
    return std::min(index, n - 1);
}

// The fixed song of the very first challenge, from the catalogue settings; the first candidate
// when the settings do not name one (logged).
std::string FirstChallengeSong(const std::vector<Song> &candidates) {
    // Each failed check leaves its reason in `why` and falls through to the shared log line; one
    // branch alone returns the configured song. The fallback calls front(), so `candidates` must
    // not be empty.
    auto text = TextResource::Load(PlayerData::kCatalogueSettings);
    std::string why;
    if (!text) {
        why = text.ErrorMessage();
    } else if (auto doc = hr::ParseJson(*text, PlayerData::kCatalogueSettings); !doc) {
        why = doc.ErrorMessage();
    } else if (auto path = hr::JsonGet<std::string>(*doc, "firstChallengeSong"); !path) {
        why = path.ErrorMessage();
    } else if (!hr::Files::IsPlainFileName(*path)) {
        why = fmt::format("'{}' is not a plain file name", *path);
    } else if (ListText::AcceptField("PlayerData::CalculateChallenge", *path)) {
        return *path;
    } else {
        why = "it cannot be stored";
    }
    hr::Log::Error("PlayerData::CalculateChallenge: no first challenge song in {}: {}; '{}' is used",
                   PlayerData::kCatalogueSettings, why, candidates.front().Path);
    return candidates.front().Path;
}

} // namespace

// Draws in three tiers: the fixed song when no challenge was ever recorded, then a random song
// without a record, then a random song not yet used in the current round. The outcome is stored
// before returning.
void PlayerData::CalculateChallenge() {
    std::vector<Song> candidates;
    // A candidate needs a non-zero maximum and step, must be unlocked or priced in ADS, and must
    // have a Path that the list text can hold, since that Path becomes the key of the stored
    // record.
    for (const Song &s : GSetting::ListSong)
        if (s.MaxChallenge != 0 && s.ChallengeStep != 0 &&
            (Contains(UnlockedLevel, s.Path) || s.PriceType == Currency::ADS) &&
            ListText::AcceptField("PlayerData::CalculateChallenge", s.Path))
            candidates.push_back(s);
    if (candidates.empty()) {
        hr::Log::Info("PlayerData::CalculateChallenge: no unlocked song has a challenge; nothing is drawn");
        // Leaving here keeps the previous challenge and round untouched, in memory and in the
        // store.
        return;
    }
    // While the music event holds the challenges back, the round was not loaded: the draw goes on
    // from the stored one, so the round the player reached is kept.
    if (ChallengeWaitsForEvent())
        ChallengeRound = ReadInt(CS::ChallegeRound, 0);

    if (ListChallenged.empty()) {
        CurrChallenge = FirstChallengeSong(candidates);
        ListChallenged.push_back(Challenge{CurrChallenge, 0, ChallengeRound, false, 0, 0});
    } else {
        std::vector<Song> fresh;
        for (const Song &s : candidates)
            if (std::none_of(ListChallenged.begin(), ListChallenged.end(),
                             [&](const Challenge &c) { return c.Path == s.Path; }))
                fresh.push_back(s);
        if (!fresh.empty()) {
            CurrChallenge = fresh[PickIndex(fresh.size())].Path;
            // The new record carries the current round, so GetListAvaiable already counts this
            // song as used once the fresh songs run out.
            ListChallenged.push_back(Challenge{CurrChallenge, 0, ChallengeRound, false, 0, 0});
        } else {
            std::vector<Song> available = GetListAvaiable(candidates);
            // Example: A and B both have Round 0 and the round is 0, so nothing is available. The
            // round becomes 1 and both are free again; if A is picked it gets Round 1, and the
            // next draw leaves B alone.
            if (available.empty()) {
                ++ChallengeRound;
                available = GetListAvaiable(candidates);
            }
            HandleChallenge(available);
        }
    }
    // The home screen's record points into the list, which may have moved.
    if (GSetting::CurrentChallenge)
        GSetting::CurrentChallenge = GetCurrChallenge();

    // The list, the round and the current Path describe one draw and are written together;
    // GetCurrChallenge finds its record by matching the stored Path against the stored list.
    SaveChallenged();
    Store().SetInt(CS::ChallegeRound, ChallengeRound);
    Store().SetString(CS::CurrChallenge, CurrChallenge);
    hr::Log::Info("CurrChallenge: {}", CurrChallenge);
}

// Compares with the member ChallengeRound at the time of the call, which is why CalculateChallenge
// can raise the round and ask again with the same songs.
std::vector<Song> PlayerData::GetListAvaiable(const std::vector<Song> &listSong) const {
    std::vector<Song> available;
    for (const Song &s : listSong)
        if (std::none_of(ListChallenged.begin(), ListChallenged.end(),
                         [&](const Challenge &c) { return c.Path == s.Path && c.Round == ChallengeRound; }))
            available.push_back(s);
    return available;
}

// Reuses the existing record of the picked song instead of appending one. The songs passed in are
// therefore expected to be in ListChallenged already; for a song without a record, CurrChallenge
// alone would change.
void PlayerData::HandleChallenge(const std::vector<Song> &listAvaiable) {
    hr::Log::Info("HandleChallenge: {} songs available", listAvaiable.size());
    if (listAvaiable.empty())
        return;
    const Song &picked = listAvaiable[PickIndex(listAvaiable.size())];
    CurrChallenge = picked.Path;
    for (Challenge &c : ListChallenged) {
        if (c.Path != CurrChallenge)
            continue;
        // The step rises after a finished challenge while the next target still fits. With
        // MinChallenge 20, ChallengeStep 10 and MaxChallenge 50, step 2 becomes 3 because 3 x 10 +
        // 20 = 50; step 3 stays, as 60 is too much. An unfinished challenge returns at the same
        // step.
        if (c.IsDone && (c.ScoreStep + 1) * picked.ChallengeStep + picked.MinChallenge <= picked.MaxChallenge)
            c.ScoreStep += 1;
        // Cleared after the test above, which still needs the result of the previous attempt. The
        // Round set next takes the song out of this round's draw.
        c.IsDone = false;
        c.Round = ChallengeRound;
        c.Cap = 0;
        c.Earn = 0;
    }
}

// Restores the round and the current Path; the records themselves come from LoadChallenged. While
// the event holds the challenges back, both members keep the values they had.
void PlayerData::LoadChallenge() {
    if (ChallengeWaitsForEvent())
        return; // the challenge waits for the music event
    ChallengeRound = ReadInt(CS::ChallegeRound, 0);
    CurrChallenge = ReadText(CS::CurrChallenge, "");
    hr::Log::Info("CurrChallenge: {}", CurrChallenge);
}

// The pointer refers to an element of ListChallenged and becomes invalid when the list is reloaded
// or grows, so fetch it again after a draw. Null means no record has the current Path.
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
            // Any change to the number or order of these fields must be made in ParseChallenge
            // too, or stored records no longer load.
            return ListText::JoinFields({c.Path, std::to_string(c.ScoreStep), std::to_string(c.Round),
                                         ListText::Bool(c.IsDone), std::to_string(c.Cap), std::to_string(c.Earn)});
        }));
}

// Not finding the path is reported through a Song whose Path is empty, which UnlockEventSong
// tests. The loop does not stop at a match, so with duplicate paths the later entry overwrites the
// earlier one.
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
        // The lambda takes unsigned char because toupper has undefined behaviour for negative
        // values, which a plain char can hold for non-ASCII bytes.
        std::transform(song.Difficulty.begin(), song.Difficulty.end(), song.Difficulty.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        auto theme = e.find("theme");
        // Reading as float accepts whole and fractional numbers alike, and the cast drops the
        // fraction: 2.7 becomes 2. Without a numeric theme the field is left as it was.
        if (theme != e.end() && theme->is_number())
            song.Theme = static_cast<int>(theme->get<float>());
    }
    return song;
}

void PlayerData::LoadUnlockEventSong() {
    std::string text = ReadText(CS::UnlockedEventSong, "");
    hr::Log::Info("UnlockedEventSong = {}", text);
    // The stored name is not used: name, difficulty and theme are taken afresh from SongEvent by
    // path, so the remote values should be in place before this runs. The version does come from
    // the stored text.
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
    // A repeated unlock ends before the score is set and the analytics event is sent, so existing
    // progress on the song is not overwritten.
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
    // Both texts are checked before the song enters the list, because WriteEventSong would skip a
    // refused one and it would be gone after the next load.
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
        // Name, Path, Version is the order LoadUnlockEventSong expects, with the Path at index 1
        // and the version at index 2.
        items.push_back(ListText::JoinFields({s.Name, s.Path, std::to_string(s.Version)}));
    }
    Store().SetString(CS::UnlockedEventSong, ListText::JoinItems(items));
}

// Sets isEventNote, which ChallengeWaitsForEvent reads, so LoadChallenge follows this decision
// only when it is called afterwards. The early returns for too few unlocked songs or an unreadable
// window leave the flag as it was.
void PlayerData::LoadNoteEvent() {
    const int needed = RemoteCfg::GetInt(RemoteKey::MusicEventAfterUnlockedLevelCount);
    if (static_cast<int>(UnlockedLevel.size()) < needed)
        return;

    auto start = DateText::ParseIsoLocal(RemoteCfg::GetString(RemoteKey::NoteEventStartTime));
    auto end = DateText::ParseIsoLocal(RemoteCfg::GetString(RemoteKey::NoteEventEndTime));
    if (!start || !end) {
        hr::Log::Error("PlayerData::LoadNoteEvent: the event's window does not read: {}",
                       !start ? start.ErrorMessage() : end.ErrorMessage());
        return;
    }
    GSetting::NoteEventStartTime = *start;
    GSetting::NoteEventEndTime = *end;

    const double now = Now();
    // Both ends belong to the window. Outside it the two achievement counters go back to zero, so
    // progress from one event is not carried into the next.
    if (now < *start || now > *end) {
        GSetting::isEventNote = false;
        if (AchievementData::Instance) {
            AchievementData::SetInt(AchievementType::NOTE_EVENT, 0);
            AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
        }
        return;
    }
    GSetting::isEventNote = true;
    if (AchievementData::Instance && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) == 3) {
        GSetting::isEventNote = false; // every step is already rewarded
        return;
    }

    // The prize song: the first "SONG" reward of the third step, as SongEvent describes it.
    GSetting::EventSongUnlocking = Song{};
    hr::Json steps = RemoteCfg::GetJson(RemoteKey::NoteEvent);
    // The tests run left to right: the size is known before index 2 is used, and the key is known
    // to exist before its type is checked. On failure the event stays on with the blank prize song
    // set above.
    if (!steps.is_array() || steps.size() < 3 || !steps[2].is_object() || !steps[2].contains("earn") ||
        !steps[2]["earn"].is_array()) {
        hr::Log::Error("PlayerData::LoadNoteEvent: NoteEvent has no third step with an \"earn\" list; no prize song");
        return;
    }
    std::string prize;
    for (const hr::Json &reward : steps[2]["earn"]) {
        if (reward.is_object() && Text(reward, "earnType") == "SONG") {
            prize = Text(reward, "earn");
            break;
        }
    }
    // The prize becomes a catalogue song, and its Path names files on the disk.
    if (!prize.empty() && !hr::Files::IsPlainFileName(prize)) {
        hr::Log::Error("PlayerData::LoadNoteEvent: prize song '{}' is not a plain file name; no prize song",
                       prize.substr(0, 100));
        return;
    }
    hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (!events.is_array()) {
        hr::Log::Error("PlayerData::LoadNoteEvent: SongEvent is not a JSON array; no prize song");
        return;
    }
    for (const hr::Json &e : events) {
        if (!e.is_object() || Text(e, "path") != prize)
            continue;
        // Fills the blank Song assigned earlier in place. Difficulty and Theme are not copied
        // here, unlike in GetEventSong, so they keep their defaults.
        Song &song = *GSetting::EventSongUnlocking;
        song.Name = Text(e, "name");
        song.Path = prize;
        song.PriceType = Currency::NOTE;
        song.Price = 0;
        song.Version = 0;
    }
}
