#pragma once
// The song catalogue store: loads "songconfig.csv" (or its built-in copy) into GSetting::ListSong,
// completes it with the player's won event songs and the music event's prize song, removes
// duplicate and hidden rows, saves it and finds songs by Path or Level. All of it works on the
// global settings; the component only marks the launch scene's store (Instance).
//
// Rules:
// - The cached file is read to its first empty line, the header skipped. When it is missing, or
//   cannot be read, or holds a row that does not read or no row at all, the built-in copy
//   ("songconfig" while diamonds are on, "songconfig_coins" while they are off) is written over
//   it and used. A built-in row that does not read is logged and skipped.
// - Every load ends in OnLoadDataDone, which reports the catalogue loaded to the launch, so a
//   damaged catalogue never holds the launch up.
// - Only a load from the cached file unlocks the first song in the profile.
// - After the completion pass each Path occurs once: hidden rows (Level -1) go first (unless
//   ActivePopularSong is 1), then of repeated paths the last row stays, so a catalogue row wins
//   over an event song's copy at the head and a hidden row never costs a visible one.
// - SaveData rewrites the cached file through a temporary file, never leaving it half written.

#include "core/CatalogueFile.h"
#include "platform/engine/Component.h"
#include "songs/catalogue/Song.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SongItemData : public hr::Component {
public:
    static SongItemData *Instance;

    // Loads so far (the profile's tests read it).
    int loadDataCalls = 0;

    SongItemData();
    ~SongItemData() override;

    // The catalogue file: cached "songconfig.csv", built-in "songconfig"/"songconfig_coins".
    [[nodiscard]] static CatalogueFile<Song> File();

    // Loads the catalogue into GSetting::ListSong (nothing in content-team mode).
    void LoadData();
    // Writes the built-in text, unchanged, over the cached file.
    static void WriteDefaultData();
    // The built-in rows; sets GSetting::FirstSong to the first row whose Level is not -1.
    [[nodiscard]] static std::vector<Song> LoadDefaultData();
    // The pass that ends every load: event songs and the prize song in, duplicates and hidden rows
    // out, then the launch is told.
    static void OnLoadDataDone();
    // Puts the player's won event songs and, while the music event runs, its prize song at the
    // head of the catalogue (the first half of OnLoadDataDone; the online merge does it too).
    static void InsertEventSongs();
    // Rewrites the cached file from GSetting::ListSong; an empty catalogue leaves it untouched.
    static void SaveData();
    // The file text of a list: the header line and one line per song, each ending in a line feed.
    [[nodiscard]] static std::string DataToCSV(const std::vector<Song> &songs);

    // 1 + the largest Level below 1000; 1 when there is none.
    [[nodiscard]] static int GetNewAddId();
    // The index in GSetting::ListSong of the first song with that Level / Path (exact), or -1.
    [[nodiscard]] static int GetIndexByLevel(int level);
    [[nodiscard]] static int GetIndexByPath(std::string_view path);
    [[nodiscard]] static std::optional<Song> GetSongByPath(std::string_view path);
    // Orders the catalogue by Level, ascending (songs of equal Level keep their order).
    static void Sort();
};
