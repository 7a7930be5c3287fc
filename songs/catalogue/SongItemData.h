#pragma once
// The song catalogue store. Only what the profile uses exists yet: the load is recorded and
// reports the catalogue loaded to the launch, and songs are found by level. Reading
// "songconfig.csv" into GSetting::ListSong comes with the song catalogue.

class SongItemData {
public:
    static SongItemData *Instance;

    int loadDataCalls = 0;

    SongItemData();
    ~SongItemData();
    SongItemData(const SongItemData &) = delete;
    SongItemData &operator=(const SongItemData &) = delete;

    void LoadData();
    // The index in GSetting::ListSong of the first song with that Level, or -1.
    [[nodiscard]] static int GetIndexByLevel(int level);
};
