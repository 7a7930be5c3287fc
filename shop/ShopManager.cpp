#include "shop/ShopManager.h"

#include "menus/HomeController.h"

bool ShopManager::IsTabInFront(const hr::Node *tab) {
    const HomeController *home = HomeController::Instance;
    if (!home || !home->shopTrans || home->currentCenter != home->shopTrans)
        return false;
    return Instance && tab && Instance->currentCenter == tab;
}
