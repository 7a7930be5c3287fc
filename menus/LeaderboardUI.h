#pragma once
// The leaderboard window of the home scene: one board at a time, a song's (the song's Path
// without ".mp3") or the overall "Total", on two tabs. The friends tab shows the social-login
// service's ranking of the board (CoreUser::GetFriendList), one pooled row per player, medals on
// the first three; the global tab has no service behind it in this game, so it shows its loading
// indicator and leaves the rows as they are. The player's own score stands above the rows.
//
// The achievement window's ranking header asks it for the player's ranks on "Total"
// (AchievementPreLoad, then AchievementPreDataDone once a global rank is known).
//
// Rows ask for their players' pictures 0.1 s apart in row order. Those addresses come from other
// players: only http and https are fetched, the body is limited in size and read only as a
// picture, and a picture that arrives for a row since given to another player is dropped.
//
// Template (below the window's node): "Window" with "0.BtnClose", "Title", "YourScore" (the
// text "Score", the images "Line1" and "Line2"), "Tabs" ("BtnGlobal", "BtnFriend"), "Scroll"
// (a ScrollView) / "Viewport" / "Content", and "Loading". The row template is kItemTemplate.

#include "core/UserEntry.h"
#include "menus/LeaderboardType.h"
#include "shell/SettingUI.h"
#include "songs/catalogue/Song.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Text;
} // namespace hr

class LeaderboardObject;

class LeaderboardUI : public SettingUI {
public:
    static LeaderboardUI *Instance;

    static constexpr std::string_view kItemTemplate = "Prefabs/Home/LeaderboardItem";
    static constexpr int kPooledRows = 10;
    // The deepest global rank the board knows: that rank shows as "999+".
    static constexpr int maximumRankLoaded = 999;
    // Row height and gap in design units, scaled by GSetting::WidthRatio.
    static constexpr float itemHeight = 200;
    static constexpr float itemDistance = 20;
    // Seconds between the picture requests of two consecutive rows.
    static constexpr float kPictureSpacingSeconds = 0.1f;
    // A picture is small; a longer body is refused (a broken or hostile server).
    static constexpr int64_t kMaxPictureBytes = int64_t(2) << 20;

    hr::Text *lbTitle = nullptr;
    hr::Text *lbMyScore = nullptr;
    hr::Node *viewPort = nullptr;
    hr::Node *contents = nullptr;
    std::vector<LeaderboardObject *> allItems; // the rows on show, from the pool
    hr::Button *btnGlobal = nullptr;
    hr::Button *btnFriend = nullptr;
    hr::Button *btnCloseSub = nullptr;
    hr::Node *objLoading = nullptr;
    // None until the global board is first asked for; dropped on closing.
    std::optional<std::vector<UserEntry>> globalList;
    std::vector<UserEntry> friendList;
    std::string selectedBoardId;
    std::optional<Song> selectedSong; // the song of a song board, when the catalogue has it
    std::string txtScore = "Score : ";

    LeaderboardUI();
    ~LeaderboardUI() override;

    // The window's set-up, its row pool and its buttons.
    void Awake() override;

    // Opens the window on `boardId`, on the friends tab.
    void Init(std::string_view boardId);
    void BtnGlobal_Click();
    void BtnFriend_Click();
    // Closes the window; the back key of the home screen uses it too.
    void BtnCloseSub_Click();
    // The title, the player's score and one board.
    void LoadBoardById(LeaderboardType type);
    // Lays rows out for `list`, lowest rank on the selected board first.
    void LoadContent(std::vector<UserEntry> list);
    // The global board's entries are as they were: nothing to change.
    void UpdateEntries();
    // A failure of the leaderboard service: logged, nothing else changes.
    void HandleError(std::string_view error);

    // The achievement window's ranking header: the board becomes "Total" and waits for the
    // player's global rank.
    void AchievementPreLoad();
    // The player's global rank is known: the global and friends rank texts go to the
    // achievement window.
    void AchievementPreDataDone(int64_t rank);
    // "999+" for maximumRankLoaded, else the rank in decimal.
    [[nodiscard]] static std::string GlobalRankText(int64_t rank);

private:
    void SetTabs(bool globalSelected);
    void BackupItems();
    // Waits `delaySeconds`, then fetches `url` into the row while it still shows the entry of
    // `generation`.
    hr::Routine LoadAvatar(hr::Ref<LeaderboardObject> row, uint64_t generation, std::string url, float delaySeconds);
};
