#pragma once
// The item shop (balls, roads and the treasure tab).
// Until it is built, it keeps the class-wide instance, the tabs and markers other screens read,
// and records the calls made to it.

#include "platform/engine/Component.h"

class ShopManager : public hr::Component {
public:
    static inline ShopManager *Instance = nullptr;
    int ballUnlockAdsDoneCalls = 0;
    int roadUnlockAdsDoneCalls = 0;
    int loadTreasureShopCalls = 0;
    // The tab in front, and the three tabs.
    hr::Node *currentCenter = nullptr;
    hr::Node *ballShopTrans = nullptr;
    hr::Node *roadShopTrans = nullptr;
    hr::Node *treasureShopTrans = nullptr;
    // The select buttons of the chosen tiles and the markers that replace them once selected.
    hr::Node *btnBallSelect = nullptr;
    hr::Node *objBallSelected = nullptr;
    hr::Node *btnRoadSelect = nullptr;
    hr::Node *objRoadSelected = nullptr;

    ShopManager() {
        if (!Instance)
            Instance = this;
    }
    ~ShopManager() override {
        if (Instance == this)
            Instance = nullptr;
    }
    // The unlock advert of the selected ball or road has paid.
    void OnBallUnlockAdsDone() { ++ballUnlockAdsDoneCalls; }
    void OnRoadUnlockAdsDone() { ++roadUnlockAdsDoneCalls; }
    void LoadTreasureShop() { ++loadTreasureShopCalls; }

    // The home screen is up with its shop panel in front, and the live shop shows `tab`.
    [[nodiscard]] static bool IsTabInFront(const hr::Node *tab);
};
