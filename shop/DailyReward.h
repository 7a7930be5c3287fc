#pragma once
// The daily-gift window.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

class DailyReward : public SettingUI {
public:
    static inline DailyReward *Instance = nullptr;
    int initCalls = 0;
    int closeCalls = 0;
    int rewardAdsDoneCalls = 0;

    DailyReward() {
        if (!Instance)
            Instance = this;
    }
    ~DailyReward() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Init() { ++initCalls; }
    void BtnCloseSub_Click() {
        ++closeCalls;
        BtnClose_Click();
    }
    // The advert that doubles the gift has paid.
    void OnRewardAdsDone() { ++rewardAdsDoneCalls; }
};
