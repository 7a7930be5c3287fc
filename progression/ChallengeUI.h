#pragma once
// The song-challenge window.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

#include <vector>

class ChallengeUI : public SettingUI {
public:
    static inline ChallengeUI *Instance = nullptr;
    bool isWaitAdsUnlock = false;
    struct Check {
        int score = 0;
        bool isResult = false;
    };
    std::vector<Check> checks;
    int initCalls = 0;
    int closeCalls = 0;
    int unlockLevelDoneCalls = 0;
    int doubleRewardsAdsDoneCalls = 0;

    ChallengeUI() {
        if (!Instance)
            Instance = this;
    }
    ~ChallengeUI() override {
        if (Instance == this)
            Instance = nullptr;
    }
    // Opens the window for GSetting::CurrentChallenge.
    void Init() { ++initCalls; }
    void CheckChallenge(int score, bool isResult) { checks.push_back({score, isResult}); }
    void BtnCloseSub_Click() {
        ++closeCalls;
        BtnClose_Click();
    }
    // The advert that unlocks the challenge's song has paid.
    void OnUnlockLevelDone() {
        isWaitAdsUnlock = false;
        ++unlockLevelDoneCalls;
    }
    // The advert that doubles the challenge rewards has paid.
    void OnDoubleRewardsAdsDone() { ++doubleRewardsAdsDoneCalls; }
};
