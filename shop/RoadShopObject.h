#pragma once
// One road tile of the item shop's road tab: the road's picture, a border that marks the chosen
// tile, and a padlock while the road is not owned. Choosing a tile also shows its large picture
// (the page's demoRoadItem) with the padlock beside it while locked.
//
// The tile is pooled: its button is bound once, when the tile object is made.
//
// Template (kRoadTemplate of the page): the tile's own Button, children "Item", "Border", "Lock".

#include "platform/engine/Component.h"
#include "shop/ShopItem.h"

namespace hr {
class Button;
class Image;
} // namespace hr

class RoadShopObject : public hr::Component {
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
    // Locked: the picture white at alpha 0.5 (the border keeps its look), padlock shown.
    void CheckLockItem();
    // The chosen tile gets "road_border" and sets the large picture's lock look.
    void LoadBorder();
    void OnSelect();
};
