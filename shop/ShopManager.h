#pragma once
// The item shop: the shop panel of the home screen with three tabs side by side (balls, roads,
// treasure, from left to right), one in front at a time. The ball and road tabs show one tile
// per catalogue row of their shop; the player chooses a tile and unlocks it with a currency, one
// rewarded advert, or reads that an achievement unlocks it; an unlocked item can be made
// current, and the next run uses it. The treasure tab lists the treasure rows (ShopObject) under
// section titles and offers VIP for real money.
//
// Rules:
// - A tab click sends its button event even when it is then ignored: during a slide (isMoving,
//   0.3 s from the click) and for the tab in front.
// - A ball or road is bought only by a debit that went through (UISupport::Debit): an owned one
//   can't be bought again and counts no second purchase; with no tile chosen, unlock and select
//   do nothing.
// - The advert unlock pays for the tile that was chosen when the advert was asked for, and only
//   while this page still exists.
// - Tiles and rows come from pools and go back to them on every rebuild and before a run
//   (BackupItem).
//
// The page's parts come from the template kPageTemplate, built under the page's node when the
// scene gives only the node: "TabBar" ("BtnBall", "BtnRoad", "BtnTreasure"); "BallShop"
// ("BallList", "BtnUnlock" and "BtnUnlockADS" with "Icon"/"Value", "BtnSelect", "Selected",
// "Description", "View3DBall"); "RoadShop" ("Demo/Item" with the sibling "Demo/Lock",
// "RoadScroll/Viewport/RoadList", the same controls); "TreasureShop" ("ShopScroll/Viewport/
// ShopList" with "TitleDiamond", "TitleGold", "TitleLive"; "BtnPayVIP" with "Price").

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "shop/ShopItem.h"

#include <optional>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class BallShopObject;
class RoadShopObject;
class ShopObject;

class ShopManager : public hr::Component {
public:
    static inline ShopManager *Instance = nullptr;

    static constexpr std::string_view kPageTemplate = "Prefabs/Home/ShopPage";
    static constexpr std::string_view kBallTemplate = "Prefabs/Home/BallItem";
    static constexpr std::string_view kRoadTemplate = "Prefabs/Home/RoadItem";
    static constexpr std::string_view kShopTemplate = "Prefabs/Home/ShopItem";

    static constexpr float ballItemWidth = 230;
    static constexpr float ballItemDistance = 20;
    static constexpr float roadItemWidth = 230;
    static constexpr float roadItemDistance = 20;
    static constexpr float shopItemHeight = 195;
    static constexpr float shopItemDistance = 20;
    static constexpr float titleDistance = 200;
    static constexpr float animationTime = 0.2f; // seconds of a tab slide

    // --- tab bar
    hr::Button *btnBall = nullptr;
    hr::Button *btnRoad = nullptr;
    hr::Button *btnTreasure = nullptr;

    // --- ball tab
    std::vector<BallShopObject *> allBallItem;
    int selectedBallId = 1;
    std::optional<ShopItem> selectedBallItem; // none until a tile is chosen
    std::vector<ShopItem> listBallItem;
    hr::Node *ballList = nullptr;
    hr::Text *ballDescription = nullptr;
    hr::Button *btnBallUnlock = nullptr;
    hr::Button *btnBallUnlockAds = nullptr;
    hr::Button *btnBallSelect = nullptr;
    hr::Node *objBallSelected = nullptr;

    // --- road tab
    std::vector<RoadShopObject *> allRoadItem;
    int selectedRoadId = 1;
    std::optional<ShopItem> selectedRoadItem;
    std::vector<ShopItem> listRoadItem;
    hr::Node *roadList = nullptr;
    hr::Text *roadDescription = nullptr;
    hr::Image *demoRoadItem = nullptr;
    hr::Button *btnRoadUnlock = nullptr;
    hr::Button *btnRoadUnlockAds = nullptr;
    hr::Button *btnRoadSelect = nullptr;
    hr::Node *objRoadSelected = nullptr;

    // --- treasure tab
    std::vector<ShopObject *> allShopItem;
    std::vector<ShopItem> listTreasureItem;
    hr::Node *shopList = nullptr;
    std::optional<ShopItem> vipItem; // none until the tab is first built
    hr::Button *btnPayVIP = nullptr;
    hr::Text *lbVIPPrice = nullptr;
    hr::Node *titleDiamond = nullptr;
    hr::Node *titleGold = nullptr;
    hr::Node *titleLive = nullptr;
    bool isFirstLoadTreasureShop = true;

    // --- the three tabs
    hr::Node *ballShopTrans = nullptr;
    hr::Node *roadShopTrans = nullptr;
    hr::Node *treasureShopTrans = nullptr;
    hr::Node *currentCenter = nullptr; // the tab in front
    bool isMoving = false;

    ShopManager();
    ~ShopManager() override;

    // Takes the instance, builds the page's parts when the scene gives only the node, and waits
    // off screen to the right.
    void Awake() override;
    // The first frame: pools, buttons, the treasure tab in front, then the three tabs built.
    void Start() override;

    // After 0.2 s, a tap's worth of the tab button of `shopType` (BALL, ROAD, TREASURE).
    void ShowShop(ShopType shopType);
    // Rebuilds the tab in front.
    void ReloadCurrShop();
    // The ball preview follows the ball tab.
    void CheckShow3DBall();
    // Every tile and row back to its pool.
    void BackupItem();

    // --- tile tabs
    void LoadBallShop();
    void LoadRoadShop();
    // Takes the price of `item` (GOLD, DIAMOND or LIVE) or opens the currency shop on it; true
    // when paid.
    bool Pay(const ShopItem &item);
    void OnBallUnlockAdsDone();
    void OnRoadUnlockAdsDone();
    // The controls of the chosen ball or road (first rule that holds): current, unlocked, locked
    // by advert, by achievement, by price.
    void ShowBallControls(const ShopItem &row, int id);
    void ShowRoadControls(const ShopItem &row, int id);

    // --- treasure tab
    void LoadTreasureShop();
    void BtnPayVIP_Click();

    // --- tab slide
    void Transition(hr::Node *from, hr::Node *to, bool forward);
    void SetButton(ShopType type);
    void SetMoveTime(float seconds) { moveTime_ = seconds; }
    void OnMoveDone();

    // --- buttons
    void BtnBall_Click();
    void BtnRoad_Click();
    void BtnTreasure_Click();
    void BtnBallUnlock_Click();
    void BtnBallUnlockADS_Click();
    void BtnBallSelect_Click();
    void BtnRoadUnlock_Click();
    void BtnRoadUnlockADS_Click();
    void BtnRoadSelect_Click();
    // Completions of the unlock adverts, for the ball or road id chosen when it was asked for.
    static void uBall(bool completed, const std::string &advertiser, int ballId);
    static void uRoad(bool completed, const std::string &advertiser, int roadId);

    // The home screen is up with its shop panel in front, and the live shop shows `tab`.
    [[nodiscard]] static bool IsTabInFront(const hr::Node *tab);

private:
    void BindParts();
    void UnlockChosen(bool ball);
    // The unlock steps for ball (or road) `id`: nothing when it is owned already.
    void UnlockItem(bool ball, int id);
    void SelectChosen(bool ball);
    void UnlockByAdvert(bool ball);
    hr::Routine _ShowShop(ShopType shopType);
    hr::Routine _MoveDone(float seconds);

    float moveTime_ = animationTime;
    bool started_ = false;
};
