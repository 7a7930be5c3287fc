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
};
