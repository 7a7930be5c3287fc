// ShopManager: the treasure tab: its rows under section titles, and the VIP offer.

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/services/Numbers.h"
#include "platform/ui/RectTransform.h"
#include "shop/InAppPurchaser.h"
#include "shop/ShopManager.h"
#include "shop/ShopManager_detail.h"
#include "shop/ShopObject.h"
#include "songs/audio/SoundManager.h"

using namespace shop_detail;

namespace {

// Distance from one row to the next inside a section, before scaling; each use below multiplies it
// by the width ratio.
constexpr float kRowPitch = ShopManager::shopItemHeight + ShopManager::shopItemDistance;
// Half of what a title takes less than a row: titles sit that much above a row's place.
constexpr float kTitleLift = 0.5f * (kRowPitch - ShopManager::titleDistance);

void PlaceTitle(hr::Node *title, float y, float ratio) {
    if (!title)
        return;
    title->SetActive(true);
    title->SetLocalScale(glm::vec3(ratio));
    title->SetLocalPosition({0.0f, y, 0.0f});
}

} // namespace

// Rebuilds the tab from the catalogue: filters the rows, sizes the list, recycles the old rows,
// places the new ones from the top down and then fills the VIP offer. A title is placed where the
// currency changes from diamonds to gold or from gold to lives, so the catalogue must list the
// packs in that order.
void ShopManager::LoadTreasureShop() {
    const float R = GSetting::WidthRatio;
    const bool diamonds = RemoteCfg::GetBool(RemoteKey::ActiveDiamond);
    listTreasureItem.clear();
    for (const ShopItem &row : GSetting::ListShopItem)
        if (row.ShopType == ShopType::TREASURE && row.EarnType != Currency::VIP &&
            (diamonds || row.EarnType != Currency::DIAMOND))
            listTreasureItem.push_back(row);
    const int n = static_cast<int>(listTreasureItem.size());

    const float H = kRowPitch * R * static_cast<float>(n) + 600 * R;
    float parentHeight = 0;
    if (shopList) {
        hr::RectTransform::Of(*shopList).SetHeight(H);
        if (hr::Node *window = shopList->Parent())
            parentHeight = hr::RectTransform::Of(*window).Size().y;
    }
    // With both rectangles centred on their origins this brings the list's top edge to the
    // window's: a window of 1000 and a list of 1600 give 500 - 800 = -300, and -300 + 800 = 500.
    const float P = 0.5f * parentHeight - 0.5f * H;
    hr::Log::Info("listHeight: {} - {}", hr::FormatShortest(H), hr::FormatShortest(P));
    // Only the first load moves the list; a reload leaves it where the player scrolled it.
    if (isFirstLoadTreasureShop) {
        isFirstLoadTreasureShop = false;
        if (shopList)
            shopList->SetLocalPosition({0.0f, P, 0.0f});
    }
    Recycle(allShopItem);

    // Where a row's upper edge would touch the list's top; the first title goes here, raised by
    // the lift.
    const float T = 0.5f * (H - shopItemHeight * R);
    if (diamonds) {
        PlaceTitle(titleDiamond, T + kTitleLift * R, R);
    } else {
        Show(titleDiamond, false);
        PlaceTitle(titleGold, T + kTitleLift * R, R);
    }
    float Y = T - titleDistance * R;
    for (int i = 0; i < n; ++i) {
        const ShopItem &row = listTreasureItem[static_cast<size_t>(i)];
        if (i > 0) {
            const Currency before = listTreasureItem[static_cast<size_t>(i - 1)].EarnType;
            hr::Node *title = row.EarnType == Currency::GOLD && before == Currency::DIAMOND ? titleGold
                              : row.EarnType == Currency::LIVE && before == Currency::GOLD  ? titleLive
                                                                                            : nullptr;
            // Moves this row and the later ones down, which leaves the title midway between its
            // neighbours. With R = 1, a pitch of 200 and a title distance of 100, a row at 0 is
            // followed by the title at -150 and the next row at -300.
            if (title) {
                PlaceTitle(title, Y - kRowPitch * R * static_cast<float>(i) + kTitleLift * R, R);
                Y -= titleDistance * R;
            }
        }
        hr::Node *rowNode =
            hr::Engine::Get().Pools().Spawn(kShopTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), shopList);
        ShopObject *shopRow = rowNode ? rowNode->GetComponent<ShopObject>() : nullptr;
        if (!shopRow) {
            hr::Log::Error("ShopManager::LoadTreasureShop: no row from '{}'; the tab stops at row {}", kShopTemplate, i);
            if (rowNode)
                hr::Engine::Get().Pools().Recycle(rowNode);
            return;
        }
        rowNode->SetLocalScale(glm::vec3(R));
        rowNode->SetLocalPosition({0.0f, Y - kRowPitch * R * static_cast<float>(i), 0.0f});
        // Init names the row and picks its buttons and picture from itemInfor, so the data must be
        // in place first.
        shopRow->itemInfor = row;
        shopRow->Init(false);
        if (i < n - 1) {
            const Currency next = listTreasureItem[static_cast<size_t>(i + 1)].EarnType;
            // The same two changes that bring a title on the next pass; Line_2 is hidden just
            // above a title.
            const bool groupEnds = (row.EarnType == Currency::DIAMOND && next == Currency::GOLD) ||
                                   (row.EarnType == Currency::GOLD && next == Currency::LIVE);
            Show(rowNode->Find("Support/Line_2"), !groupEnds);
        }
        allShopItem.push_back(shopRow);
    }

    // VIP rows were left out of the list above; the first one, whatever its shop type, is kept for
    // BtnPayVIP_Click.
    vipItem.reset();
    for (const ShopItem &row : GSetting::ListShopItem)
        if (row.EarnType == Currency::VIP) {
            vipItem = row;
            break;
        }
    if (!vipItem) {
        hr::Log::Warning("ShopManager::LoadTreasureShop: the catalogue has no VIP row; the VIP offer is hidden");
        Show(btnPayVIP, false);
        return;
    }
    Show(btnPayVIP, true);
    SetText(lbVIPPrice, "$" + hr::FormatShortest(vipItem->Price));
    if (PlayerData::Instance && PlayerData::Instance->IsVIP && btnPayVIP)
        SetWhite(btnPayVIP->node().GetComponent<hr::Image>(), 0.5f);
}

// The tap is reported before the VIP check, so taps by a player who is VIP already are counted
// too, but buy nothing.
void ShopManager::BtnPayVIP_Click() {
    AnalyticHelper::Button_Click("shop_treasure_pay_vip");
    if (PlayerData::Instance && PlayerData::Instance->IsVIP)
        return;
    SoundManager::Play(SoundKey::BUY);
    if (InAppPurchaser *purchases = InAppPurchaser::instance; purchases && vipItem)
        purchases->BuyItem(*vipItem);
}
