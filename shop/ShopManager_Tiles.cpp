// ShopManager: the ball and road tabs: building the tiles, the controls of the chosen tile,
// paying, unlocking (with a currency or one advert) and making an item current.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Pool.h"
#include "platform/services/Adverts.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "shop/BallShopObject.h"
#include "shop/RoadShopObject.h"
#include "shop/ShopManager.h"
#include "shop/ShopManager_detail.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>

using namespace shop_detail;

namespace {

// Rows of the tile pitch: a road tile is 230 wide, 20 apart.
constexpr float kRoadPitch = ShopManager::roadItemWidth + ShopManager::roadItemDistance;
// Local heights of the controls. The road height is used as it stands; the ball height is first
// divided by the width ratio in ShowBallControls.
constexpr float kRoadControlsY = -385;
constexpr float kBallControlsY = -680;

bool Owns(const std::vector<int> &owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

// Here and below, `ball` picks the ball data when true and the road data when false. Without a
// profile nothing counts as owned.
bool OwnsItem(bool ball, int id) {
    const PlayerData *profile = PlayerData::Instance;
    return profile && Owns(ball ? profile->UnlockedBall : profile->UnlockedRoad, id);
}

// Returns copies in catalogue order, so tiles built from them appear in the order of the
// catalogue's rows.
std::vector<ShopItem> RowsOf(ShopType type) {
    std::vector<ShopItem> rows;
    for (const ShopItem &row : GSetting::ListShopItem)
        if (row.ShopType == type)
            rows.push_back(row);
    return rows;
}

// The first catalogue row that gives ball (or road) `id`.
const ShopItem *RowGiving(Currency kind, int id) {
    // The currency must match as well as the number, since ball 3 and road 3 share an id. Earn is
    // a float and is truncated for the comparison. The pointer leads into ListShopItem, so it must
    // not be kept across a change to that list.
    for (const ShopItem &row : GSetting::ListShopItem)
        if (row.EarnType == kind && ShopItem::Truncate(row.Earn) == id)
            return &row;
    return nullptr;
}

void Place(hr::Node *control, glm::vec3 at) {
    if (control)
        control->SetLocalPosition(at);
}

// Lets buttons and texts be placed like plain nodes. Null passes through, and Place ignores it.
hr::Node *NodeOf(hr::Button *button) { return button ? &button->node() : nullptr; }
hr::Node *NodeOf(hr::Text *text) { return text ? &text->node() : nullptr; }

// Takes a node from the pool of `path`, puts it under `parent` and returns its Tile component.
// Null means that the spawn failed or the template lacks the component; the loaders then skip that
// row and go on.
template <class Tile> Tile *TakeTile(std::string_view path, hr::Node *parent) {
    hr::Node *tileNode = hr::Engine::Get().Pools().Spawn(path, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
    if (!tileNode)
        return nullptr;
    // A pooled node may still carry the scale of its last use.
    tileNode->SetLocalScale(glm::vec3(1.0f));
    Tile *tile = tileNode->GetComponent<Tile>();
    if (!tile) {
        hr::Log::Error("ShopManager: template '{}' has no tile component", path);
        // The node goes straight back, or it would stay under the list with no tile pointer
        // through which to recycle it later.
        hr::Engine::Get().Pools().Recycle(tileNode);
    }
    return tile;
}

// The controls of one tab, and the rule that shows exactly one of them.
struct Controls {
    // ShowBallControls and ShowRoadControls fill this struct by position. The three buttons have
    // the same type, so changing their order here without changing both callers would compile and
    // swap them.
    hr::Button *unlock, *unlockAds, *select;
    hr::Node *selected;
    hr::Text *description;
};

enum class ControlState { Current, Unlocked, LockedByAdvert, LockedByAchievement, LockedByPrice };

// Ownership is tested before the price, so an owned advert item offers selection, not another
// advert. If ball 3 is owned, CurrBall 3 gives Current and CurrBall 1 gives Unlocked; if it isn't
// owned, the price type decides.
ControlState StateOf(const ShopItem &row, int id, bool ball) {
    const PlayerData *profile = PlayerData::Instance;
    // The 0 used without a profile decides nothing, because OwnsItem is then false.
    const int current = profile ? (ball ? profile->CurrBall : profile->CurrRoad) : 0;
    if (OwnsItem(ball, id))
        return id == current ? ControlState::Current : ControlState::Unlocked;
    if (row.PriceType == Currency::ADS)
        return ControlState::LockedByAdvert;
    if (row.PriceType == Currency::AV)
        return ControlState::LockedByAchievement;
    return ControlState::LockedByPrice;
}

// Shows the control of `state`, placed at `at` (road tab: only the unlock buttons move).
void ShowControls(const Controls &c, const ShopItem &row, ControlState state, glm::vec3 at, bool placeAll) {
    // These three are hidden up front, so a case only turns on the one it needs. The two unlock
    // buttons are set in each case.
    Show(c.select, false);
    Show(c.selected, false);
    Show(c.description, false);
    // Moves a control when placeAll is set, as for the ball tab, or when the case passes `always`,
    // as the two unlock buttons do. Otherwise it keeps its present position.
    auto place = [&](hr::Node *control, bool always) {
        if (placeAll || always)
            Place(control, at);
    };
    switch (state) {
    case ControlState::Current:
        Show(c.unlock, false);
        Show(c.unlockAds, false);
        Show(c.selected, true);
        place(c.selected, false);
        break;
    case ControlState::Unlocked:
        Show(c.unlock, false);
        Show(c.unlockAds, false);
        Show(c.select, true);
        place(NodeOf(c.select), false);
        break;
    case ControlState::LockedByAdvert:
        Show(c.unlock, false);
        Show(c.unlockAds, true);
        place(NodeOf(c.unlockAds), true);
        break;
    case ControlState::LockedByAchievement:
        Show(c.unlock, false);
        Show(c.unlockAds, false);
        Show(c.description, true);
        SetText(c.description, LocalizationManager::GetString("UNLOCK_BY_ACHI"));
        place(NodeOf(c.description), false);
        break;
    case ControlState::LockedByPrice:
        Show(c.unlockAds, false);
        Show(c.unlock, true);
        place(NodeOf(c.unlock), true);
        if (c.unlock) {
            std::string_view icon = row.PriceType == Currency::GOLD      ? "icon_gold"
                                    : row.PriceType == Currency::DIAMOND ? "icon_diamond"
                                    : row.PriceType == Currency::LIVE    ? "icon_live"
                                                                         : std::string_view();
            // A price type other than these three has no icon here, and the button keeps the
            // sprite it had.
            if (!icon.empty())
                SetSprite(ChildOf<hr::Image>(&c.unlock->node(), "Icon"), UiAtlas(), icon);
            SetText(ChildOf<hr::Text>(&c.unlock->node(), "Value"), hr::FormatShortest(row.Price));
        }
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building the tabs

void ShopManager::LoadBallShop() {
    listBallItem = RowsOf(ShopType::BALL);
    // The old tiles go back before new ones are taken, so the pool can hand out the same nodes
    // again.
    Recycle(allBallItem);
    for (const ShopItem &row : listBallItem) {
        BallShopObject *tile = TakeTile<BallShopObject>(kBallTemplate, ballList);
        if (!tile)
            continue;
        // A pooled tile may still hold the row of its last use, so the new row goes in before Init
        // runs.
        tile->itemInfor = row;
        tile->Init();
        allBallItem.push_back(tile);
    }
    const int current = PlayerData::Instance ? PlayerData::Instance->CurrBall : 0;
    // Chooses the tile of the ball in use, stopping at the first match if several rows give it.
    // When no tile matches, this loop chooses nothing.
    for (BallShopObject *tile : allBallItem)
        if (ShopItem::Truncate(tile->itemInfor.Earn) == current) {
            tile->OnSelect();
            break;
        }
}

void ShopManager::LoadRoadShop() {
    listRoadItem = RowsOf(ShopType::ROAD);
    const float n = static_cast<float>(listRoadItem.size());
    // Each tile takes a pitch of 230 + 20 = 250, and 60 is added for the ends: four rows give 250
    // * 4 + 60 = 1060.
    const float w = kRoadPitch * n + 60;
    if (roadList) {
        hr::RectTransform::Of(*roadList).SetWidth(w);
        // For a list centred on this position the width cancels out: its left edge lies at 30 -
        // ScreenWidth / 2, which is 30 inside the left edge of a centred screen, however many rows
        // there are.
        roadList->SetLocalPosition({0.5f * (w - GSetting::ScreenWidth) + 30, 0.0f, 0.0f});
    }
    Recycle(allRoadItem);
    for (size_t i = 0; i < listRoadItem.size(); ++i) {
        RoadShopObject *tile = TakeTile<RoadShopObject>(kRoadTemplate, roadList);
        if (!tile)
            continue;
        // Positions run from the middle of the list. With four rows and w = 1060, tile 0 is at 0.5
        // * (230 - 1060) + 30 = -385, and the next ones at -135, 115 and 365. The index counts
        // rows, not tiles, so a row whose tile could not be made leaves a gap.
        tile->node().SetLocalPosition({0.5f * (roadItemWidth - w) + 30 + kRoadPitch * static_cast<float>(i), 0, 0});
        tile->itemInfor = listRoadItem[i];
        tile->Init();
        allRoadItem.push_back(tile);
    }
    const int current = PlayerData::Instance ? PlayerData::Instance->CurrRoad : 0;
    for (RoadShopObject *tile : allRoadItem)
        if (ShopItem::Truncate(tile->itemInfor.Earn) == current) {
            tile->OnSelect();
            break;
        }
}

void ShopManager::ShowBallControls(const ShopItem &row, int id) {
    // A ratio of zero or less counts as 1, which avoids a division by zero. With a ratio of 1.25
    // the controls sit at -680 / 1.25 = -544.
    const float ratio = GSetting::WidthRatio > 0 ? GSetting::WidthRatio : 1.0f;
    ShowControls({btnBallUnlock, btnBallUnlockAds, btnBallSelect, objBallSelected, ballDescription}, row,
                 StateOf(row, id, true), {0.0f, kBallControlsY / ratio, 0.0f}, true);
}

void ShopManager::ShowRoadControls(const ShopItem &row, int id) {
    ShowControls({btnRoadUnlock, btnRoadUnlockAds, btnRoadSelect, objRoadSelected, roadDescription}, row,
                 StateOf(row, id, false), {0.0f, kRoadControlsY, 0.0f}, false);
}

// ---------------------------------------------------------------------------------------------
// Paying and unlocking

bool ShopManager::Pay(const ShopItem &item) {
    // Only these three currencies can be debited. Any other price type, such as ADS or AV, is
    // refused before a balance is touched.
    if (item.PriceType != Currency::GOLD && item.PriceType != Currency::DIAMOND && item.PriceType != Currency::LIVE)
        return false;
    return UISupport::Debit(item.PriceType, item.Price);
}

void ShopManager::BtnBallUnlock_Click() {
    // The sound and the event come first, so they accompany each click, even one for which
    // UnlockChosen then does nothing.
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_ball_unlock");
    UnlockChosen(true);
}

void ShopManager::BtnRoadUnlock_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_road_unlock");
    UnlockChosen(false);
}

void ShopManager::UnlockChosen(bool ball) {
    const std::optional<ShopItem> &row = ball ? selectedBallItem : selectedRoadItem;
    const int id = ball ? selectedBallId : selectedRoadId;
    // The order of the tests matters: Pay takes the price, so it comes last, after a tile is known
    // to be chosen and not yet owned.
    if (!row || OwnsItem(ball, id) || !Pay(*row))
        return;
    UnlockItem(ball, id);
}

void ShopManager::BtnBallUnlockADS_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_ball_unlock_ads");
    UnlockByAdvert(true);
}

void ShopManager::BtnRoadUnlockADS_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_road_unlock_ads");
    UnlockByAdvert(false);
}

void ShopManager::UnlockByAdvert(bool ball) {
    // The row tells whether a tile was chosen. The id can't, since it starts at 1 before any
    // choice.
    const bool chosen = ball ? selectedBallItem.has_value() : selectedRoadItem.has_value();
    const int id = ball ? selectedBallId : selectedRoadId;
    // Checked before the advert is shown, so the player doesn't watch one for an item already
    // owned.
    if (!chosen || OwnsItem(ball, id))
        return;
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("ShopManager: no advert service; the unlock advert is not shown");
        return;
    }
    // The advert pays for the tile chosen now, whatever is chosen when it ends.
    adverts->ShowRewarded([ball, id](bool completed, const std::string &advertiser) {
        // The callback holds only the flag and the id, not `this`, so it can still run after the
        // page that asked has been destroyed.
        if (ball)
            uBall(completed, advertiser, id);
        else
            uRoad(completed, advertiser, id);
    });
}

void ShopManager::uBall(bool completed, const std::string &advertiser, int ballId) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (!completed)
        return;
    // Instance is looked up when the advert ends, not when it was asked for. The unlock needs only
    // the id, so the page that is live by then can carry it out.
    if (ShopManager *shop = Instance)
        shop->UnlockItem(true, ballId);
    else
        hr::Log::Info("ShopManager: the item shop is gone; ball {} is not unlocked", ballId);
}

void ShopManager::uRoad(bool completed, const std::string &advertiser, int roadId) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (!completed)
        return;
    if (ShopManager *shop = Instance)
        shop->UnlockItem(false, roadId);
    else
        hr::Log::Info("ShopManager: the item shop is gone; road {} is not unlocked", roadId);
}

void ShopManager::OnBallUnlockAdsDone() {
    if (selectedBallItem)
        UnlockItem(true, selectedBallId);
}

void ShopManager::OnRoadUnlockAdsDone() {
    if (selectedRoadItem)
        UnlockItem(false, selectedRoadId);
}

// The common last step of the currency and advert paths. It takes no payment itself, so a caller
// must have settled that first. The profile, the achievement counter, the tiles and the purchase
// event are then updated in turn.
void ShopManager::UnlockItem(bool ball, int id) {
    PlayerData *profile = PlayerData::Instance;
    if (!profile || OwnsItem(ball, id))
        return; // owned already: no second purchase is counted
    // The controls belong to the tile chosen now. If the advert was for ball 3 and ball 5 has been
    // chosen since, ball 5's buttons must stay as they are.
    if (id == (ball ? selectedBallId : selectedRoadId)) {
        Show(ball ? btnBallUnlock : btnRoadUnlock, false);
        Show(ball ? btnBallUnlockAds : btnRoadUnlockAds, false);
        Show(ball ? btnBallSelect : btnRoadSelect, true);
    }
    // The profile changes before the tiles are refreshed below, so that they can draw the new
    // ownership.
    if (ball)
        profile->UnlockBall(id);
    else
        profile->UnlockRoad(id);
    const AchievementType counter = ball ? AchievementType::BUY_BALL : AchievementType::BUY_ROAD;
    // The owned test above has already returned for a repeat, so the counter rises by one per
    // newly unlocked item.
    if (AchievementData::Instance)
        AchievementData::SetInt(counter, AchievementData::GetInt(counter) + 1);
    if (ball)
        for (BallShopObject *tile : allBallItem)
            tile->LoadArrow();
    else
        for (RoadShopObject *tile : allRoadItem)
            tile->LoadBorder();
    const Currency kind = ball ? Currency::BALL : Currency::ROAD;
    // The event takes name and price from the first catalogue row that gives the item, which may
    // differ from the chosen row if several give it. With no such row the unlock stands and no
    // event is sent.
    if (const ShopItem *row = RowGiving(kind, id))
        AnalyticHelper::Item_Buy(row->Name, CurrencyName(kind), row->Price, row->PriceType);
}

// ---------------------------------------------------------------------------------------------
// Making an item current

void ShopManager::BtnBallSelect_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("shop_ball_select");
    SelectChosen(true);
}

void ShopManager::BtnRoadSelect_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("shop_road_select");
    SelectChosen(false);
}

void ShopManager::SelectChosen(bool ball) {
    PlayerData *profile = PlayerData::Instance;
    const bool chosen = ball ? selectedBallItem.has_value() : selectedRoadItem.has_value();
    const int id = ball ? selectedBallId : selectedRoadId;
    // Ownership is tested again here, so a click can't make a locked item current whatever the
    // button showed.
    if (!profile || !chosen || !OwnsItem(ball, id))
        return;
    if (ball)
        profile->SetCurrBall(id);
    else
        profile->SetCurrRoad(id);
    // Swaps the button for the "selected" mark directly, without rebuilding the tab.
    Show(ball ? btnBallSelect : btnRoadSelect, false);
    Show(ball ? objBallSelected : objRoadSelected, true);
    const Currency kind = ball ? Currency::BALL : Currency::ROAD;
    if (const ShopItem *row = RowGiving(kind, id))
        AnalyticHelper::Item_Usage(row->Name, CurrencyName(kind));
}
