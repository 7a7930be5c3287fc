// The sale offers as the home screen shows them: which pack is chosen from the remote lists at a
// given moment, the sale button and its countdown, the window's automatic opening on the second
// home visit of the day, the window's layout for each kind of pack, its Buy and its end.

#include "shop/SaleShop.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/InAppPurchaser.h"
#include "tests/shell/ShellWorld.h"
#include "tests/shop/ShopFixture.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hr::test {
namespace {

// The test clock starts at 2027-01-15 08:00:00 (local time = UTC here).
constexpr double kStart = 1'800'000'000.0;
// Path from the root of the UI, for IsVisible and Tap. Part starts from the SaleShop node instead
// and adds "Window/" itself.
constexpr const char *kWindow = "SaleShop/Window";

// Gives the members of a pack without the braces around them, so the caller can put its own fields
// in front: the start and end times of a global sale, or the login day of an offer. The product
// ids come from the name: "Short" is sold as "new_Short", with "old_Short" as the id of the old
// price.
std::string Pack(const std::string &name, const std::string &earnType, int earn, const std::string &bonusType,
                 int bonus, int hours = 24) {
    return fmt::format(R"("PackName": "{}", "SalePercent": 50, "PriceOld": 9.99, "PriceIdOld": "old_{}",
        "PriceNew": 4.99, "PriceIdNew": "new_{}", "EarnType": "{}", "Earn": {}, "BonusType": "{}",
        "Bonus": {}, "Hours": {})",
                       name, name, name, earnType, earn, bonusType, bonus, hours);
}

// Doubled braces come out of fmt as single ones, so the result is one complete JSON object. The
// caller adds the commas and the square brackets of the list.
std::string Global(const std::string &start, const std::string &end, const std::string &pack) {
    return fmt::format(R"({{"StartTime": "{}", "EndTime": "{}", {}}})", start, end, pack);
}

// Runs the whole game on remote sale lists written by the test. A test fills the two lists, calls
// Launch, and then either moves the wall clock and has the home screen choose again, or works the
// sale window by taps. The data folder outlives each world, so a second Launch in one test counts
// as a further home visit of the same day.
class SaleShopTest : public ::testing::Test {
protected:
    // The remote lists the next launch reads.
    std::string globalSales = "[]";
    // Both lists are JSON arrays, empty unless the test fills them before Launch.
    std::string specialOffers = "[]";

    // Starts the game afresh on the same data folder and refreshes the home and profile pointers,
    // which died with the previous world. A failed ASSERT in here leaves just this function, and
    // the test body goes on.
    void Launch() {
        // The old world must be gone first: make_unique would otherwise build the new one while
        // the old still held the same folder and the shared instances.
        world.reset();
        world = std::make_unique<ShellWorld>(data.Path());
        world->services().preferences().SetString("OKIE", "0");
        // The lists have to be in the preferences before the launch that reads them.
        world->services().preferences().SetString("rc_GlobalSales", globalSales);
        world->services().preferences().SetString("rc_SpecialOffers", specialOffers);
        ASSERT_TRUE(world->Launch());
        home = HomeController::Instance;
        profile = PlayerData::Instance;
        world->run().StepSeconds(0.9); // the popups of the visit
        ASSERT_NE(SaleShop::Instance, nullptr);
        // The first visit of the day brings the daily gifts up first.
        if (world->ui().IsVisible("DailyReward/Window/0.BtnClose")) {
            // Closed as a player would, so that the daily gifts do not cover the sale button.
            Tap("DailyReward/Window/0.BtnClose");
            world->run().StepSeconds(0.5);
        }
    }
    // Chooses the sale again with the wall clock at `utc`.
    void ChooseAt(double utc) {
        world->run().clock().SetUtc(utc);
        // NeverOpen keeps this to the choice of the pack, without the window's automatic opening.
        home->LoadSale(HomeController::SaleOpening::NeverOpen);
    }
    std::string Chosen() const { return GSetting::saleItem ? GSetting::saleItem->PackName : "<none>"; }
    Node *Part(const std::string &path) const { return SaleShop::Instance->node().Find("Window/" + path); }
    std::string TextOf(const std::string &path) const { return Part(path)->GetComponent<Text>()->text; }
    std::string SpriteOf(const std::string &path) const {
        const auto &sprite = Part(path)->GetComponent<Image>()->sprite;
        return sprite ? sprite->name : "<none>";
    }
    // The ASSERT ends Tap alone, not the test that called it; the error text says why the click
    // was refused.
    void Tap(const std::string &path) {
        Status tapped = world->ui().Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }

    // Declared before the world, so it is destroyed after it: the world can still use its folder
    // while it shuts down.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    HomeController *home = nullptr;
    PlayerData *profile = nullptr;
};

} // namespace

// Steps the clock over each edge of two overlapping sales. Both ends are exclusive: a sale is off
// at the very second it starts and at the very second it ends.
TEST_F(SaleShopTest, TheFirstRunningGlobalSaleIsChosenStrictlyInsideItsWindow) {
    // "A" and "B" overlap from 10:00 to 12:00; "B" alone runs on to 14:00.
    globalSales = "[" + Global("2027-01-15T10:00:00.000Z", "2027-01-15T12:00:00.000Z", Pack("A", "GOLD", 500, "NONE", 0)) +
                  "," + Global("2027-01-15T09:00:00+05:00", "2027-01-15T14:00:00Z", Pack("B", "DIAMOND", 50, "NONE", 0)) +
                  "]";
    Launch();
    const std::vector<std::pair<double, std::string>> cases = {
        {kStart + 3600 - 1, "<none>"},   // 08:59:59
        {kStart + 3600, "<none>"},       // 09:00 exactly: B's start, not yet on (its offset is not applied)
        {kStart + 3600 + 1, "B"},        // 09:00:01
        {kStart + 2 * 3600 + 1, "A"},    // 10:00:01: both run, the first in the list wins
        {kStart + 4 * 3600, "B"},        // 12:00: A's end, over
        {kStart + 6 * 3600 - 1, "B"},    // 13:59:59
        {kStart + 6 * 3600, "<none>"},   // 14:00
    };
    for (const auto &[utc, pack] : cases) {
        // The times are absolute, so no case builds on the time reached by the one before.
        ChooseAt(utc);
        EXPECT_EQ(Chosen(), pack) << fmt::format("{:.0f} s after 08:00", utc - kStart);
        EXPECT_EQ(home->btnSale->node().ActiveSelf(), pack != "<none>");
    }
    // The table ended with no sale on, so B is chosen again before its details are read.
    ChooseAt(kStart + 3600 + 1);
    EXPECT_EQ(GSetting::saleType, SaleType::GLOBAL_SALE);
    // 14:00, B's EndTime, six hours after the test clock's start. The 24 in the pack's Hours plays
    // no part for a global sale.
    EXPECT_EQ(GSetting::saleItem->EndCheck, kStart + 6 * 3600);
}

// Follows the order of choice: a running global sale first, then the offer for the current login
// day. The global sale here covers the whole month, so the offer gets its turn just when the
// player already has what that sale sells.
TEST_F(SaleShopTest, ALoginDayOfferRunsItsHoursFromTheDaysFirstStartAndGivesWayToNoOwnedPack) {
    globalSales = "[" + Global("2027-01-01T00:00:00.000Z", "2027-02-01T00:00:00.000Z", Pack("Lives", "LIVE24H", 1, "NONE", 0)) + "]";
    specialOffers = R"([{"LoginDay": 3, )" + Pack("Day3", "GOLD", 500, "GOLD", 50, 24) + "}]";
    Launch();
    // The offer's end is counted from this time, not from the moment it is chosen.
    const double firstStart = profile->FirstLoginTimeInDay;
    ChooseAt(kStart + 60);
    EXPECT_EQ(Chosen(), "Lives") << "a global sale comes first";

    profile->SetInfinite24hLive();
    // The login-day counter is written directly, which spares the test two more days of launches.
    AchievementData::SetInt(AchievementType::LOGIN_DAY, 2);
    ChooseAt(kStart + 120);
    EXPECT_EQ(Chosen(), "<none>") << "24-hour lives that still run, and no offer for day 2";
    AchievementData::SetInt(AchievementType::LOGIN_DAY, 3);
    ChooseAt(kStart + 120);
    EXPECT_EQ(Chosen(), "Day3");
    EXPECT_EQ(GSetting::saleType, SaleType::SPECIAL_OFFER);
    EXPECT_EQ(GSetting::saleItem->EndCheck, firstStart + 24 * 3600);
    ChooseAt(firstStart + 23 * 3600);
    EXPECT_EQ(Chosen(), "Day3");
    // The unlimited lives were switched on a minute or so after the first start, so they still run
    // here and keep "Lives" out. Much later, the global sale would be chosen again and this check
    // would fail.
    ChooseAt(firstStart + 24 * 3600 + 1);
    EXPECT_EQ(Chosen(), "<none>") << "24 hours after the day's first start";
}

// Three launches on one data folder make three home visits, and the counter kept in that folder
// tells them apart. The pack and its button are there each time; the window comes up by itself on
// the second visit alone.
TEST_F(SaleShopTest, TheWindowOpensByItselfOnTheSecondHomeVisitOfTheDayOnly) {
    globalSales = "[" + Global("2027-01-01T00:00:00.000Z", "2027-02-01T00:00:00.000Z", Pack("Jan", "GOLD", 500, "NONE", 0)) + "]";
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        Launch();
        EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), visit);
        EXPECT_EQ(Chosen(), "Jan");
        EXPECT_TRUE(home->btnSale->node().ActiveSelf());
        EXPECT_EQ(SaleShop::Instance->IsShown(), visit == 2);
    }
    // The sale button opens it on any visit.
    SaleShop::Instance->Close();
    world->run().StepSeconds(0.5);
    Tap("ObjGroupBtn/BtnSale");
    world->run().StepSeconds(0.5);
    EXPECT_TRUE(world->ui().IsVisible(kWindow));
}

// Launches once per kind of pack and compares the window with a row of expected values. The
// launches share one data folder, so the visit count runs on from case to case.
TEST_F(SaleShopTest, EachKindOfPackHasItsOwnLayout) {
    // picturePos follows from the kind: y is 30 with a bonus and 0 without. x is -135 with a
    // bonus, -155 for VIP and -115 otherwise.
    struct Case {
        const char *name;
        std::string pack;
        bool bonusShown;
        glm::vec3 picturePos;
        std::string earnText;
        std::string picture;
    };
    const std::vector<Case> cases = {
        {"no bonus", Pack("Plain", "DIAMOND", 120, "NONE", 0), false, {-115, 0, 0}, "120", "icon_diamond_x4"},
        {"a gold bonus", Pack("Bonus", "GOLD", 500, "GOLD", 50), true, {-135, 30, 0}, "500", "icon_gold_x3"},
        {"VIP", Pack("Vip", "VIP", 1, "NONE", 0), false, {-155, 0, 0}, "VIP: no adverts and unlimited lives", "VIP"},
        {"a ball with a road", Pack("Ball", "BALL", 7, "ROAD", 3), true, {-135, 30, 0}, "7", "icon_earn_ball"},
        {"no adverts", Pack("NoAds", "NOADS", 1, "NONE", 0), false, {-115, 0, 0}, "1", "icon_noads"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        globalSales = "[" + Global("2027-01-01T00:00:00.000Z", "2027-02-01T00:00:00.000Z", c.pack) + "]";
        Launch();
        // The gold bonus is the second launch and finds the window open; in the other cases the
        // button has to be tapped.
        if (!SaleShop::Instance->IsShown()) // the second visit opens it by itself
            Tap("ObjGroupBtn/BtnSale");
        // Long enough for the window to open and for the first tick of the countdown, which comes
        // after a full second.
        world->run().StepSeconds(1.2);
        EXPECT_EQ(TextOf("Title"), "Big sale");
        EXPECT_EQ(TextOf("Board/Value"), "50");
        EXPECT_EQ(TextOf("Board/PriceOld"), "$9.99");
        EXPECT_EQ(TextOf("Board/PriceNew"), "$4.99");
        EXPECT_EQ(Part("Board/Item/Bonus")->ActiveSelf(), c.bonusShown);
        EXPECT_EQ(Part("Board/Item/EarnType")->LocalPosition(), c.picturePos);
        EXPECT_EQ(TextOf("Board/Item/Earn"), c.earnText);
        EXPECT_EQ(SpriteOf("Board/Item/EarnType"), c.picture);
        EXPECT_FALSE(TextOf("Timer").empty()) << "the countdown is written after a second";
    }
    // The last pack's bonus views, for a currency and for an item.
    EXPECT_EQ(SpriteOf("Board/Item/Bonus/Special/Icon"), "icon_earn_ball") << "kept from the template";
}

// A bonus in a currency uses the "Currency" view with its amount, and the "Special" view for items
// stays hidden. Reward 500 and bonus 50 differ, so swapped labels would show.
TEST_F(SaleShopTest, AGoldBonusShowsItsAmountBesideTheReward) {
    globalSales = "[" + Global("2027-01-01T00:00:00.000Z", "2027-02-01T00:00:00.000Z", Pack("Bonus", "GOLD", 500, "GOLD", 50)) + "]";
    Launch();
    Tap("ObjGroupBtn/BtnSale");
    world->run().StepSeconds(0.5);
    EXPECT_TRUE(Part("Board/Item/Bonus/Currency")->ActiveSelf());
    EXPECT_FALSE(Part("Board/Item/Bonus/Special")->ActiveSelf());
    EXPECT_EQ(TextOf("Board/Item/Bonus/Currency/Lb"), "50");
    EXPECT_EQ(TextOf("Board/Item/Earn"), "500");
    EXPECT_EQ(SpriteOf("Board/Item/Bonus/Currency/Icon"), "icon_gold");
}

// Follows one short offer past its end: first a normal Buy, then the window hiding itself, then a
// Buy in a window opened again after the end.
TEST_F(SaleShopTest, BuyAsksTheStoreForTheSalePriceAndAnEndedOfferHidesAndSellsNothing) {
    // Runs until 08:10 on the test clock's day.
    globalSales = "[" + Global("2027-01-15T07:00:00.000Z", "2027-01-15T08:10:00.000Z", Pack("Short", "GOLD", 500, "NONE", 0)) + "]";
    Launch();
    ASSERT_EQ(Chosen(), "Short");
    Tap("ObjGroupBtn/BtnSale");
    world->run().StepSeconds(1.2);
    const std::string left = TextOf("Timer");
    // The seconds depend on how long the launch and the steps took, so just the length (12
    // characters) and the hours are compared.
    EXPECT_EQ(left.size(), std::string("00 : 09 : 50").size());
    EXPECT_EQ(left.substr(0, 5), "00 : ");
    Tap(std::string(kWindow) + "/btnBuyNow");
    ASSERT_NE(InAppPurchaser::instance, nullptr);
    // Exactly one request, with the id of the new price rather than "old_Short".
    EXPECT_EQ(world->services().purchases().Requests(), std::vector<std::string>{"new_Short"})
        << "the store is asked for the pack";

    // The offer ends while the window shows: it hides itself within a second.
    world->run().clock().SetUtc(kStart + 600);
    // 08:10:00 is the end itself, which already counts as over; 1.2 s leaves room for one tick of
    // the countdown.
    world->run().StepSeconds(1.2);
    EXPECT_FALSE(world->ui().IsVisible(kWindow));
    // Opened again before the home screen chose again, Buy sells nothing.
    SaleShop::Instance->Init();
    // Less than the second after which the window hides itself, so the Buy button can still be
    // tapped.
    world->run().StepSeconds(0.3);
    Tap(std::string(kWindow) + "/btnBuyNow");
    EXPECT_EQ(world->services().purchases().Requests().size(), 1u);
    world->run().StepSeconds(1.2);
    EXPECT_FALSE(home->btnSale->node().ActiveSelf()) << "the home screen's countdown hides the button";
}

// Buys the same pack twice to show that each purchase grants once and that the offer outlasts it.
// The amounts are compared with those read after launch, since a new profile need not start at
// zero.
TEST_F(SaleShopTest, ABoughtPackIsGrantedOnceAndTheOfferStaysUntilItEnds) {
    globalSales = "[" + Global("2027-01-15T07:00:00.000Z", "2027-01-15T09:00:00.000Z", Pack("Gold", "GOLD", 500, "DIAMOND", 20)) + "]";
    Launch();
    ASSERT_EQ(Chosen(), "Gold");
    const int gold = profile->Gold;
    const int diamonds = profile->Diamond;
    for (int purchase = 1; purchase <= 2; ++purchase) {
        SCOPED_TRACE(purchase);
        if (!SaleShop::Instance->IsShown())
            Tap("ObjGroupBtn/BtnSale");
        world->run().StepSeconds(0.5);
        // The script covers one purchase, so it is set again in each round, and before the tap
        // that starts the purchase.
        ScriptStoreSuccess(world->services());
        Tap(std::string(kWindow) + "/btnBuyNow");
        world->run().StepSeconds(2);
        // 500 more after the first round and 1000 after the second; a grant given twice would
        // already show 1000 in round one.
        EXPECT_EQ(profile->Gold, gold + 500 * purchase) << "the pack bought, chosen by its product id";
        EXPECT_EQ(profile->Diamond, diamonds + 20 * purchase) << "and its bonus";
        EXPECT_FALSE(SaleShop::Instance->IsShown()) << "the grant closes the window, and does not open it again";
        EXPECT_EQ(Chosen(), "Gold") << "no record of a bought pack: the offer stays on show";
        EXPECT_TRUE(home->btnSale->node().ActiveSelf());
    }
    // The end of the offer.
    world->run().clock().SetUtc(kStart + 3600);
    // 09:00 is the end of the sale. Nothing asks for a new choice here: the button goes through
    // the home screen's own countdown.
    world->run().StepSeconds(1.2);
    EXPECT_FALSE(home->btnSale->node().ActiveSelf());
}

} // namespace hr::test
