// The revive offer over a run that has just been lost: its price and buttons by the revives
// used, paying with diamonds, the advert, the countdown, and No thanks.

#include "progression/ContinuePlay.h"

#include "core/TRACK_NAME.h"
#include "platform/engine/Node.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "shop/PremiumShop.h"
#include "tests/run/RunFixture.h"

namespace hr::test {
namespace {

// Prepares a road, then opens the revive offer over it with a chosen number of revives already
// used. The tests step the clock or call the button handlers, and judge the outcome by the run's
// continue count and by initCalls, which tells how often the results were opened.
class ContinuePlayTest : public RunFixture {
protected:
    void SetUp() override {
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
    }
    // The count is set before the popup is made, since the price and the buttons follow from it.
    // The check on the instance is an EXPECT because a fatal assertion needs a function that
    // returns void.
    ContinuePlay &Open(int revivesUsed = 0) {
        game().continuePlayCount = revivesUsed;
        UISupport::ShowPopup("ContinuePlay", 0); // made at once by a helper without a popup layer
        EXPECT_NE(ContinuePlay::instance, nullptr);
        return *ContinuePlay::instance;
    }
    // Removes the offer without going through its buttons, so the next Open starts afresh. It does
    // nothing but step when the offer has already closed itself.
    void CloseAll() {
        if (ContinuePlay *offer = ContinuePlay::instance)
            offer->node().Destroy();
        runner.Step();
    }
    static bool Shown(Button *b) { return b && b->node().ActiveSelf(); }
    // Reads the label under the diamond button whether or not that button is shown, so the price
    // can be checked in the advert-only cases too.
    static std::string Price(ContinuePlay &offer) {
        return offer.btnDiamond->node().Find("value")->GetComponent<Text>()->text;
    }
};

// The revives used are the index into the price list: 2 used picks 11 from 2|5|11|15|25. The
// advert is offered for the first two revives. One bad entry discards the whole list, so 2|-5|11
// with 1 used gives the built-in 5.
TEST_F(ContinuePlayTest, PriceAndButtonsByRevivesUsed) {
    struct Case {
        const char *what;
        int withoutDiamond;
        std::string prices;
        int used;
        int price;
        bool ads, diamond;
    } cases[] = {
        {"defaults: the advert only", 1, "2|5|11|15|25", 0, 2, true, false},
        {"diamonds allowed, first revive", 0, "2|5|11|15|25", 0, 2, true, true},
        {"diamonds allowed, second revive", 0, "2|5|11|15|25", 1, 5, true, true},
        {"third revive: diamonds only", 0, "2|5|11|15|25", 2, 11, false, true},
        {"fourth revive: diamonds only", 0, "2|5|11|15|25", 3, 15, false, true},
        {"a free revive shows the advert only", 0, "0|5|11", 0, 0, true, false},
        {"a negative price is refused: the built-in list", 0, "2|-5|11", 1, 5, true, true},
        {"a price that is not a number: the built-in list", 0, "x|5", 0, 2, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetRemote(RemoteKey::ShowContinueWithoutDiamond, c.withoutDiamond);
        SetRemote(RemoteKey::Continues, c.prices);
        ContinuePlay &offer = Open(c.used);
        EXPECT_EQ(offer.continuePrice, c.price);
        EXPECT_EQ(Price(offer), "x" + std::to_string(c.price));
        EXPECT_EQ(Shown(offer.btnAds), c.ads);
        EXPECT_EQ(Shown(offer.btnDiamond), c.diamond);
        // The position matters just where the advert button is shown; the cases for the third and
        // fourth revive hide it.
        if (c.ads) {
            EXPECT_EQ(offer.btnAds->node().LocalPosition(), ContinuePlay::kAdsButtonPos);
        }
        EXPECT_EQ(offer.countTime, 3);
        CloseAll();
    }
}

// Walks the three seconds in steps: at 1.1 s the label reads 2 and No thanks is there, at 1.7 s
// its text has faded in to 0.3, at 2.9 s the results are still closed, and then the countdown ends
// the offer.
TEST_F(ContinuePlayTest, TheCountdownRunsOutToTheResults) {
    ContinuePlay &offer = Open();
    EXPECT_FALSE(offer.btnNothanks->node().ActiveSelf());
    runner.StepSeconds(1.1);
    EXPECT_EQ(offer.lbCountDown->text, "2");
    // The circle fills with the elapsed share, 1.1 / 3 or about 0.37; the tolerance of 0.03 leaves
    // room for whole frames.
    EXPECT_NEAR(offer.circle->fillAmount, 1.1f / 3, 0.03f);
    EXPECT_TRUE(offer.btnNothanks->node().ActiveSelf()) << "No thanks after 1 s";
    runner.StepSeconds(0.6);
    EXPECT_NEAR(offer.btnNothanks->node().Find("Lb")->GetComponent<Text>()->color.a, 0.3f, 1e-4) << "and faint";
    EXPECT_EQ(EndGame::Instance->initCalls, 0);
    runner.StepSeconds(1.2);
    EXPECT_EQ(EndGame::Instance->initCalls, 0) << "not before 3 s";
    ASSERT_TRUE(StepUntil([] { return EndGame::Instance->initCalls > 0; }, 10));
    EXPECT_TRUE(game().isShowEndGame);
    EXPECT_EQ(offer.countTime, 0);
    offer.BtnNoThanks_Click(); // the closing offer ignores every tap
    offer.BtnDiamon_Click();
    offer.BtnAds_Click();
    // The offer goes away during this second, so its reference must not be used after this line;
    // the checks below go through the static instance and the game.
    runner.StepSeconds(1);
    EXPECT_EQ(ContinuePlay::instance, nullptr) << "gone after its close";
    EXPECT_EQ(EndGame::Instance->initCalls, 1) << "the results open once";
    EXPECT_EQ(game().GetContinueCount(), 0);
}

// Both taps land in the same frame, and the four seconds after them run past the end of the
// countdown, so neither a second tap nor the timer may open the results again.
TEST_F(ContinuePlayTest, NoThanksOpensTheResultsOnce) {
    ContinuePlay &offer = Open();
    runner.StepSeconds(1.2);
    offer.BtnNoThanks_Click();
    offer.BtnNoThanks_Click();
    EXPECT_EQ(EndGame::Instance->initCalls, 1);
    runner.StepSeconds(4);
    EXPECT_EQ(EndGame::Instance->initCalls, 1);
}

// With one revive used the price is 5 and the balance of 10 would cover it twice, so a second tap
// that got through would leave 0 instead of 5.
TEST_F(ContinuePlayTest, DiamondsPayForOneReviveOnce) {
    SetRemote(RemoteKey::ShowContinueWithoutDiamond, 0);
    profile->SetIntValue("PlayerDiamond", 10);
    const int revives = AchievementData::GetInt(AchievementType::REVIVE);
    ContinuePlay &offer = Open(1);
    offer.BtnDiamon_Click();
    offer.BtnDiamon_Click();
    EXPECT_EQ(profile->Diamond, 5) << "the second revive's price, taken once";
    EXPECT_EQ(game().GetContinueCount(), 1) << "the revive waits for the offer's close";
    runner.StepSeconds(0.4);
    EXPECT_EQ(ContinuePlay::instance, nullptr);
    EXPECT_EQ(game().GetContinueCount(), 2);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), revives + 1);
    EXPECT_TRUE(game().IsPlayShown()) << "the run is ready again";
    EXPECT_FALSE(game().isShowEndGame);
}

// One diamond is short of the first price of 2, so the tap opens the shop instead of paying. The
// test checks that the offer hides and holds its countdown, comes back with a full one, and falls
// back to a notice when the scene has no shop.
TEST_F(ContinuePlayTest, TooFewDiamondsWaitBehindTheCurrencyShopAndCountAgainFromFull) {
    SetRemote(RemoteKey::ShowContinueWithoutDiamond, 0);
    PremiumShop *shop = PremiumShop::Instance;
    ASSERT_NE(shop, nullptr) << "the game scene's currency shop";
    Node *shopNode = &shop->node();
    profile->SetIntValue("PlayerDiamond", 1);
    ContinuePlay &offer = Open();
    // Half of the countdown is used up first, so that the reset to 3 after the tap can be told
    // from a count that never moved.
    runner.StepSeconds(1.5);
    offer.BtnDiamon_Click();
    EXPECT_EQ(profile->Diamond, 1);
    EXPECT_EQ(shop->currCurrency, Currency::DIAMOND);
    EXPECT_TRUE(PremiumShop::IsWindowActive()) << "the currency shop opens on diamonds";
    EXPECT_FALSE(offer.window->ActiveSelf());
    EXPECT_EQ(offer.countTime, 3) << "reset to full";
    runner.StepSeconds(5);
    EXPECT_NE(ContinuePlay::instance, nullptr) << "the countdown stands still behind the shop";
    EXPECT_EQ(EndGame::Instance->initCalls, 0);

    // The shop closes: the window comes back after the shop's move time and counts from full.
    offer.isShowNotice = false;
    offer.ShowWindow(0.2f);
    runner.StepSeconds(0.25);
    EXPECT_TRUE(offer.window->ActiveSelf());
    EXPECT_EQ(offer.countTime, 3);
    runner.StepSeconds(3);
    EXPECT_EQ(EndGame::Instance->initCalls, 1);
    // Removing the shop's node puts the second half of the test in a scene without a currency
    // shop.
    shopNode->Destroy();
    runner.Step();

    // Without a currency shop in the scene the notice says so; closing it brings the offer back.
    CloseAll();
    // The countdown above ended in the results, so the flag is taken back before another offer is
    // opened over the run.
    game().isShowEndGame = false;
    ContinuePlay &second = Open();
    second.BtnDiamon_Click();
    ASSERT_FALSE(ui->notices.empty());
    EXPECT_EQ(ui->notices.back(), "NOT_ENOUGH_DIAMON");
    EXPECT_TRUE(second.isShowNotice);
}

// The first advert is scripted to be skipped and the second plays to its end. A skip must leave
// the offer open with its countdown held at 3, and the reward must give one revive, one counted
// advert and one analytics event.
TEST_F(ContinuePlayTest, AWatchedAdvertRevivesOnceAndASkippedOneGivesNothing) {
    LocalAdverts &ads = services->adverts();
    ads.ScriptNext(LocalAdverts::Outcome::Skip);
    ContinuePlay &offer = Open();
    runner.StepSeconds(1.5);
    offer.BtnAds_Click();
    EXPECT_TRUE(offer.isContinueClick);
    EXPECT_EQ(offer.countTime, 3);
    offer.BtnAds_Click(); // while the advert is up
    runner.StepSeconds(3);
    // Two taps but one advert: the second came while the first was being shown and must not ask
    // for another.
    EXPECT_EQ(ads.RewardedShown(), 1);
    EXPECT_NE(ContinuePlay::instance, nullptr) << "skipped: the offer waits, its countdown still";
    EXPECT_EQ(offer.countTime, 3);
    EXPECT_EQ(game().GetContinueCount(), 0);

    offer.BtnAds_Click(); // watched to the end this time
    runner.StepSeconds(3);
    EXPECT_EQ(ads.RewardedShown(), 2);
    EXPECT_EQ(ContinuePlay::instance, nullptr);
    EXPECT_EQ(game().GetContinueCount(), 1);
    EXPECT_EQ(EndGame::Instance->GetAdsCount(), 1);
    EXPECT_EQ(EndGame::Instance->initCalls, 0);
    int revives = 0;
    for (const auto &event : services->analytics().Events())
        if (event.name == TRACK_NAME::song_revive) {
            ++revives;
            const AnalyticsValue *time = event.Find(TRACK_NAME::revive_time);
            // Fatal, because the value is dereferenced on the next line.
            ASSERT_NE(time, nullptr);
            EXPECT_EQ(std::get<int64_t>(*time), 1) << "the first revive";
        }
    EXPECT_EQ(revives, 1);
}

} // namespace
} // namespace hr::test
