#pragma once
// The achievement window of the home scene.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

#include <string>
#include <vector>

class AchievementUI : public SettingUI {
public:
    static inline AchievementUI *Instance = nullptr;
    int initCalls = 0;
    int closeCalls = 0;
    // The rank texts of the ranking header, global first, as the leaderboard window gave them.
    std::vector<std::string> rankingTexts;

    AchievementUI() {
        if (!Instance)
            Instance = this;
    }
    ~AchievementUI() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Init() { ++initCalls; }
    void OnLoadRankingDone(const std::vector<std::string> &ranks) { rankingTexts = ranks; }
    void BtnCloseSub_Click() {
        ++closeCalls;
        BtnClose_Click();
    }
};
