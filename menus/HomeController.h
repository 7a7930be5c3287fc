#pragma once
// The home screen's controller, on the root of the home scene "1.Home". Its Instance exists
// exactly while the home scene is up, which is how other classes tell the home scene from the
// run.
//
// The screen holds three full-screen panels in one place (home with the song list, the item
// shop, the settings); the tabs at the bottom bring one to the front. On its first frame it runs
// its start-up steps in a fixed order (see Start), and half a second later it opens the automatic
// popup of the day, keyed on the counter LOAD_HOME_IN_DAY (home visits since the first launch of
// the day): the daily gifts on visit 1, the sale on visit 2, the song challenge on visit 3.
//
// The song list is virtualised: the rows that exist are those of an eight-position window around
// the visible part, taken from a pool of the row template and given back as they leave it. Row
// id n stands at local y startY - 290 n in "Content", is named "song-n", and shows catalogue
// entry n (n - 1 while the music-event banner leads the list as row 0).
//
// Starting a song: a row's play (and every caller of PlaySong(path, true)) spends a life under
// the lives rule; let's go replays the last song without one (or buys a locked one first); the
// home Play button starts the first song for free. Each hands the selection to the run through
// GSetting and changes to "2.Game" through UISupport::LoadLevel, which checks the song files.
//
// A controller made in code (no "HomePanel" below it) binds nothing and keeps only what it is
// asked; every operation then works on what there is.
//
// Template (paths below the controller's node): "Background"; "HomePanel" with
// "LevelScroll" (a ScrollView) / "Viewport" / "Content" / "Head", the head holding "BtnPlay", "ObjHead"
// ("BtnFreeItem", "BtnAchievement" with "ClaimDot"/"Count"), "ObjHeadLoggedIn" ("BtnFreeItem",
// "BtnAchievement"), "LastSongName", "BtnLetgo", "BtnCD" and "ObjGroupBtn" ("BtnChallenge",
// "BtnNoteEvent", "BtnSale" with "LbSaleTime"); "ShopPanel"; "SettingPanel"; "Tabs" with
// "BtnHome", "BtnShop", "BtnSettings" (each with an "Icon"), "SprLine1", "SprLine2". The row
// template is kSongItemTemplate (a SongObject on its root).

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Image;
class ScrollView;
class Sprite;
class SpriteAtlas;
class Text;
} // namespace hr

class SongObject;
struct UserEntry;

class HomeController : public hr::Component {
public:
    static HomeController *Instance;

    // Row height and gap: consecutive rows stand 290 apart.
    static constexpr float songItemHeight = 275;
    static constexpr float songItemDistance = 15;
    // Seconds of a panel switch (0: the panels jump).
    static constexpr float switchScreenTimer = 0;
    // Seconds between two reminders of an unclaimed achievement.
    static constexpr float achievementClaimMaxTimer = 3;
    static constexpr std::string_view kSongItemTemplate = "Prefabs/Home/SongItem";
    static constexpr int kPrewarmedRows = 6;

    // --- parts of the template (borrowed; valid while the scene lives)
    std::shared_ptr<hr::SpriteAtlas> uiAtlas; // "Atlases/Home"
    hr::Image *Background = nullptr;
    hr::Button *btnPlay = nullptr;
    hr::Node *objHead = nullptr;
    hr::Node *objHeadLoggedIn = nullptr;
    hr::Node *objGroupBtn = nullptr;
    hr::Button *btnFreeItem = nullptr;
    hr::Button *btnAchievement = nullptr;
    hr::Button *btnFreeItemLoggedIn = nullptr;
    hr::Button *btnAchievementLoggedIn = nullptr;
    hr::Button *btnLetgo = nullptr;
    hr::Button *btnCD = nullptr;
    hr::Button *btnChallenge = nullptr;
    hr::Button *btnNoteEvent = nullptr;
    hr::Text *lastSongName = nullptr;
    hr::Button *btnHome = nullptr;
    hr::Button *btnShop = nullptr;
    hr::Button *btnSettings = nullptr;
    hr::Image *sprLine1 = nullptr;
    hr::Image *sprLine2 = nullptr;
    hr::ScrollView *levelScroll = nullptr;
    // Row pictures by theme ("song_0" to "song_<MaxThemeId>"), and the picture of a locked row.
    std::vector<std::shared_ptr<hr::Sprite>> songSprites;
    std::shared_ptr<hr::Sprite> songDisable;
    hr::Node *homeTrans = nullptr;
    hr::Node *shopTrans = nullptr;
    hr::Node *settingTrans = nullptr;
    hr::Node *achievementClaimDot = nullptr;
    hr::Text *achievementCount = nullptr;
    hr::Node *uiCamera = nullptr;   // the shell's interface camera, when it has one
    hr::Image *sprAvatar = nullptr; // the logged-in head's picture; this scene has none
    hr::Button *btnSale = nullptr;
    hr::Text *lbSaleTime = nullptr;

    // --- the song list
    std::string lastSongId;
    hr::Node *viewPort = nullptr;
    hr::Node *contents = nullptr;
    hr::Node *headItem = nullptr;
    std::vector<SongObject *> allSongItem; // the rows that exist, in the order they were made
    bool isLoadingItem = false;
    bool isLoadListSongDone = false;
    float levelListHeight = 0; // of "Content", design units
    float startY = 0;          // local y of row 0 in "Content"

    // --- the screen
    bool isMoving = false; // a panel switch is under way: the tabs wait
    hr::Node *currentCenter = nullptr;
    bool isLoadLastSong = false;
    bool hasAchievementClaim = false;
    float achievementClaimTimer = achievementClaimMaxTimer; // seconds: the first frame reminds
    float saleTimer = 0;                                    // seconds
    bool isSendShowBanner = false;

    // LoadChallenge was asked while a row was being filled; it runs once the row is in the list.
    bool isLoadChallengeAfterRow = false;
    // How often the challenge and the sale were set up, and every LoadSong's isFirst.
    int loadChallengeCalls = 0;
    int loadSaleCalls = 0;
    std::vector<bool> loadSongCalls;

    HomeController();
    ~HomeController() override;

    void Awake() override;
    // The first frame's start-up steps, in their order.
    void Start() override;
    // The last song's music, the claim reminder and the sale countdown.
    void Update(float deltaTime) override;
    // Frees what the home scene loaded and nothing uses any more.
    void OnDestroy() override;

    // --- panels
    void BtnHome_Click();
    void BtnShop_Click();
    void BtnSettings_Click();
    // Gives the tabs the look of `button` pressed (one of the three tabs; any other: nothing).
    void SetButton(hr::Button *button);
    // The shop panel, then its treasure tab 0.3 s later.
    void MoveToTreasureShop();

    // --- head and buttons of the home panel
    void CheckHasAchivementClaim();
    void CheckLoggedIn();
    void ShowLoggedInPlayerInfor(const UserEntry &user);
    void BtnFreeItem_Click();
    void BtnAchievement_Click();
    void BtnChallenge_Click();
    void BtnNoteEvent_Click();
    void BtnSale_Click();
    // The remote LastVersion is a dotted version (2 to 4 whole parts) above the application's.
    [[nodiscard]] static bool IsNewVersion();
    // The day's challenge: GSetting::CurrentChallenge, the challenge button and the rows' marks;
    // opens the challenge window on the third home visit of the day (HomeController_Challenge.cpp).
    void LoadChallenge();
    // Whether choosing the sale may open the sale window (the second home visit of the day).
    enum class SaleOpening { MayOpen, NeverOpen };
    // Chooses the sale on show and sets the sale button; the home screen's choice may open the
    // window, a grant's choice never does.
    void LoadSale();
    void LoadSale(SaleOpening opening);

    // --- the song list
    // Builds the list anew: with `isFirst` the catalogue is reloaded and the list goes to its top.
    void LoadSong(bool isFirst);
    // The row of `id`, made from the pool; null when the id is outside the list.
    SongObject *LoadSongById(int id);
    // The scroll view moved: rows leave and enter the window of eight ids around the view.
    void ScrollMoved(glm::vec2 unused);
    // Every row goes back to the pool.
    void BackupItem();
    // The let's-go row: the last song's name (and, when the remote asks, its music).
    void LoadLastSong();
    // Whether the music-event banner leads the list.
    [[nodiscard]] static bool HasBanner();
    // The highest row id (-1 for an empty list).
    [[nodiscard]] int MaxRowId() const;

    // --- starting a song
    // Plays `songPath` under the lives rule: with `isWasteLive`, a player without lives (not VIP,
    // no infinite lives) is sent to the premium shop on lives. Every caller spends a life; a call
    // without `isWasteLive` spends none, so no balance goes below zero. Nothing happens while a
    // scene change is under way, so a second tap spends nothing.
    void PlaySong(std::string_view songPath, bool isWasteLive);
    // The hand-over to the run and the change to "2.Game", without the lives rule.
    void PlaySong(std::string_view songPath);
    // Pays a locked gold or diamond song, unlocks it and plays it.
    void BuySong(std::string_view songPath);
    // The home Play button: the catalogue's level-0 song, free; without one nothing starts.
    void BtnPlay_Click();
    // Let's go: the last song again.
    void BtnLetgo_Click();

private:
    enum class Panel { Home, Shop, Settings };

    void BindParts();
    void FitBackground();
    void LayOutLetsGo();
    void SwitchPanel(Panel wanted, hr::Button *tab, std::string_view analyticsName);
    hr::Node *PanelNode(Panel panel) const;
    void ShowHasAchievementClaim();
    // The last song's path: the profile's, else the first catalogue entry's, else empty.
    [[nodiscard]] static std::string ReadLastSong();
    hr::Routine AutoPopupsAfterStart();
    hr::Routine EndPanelSwitch();
    hr::Routine ShowTreasureTabLater();

    struct State {
        bool built = false; // the template's parts are bound
        glm::vec3 achievementRotation{0.0f};
    } state_;
};
