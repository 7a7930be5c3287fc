/*
 * Fills a ball tile from its shop item and keeps its look in step with ownership and choice. Init
 * takes the item id from Earn, and that id then picks the picture and is looked up in
 * UnlockedBall. The choice lives in ShopManager, so OnSelect writes it there first and then has
 * the tiles redraw their borders from it.
 */
#include "shop/BallShopObject.h"

#include "core/PlayerData.h"
#include "shop/ShopManager.h"
#include "shop/ShopManager_detail.h"

#include <algorithm>
#include <string>

using namespace shop_detail;

void BallShopObject::Awake() {
    btnSelect = node().GetComponent<hr::Button>();
    if (btnSelect)
        btnSelect->onClick.AddListener(this, [this] { OnSelect(); });
}

void BallShopObject::Init() {
    imgItem = Bind<hr::Image>("Item");
    imgBorder = Bind<hr::Image>("Border");
    lockObj = Bind<hr::Node>("Lock");
    itemId = ShopItem::Truncate(itemInfor.Earn);
    node().SetName("ball-" + std::to_string(itemId)); // a tile is found by its item
    SetSprite(imgItem, UiAtlas(), "ball_" + std::to_string(itemId));
    CheckLockItem();
    // Comes after CheckLockItem, which would make an unchosen tile's border visible again.
    LoadArrow();
}

void BallShopObject::CheckLockItem() {
    const PlayerData *profile = PlayerData::Instance;
    isLock = !profile || std::find(profile->UnlockedBall.begin(), profile->UnlockedBall.end(), itemId) ==
                             profile->UnlockedBall.end();
    const float alpha = isLock ? 0.5f : 1.0f;
    SetWhite(imgItem, alpha);
    SetWhite(imgBorder, alpha);
    Show(lockObj, isLock);
}

void BallShopObject::LoadArrow() {
    const ShopManager *shop = ShopManager::Instance;
    if (shop && itemId == shop->selectedBallId) {
        SetSprite(imgBorder, HomeAtlas(), "ball_border_active");
        // Being unchosen left the border at alpha 0; this puts back 1 for an owned ball or 0.5 for
        // a locked one.
        CheckLockItem();
    } else {
        SetWhite(imgBorder, 0.0f);
        SetSprite(imgBorder, HomeAtlas(), "ball_border");
    }
}

void BallShopObject::OnSelect() {
    ShopManager *shop = ShopManager::Instance;
    if (!shop)
        return;
    shop->selectedBallId = itemId;
    shop->selectedBallItem = itemInfor;
    for (BallShopObject *tile : shop->allBallItem)
        tile->LoadArrow();
    shop->ShowBallControls(itemInfor, itemId);
}
