// The item shop as the player uses it on the home screen: the tab slide, the ball and road tabs
// with their five control states, buying with each currency, one advert or not at all, making
// an item current, the road strip's layout and the treasure tab's rows under their titles.

#include "shop/ShopManager.h"

#include "core/AchievementData.h"
#include "core/RemoteCfg.h"
#include "platform/render/Sprite.h"
#include "platform/services/LocalAdverts.h"
#include "platform/ui/RectTransform.h"
#include "shop/BallShopObject.h"
#include "shop/PremiumShop.h"
#include "shop/RoadShopObject.h"
#include "shop/ShopObject.h"
#include "tests/shop/ShopFixture.h"

namespace hr::test {
namespace {

// Plays through the item shop on the small catalogue of ShopFixture: opens the panel, brings a tab
// to the front, picks a tile and presses the control shown for it. Results are read from the
// profile, from the achievement counters and from the shop's own nodes. Unlocking a ball or road
// also opens its receipt over the shop, so a test closes that before it clicks on. Tests that
// replace the catalogue do so before OpenShopPanel, which rebuilds the tab in front.
class ShopManagerTest : public ShopFixture {
protected:
    // A missing image and an image without a sprite both give an empty name, so a check fails with
    // a readable difference instead of a crash.
    static std::string SpriteName(const Image *image) { return image && image->sprite ? image->sprite->name : ""; }
    // Read before and after an action, since the stored count need not start at zero.
    int Counter(AchievementType type) const { return AchievementData::GetInt(type); }
    // The advert on screen ends now, as its script says (watched unless told otherwise).
    void EndAdvert() {
        // An advert must be on screen. The two steps after it give the game time to act on the
        // result before the test looks.
        world->services().adverts().FinishNow();
        world->Step(2);
    }
};

} // namespace

// Checks the two guards of a tab click: one during a slide and one on the tab already in front
// both leave the shop as it is, although their analytics events are still sent.
TEST_F(ShopManagerTest, TheTreasureTabIsInFrontAndATabSlideTakesNoSecondClick) {
    OpenShopPanel();
    EXPECT_EQ(shop->currentCenter, shop->treasureShopTrans);
    // "btn_bg_6" marks the tab in front and "btn_bg_8" the others.
    EXPECT_EQ(SpriteName(shop->btnTreasure->node().GetComponent<Image>()), "btn_bg_6");
    EXPECT_EQ(SpriteName(shop->btnBall->node().GetComponent<Image>()), "btn_bg_8");

    Click("TabBar/BtnBall");
    // The new tab counts as the current one from the start of the slide, not from its end.
    EXPECT_TRUE(shop->isMoving);
    EXPECT_EQ(shop->currentCenter, shop->ballShopTrans);
    Click("TabBar/BtnRoad"); // during the slide
    EXPECT_EQ(shop->currentCenter, shop->ballShopTrans) << "a click during a slide is ignored";
    // Just over the length of the slide.
    world->run().StepSeconds(0.35);
    EXPECT_FALSE(shop->isMoving);
    EXPECT_EQ(shop->ballShopTrans->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(shop->treasureShopTrans->ActiveSelf()) << "the panels behind are hidden";
    EXPECT_EQ(SpriteName(shop->btnBall->node().GetComponent<Image>()), "btn_bg_6");
    Click("TabBar/BtnBall"); // the tab in front
    EXPECT_FALSE(shop->isMoving);
    // The fixture clears the events after its own set-up, so the list begins with the click that
    // opened the shop panel.
    EXPECT_EQ(ButtonEvents(), (std::vector<std::string>{"home_shop", "shop_ball", "shop_road", "shop_ball"}))
        << "every tab click sends its event, the ignored ones too";

    ShowTab("BtnRoad");
    EXPECT_EQ(shop->currentCenter, shop->roadShopTrans);
    EXPECT_EQ(shop->ballShopTrans->LocalPosition(), GSetting::LeftPos) << "a tab further right pushes left";
}

// Goes through the five states of the control under the ball: current, priced in a currency,
// priced in adverts, tied to an achievement, and owned but not current. The profile carries over
// from step to step, so the later amounts depend on the earlier purchases.
TEST_F(ShopManagerTest, BallTabBuysWithEachCurrencyUnlocksByAdvertAndMakesABallCurrent) {
    profile->SetIntValue("PlayerGold", 300);
    profile->SetIntValue("PlayerDiamond", 99);
    OpenShopPanel();
    ShowTab("BtnBall");
    ASSERT_EQ(shop->allBallItem.size(), 6u);
    const int bought = Counter(AchievementType::BUY_BALL);

    // The current ball: its marker.
    EXPECT_EQ(shop->selectedBallId, 1);
    EXPECT_TRUE(Shown(shop->objBallSelected));
    EXPECT_FALSE(Shown(shop->btnBallUnlock));
    EXPECT_EQ(shop->objBallSelected->LocalPosition(), glm::vec3(0, -680, 0));

    // A gold ball: the currency button with its price, then bought and selected.
    Click("BallList/ball-2");
    EXPECT_TRUE(Shown(shop->btnBallUnlock));
    EXPECT_FALSE(Shown(shop->objBallSelected));
    EXPECT_EQ(shop->btnBallUnlock->node().Find("Value")->GetComponent<Text>()->text, "250");
    EXPECT_EQ(SpriteName(shop->btnBallUnlock->node().Find("Icon")->GetComponent<Image>()), "icon_gold");
    // The tiles follow the order of the catalogue, so index 1 is ball 2.
    EXPECT_FLOAT_EQ(shop->allBallItem[1]->imgItem->color.a, 0.5f) << "locked tiles are dim";
    Click("BallShop/BtnUnlock");
    // 300 - 250 = 50.
    EXPECT_EQ(profile->Gold, 50);
    EXPECT_TRUE(Owns(profile->UnlockedBall, 2));
    EXPECT_EQ(Counter(AchievementType::BUY_BALL), bought + 1);
    EXPECT_TRUE(Shown(shop->btnBallSelect));
    EXPECT_FALSE(Shown(shop->btnBallUnlock));
    EXPECT_FLOAT_EQ(shop->allBallItem[1]->imgItem->color.a, 1.0f);
    // The receipt lies over the shop and would take the next click.
    CloseReceipt();
    Click("BallShop/BtnSelect");
    EXPECT_EQ(profile->CurrBall, 2);
    EXPECT_TRUE(Shown(shop->objBallSelected));
    EXPECT_FALSE(Shown(shop->btnBallSelect));

    // A price of 99.5 diamonds against 99 opens the currency shop and takes nothing ...
    Click("BallList/ball-3");
    // The price is compared with its fraction: cut down to 99, it would have been affordable.
    Click("BallShop/BtnUnlock");
    EXPECT_EQ(profile->Diamond, 99);
    EXPECT_FALSE(Owns(profile->UnlockedBall, 3));
    EXPECT_TRUE(PremiumShop::IsWindowActive());
    EXPECT_EQ(PremiumShop::Instance->currCurrency, Currency::DIAMOND);
    world->run().StepSeconds(0.3);
    Click("PremiumShop/Window/0.BtnClose");
    world->run().StepSeconds(0.3);
    EXPECT_FALSE(PremiumShop::IsWindowActive());
    // ... against 100 it leaves 1.
    profile->SetIntValue("PlayerDiamond", 100);
    Click("BallShop/BtnUnlock");
    // The balance is a whole number: 100 less 99.5 comes out as 1, not 0.5 or 0.
    EXPECT_EQ(profile->Diamond, 1);
    EXPECT_TRUE(Owns(profile->UnlockedBall, 3));
    CloseReceipt();

    // An advert ball: one watched advert, nothing debited; a skipped one gives nothing.
    Click("BallList/ball-4");
    EXPECT_TRUE(Shown(shop->btnBallUnlockAds));
    EXPECT_FALSE(Shown(shop->btnBallUnlock));
    // The script holds for the next advert alone, so the second press below gets one that is
    // watched to the end.
    world->services().adverts().ScriptNext(LocalAdverts::Outcome::Skip);
    Click("BallShop/BtnUnlockADS");
    EndAdvert();
    EXPECT_FALSE(Owns(profile->UnlockedBall, 4));
    Click("BallShop/BtnUnlockADS");
    EndAdvert();
    EXPECT_TRUE(Owns(profile->UnlockedBall, 4));
    EXPECT_EQ(profile->Gold, 50);
    EXPECT_EQ(profile->Diamond, 1);
    // Balls 2, 3 and 4, one each; the skipped advert and the refused purchase counted nothing.
    EXPECT_EQ(Counter(AchievementType::BUY_BALL), bought + 3);
    CloseReceipt();

    // An achievement ball: its line in place of the buttons.
    Click("BallList/ball-5");
    EXPECT_TRUE(Shown(shop->ballDescription));
    EXPECT_FALSE(Shown(shop->btnBallUnlock));
    EXPECT_FALSE(Shown(shop->btnBallUnlockAds));
    EXPECT_EQ(shop->ballDescription->text, "Unlocked by an achievement");

    // An owned ball that is not current: the select button.
    Click("BallList/ball-3");
    // Ball 2 is the current one by now, so ball 3 is merely owned.
    EXPECT_TRUE(Shown(shop->btnBallSelect));
    EXPECT_FALSE(Shown(shop->objBallSelected));
}

// Covers two guards of the unlock handler: it checks ownership itself instead of relying on a
// hidden button, and it takes a price in lives from the stored number even when VIP is on.
TEST_F(ShopManagerTest, AnOwnedBallIsNotBoughtAgainAndAPriceInLivesIsPaidEvenByAVIPPlayer) {
    profile->SetIntValue("PlayerGold", 1000);
    OpenShopPanel();
    ShowTab("BtnBall");
    Click("BallList/ball-2");
    Click("BallShop/BtnUnlock");
    CloseReceipt();
    const int bought = Counter(AchievementType::BUY_BALL);
    // The unlock button is hidden now; a late press of it (its handler) buys nothing more.
    shop->BtnBallUnlock_Click();
    // 1000 less a single payment of 250.
    EXPECT_EQ(profile->Gold, 750);
    EXPECT_EQ(Counter(AchievementType::BUY_BALL), bought);

    // A price in lives is a purchase: a VIP player, whose plays cost no life, pays it from the
    // stored lives, and is sent to the currency shop when they are too few.
    profile->SetIntValue("PlayerLive", 4);
    profile->SetVIP(true);
    Click("BallList/ball-6");
    Click("BallShop/BtnUnlock");
    // The price is 5, so 4 lives fall one short; the refusal takes nothing and opens the currency
    // shop on lives.
    EXPECT_EQ(profile->Live, 4);
    EXPECT_FALSE(Owns(profile->UnlockedBall, 6));
    EXPECT_EQ(Counter(AchievementType::BUY_BALL), bought);
    EXPECT_TRUE(PremiumShop::IsWindowActive());
    EXPECT_EQ(PremiumShop::Instance->currCurrency, Currency::LIVE);
    world->run().StepSeconds(0.3);
    Click("PremiumShop/Window/0.BtnClose");
    world->run().StepSeconds(0.3);
    profile->SetIntValue("PlayerLive", 5);
    Click("BallShop/BtnUnlock");
    // With exactly the price in store the purchase goes through and leaves 0.
    EXPECT_EQ(profile->Live, 0);
    EXPECT_TRUE(Owns(profile->UnlockedBall, 6));
    EXPECT_EQ(Counter(AchievementType::BUY_BALL), bought + 1);
}

// The player can pick another tile while the advert runs. The reward goes to the tile that was
// chosen at the request, and the controls on screen go on following the tile chosen last.
TEST_F(ShopManagerTest, TheAdvertUnlockPaysForTheTileChosenWhenItWasAskedFor) {
    OpenShopPanel();
    ShowTab("BtnBall");
    Click("BallList/ball-4");
    Click("BallShop/BtnUnlockADS");
    Click("BallList/ball-2"); // chosen while the advert runs
    EndAdvert();
    EXPECT_TRUE(Owns(profile->UnlockedBall, 4));
    EXPECT_FALSE(Owns(profile->UnlockedBall, 2));
    EXPECT_TRUE(Shown(shop->btnBallUnlock)) << "the tile on show keeps its own controls";
}

// With no tile chosen, the buy, select and advert handlers must each return without touching the
// profile.
TEST_F(ShopManagerTest, UnlockAndSelectWithNoTileChosenDoNothing) {
    profile->SetCurrBall(99); // no row of the catalogue
    // Enough for the gold ball in the catalogue, so an unchanged balance is not simply a lack of
    // money.
    profile->SetIntValue("PlayerGold", 1000);
    OpenShopPanel();
    ShowTab("BtnBall");
    // A page that has never chosen a tile (the built-in catalogue chose the current ball).
    shop->selectedBallItem.reset();
    // Rebuilds the tab; ball 99 matches no row, so the choice stays empty.
    shop->LoadBallShop();
    EXPECT_FALSE(shop->selectedBallItem.has_value()) << "no row of the current ball: none is chosen";
    const int bought = Counter(AchievementType::BUY_BALL);
    // The handlers are called directly because there is no tile whose buttons could be clicked.
    shop->BtnBallUnlock_Click();
    shop->BtnBallSelect_Click();
    shop->OnBallUnlockAdsDone();
    EXPECT_EQ(profile->Gold, 1000);
    EXPECT_EQ(profile->CurrBall, 99);
    EXPECT_EQ(Counter(AchievementType::BUY_BALL), bought);
}

// The road tab follows the ball tab's rules, with a border around the chosen tile and one large
// demo picture that is dimmed and locked until the road is owned.
TEST_F(ShopManagerTest, RoadTabBuysSelectsAndPlacesItsControls) {
    profile->SetIntValue("PlayerGold", 900);
    OpenShopPanel();
    ShowTab("BtnRoad");
    ASSERT_EQ(shop->allRoadItem.size(), 4u);
    EXPECT_EQ(SpriteName(shop->allRoadItem[0]->imgBorder), "road_border");
    EXPECT_EQ(SpriteName(shop->allRoadItem[1]->imgBorder), "transparent");
    // The demo pictures count from 0: road 1 shows "road_buy_0" and road 2 shows "road_buy_1".
    EXPECT_EQ(SpriteName(shop->demoRoadItem), "road_buy_0");
    EXPECT_TRUE(Shown(shop->objRoadSelected));

    Click("RoadList/road-2");
    EXPECT_EQ(SpriteName(shop->demoRoadItem), "road_buy_1");
    EXPECT_FLOAT_EQ(shop->demoRoadItem->color.a, 0.5f);
    EXPECT_TRUE(Shown(shop->demoRoadItem->node().Parent()->Find("Lock")));
    EXPECT_TRUE(Shown(shop->btnRoadUnlock));
    EXPECT_EQ(shop->btnRoadUnlock->node().LocalPosition(), glm::vec3(0, -385, 0));
    const int bought = Counter(AchievementType::BUY_ROAD);
    Click("RoadShop/BtnUnlock");
    // 900 - 800 = 100.
    EXPECT_EQ(profile->Gold, 100);
    EXPECT_TRUE(Owns(profile->UnlockedRoad, 2));
    EXPECT_EQ(Counter(AchievementType::BUY_ROAD), bought + 1);
    EXPECT_FLOAT_EQ(shop->demoRoadItem->color.a, 1.0f);
    CloseReceipt();
    Click("RoadShop/BtnSelect");
    EXPECT_EQ(profile->CurrRoad, 2);
    EXPECT_TRUE(Shown(shop->objRoadSelected));

    Click("RoadList/road-4");
    Click("RoadShop/BtnUnlock"); // 30 diamonds against 0
    EXPECT_TRUE(PremiumShop::IsWindowActive());
    EXPECT_FALSE(Owns(profile->UnlockedRoad, 4));
}

// Rebuilds the road strip for four, no and one road and compares its width, its position and the
// places of its tiles.
TEST_F(ShopManagerTest, TheRoadStripIsSizedAndPlacedForItsTiles) {
    // The numbers follow from the count: width = 250 per road + 60, x = width / 2 - 510, and the
    // first tile at 145 - width / 2 with 250 between tiles. Four roads give 1060, 530 - 510 = 20
    // and 145 - 530 = -385.
    struct Case {
        int roads;
        float width, x;
        std::vector<float> tiles;
    } cases[] = {
        {4, 1060, 20, {-385, -135, 115, 365}},
        {0, 60, -480, {}},
        {1, 310, -355, {-10}},
    };
    // A copy, because each pass empties the shared list; it is put back at the end.
    const std::vector<ShopItem> all = GSetting::ListShopItem;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roads);
        GSetting::ListShopItem.clear();
        for (int i = 0; i < c.roads; ++i)
            GSetting::ListShopItem.push_back(
                Row(21 + i, Currency::ROAD, static_cast<float>(i + 1), Currency::GOLD, 10, ShopType::ROAD));
        OpenShopPanel();
        // Needed on the first pass; after that the road tab stays in front and OpenShopPanel
        // rebuilds it.
        if (shop->currentCenter != shop->roadShopTrans)
            ShowTab("BtnRoad");
        EXPECT_FLOAT_EQ(RectTransform::Of(*shop->roadList).Size().x, c.width);
        // Where the build puts the strip; the scroll view holds it inside its bounds from then on.
        shop->LoadRoadShop();
        EXPECT_FLOAT_EQ(shop->roadList->LocalPosition().x, c.x);
        std::vector<float> xs;
        for (RoadShopObject *tile : shop->allRoadItem)
            xs.push_back(tile->node().LocalPosition().x);
        EXPECT_EQ(xs, c.tiles);
    }
    GSetting::ListShopItem = all;
}

// Builds the treasure tab twice with different catalogues. The first build checks layout and
// buttons, the second that a reused row drops the icon, text and buttons of the product it showed
// before.
TEST_F(ShopManagerTest, TreasureRowsStandUnderTheirTitlesAndAPooledRowShowsOnlyItsOwnContent) {
    // Has to be set before the panel opens, as the diamond rows are left out while the list is
    // built.
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDiamond] = RemoteValue(0);
    GSetting::ListShopItem = {
        Row(43, Currency::DIAMOND, 20, Currency::USD, 1.99f, ShopType::TREASURE),
        Row(41, Currency::GOLD, 500, Currency::DIAMOND, 10, ShopType::TREASURE),
        Row(42, Currency::GOLD, 3000, Currency::USD, 4.99f, ShopType::TREASURE),
        Row(47, Currency::LIVE, 5, Currency::GOLD, 300, ShopType::TREASURE),
        Row(48, Currency::LIVE, 15, Currency::ADS, 3, ShopType::TREASURE),
        Row(52, Currency::VIP, 1, Currency::USD, 14.99f, ShopType::TREASURE),
    };
    OpenShopPanel();
    // Six rows in the catalogue, less the diamond and the VIP one.
    ASSERT_EQ(shop->allShopItem.size(), 4u) << "no diamond row while diamonds are off, no VIP row";
    EXPECT_FLOAT_EQ(RectTransform::Of(*shop->shopList).Size().y, 1460);
    EXPECT_FALSE(shop->titleDiamond->ActiveSelf());
    EXPECT_FLOAT_EQ(shop->titleGold->LocalPosition().y, 640);
    EXPECT_FLOAT_EQ(shop->titleLive->LocalPosition().y, 10);
    std::vector<float> ys;
    std::vector<bool> lines;
    for (ShopObject *row : shop->allShopItem) {
        ys.push_back(row->node().LocalPosition().y);
        lines.push_back(row->node().Find("Support/Line_2")->ActiveSelf());
    }
    // Rows of one group are 215 apart, and the first of a group lies 207.5 below its title: 640 -
    // 207.5 = 432.5 for gold and 10 - 207.5 = -197.5 for lives.
    EXPECT_EQ(ys, (std::vector<float>{432.5f, 217.5f, -197.5f, -412.5f}));
    EXPECT_TRUE(lines[0]);
    // The second row is the last of the gold group; a line appears where another row of the same
    // group follows.
    EXPECT_FALSE(lines[1]) << "no line between the gold and the life rows";
    EXPECT_TRUE(lines[2]);

    // The buttons of each row by its price.
    const ShopObject &pack = *shop->allShopItem[0];
    EXPECT_TRUE(Shown(pack.btnPay));
    EXPECT_FALSE(Shown(pack.btnPayADS));
    EXPECT_EQ(pack.btnPay->node().Find("Value")->GetComponent<Text>()->text, "10");
    const ShopObject &money = *shop->allShopItem[1];
    EXPECT_FALSE(Shown(money.btnPay)) << "a row priced in money shows neither button";
    EXPECT_FALSE(Shown(money.btnPayADS));
    EXPECT_EQ(SpriteName(money.icon), "icon_gold_x2") << "the second gold pack";
    const ShopObject &advert = *shop->allShopItem[3];
    EXPECT_TRUE(Shown(advert.btnPayADS));
    EXPECT_EQ(advert.payADSValue->text, "3");
    // The VIP row gets no tile in the list, but its price still reaches the separate VIP offer.
    EXPECT_EQ(shop->lbVIPPrice->text, "$14.99");

    // The same row objects with other rows: nothing of the old look stays.
    GSetting::ListShopItem = {
        Row(51, Currency::NOADS, 1, Currency::USD, 3.99f, ShopType::TREASURE, "Remove Ads"),
        Row(49, Currency::LIVE24H, 1, Currency::NONE, 0, ShopType::TREASURE),
    };
    // Makes the no-adverts product count as owned, so its row should say received.
    profile->SetADSOn(false);
    OpenShopPanel();
    ASSERT_EQ(shop->allShopItem.size(), 2u);
    const ShopObject &noAds = *shop->allShopItem[0];
    // The label goes by the kind of product, not by the row's name "Remove Ads".
    EXPECT_EQ(noAds.earn->text, "No adverts");
    EXPECT_EQ(SpriteName(noAds.icon), "icon_video");
    EXPECT_TRUE(Shown(noAds.lbReceived)) << "adverts are off already";
    const ShopObject &unpriced = *shop->allShopItem[1];
    EXPECT_FALSE(Shown(unpriced.btnPay)) << "a price nothing takes shows no button";
    EXPECT_FALSE(Shown(unpriced.btnPayADS));
    EXPECT_FALSE(Shown(shop->btnPayVIP)) << "a catalogue without a VIP row hides the VIP offer";
}

// Buys from the treasure rows with diamonds and with an advert, and tries one purchase the player
// cannot afford. A row whose ball is owned offers no button.
TEST_F(ShopManagerTest, ATreasureRowIsBoughtWithItsCurrencyAndAnOwnedBallRowShowsReceived) {
    GSetting::ListShopItem = {
        Row(41, Currency::GOLD, 500, Currency::DIAMOND, 10, ShopType::TREASURE),
        Row(63, Currency::LIVE, 5, Currency::ADS, 1, ShopType::TREASURE),
        Row(48, Currency::LIVE, 15, Currency::DIAMOND, 10, ShopType::TREASURE),
        Row(60, Currency::BALL, 1, Currency::GOLD, 100, ShopType::TREASURE, "Classic"),
    };
    profile->SetIntValue("PlayerDiamond", 15);
    OpenShopPanel();
    Click("TreasureShop/ShopScroll/Viewport/ShopList/item-41/BtnPay");
    // 15 - 10 = 5, taken at the click, while the gold is checked after the icons have had time to
    // fly.
    EXPECT_EQ(profile->Diamond, 5);
    world->run().StepSeconds(1.5); // the icons land
    EXPECT_EQ(profile->Gold, 500);
    Click("TreasureShop/ShopScroll/Viewport/ShopList/item-48/BtnPay"); // 10 diamonds against 5
    EXPECT_EQ(profile->Diamond, 5);
    // Still the 5 lives the fixture gave: the refused pack added nothing.
    EXPECT_EQ(profile->Live, 5);
    EXPECT_TRUE(PremiumShop::IsWindowActive());
    EXPECT_EQ(PremiumShop::Instance->currCurrency, Currency::DIAMOND);
    world->run().StepSeconds(0.3);
    Click("PremiumShop/Window/0.BtnClose");
    world->run().StepSeconds(0.3);

    // A free life pack: one watched advert grants it once.
    Click("TreasureShop/ShopScroll/Viewport/ShopList/item-63/BtnPayADS");
    world->services().adverts().FinishNow();
    world->Step(2);
    // 5 + 5 = 10; a reward granted twice would give 15.
    EXPECT_EQ(profile->Live, 10);

    ShopObject *owned = nullptr;
    // Found by id, so the check does not depend on where a ball row ends up in the list.
    for (ShopObject *row : shop->allShopItem)
        if (row->itemInfor.Id == 60)
            owned = row;
    ASSERT_NE(owned, nullptr);
    // The row sells ball 1, which the fixture put into the profile as owned.
    EXPECT_TRUE(Shown(owned->lbReceived)) << "the ball is owned";
    EXPECT_FALSE(Shown(owned->btnPay));
}

// Checks the home screen's shortcut to the treasure tab, then that BackupItem empties all three
// tile lists and gives the ball tiles back to their pool.
TEST_F(ShopManagerTest, TheHomeScreensTreasureShortcutAndARunsStartReturnTheTiles) {
    HomeController::Instance->MoveToTreasureShop();
    world->run().StepSeconds(0.1);
    // Puts the ball tab in front, so the second call has a tab to change.
    ShowTab("BtnBall");
    HomeController::Instance->MoveToTreasureShop();
    // The two waits add up to 0.5 s; the rest leaves time for the slide.
    world->run().StepSeconds(0.9);
    EXPECT_EQ(shop->currentCenter, shop->treasureShopTrans) << "0.3 s and then 0.2 s later";

    // Without tiles to begin with, the empty lists checked below would prove nothing.
    ASSERT_FALSE(shop->allBallItem.empty());
    shop->BackupItem();
    EXPECT_TRUE(shop->allBallItem.empty());
    EXPECT_TRUE(shop->allRoadItem.empty());
    EXPECT_TRUE(shop->allShopItem.empty());
    // As many tiles waiting as were ever created means that none is still in use or lost.
    EXPECT_EQ(world->engine().Pools().WaitingCount(ShopManager::kBallTemplate),
              world->engine().Pools().CreatedCount(ShopManager::kBallTemplate))
        << "every ball tile is back in its pool";
}

} // namespace hr::test
