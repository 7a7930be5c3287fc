#include "songs/catalogue/SongItemData.h"

#include "core/GSetting.h"
#include "shell/InitController.h"

SongItemData *SongItemData::Instance = nullptr;

SongItemData::SongItemData() {
    if (!Instance)
        Instance = this;
}

SongItemData::~SongItemData() {
    if (Instance == this)
        Instance = nullptr;
}

void SongItemData::LoadData() {
    ++loadDataCalls;
    if (InitController::Instance)
        InitController::Instance->loadedSongData = true;
}

int SongItemData::GetIndexByLevel(int level) {
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        if (GSetting::ListSong[i].Level == level)
            return static_cast<int>(i);
    return -1;
}
