#pragma once
// One ball tile of the item shop's ball tab: the ball's picture, a border that marks the chosen
// tile, and a padlock while the ball is not owned. Tapping the tile chooses it (OnSelect).
//
// The tile is pooled: its button is bound once, when the tile object is made; Init fills it
// anew from itemInfor each time the page takes it.
//
// Template (kBallTemplate of the page): the tile's own Button, children "Item", "Border", "Lock".

#include "platform/engine/Component.h"
#include "shop/ShopItem.h"

namespace hr {
class Button;
class Image;
} // namespace hr

class BallShopObject : public hr::Component {
public:
    ShopItem itemInfor; // set by the page before Init
    hr::Image *imgItem = nullptr;
    hr::Image *imgBorder = nullptr;
    hr::Node *lockObj = nullptr;
    hr::Button *btnSelect = nullptr;
    int itemId = 1;
    bool isLock = true;

    void Awake() override;
    void Init();
    // Locked: picture and border white at alpha 0.5, padlock shown; owned: alpha 1.
    void CheckLockItem();
    // The chosen tile's border is "ball_border_active"; the others' is invisible.
    void LoadArrow();
    // Chooses this tile and shows the controls that fit it.
    void OnSelect();
};
