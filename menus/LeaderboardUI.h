#pragma once
// The leaderboard window of the home scene.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "shell/SettingUI.h"

#include <string>
#include <string_view>
#include <vector>

class LeaderboardUI : public SettingUI {
public:
    static inline LeaderboardUI *Instance = nullptr;
    int closeCalls = 0;
    std::vector<std::string> loadedBoards;
    std::vector<std::string> openedBoards;
    int achievementPreLoadCalls = 0;

    LeaderboardUI() {
        if (!Instance)
            Instance = this;
    }
    ~LeaderboardUI() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void BtnCloseSub_Click() {
        ++closeCalls;
        BtnClose_Click();
    }
    void LoadBoardById(std::string_view type) { loadedBoards.emplace_back(type); }
    // Opens the window on the board `type` ("Total": the sum over all songs).
    void Init(std::string_view type) { openedBoards.emplace_back(type); }
    // Prepares the total board for the achievement window's ranking header, which it answers
    // through AchievementUI::OnLoadRankingDone.
    void AchievementPreLoad() { ++achievementPreLoadCalls; }
};
