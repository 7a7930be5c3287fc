/*
 * Fills one road tile and keeps its lock look and border in step with the profile and the shop's
 * selection. Awake binds the tap once, while Init takes the item the page put in itemInfor and
 * derives itemId, which the other methods rely on. A tap stores the choice in the ShopManager, has
 * the tiles redraw their borders, then hands over to ShowRoadControls.
 */
#include "shop/RoadShopObject.h"

#include "core/PlayerData.h"
#include "shop/ShopManager.h"
#include "shop/ShopManager_detail.h"

#include <algorithm>
#include <string>

using namespace shop_detail;

void RoadShopObject::Awake() {
    btnSelect = node().GetComponent<hr::Button>();
    if (btnSelect)
        btnSelect->onClick.AddListener(this, [this] { OnSelect(); });
}

void RoadShopObject::Init() {
    imgItem = Bind<hr::Image>("Item");
    imgBorder = Bind<hr::Image>("Border");
    lockObj = Bind<hr::Node>("Lock");
    itemId = ShopItem::Truncate(itemInfor.Earn);
    node().SetName("road-" + std::to_string(itemId)); // a tile is found by its item
    SetSprite(imgItem, HomeAtlas(), "road_" + std::to_string(itemId - 1));
    CheckLockItem();
    LoadBorder();
}

void RoadShopObject::CheckLockItem() {
    const PlayerData *profile = PlayerData::Instance;
    // Without a profile the road counts as locked.
    isLock = !profile || std::find(profile->UnlockedRoad.begin(), profile->UnlockedRoad.end(), itemId) ==
                             profile->UnlockedRoad.end();
    SetWhite(imgItem, isLock ? 0.5f : 1.0f);
    Show(lockObj, isLock);
}

void RoadShopObject::LoadBorder() {
    ShopManager *shop = ShopManager::Instance;
    if (!shop || itemId != shop->selectedRoadId) {
        SetSprite(imgBorder, UiAtlas(), "transparent");
        return;
    }
    SetSprite(imgBorder, UiAtlas(), "road_border");
    // Reads the profile again, so a road unlocked since Init loses its padlock here, and the large
    // picture below uses the fresh isLock.
    CheckLockItem();
    SetWhite(shop->demoRoadItem, isLock ? 0.5f : 1.0f);
    if (shop->demoRoadItem)
        if (hr::Node *parent = shop->demoRoadItem->node().Parent())
            Show(parent->Find("Lock"), isLock);
}

void RoadShopObject::OnSelect() {
    ShopManager *shop = ShopManager::Instance;
    if (!shop)
        return;
    SetSprite(shop->demoRoadItem, UiAtlas(), "road_buy_" + std::to_string(itemId - 1));
    // Set before the loop, since LoadBorder compares each tile with this id; set later, the border
    // would stay on the old tile.
    shop->selectedRoadId = itemId;
    shop->selectedRoadItem = itemInfor;
    for (RoadShopObject *tile : shop->allRoadItem)
        tile->LoadBorder();
    shop->ShowRoadControls(itemInfor, itemId);
}
