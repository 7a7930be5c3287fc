#pragma once
// The home screen of the whole game with a small shop catalogue of the test's own, for the tests
// of the item shop, the currency shop and the purchase facade, and the scripted store success
// that other shop tests build on.

#include "core/GSetting.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/InAppPurchaser.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "tests/shop/HomeScreenFixture.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr::test {

// A catalogue row.
inline ShopItem Row(int id, Currency earnType, float earn, Currency priceType, float price, ShopType shop,
                    std::string name = "") {
    return ShopItem{.Id = id,
                    .Name = name.empty() ? "row " + std::to_string(id) : std::move(name),
                    .EarnType = earnType,
                    .Earn = earn,
                    .PriceType = priceType,
                    .Price = price,
                    .ShopType = shop};
}

// The local store's next purchase succeeds. The facade lists the products of the catalogues as
// they are now first, so a row or sale pack set up by the test is on sale.
inline void ScriptStoreSuccess(ServiceSet &services) {
    if (InAppPurchaser *facade = InAppPurchaser::instance)
        facade->Init();
    services.purchases().ScriptNext(PurchaseOutcome::Purchased);
}

class ShopFixture : public HomeScreenFixture {
protected:
    ShopFixture() {
        shop = ShopManager::Instance;
        GSetting::ListShopItem = {
            Row(1, Currency::BALL, 1, Currency::NONE, 0, ShopType::BALL, "Classic"),
            Row(2, Currency::BALL, 2, Currency::GOLD, 250, ShopType::BALL, "Lemon"),
            Row(3, Currency::BALL, 3, Currency::DIAMOND, 99.5f, ShopType::BALL, "Ocean"),
            Row(4, Currency::BALL, 4, Currency::ADS, 1, ShopType::BALL, "Cherry"),
            Row(5, Currency::BALL, 5, Currency::AV, 0, ShopType::BALL, "Star"),
            Row(6, Currency::BALL, 6, Currency::LIVE, 5, ShopType::BALL, "Lava"),
            Row(21, Currency::ROAD, 1, Currency::NONE, 0, ShopType::ROAD, "Classic Road"),
            Row(22, Currency::ROAD, 2, Currency::GOLD, 800, ShopType::ROAD, "Sunset Road"),
            Row(23, Currency::ROAD, 3, Currency::ADS, 1, ShopType::ROAD, "Ice Road"),
            Row(24, Currency::ROAD, 4, Currency::DIAMOND, 30, ShopType::ROAD, "Neon Road"),
            Row(41, Currency::GOLD, 500, Currency::DIAMOND, 10, ShopType::TREASURE, "Pile of Gold"),
            Row(42, Currency::GOLD, 3000, Currency::USD, 4.99f, ShopType::TREASURE, "Bag of Gold"),
            Row(47, Currency::LIVE, 5, Currency::GOLD, 300, ShopType::TREASURE, "Five Lives"),
            Row(48, Currency::LIVE, 15, Currency::DIAMOND, 10, ShopType::TREASURE, "Fifteen Lives"),
            Row(52, Currency::VIP, 1, Currency::USD, 14.99f, ShopType::TREASURE, "VIP"),
        };
        profile->SetIntValue("PlayerGold", 0);
        profile->SetIntValue("PlayerDiamond", 0);
        profile->SetIntValue("PlayerLive", 5);
        profile->UnlockedBall = {1};
        profile->UnlockedRoad = {1};
        profile->SetCurrBall(1);
        profile->SetCurrRoad(1);
        // The first visit of the day opens the daily gifts half a second on: closed, as a
        // player would, so it covers nothing.
        world->run().StepSeconds(0.7);
        if (world->ui().IsVisible("DailyReward/Window/0.BtnClose")) {
            Click("DailyReward/Window/0.BtnClose");
            world->run().StepSeconds(0.5);
        }
        world->services().analytics().Clear();
    }

    // The home screen brings its shop panel to the front, which rebuilds the tab in front.
    void OpenShopPanel() {
        if (HomeController::Instance->currentCenter == HomeController::Instance->shopTrans) {
            Click("Tabs/BtnHome");
            world->Step(2);
        }
        Click("Tabs/BtnShop");
        world->Step(2);
    }
    // A tab of the item shop to the front, its slide over.
    void ShowTab(std::string_view button) {
        Click("TabBar/" + std::string(button));
        world->run().StepSeconds(0.35);
    }
    // The receipt a new ball or road opens on the home screen, closed.
    void CloseReceipt() {
        world->run().StepSeconds(0.7);
        Click("ReceiveSpecial/Window/0.BtnClose");
        world->run().StepSeconds(0.5);
    }

    static bool Shown(const Node *node) { return node && node->ActiveInHierarchy(); }
    static bool Shown(const Button *button) { return button && button->node().ActiveInHierarchy(); }
    static bool Shown(const Text *text) { return text && text->node().ActiveInHierarchy(); }
    static bool Owns(const std::vector<int> &ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    std::vector<std::string> ButtonEvents() const {
        std::vector<std::string> names;
        for (const auto &e : world->services().analytics().Events())
            if (e.name == "button_click")
                if (const AnalyticsValue *v = e.Find("name"); v && std::holds_alternative<std::string>(*v))
                    names.push_back(std::get<std::string>(*v));
        return names;
    }

    ShopManager *shop = nullptr;
};

} // namespace hr::test
