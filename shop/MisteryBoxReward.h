#pragma once
// The mystery-box reward window.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

class MisteryBoxReward : public SettingUI {
public:
    static inline MisteryBoxReward *Instance = nullptr;
    int initCalls = 0;
    bool isRewardMisteryBoxAds = false;

    MisteryBoxReward() {
        if (!Instance)
            Instance = this;
    }
    ~MisteryBoxReward() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Init() { ++initCalls; }
};
