// The currency shop and the purchase facade: pages by currency and the free page, the list's
// layout, buying from a row, the VIP offer through a scripted store, what the local store's
// refusal grants (nothing), the product list, and the remove-adverts popup.

#include "shop/PremiumShop.h"

#include "core/AchievementData.h"
#include "core/RemoteCfg.h"
#include "platform/ui/RectTransform.h"
#include "shop/GlobalSaleItem.h"
#include "shop/RemoveADS.h"
#include "shop/ShopObject.h"
#include "tests/shop/ShopFixture.h"

namespace hr::test {
namespace {

// Drives the currency shop and the purchase facade from the player's side. A test first puts rows,
// sales or remote values into static settings, because a page or product list is built from them
// when it opens or is initialised, and then taps a path in the interface or calls the facade. A
// purchase is answered within the steps that follow the request, so a check made before them sees
// it pending. Expected balances build on what the base fixture starts with.
class PremiumShopTest : public ShopFixture {
protected:
    PremiumShop &shopWindow() { return *PremiumShop::Instance; }
    // Gives the ids in the order the page holds its rows, so comparing with a list checks the
    // selection and the order together.
    std::vector<int> RowIds() {
        std::vector<int> ids;
        for (ShopObject *row : shopWindow().allShopItem)
            ids.push_back(row->itemInfor.Id);
        return ids;
    }
    void CloseShop() {
        // The window is still sliding in right after it opens; this wait lets it settle before the
        // close button is tapped, and the second one lets the closing finish.
        world->run().StepSeconds(0.3);
        Click("PremiumShop/Window/0.BtnClose");
        world->run().StepSeconds(0.3);
    }
};

} // namespace

TEST_F(PremiumShopTest, TheHeadersPlusOpensACurrencyPageLaidOutForItsRows) {
    // Rows are 215 high. Five make 1075, which fits the 1100 view, so the list stays centred at y
    // = 0; six make 1290, and half the surplus of 190 lowers it by 95 so that its top meets the
    // top of the view. The first row sits at half the height less half a row plus 10: 537.5 -
    // 107.5 + 10 = 440, and 645 - 107.5 + 10 = 547.5.
    struct Case {
        int rows;
        float height, listY, firstRowY;
    } cases[] = {
        {5, 1075, 0, 440},
        {6, 1290, -95, 547.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        GSetting::ListShopItem.clear();
        for (int i = 0; i < c.rows; ++i)
            GSetting::ListShopItem.push_back(
                Row(100 + i, Currency::GOLD, 100.0f * (i + 1), Currency::DIAMOND, 1, ShopType::TREASURE));
        Click("Header/GoldBar/BtnMore");
        ASSERT_TRUE(PremiumShop::IsWindowActive());
        EXPECT_EQ(shopWindow().currCurrency, Currency::GOLD);
        EXPECT_EQ(shopWindow().title->text, "GOLD");
        EXPECT_EQ(shopWindow().lbCurrency->text, std::to_string(profile->Gold));
        EXPECT_EQ(shopWindow().viewPort->LocalPosition(), glm::vec3(0, -95, 0));
        EXPECT_FLOAT_EQ(RectTransform::Of(*shopWindow().viewPort).Size().y, 1100);
        EXPECT_EQ(RectTransform::Of(shopWindow().popupBg->node()).Size(), glm::vec2(936, 1324));
        EXPECT_FLOAT_EQ(RectTransform::Of(*shopWindow().shopList).Size().y, c.height);
        EXPECT_FLOAT_EQ(shopWindow().shopList->LocalPosition().y, c.listY);
        ASSERT_EQ(shopWindow().allShopItem.size(), static_cast<size_t>(c.rows));
        EXPECT_FLOAT_EQ(shopWindow().allShopItem[0]->node().LocalPosition().y, c.firstRowY);
        EXPECT_FLOAT_EQ(shopWindow().allShopItem[1]->node().LocalPosition().y, c.firstRowY - 215);
        CloseShop();
        EXPECT_FALSE(PremiumShop::IsWindowActive());
        EXPECT_TRUE(shopWindow().allShopItem.empty()) << "the rows go back to their pool";
    }
}

TEST_F(PremiumShopTest, TheLifePageListsLivesTwentyFourHoursAndVIPAndARowIsBoughtThere) {
    GSetting::ListShopItem.push_back(Row(49, Currency::LIVE24H, 1, Currency::DIAMOND, 25, ShopType::TREASURE));
    // Row 47 costs 300, so 400 leaves 100, and the lives go from 5 to 10.
    profile->SetIntValue("PlayerGold", 400);
    Click("Header/LiveBar/BtnMore");
    world->run().StepSeconds(0.3); // slid in
    EXPECT_EQ(RowIds(), (std::vector<int>{47, 48, 52, 49}));
    EXPECT_EQ(shopWindow().lbCurrency->text, "5");
    Click("Background/ShopScroll/Viewport/ShopList/item-47/BtnPay");
    EXPECT_EQ(profile->Gold, 100);
    // The price is gone as soon as the tap returns; the lives are checked after this wait, which
    // covers the grant and the label that follows it.
    world->run().StepSeconds(1.5);
    EXPECT_EQ(profile->Live, 10);
    EXPECT_EQ(shopWindow().lbCurrency->text, "10") << "the balance label follows the grant";
    // A second short balance opens the shop on the other currency without closing it.
    Click("Background/ShopScroll/Viewport/ShopList/item-49/BtnPay");
    EXPECT_TRUE(PremiumShop::IsWindowActive());
    EXPECT_EQ(shopWindow().currCurrency, Currency::DIAMOND);
    EXPECT_EQ(RowIds(), (std::vector<int>{}));
    EXPECT_EQ(profile->Live, 10);
}

TEST_F(PremiumShopTest, TheFreePageLeavesOutOwnedItemsAndDiamondsWhileDiamondsAreOff) {
    GSetting::ListShopItem.push_back(Row(61, Currency::GOLD, 100, Currency::ADS, 1, ShopType::TREASURE));
    GSetting::ListShopItem.push_back(Row(62, Currency::DIAMOND, 3, Currency::ADS, 1, ShopType::TREASURE));
    GSetting::ListShopItem.push_back(Row(63, Currency::LIVE, 5, Currency::ADS, 1, ShopType::TREASURE));
    // Set before the page opens, as ownership is applied while its rows are chosen: the road stays
    // out of both expected lists.
    profile->UnlockedRoad = {1, 3}; // the advert road is owned
    for (int diamonds : {0, 1}) {
        SCOPED_TRACE(diamonds);
        RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDiamond] = RemoteValue(diamonds);
        // With NONE passed, the page picks its own currency: diamonds while they are on, gold
        // otherwise. Row 62 gives diamonds, so it is listed only in the first case.
        PremiumShop::Init(ShopType::FREE, Currency::NONE);
        EXPECT_TRUE(shopWindow().isFreeShop);
        EXPECT_EQ(shopWindow().title->text, "FREE ITEMS");
        EXPECT_EQ(shopWindow().currCurrency, diamonds ? Currency::DIAMOND : Currency::GOLD);
        EXPECT_EQ(RowIds(), diamonds ? (std::vector<int>{4, 61, 62, 63}) : (std::vector<int>{4, 61, 63}));
        CloseShop();
    }

    // The home screen's free-items button opens it; a claimed free gold pack shows as received.
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDiamond] = RemoteValue(0);
    Click("ObjHead/BtnFreeItem");
    world->run().StepSeconds(0.3);
    ASSERT_TRUE(shopWindow().isFreeShop);
    Click("Background/ShopScroll/Viewport/ShopList/item-61/BtnPayADS");
    world->services().adverts().FinishNow();
    world->Step(2);
    world->run().StepSeconds(1.5);
    EXPECT_EQ(profile->Gold, 100);
    ShopObject *gold = nullptr;
    // Searched afresh by id because the reload rebuilds the rows, so one found before the purchase
    // might no longer stand for item 61.
    for (ShopObject *row : shopWindow().allShopItem)
        if (row->itemInfor.Id == 61)
            gold = row;
    ASSERT_NE(gold, nullptr) << "the page is reloaded";
    EXPECT_TRUE(gold->lbReceived->node().ActiveSelf());
    EXPECT_FALSE(gold->btnPayADS->node().ActiveSelf());
}

TEST_F(PremiumShopTest, AScriptedStoreSuccessGrantsVIPOnceAndTheLocalStoresRefusalGrantsNothing) {
    OpenShopPanel();
    ASSERT_TRUE(shop->vipItem.has_value());
    // No store connected: the player sees nothing, nothing is granted, a line is logged.
    Click("TreasureShop/BtnPayVIP");
    world->Step(2);
    EXPECT_FALSE(profile->IsVIP);
    EXPECT_TRUE(world->log().Contains("no store is connected"));
    // A refused purchase must leave nothing pending, or the next tap on the same product could be
    // taken for a repeat.
    EXPECT_TRUE(InAppPurchaser::instance->Pending().empty());

    ScriptStoreSuccess(world->services());
    Click("TreasureShop/BtnPayVIP");
    // Between the tap and the store's answer the product id is held as pending; it ends in the
    // row's id, 52.
    EXPECT_EQ(InAppPurchaser::instance->Pending(), std::vector<std::string>{"com.pelmarin.tuvmek.pk52"});
    world->Step(2);
    EXPECT_TRUE(profile->IsVIP);
    EXPECT_FALSE(profile->IsAdsOn);
    EXPECT_FLOAT_EQ(shop->btnPayVIP->node().GetComponent<Image>()->color.a, 0.5f) << "the tab is rebuilt";
    const auto requests = world->services().purchases().Requests().size();
    Click("TreasureShop/BtnPayVIP");
    world->Step(2);
    EXPECT_EQ(world->services().purchases().Requests().size(), requests) << "a VIP player is not sold VIP again";
}

TEST_F(PremiumShopTest, ACompletionGrantsTheProductBoughtOnceAndASalePackByItsProductId) {
    GlobalSaleItem sale;
    sale.PackName = "Starter";
    sale.PriceIdNew = "com.hueroll.sale.starter";
    sale.EarnType = Currency::GOLD;
    sale.Earn = 700;
    sale.BonusType = Currency::BALL;
    sale.Bonus = 3;
    GSetting::ListGlobalSale = {sale};
    InAppPurchaser &facade = *InAppPurchaser::instance;
    ScriptStoreSuccess(world->services());
    facade.BuySale("com.hueroll.sale.starter");
    facade.BuySale("com.hueroll.sale.starter"); // asked twice before the store answers
    GSetting::ListGlobalSale.clear();            // and no longer on show when it does
    // An equal pack goes back before the store answers; a pointer into the old list would be stale
    // by then.
    GSetting::ListGlobalSale = {sale};
    world->Step(2);
    world->run().StepSeconds(1.5);
    EXPECT_EQ(profile->Gold, 700) << "granted once";
    EXPECT_TRUE(Owns(profile->UnlockedBall, 3));
    // The second BuySale sent no request of its own while the first was pending.
    EXPECT_EQ(world->services().purchases().Requests().size(), 1u);

    facade.BuyPackage("com.hueroll.unknown");
    world->Step(2);
    EXPECT_EQ(profile->Gold, 700) << "a product the store does not sell grants nothing";
    // The list is static and outlives the test; only EXPECT checks stand before this line, so it
    // is reached even when one fails.
    GSetting::ListGlobalSale.clear();
}

TEST_F(PremiumShopTest, ABoughtEventSongIsGrantedOnlyWhenItIsTheSongBeingUnlocked) {
    RemoteCfg::instance->RemoteDict[RemoteKey::SongEvent] = RemoteValue(
        std::string(R"([{"path":"prize.mp3","name":"Prize","iap":"event.prize"},{"path":"b.mp3","iap":"event.b"}])"));
    Song prize;
    prize.Path = "prize.mp3";
    prize.Name = "Prize";
    // The remote JSON links a product to a path, and the grant follows only if that path is this
    // song's: event.b leads to b.mp3 and gives nothing, event.prize leads to prize.mp3.
    GSetting::EventSongUnlocking = prize;
    auto owned = [this](std::string_view path) {
        return std::any_of(profile->UnlockedEventSong.begin(), profile->UnlockedEventSong.end(),
                           [&](const Song &s) { return s.Path == path; });
    };
    ScriptStoreSuccess(world->services());
    InAppPurchaser::instance->BuyPackage("event.b");
    world->Step(2);
    EXPECT_FALSE(owned("b.mp3")) << "not the song being unlocked";
    EXPECT_FALSE(owned("prize.mp3"));
    ScriptStoreSuccess(world->services());
    InAppPurchaser::instance->BuyPackage("event.prize");
    world->Step(2);
    EXPECT_TRUE(owned("prize.mp3"));
    GSetting::EventSongUnlocking.reset();
}

TEST_F(PremiumShopTest, TheProductListHoldsMoneyRowsThenSalesThenEventSongs) {
    GSetting::ListShopItem = {
        Row(3, Currency::GOLD, 500, Currency::USD, 0.99f, ShopType::TREASURE),
        Row(5, Currency::GOLD, 500, Currency::GOLD, 1, ShopType::TREASURE),
        Row(4, Currency::DIAMOND, 50, Currency::USD, 1.99f, ShopType::TREASURE),
    };
    GlobalSaleItem sale;
    sale.PriceIdNew = "sale.one";
    GSetting::ListGlobalSale = {sale};
    GSetting::ListSpecialOffer.clear();
    RemoteCfg::instance->RemoteDict[RemoteKey::SongEvent] =
        RemoteValue(std::string(R"([{"path":"a.mp3","iap":"event.a"},{"path":"b.mp3","iap":""},{"path":"c.mp3"}])"));
    InAppPurchaser::instance->Init();
    // Row 5 is priced in gold and is skipped, as are songs whose iap is blank or absent; the rest
    // keep their order within each group.
    EXPECT_EQ(InAppPurchaser::listProduct,
              (std::vector<std::string>{"com.pelmarin.tuvmek.pk3", "com.pelmarin.tuvmek.pk4", "sale.one", "event.a"}));
    EXPECT_EQ(world->services().purchases().Products(), InAppPurchaser::listProduct) << "the store sells them";
    // Init fills the list and hands it to the store even though the facade does not yet count as
    // initialised.
    EXPECT_FALSE(InAppPurchaser::instance->IsInitialized());
    GSetting::ListGlobalSale.clear();
}

TEST_F(PremiumShopTest, TheRemoveAdvertsPopupOpensByNameAndItsBuyDoesNothing) {
    UISupport::ShowPopup("RemoveADS", 0);
    world->run().StepSeconds(0.4);
    ASSERT_NE(RemoveADS::instance, nullptr);
    Click("RemoveADS/Window/4.BtnBuyNow");
    EXPECT_TRUE(profile->IsAdsOn);
    EXPECT_TRUE(world->services().purchases().Requests().empty());
    Click("RemoveADS/Window/0.BtnClose");
    world->run().StepSeconds(0.4);
    // The static pointer is null again once the closed popup is gone.
    EXPECT_EQ(RemoveADS::instance, nullptr);
}

} // namespace hr::test
