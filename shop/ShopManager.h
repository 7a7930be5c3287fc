#pragma once
// The item shop (balls and roads).
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class ShopManager : public hr::Component {
public:
    static inline ShopManager *Instance = nullptr;
    int ballUnlockAdsDoneCalls = 0;
    int roadUnlockAdsDoneCalls = 0;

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
};
