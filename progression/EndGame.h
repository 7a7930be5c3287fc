#pragma once
// The end-of-run screen.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

class EndGame : public SettingUI {
public:
    static inline EndGame *Instance = nullptr;
    int initCalls = 0;
    int showAdsCount = 0;
    int tryPlayReplayAdsDoneCalls = 0;
    int newSongUnlockAdsDoneCalls = 0;

    EndGame() {
        if (!Instance)
            Instance = this;
    }
    ~EndGame() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Init() { ++initCalls; }
    void SetAdsCount(int value) { showAdsCount = value; }
    // The advert of a replay after a try-play, or of the offered new song, has paid.
    void OnTryPlayReplayAdsDone() { ++tryPlayReplayAdsDoneCalls; }
    void OnNewSongUnlockAdsDone() { ++newSongUnlockAdsDoneCalls; }
};
