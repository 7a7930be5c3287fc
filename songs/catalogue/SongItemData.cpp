/*
 * Fills the global song list GSetting::ListSong from a CSV catalogue and keeps it searchable.
 * LoadData takes the cached file's rows, or the built-in ones when that fails, picks the first
 * song, and hands over to OnLoadDataDone, which adds event songs, drops hidden and repeated rows
 * and raises the launch flag. The store itself holds no rows: lookups, sorting and saving scan or
 * rewrite the same global list. An index is therefore good only until the next call that inserts,
 * removes or sorts rows.
 */
#include "songs/catalogue/SongItemData.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "shell/InitController.h"

#include <algorithm>
#include <cmath>
#include <set>

SongItemData *SongItemData::Instance = nullptr;

namespace {

// List order decides, not the smallest Level: with Levels -1, 7, 3 the song of Level 7 is taken.
// When no row is visible, FirstSong keeps its former value.
void SetFirstSong(const std::vector<Song> &songs) {
    auto first = std::find_if(songs.begin(), songs.end(), [](const Song &s) { return s.Level != -1; });
    if (first != songs.end())
        GSetting::FirstSong = first->Path;
}

// The music event's prize song path and price from the remote NoteEvent value: its third step's
// count and the first "SONG" reward; no path when the value lacks them.
struct Prize {
    std::string path;
    int count = 0;
};

// The parts fall back separately: a third step with a SONG reward but no numeric count still
// yields a path, with a count of 0.
Prize PrizeOfNoteEvent() {
    Prize prize;
    const nlohmann::json steps = RemoteCfg::GetJson(RemoteKey::NoteEvent);
    if (!steps.is_array() || steps.size() < 3 || !steps[2].is_object()) {
        hr::Log::Warning("SongItemData::OnLoadDataDone: NoteEvent has no third step; no prize song");
        return prize;
    }
    const nlohmann::json &step = steps[2];
    // Reading a double accepts whole and fractional JSON numbers alike; the fraction is cut toward
    // zero, so 12.9 becomes 12.
    if (auto count = step.find("count"); count != step.end() && count->is_number())
        prize.count = static_cast<int>(std::trunc(count->get<double>()));
    auto earn = step.find("earn");
    if (earn == step.end() || !earn->is_array())
        return prize;
    for (const nlohmann::json &reward : *earn) {
        if (!reward.is_object())
            continue;
        auto type = reward.find("earnType");
        if (type == reward.end() || !type->is_string() || type->get<std::string>() != "SONG")
            continue;
        auto path = reward.find("earn");
        if (path != reward.end() && path->is_string())
            prize.path = path->get<std::string>();
        // The first SONG reward settles the matter even if its own "earn" is not a string; later
        // ones are not tried.
        break;
    }
    return prize;
}

void InsertPrizeSong() {
    const Prize prize = PrizeOfNoteEvent();
    // The won event songs are already in the list at this point, so a prize the player has won is
    // not added a second time.
    if (prize.path.empty() || SongItemData::GetIndexByPath(prize.path) >= 0 || !PlayerData::Instance)
        return;
    if (!hr::Files::IsPlainFileName(prize.path)) {
        hr::Log::Warning("SongItemData::OnLoadDataDone: prize song '{}' is not a plain file name; not added",
                         prize.path);
        return;
    }
    Song song = PlayerData::Instance->GetEventSong(prize.path);
    if (song.Path.empty())
        return; // SongEvent does not list it
    // The event step's count replaces whatever price the event song came with.
    song.Price = prize.count;
    GSetting::ListSong.insert(GSetting::ListSong.begin(), std::move(song));
    hr::Log::Info("Copy Song {}", CurrencyName(Currency::NOTE));
}

} // namespace

// The first store constructed becomes Instance; a later one leaves it alone, and its destruction
// does not clear it either.
SongItemData::SongItemData() {
    if (!Instance)
        Instance = this;
}

SongItemData::~SongItemData() {
    if (Instance == this)
        Instance = nullptr;
}

CatalogueFile<Song> SongItemData::File() {
    return CatalogueFile<Song>("SongItemData", GSetting::SONG_CONFIG_FILE, "songconfig", Song::kHeader, &Song::FromRow);
}

// The counter rises before the content-tool check, so skipped calls count too. A skipped call does
// not reach OnLoadDataDone and leaves the list as it was.
void SongItemData::LoadData() {
    ++loadDataCalls;
    if (GSetting::IsUseContentTool)
        return;
    const CatalogueFile<Song> file = File();
    hr::Files *files = hr::Services::Get().files;
    const std::string path = file.CachedPath();
    // Stays empty for a missing files service, a missing file, a read error or a parse error; each
    // of these leads to the built-in branch below.
    std::optional<std::vector<Song>> cached;
    if (files && files->Exists(path)) {
        hr::Result<std::string> text = files->ReadText(path);
        // A read error is passed on in the parse result's type, so one branch below reports both
        // kinds of failure.
        hr::Result<std::vector<Song>> rows =
            text ? file.ParseText(*text, path) : hr::Result<std::vector<Song>>(text.GetError());
        if (rows)
            cached = std::move(*rows);
        else
            hr::Log::Warning("SongItemData::LoadData: {}; using the built-in catalogue", rows.ErrorMessage());
    }
    if (!cached) {
        WriteDefaultData();
        // LoadDefaultData sets FirstSong itself, which is why only the cached branch calls
        // SetFirstSong.
        GSetting::ListSong = LoadDefaultData();
    } else {
        GSetting::ListSong = std::move(*cached);
        // This must come before the unlock, which reads FirstSong, and before OnLoadDataDone,
        // which puts event songs at the head where one could be taken for the first song.
        SetFirstSong(GSetting::ListSong);
        if (PlayerData *profile = PlayerData::Instance) {
            const auto &unlocked = profile->UnlockedLevel;
            if (std::find(unlocked.begin(), unlocked.end(), GSetting::FirstSong) == unlocked.end())
                profile->UnlockLevel(GSetting::FirstSong);
        }
    }
    OnLoadDataDone();
}

void SongItemData::WriteDefaultData() {
    const CatalogueFile<Song> file = File();
    hr::Log::Info("SongItemData::WriteDefaultData: '{}' over '{}'", file.BuiltInName(), file.CachedPath());
    file.WriteDefaultData();
}

std::vector<Song> SongItemData::LoadDefaultData() {
    std::vector<Song> songs = File().LoadDefaultData();
    SetFirstSong(songs);
    return songs;
}

void SongItemData::OnLoadDataDone() {
    std::vector<Song> &list = GSetting::ListSong;
    hr::Log::Info("Loaded {} songs", list.size());
    InsertEventSongs();

    // Hidden rows must go before the repeats do. Given A with Level 5 and later A with Level -1,
    // removing repeats first would keep the hidden row, and A would then vanish altogether.
    if (!RemoteCfg::GetBool(RemoteKey::ActivePopularSong))
        std::erase_if(list, [](const Song &s) { return s.Level == -1; });
    // Of each repeated path the last row stays: walk from the end, keep the first sighting.
    std::set<std::string, std::less<>> seen;
    std::vector<Song> unique;
    unique.reserve(list.size());
    // For rows A1, B, A2 the walk keeps A2 and B and skips A1. The set holds its own copy of each
    // Path, so moving the song out afterwards does not disturb it.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (seen.insert(it->Path).second)
            unique.push_back(std::move(*it));
    // The kept rows were collected back to front; reading them in reverse restores catalogue
    // order, here B, A2.
    list.assign(std::make_move_iterator(unique.rbegin()), std::make_move_iterator(unique.rend()));

    // Raised last, when the list has its final content.
    if (InitController::Instance)
        InitController::Instance->loadedSongData = true;
}

void SongItemData::InsertEventSongs() {
    std::vector<Song> &list = GSetting::ListSong;
    if (PlayerData *profile = PlayerData::Instance) {
        const std::vector<Song> &won = profile->UnlockedEventSong;
        // Inserting at the head from the last to the first keeps the profile's order: X, Y goes in
        // as Y, then X. Copies are inserted because the profile keeps its own songs. Repeats are
        // not removed here.
        for (auto it = won.rbegin(); it != won.rend(); ++it)
            list.insert(list.begin(), Song::CopyOf(*it));
    }
    // The prize is offered while the earn count is 0 to 2; at 3 it no longer goes in. It lands
    // ahead of the won songs.
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3 &&
        !GSetting::IsUseContentTool)
        InsertPrizeSong();
}

void SongItemData::SaveData() {
    if (GSetting::ListSong.empty())
        return;
    hr::Files *files = hr::Services::Get().files;
    HR_CHECK_VOID(files, "SongItemData::SaveData: no files service is installed");
    // The whole list is written, including event songs that were added to it. A failed write is
    // only logged; the caller gets no result.
    if (hr::Status s = files->WriteAtomic(File().CachedPath(), DataToCSV(GSetting::ListSong)); !s)
        hr::Log::Error("SongItemData::SaveData: {}", s.ErrorMessage());
}

// Uses the header that File() is given for reading, so both sides must change together. An empty
// list yields the header line alone.
std::string SongItemData::DataToCSV(const std::vector<Song> &songs) {
    std::string text(Song::kHeader);
    text += '\n';
    for (const Song &song : songs) {
        text += song.ToRow();
        text += '\n';
    }
    return text;
}

// Levels 3, 12 and 1005 give 13. A list with only hidden rows gives 0, since -1 counts as a Level
// here.
int SongItemData::GetNewAddId() {
    std::optional<int> largest;
    for (const Song &s : GSetting::ListSong)
        if (s.Level < 1000 && (!largest || s.Level > *largest))
            largest = s.Level;
    return largest ? *largest + 1 : 1;
}

int SongItemData::GetIndexByLevel(int level) {
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        if (GSetting::ListSong[i].Level == level)
            return static_cast<int>(i);
    return -1;
}

int SongItemData::GetIndexByPath(std::string_view path) {
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        if (GSetting::ListSong[i].Path == path)
            return static_cast<int>(i);
    return -1;
}

// Returns a copy, so changing it does not change the catalogue.
std::optional<Song> SongItemData::GetSongByPath(std::string_view path) {
    const int index = GetIndexByPath(path);
    if (index < 0)
        return std::nullopt;
    return GSetting::ListSong[static_cast<size_t>(index)];
}

// Hidden rows, with Level -1, come before songs of Level 0 and up.
void SongItemData::Sort() {
    std::stable_sort(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                     [](const Song &a, const Song &b) { return a.Level < b.Level; });
}
