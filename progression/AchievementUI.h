#pragma once
// The achievement window of the home scene: one row per catalogue achievement, in catalogue
// order, each LOCKED (its reward greyed, its progress), CLAIMABLE (a claim button) or DONE (a
// mark). Opening it scrolls to the first claimable row; a claim rebuilds the rows and slides to
// the next claimable one. With a social player logged in, a ranking header shows the player's
// name, picture and ranks, and opens the leaderboard's total board.
//
// Rules:
// - Rows stand 215 apart (195 tall, 20 between); row i is at (H - 195) / 2 - 215 i in a
//   content H = rows x 215 tall.
// - The scroll to the first claimable row puts it at the foot of the list (one row higher on
//   the window's first scroll), within the list's ends.
// - Rows come from a pool of the row template, 10 made with the window; each opening takes one
//   per row and each close returns them.
// - The snow effect, on when the window opens, is off while it is open and back on after.
// - The avatar is fetched only from an https address, at most kAvatarBytes long.
//
// Template: the AchievementUI node holds "Window" with "Background", "Title", "Scroll" (a scroll
// view with "Viewport/Content"), "Ranking" (with "BtnRanking", "Avatar", "Name", "RankGlobal",
// "RankFriend") and "BtnCloseSub". The row template is kItemTemplate.

#include "shell/SettingUI.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace hr

class AchievementObject;

class AchievementUI : public SettingUI {
public:
    static inline AchievementUI *Instance = nullptr;
    static constexpr float itemHeight = 195.0f;
    static constexpr float itemDistance = 20.0f;
    static constexpr int kPooledRows = 10;
    static constexpr std::string_view kItemTemplate = "Prefabs/UI/AchievementItem";
    static constexpr int64_t kAvatarBytes = int64_t(2) << 20;

    hr::RectTransform *viewPort = nullptr;
    hr::RectTransform *contents = nullptr;
    std::vector<AchievementObject *> allItems;
    hr::Node *objRanking = nullptr;
    hr::Button *btnRanking = nullptr;
    hr::Image *sprAvatar = nullptr;
    hr::Text *lbName = nullptr;
    hr::Text *lbRankGlobal = nullptr;
    hr::Text *lbRankFriend = nullptr;
    bool isNeedActiveEffectWhenClose = false;
    hr::Button *btnCloseSub = nullptr;
    std::vector<int> claimList; // local y of the claimable rows, in catalogue order
    bool isFirstLoad = true;
    int closeCalls = 0;
    // The rank texts of the ranking header, global first, as the leaderboard window gave them.
    std::vector<std::string> rankingTexts;

    AchievementUI();
    ~AchievementUI() override;

    void Awake() override;

    void Init();
    void BtnCloseSub_Click();
    void OnLoadRankingDone(const std::vector<std::string> &ranks);
    void LoadContent(bool isFirstTime);
    void MoveToFirstClaim(bool isDirectSet);

    hr::Routine _MoveContent(float target, float timer);

private:
    void ReturnRows();
    void LoadAvatar(const std::string &address);
    [[nodiscard]] float ViewHeight() const;
};
