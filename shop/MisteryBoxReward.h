#pragma once
// The mystery-box reward window.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

class MisteryBoxReward : public SettingUI {
public:
    static inline MisteryBoxReward *Instance = nullptr;
    int initCalls = 0;
    bool isRewardMisteryBoxAds = false;
    int misteryOpenAdsDoneCalls = 0;
    int misteryX2AdsDoneCalls = 0;
    int finishDoubleRewardCalls = 0;

    MisteryBoxReward() {
        if (!Instance)
            Instance = this;
    }
    ~MisteryBoxReward() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Init() { ++initCalls; }
    // The advert that opens the boxes, or doubles their rewards, has paid.
    void OnMisteryOpenAdsDone() { ++misteryOpenAdsDoneCalls; }
    void OnMisteryX2AdsDone() { ++misteryX2AdsDoneCalls; }
    // The receipt of the doubled rewards has closed: the window ends and the results go on.
    void FinishDoubleReward() { ++finishDoubleRewardCalls; }
};
