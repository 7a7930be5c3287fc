// The debit of a price and the one grant of bought and earned items, on the home screen of the
// whole game: what each kind gives the profile, the refreshes and income records of the shop
// screens open at the time, sale packs with their bonus, and the icons that fly into the header.

#include "core/AchievementData.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "shop/SaleItem.h"
#include "shop/SaleShop.h"
#include "shop/ShopManager.h"
#include "tests/shop/HomeScreenFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hr::test {
namespace {

// Builds a shop row whose price defaults to 10 gold. The price only describes the item: granting a
// row does not take it, so a test can grant from a zero balance and expect the full earn, such as
// 0 gold plus a 150 gold row giving 150.
ShopItem Row(Currency earnType, float earn, Currency priceType = Currency::GOLD, float price = 10) {
    ShopItem row;
    row.Id = 7;
    row.Name = "Row";
    row.EarnType = earnType;
    row.Earn = earn;
    row.PriceType = priceType;
    row.Price = price;
    return row;
}

// Each test runs on its own home screen, with balances at zero and no recorded events. Tests reach
// the grant through the static UISupport calls and then read three witnesses: the profile for what
// was given, the analytics sink for what was recorded, and the log for which shop page was
// rebuilt.
class UISupportPayTest : public HomeScreenFixture {
protected:
    UISupportPayTest() {
        home = HomeController::Instance;
        SetBalances(0, 0, 0);
        // Clearing comes last, so whatever start-up and the balance writes recorded is gone and a
        // test can compare exact event counts.
        world->services().analytics().Clear();
    }

    // Writes the stored values by key instead of going through a grant or a debit. While VIP or
    // 24-hour lives are on, a write that lowers the lives is ignored, so set the lives before
    // switching either on.
    void SetBalances(int gold, int diamond, int live) {
        profile->SetIntValue("PlayerGold", gold);
        profile->SetIntValue("PlayerDiamond", diamond);
        profile->SetIntValue("PlayerLive", live);
    }

    // The home scene's item shop with its treasure tab in front of the shop panel.
    ShopManager *ShowTreasureTab() {
        ShopManager *shop = ShopManager::Instance;
        EXPECT_NE(shop, nullptr);
        // Both levels have to agree for the tab to count as in front: the shop's centre is its
        // treasure panel and the home screen's centre is the shop. The fields are set directly, so
        // no slide has to be waited for.
        shop->currentCenter = shop->treasureShopTrans;
        home->currentCenter = home->shopTrans;
        return shop;
    }

    // Log lines that hold `fragment` since the log was last cleared.
    int CountLog(std::string_view fragment) const {
        int count = 0;
        // Counts lines, not occurrences: a line that holds the fragment twice still adds one.
        for (const LogLine &line : world->log().Lines())
            count += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

    // Returns matching events in the order they were recorded. The pointers reach into the sink's
    // own record, so read them before the next Clear.
    std::vector<const RecordingAnalyticsSink::Event *> Events(std::string_view name) {
        std::vector<const RecordingAnalyticsSink::Event *> found;
        for (const auto &e : world->services().analytics().Events())
            if (e.name == name)
                found.push_back(&e);
        return found;
    }
    static std::string Text(const RecordingAnalyticsSink::Event &e, std::string_view name) {
        const AnalyticsValue *v = e.Find(name);
        // A missing parameter and one that is not a string both read as an empty string, so a
        // comparison with an expected name fails instead of throwing.
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    }

    HomeController *home = nullptr;
};

} // namespace

// The balance is compared with the uncut price, and only then is the price cut. At 2.5 diamonds a
// balance of 2 is refused, although the cut price would be 2, while a balance of 3 pays 2 and
// keeps 1.
TEST_F(UISupportPayTest, APriceIsTakenCutTowardZeroOnlyWhenTheBalanceCoversItAsARealNumber) {
    struct Case {
        const char *what;
        Currency priceType;
        float price;
        int balance;
        bool taken;
        int after;
        bool shopOpens;
    } cases[] = {
        {"exactly enough gold", Currency::GOLD, 250, 250, true, 0, false},
        {"one gold short", Currency::GOLD, 250, 249, false, 249, true},
        {"a fractional price needs the next whole number", Currency::DIAMOND, 2.5f, 2, false, 2, true},
        {"and takes the price cut toward zero", Currency::DIAMOND, 2.5f, 3, true, 1, false},
        {"lives", Currency::LIVE, 5, 8, true, 3, false},
        {"a free price", Currency::GOLD, 0, 4, true, 4, false},
        {"an advert price is never debited", Currency::ADS, 1, 0, false, 0, false},
        {"a store price is never debited", Currency::USD, 0.99f, 0, false, 0, false},
        {"a price below zero credits nothing", Currency::GOLD, -50, 10, false, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the currency of the price gets a balance and the others stay at zero, so a case
        // cannot pass by drawing on another currency.
        SetBalances(c.priceType == Currency::GOLD ? c.balance : 0, c.priceType == Currency::DIAMOND ? c.balance : 0,
                    c.priceType == Currency::LIVE ? c.balance : 0);
        // Cleared after the balances are set and before the debit, so a shop line found below
        // comes from this debit alone.
        world->log().Clear();
        EXPECT_EQ(UISupport::Debit(c.priceType, c.price), c.taken);
        const int balance = c.priceType == Currency::DIAMOND ? profile->Diamond
                            : c.priceType == Currency::LIVE  ? profile->Live
                                                             : profile->Gold;
        // Advert and store prices have no balance on the profile, and the choice above falls back
        // to gold for them. For those cases only the return value and the log are checked.
        if (c.priceType == Currency::GOLD || c.priceType == Currency::DIAMOND || c.priceType == Currency::LIVE) {
            EXPECT_EQ(balance, c.after);
        }
        EXPECT_EQ(world->log().Contains("PremiumShop::Init: NONE " + std::string(CurrencyName(c.priceType))),
                  c.shopOpens)
            << "a balance too small opens the premium shop on that currency";
    }
}

TEST_F(UISupportPayTest, APriceInLivesIsTakenEvenWhilePlaysCostNoLife) {
    struct Case {
        const char *what;
        bool vip;
        bool infinite;
    } cases[] = {{"VIP", true, false}, {"24-hour lives", false, true}};
    // The order of the cases matters. The 24-hour period is never ended inside the loop, so if it
    // ran first the VIP case would no longer show what VIP does alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // In the second case VIP is still on here, but the write raises the lives from 3 to 8, and
        // only a lowering write is ignored.
        SetBalances(0, 0, 8);
        profile->SetVIP(c.vip);
        if (c.infinite)
            profile->SetInfinite24hLive();
        // 8 lives less 5 leaves 3, and the second debit of 5 is refused because 3 does not cover
        // it. Unlimited play does not stand in for stored lives when they are used as money.
        EXPECT_TRUE(UISupport::Debit(Currency::LIVE, 5));
        EXPECT_EQ(profile->Live, 3);
        EXPECT_FALSE(UISupport::Debit(Currency::LIVE, 5)) << "and a price above the stored lives is short";
        EXPECT_EQ(profile->Live, 3);
        // A play still costs nothing.
        profile->SetIntValue("PlayerLive", 2);
        // The plain write of 2 is ignored and the 3 lives stay. Debit therefore has to lower the
        // lives in some other way than this write, or the price above would not have been taken.
        EXPECT_EQ(profile->Live, 3);
    }
}

// The rows share one profile and run in table order. The repeated ball relies on the row before it
// having unlocked ball 4, and its counter stays at 1 because counters and unlocked lists are not
// reset between rows. Only the three balances are.
TEST_F(UISupportPayTest, EachKindGrantsItsEffectOnTheProfile) {
    auto owns = [](const std::vector<int> &ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    struct Case {
        const char *what;
        ShopItem row;
        std::function<void()> check;
    } cases[] = {
        {"gold, cut toward zero", Row(Currency::GOLD, 100.9f), [this] { EXPECT_EQ(profile->Gold, 100); }},
        {"diamonds", Row(Currency::DIAMOND, 3), [this] { EXPECT_EQ(profile->Diamond, 3); }},
        {"lives beyond the maximum", Row(Currency::LIVE, 5), [this] { EXPECT_EQ(profile->Live, 13); }},
        {"a ball, counted", Row(Currency::BALL, 4),
         [&] {
             EXPECT_TRUE(owns(profile->UnlockedBall, 4));
             EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_BALL), 1);
         }},
        {"a ball owned already is not counted again", Row(Currency::BALL, 4),
         [] { EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_BALL), 1); }},
        {"a road, counted", Row(Currency::ROAD, 3),
         [&] {
             // Roads have their own counter, so the ball counted earlier does not show here and
             // the first road makes it 1.
             EXPECT_TRUE(owns(profile->UnlockedRoad, 3));
             EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_ROAD), 1);
         }},
        {"a song gives nothing", Row(Currency::SONG, 2), [] {}},
        {"an advert gives nothing", Row(Currency::ADS, 2), [] {}},
        {"an earn too big for a balance is held at the largest", Row(Currency::GOLD, 1e20f),
         [this] { EXPECT_EQ(profile->Gold, 2147483647); }},
        {"no adverts", Row(Currency::NOADS, 0), [this] { EXPECT_FALSE(profile->IsAdsOn); }},
        {"VIP", Row(Currency::VIP, 0), [this] { EXPECT_TRUE(profile->IsVIP); }}, // last: lives stay from here on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The balances are reset for each row so that the checks can use absolute numbers.
        // Starting from 8 lives, the row of 5 must end at 13, and the other rows must leave 8.
        SetBalances(0, 0, 8);
        // These are copies, taken before the grant. References would follow the profile and the
        // comparisons below would hold whatever had changed.
        const std::vector<int> balls = profile->UnlockedBall, roads = profile->UnlockedRoad;
        const size_t paid = ui->paidItems.size();
        world->services().analytics().Clear();
        UISupport::OnPayFinish(c.row);
        c.check();
        // What a row does not give stays as it was.
        if (c.row.EarnType != Currency::GOLD) {
            EXPECT_EQ(profile->Gold, 0);
        }
        if (c.row.EarnType != Currency::DIAMOND) {
            EXPECT_EQ(profile->Diamond, 0);
        }
        if (c.row.EarnType != Currency::LIVE) {
            EXPECT_EQ(profile->Live, 8);
        }
        if (c.row.EarnType != Currency::BALL) {
            EXPECT_EQ(profile->UnlockedBall, balls);
        }
        if (c.row.EarnType != Currency::ROAD) {
            EXPECT_EQ(profile->UnlockedRoad, roads);
        }
        const auto bought = Events("item_buy");
        // This holds for the song and advert rows too: they change nothing on the profile, yet
        // they are recorded and added to the paid items like the others.
        ASSERT_EQ(bought.size(), 1u) << "every grant of a row is recorded as a purchase";
        EXPECT_EQ(Text(*bought[0], "type"), CurrencyName(c.row.EarnType));
        EXPECT_EQ(ui->paidItems.size(), paid + 1);
        // Lets the effects of this row finish before the next one resets the balances and counts
        // again.
        world->run().StepSeconds(1.5); // the icons land and any receipt of a ball or road opens
    }
}

TEST_F(UISupportPayTest, TwentyFourHourLivesRunFromThePurchaseAndAddADayToARunningPeriod) {
    UISupport::Pay(Row(Currency::LIVE24H, 0, Currency::USD, 1.99f));
    EXPECT_NEAR(profile->Infinite24hLive, PlayerData::Now() + 24 * 3600, 1.0) << "a day from the purchase";
    world->run().StepSeconds(30);
    // The second purchase is measured from the end of the running period, not from the present
    // time. A period that restarted would end one day from now and miss this value plus 86400
    // seconds by almost a day.
    const double before = profile->Infinite24hLive;
    PremiumShop *shop = OpenWindow<PremiumShop>("PremiumShop");
    // Cleared once the window is open, so the single reload counted below belongs to the purchase
    // and not to the opening.
    world->log().Clear();
    UISupport::Pay(Row(Currency::LIVE24H, 0, Currency::USD, 1.99f));
    EXPECT_NEAR(profile->Infinite24hLive, before + 24 * 3600, 1.0) << "no paid time is lost";
    EXPECT_EQ(CountLog("Shop Count:"), 1) << "its life page is reloaded";
    EXPECT_EQ(shop->title->text, "LIVES");
}

TEST_F(UISupportPayTest, AFreeGoldItemStaysClaimedUntilItsResetAndRefreshesTheOpenShops) {
    ShowTreasureTab();
    PremiumShop *shop = OpenWindow<PremiumShop>("PremiumShop");
    // Puts the shop on its free page by hand. The purchase must reload that page and leave the
    // flag set, so the player is not moved to another page.
    shop->isFreeShop = true;
    world->log().Clear();
    UISupport::Pay(Row(Currency::GOLD, 100, Currency::ADS, 1));
    EXPECT_GT(profile->TimeResetFreeGold, PlayerData::Now());
    // The reset must lie in the future but no later than two days after the value of Today. Gold
    // and diamonds keep separate times, so the diamond one stays at 0.
    EXPECT_LE(profile->TimeResetFreeGold, PlayerData::Today() + 2 * 24 * 3600);
    EXPECT_EQ(profile->TimeResetFreeDiamon, 0);
    EXPECT_EQ(CountLog("listHeight:"), 1) << "the treasure tab is rebuilt";
    EXPECT_EQ(CountLog("Shop Count:"), 1) << "and the free page";
    EXPECT_TRUE(shop->isFreeShop);

    // A free life item has no reset time and reloads nothing.
    world->log().Clear();
    UISupport::Pay(Row(Currency::LIVE, 5, Currency::ADS, 1));
    EXPECT_EQ(CountLog("listHeight:"), 0);
    EXPECT_EQ(CountLog("Shop Count:"), 0);

    // A ball from the free page reloads that page.
    UISupport::Pay(Row(Currency::BALL, 5, Currency::ADS, 1));
    // The log was not cleared since the life item, but its count was 0 there, so this one reload
    // is the ball's.
    EXPECT_EQ(CountLog("Shop Count:"), 1);
    world->run().StepSeconds(1.5);
}

// Every screen in front adds its own event, so one purchase can be recorded twice. Diamonds bought
// with money give "iap" once for the treasure tab and once for the currency shop, while the same
// currency bought with gold names the screen instead.
TEST_F(UISupportPayTest, IncomeIsRecordedOnceForEachShopScreenInFront) {
    struct Case {
        const char *what;
        ShopItem row;
        bool treasure, premium;
        std::vector<std::string> sources;
    } cases[] = {
        {"gold on the treasure tab and in the currency shop",
         Row(Currency::GOLD, 500, Currency::USD, 0.99f),
         true,
         true,
         {"treasure_shop", "currency_shop"}},
        {"diamonds bought with money", Row(Currency::DIAMOND, 50, Currency::USD, 0.99f), true, true, {"iap", "iap"}},
        {"diamonds bought with gold", Row(Currency::DIAMOND, 5, Currency::GOLD, 100), false, true, {"currency_shop"}},
        {"gold with no shop screen up", Row(Currency::GOLD, 500), false, false, {}},
        {"lives are never income", Row(Currency::LIVE, 5), true, true, {}},
    };
    ShopManager *tab = ShowTreasureTab();
    PremiumShop *shop = OpenWindow<PremiumShop>("PremiumShop");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Moving the tab's centre away and hiding the window switch the two screens independently,
        // so each case states exactly which of them are in front.
        tab->currentCenter = c.treasure ? tab->treasureShopTrans : nullptr;
        shop->window->SetActive(c.premium);
        world->services().analytics().Clear();
        UISupport::Pay(c.row);
        std::vector<std::string> sources;
        for (const auto *e : Events("currency_income"))
            sources.push_back(Text(*e, "source"));
        // Compares order as well as number: the treasure tab's record comes before the currency
        // shop's.
        EXPECT_EQ(sources, c.sources);
    }
    // A currency shop that is still sliding in is active but not in place: no income of its own.
    shop->window->SetActive(true);
    // An offset of 50 stands for a window in mid-slide. The treasure tab is taken out of front as
    // well, so an event found here could only come from the currency shop.
    shop->window->SetLocalPosition({0, 50, 0});
    tab->currentCenter = nullptr;
    world->services().analytics().Clear();
    UISupport::Pay(Row(Currency::GOLD, 1));
    EXPECT_TRUE(Events("currency_income").empty());
}

TEST_F(UISupportPayTest, IconsLeaveFromTheSourceATenthOfASecondApartAndTheHeaderCountsAsTheyLand) {
    ui->header->SetActive(true);
    UISupport::ShowCurrency();
    world->Step();
    ASSERT_EQ(ui->lbGold->text, "0");
    FlatEffect *layer = FlatEffect::Instance;
    // Icons are children of the effect layer, so new ones are counted from what it already holds.
    const int iconsBefore = layer->node().ChildCount();
    ui->sourcePos = {1, -2, 0};
    ui->flatEffectCount = 3;

    UISupport::Pay(Row(Currency::GOLD, 150));
    // The balance is complete at once and only the display lags: the profile holds 150 while the
    // label still reads 0 until the icons land.
    EXPECT_EQ(profile->Gold, 150);
    EXPECT_FALSE(ui->isPassShowCurrency) << "the refresh of the balance change was skipped once";
    EXPECT_EQ(ui->lbGold->text, "0") << "the header waits for the icons";
    EXPECT_EQ(ui->targetPos, UISupport::ToAnimationPos(*ui->goldBar->Find("Icon")));

    std::vector<double> leaves;
    const double start = world->Seconds();
    int seen = iconsBefore;
    while (world->Seconds() - start < 0.5) {
        world->Step();
        // Looks at each new child in the frame it appears, while it still stands at the source.
        // The running index stays right only as long as no icon is removed before the last one has
        // come, which is why the watch is kept to half a second.
        for (; seen < layer->node().ChildCount(); ++seen) {
            leaves.push_back(world->Seconds() - start);
            EXPECT_EQ(layer->node().Child(seen)->LocalPosition(), ui->sourcePos);
        }
    }
    ASSERT_EQ(leaves.size(), 3u);
    // Times are read once per frame, so the gaps are compared with some room. Three icons should
    // leave at about 0, 0.1 and 0.2 seconds after the first.
    EXPECT_NEAR(leaves[1] - leaves[0], 0.1, 0.04);
    EXPECT_NEAR(leaves[2] - leaves[0], 0.2, 0.04);
    ASSERT_TRUE(world->StepUntil([&] { return ui->lbGold->text == "150"; }, 1.5));
}

TEST_F(UISupportPayTest, TheDailyAndAchievementIconsFlyOnlyTheCurrenciesTheyCarry) {
    FlatEffect *layer = FlatEffect::Instance;
    const int iconsBefore = layer->node().ChildCount();
    ui->flatEffectCount = 2;
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDiamond] = RemoteValue(1);
    ui->diamondBar->SetActive(true);
    ui->lbDiamon->text = "-";
    profile->SetIntValue("PlayerDiamond", 7);
    // Written again because the balance change above may refresh the label. With "-" in place, the
    // "7" awaited below can only come from the icons landing.
    ui->lbDiamon->text = "-";
    UISupport::DailyShowReceiveCurrency();
    world->run().StepSeconds(0.3);
    EXPECT_EQ(layer->node().ChildCount(), iconsBefore + 2);
    ASSERT_TRUE(world->StepUntil([&] { return ui->lbDiamon->text == "7"; }, 1.5)) << "diamonds while they are on";
    // Gives the two icons time to land and leave the layer, since the cases below expect it to be
    // back at its starting count.
    world->run().StepSeconds(1.0);

    for (Currency none : {Currency::NOTE, Currency::BALL, Currency::NONE}) {
        SCOPED_TRACE(std::string(CurrencyName(none)));
        UISupport::AchievementShowReceiveCurrency(none, 3);
        world->run().StepSeconds(0.5);
        EXPECT_EQ(layer->node().ChildCount(), iconsBefore);
    }
    UISupport::AchievementShowReceiveCurrency(Currency::LIVE, 3);
    world->run().StepSeconds(0.3);
    // Three icons, following the count passed in the call and not the 2 set on the interface
    // earlier. After 0.3 seconds all have left and none has landed.
    EXPECT_EQ(layer->node().ChildCount(), iconsBefore + 3);
}

TEST_F(UISupportPayTest, ASalePackGrantsItsRewardAndABonusItemOnlyWhenItIsNew) {
    SaleShop *sale = OpenWindow<SaleShop>("SaleShop");
    ASSERT_TRUE(sale->IsShown());
    // Unlocked before the counter and the list are noted, so any later difference comes from the
    // pack.
    profile->UnlockBall(6);
    const int boughtBalls = AchievementData::GetInt(AchievementType::BUY_BALL);
    const std::vector<int> balls = profile->UnlockedBall;

    SaleItem pack;
    pack.PackName = "Starter";
    pack.PriceNew = 4.99f;
    pack.EarnType = Currency::GOLD;
    pack.Earn = 1000;
    pack.BonusType = Currency::BALL;
    pack.Bonus = 6; // owned already
    UISupport::OnPayFinish(pack, SaleType::SPECIAL_OFFER);
    EXPECT_EQ(profile->Gold, 1000);
    EXPECT_EQ(profile->UnlockedBall, balls);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_BALL), boughtBalls) << "an owned bonus is not counted";
    // The sale type picks the event: a special offer is recorded under this name and a global sale
    // under its own, counted at the end.
    ASSERT_EQ(Events("buy_special_offer").size(), 1u);
    const auto income = Events("currency_income");
    EXPECT_TRUE(income.empty()) << "no shop screen is in front";

    // Checked on both sides of the half second: still open at 0.4 seconds, closed by 0.9.
    world->run().StepSeconds(0.4);
    EXPECT_TRUE(sale->IsShown()) << "the sale window waits half a second";
    world->run().StepSeconds(0.5);
    EXPECT_FALSE(sale->IsShown());

    // A new bonus road is unlocked and counted; a currency bonus is added to its balance.
    pack.EarnType = Currency::LIVE;
    pack.Earn = 2;
    pack.BonusType = Currency::ROAD;
    pack.Bonus = 4;
    UISupport::OnPayFinish(pack, SaleType::GLOBAL_SALE);
    EXPECT_EQ(profile->Live, 2);
    EXPECT_NE(std::find(profile->UnlockedRoad.begin(), profile->UnlockedRoad.end(), 4), profile->UnlockedRoad.end());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_ROAD), 1);
    // The same pack is reused, so it grants its 2 lives again. Only the diamond bonus is new here,
    // and it goes from 0 to 20.
    pack.BonusType = Currency::DIAMOND;
    pack.Bonus = 20;
    UISupport::OnPayFinish(pack, SaleType::GLOBAL_SALE);
    EXPECT_EQ(profile->Diamond, 20);
    EXPECT_EQ(Events("buy_global_sale").size(), 2u);
    world->run().StepSeconds(1.0);
    EXPECT_EQ(world->Errors(), "");
}

} // namespace hr::test
