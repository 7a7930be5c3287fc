// The shops and the run: the ball and road chosen in the item shop are the ones the next run
// shows, and in a run a revive short of diamonds opens the currency shop, whose close brings
// the revive offer back.

#include "progression/ContinuePlay.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "shell/PrefabSupport.h"
#include "shop/PremiumShop.h"
#include "tests/shop/ShopFixture.h"

namespace hr::test {
namespace {

// Both tests start their run through this class, one after purchases in the item shop and one with
// remote settings already changed.
class ShopRunTest : public ShopFixture {
protected:
    // Loads the game scene on the first song and returns its controller once the play screen
    // shows. An EXPECT does not stop the function, so when no controller appears within 3 seconds
    // it returns null by hand, and callers must assert on the result before using it.
    GameController *StartRun() {
        GSetting::SelectedPath = GSetting::FirstSong;
        UISupport::LoadLevel("2.Game");
        EXPECT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0)) << world->Errors();
        GameController *game = GameController::Instance;
        if (!game)
            return nullptr;
        GSetting::IsActiveTouchTip = false;
        EXPECT_TRUE(world->StepUntil([&] { return game->IsPlayShown(); }, 5.0)) << "the run is prepared";
        return game;
    }
};

} // namespace

TEST_F(ShopRunTest, ARunAfterSelectingABoughtBallAndRoadShowsThem) {
    // Enough for both purchases: the ball costs 250 and the road 800, which leaves 950.
    profile->SetIntValue("PlayerGold", 2000);
    OpenShopPanel();
    ShowTab("BtnBall");
    Click("BallList/ball-2");
    Click("BallShop/BtnUnlock");
    CloseReceipt();
    Click("BallShop/BtnSelect");
    ShowTab("BtnRoad");
    Click("RoadList/road-2");
    Click("RoadShop/BtnUnlock");
    CloseReceipt();
    Click("RoadShop/BtnSelect");
    EXPECT_EQ(profile->Gold, 2000 - 250 - 800);

    ASSERT_TRUE(StartRun());
    ASSERT_NE(BallController::Instance, nullptr);
    EXPECT_EQ(BallController::Instance->currBall, 2);
    ASSERT_NE(InfiniteRun::Instance, nullptr);
    // The ball is compared by its own number, 2, but the material list counts from 0, so road-2 is
    // entry 1 and the list needs at least two entries before it is read.
    ASSERT_GE(PrefabSupport::Instance->roadMaterials.size(), 2u);
    EXPECT_EQ(InfiniteRun::Instance->RoadMaterial, PrefabSupport::Instance->roadMaterials[1]);
}

TEST_F(ShopRunTest, TooFewDiamondsForAReviveOpenTheCurrencyShopAndItsCloseBringsTheOfferBack) {
    // These settings go in before StartRun, so they already hold while the game scene loads and
    // when the run ends.
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDirectContinue] = RemoteValue(1);
    RemoteCfg::instance->RemoteDict[RemoteKey::MinTimeDirectContinue] = RemoteValue(0.0f);
    RemoteCfg::instance->RemoteDict[RemoteKey::ShowContinueWithoutDiamond] = RemoteValue(0);
    GameController *game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(PremiumShop::Instance, nullptr) << "the game scene's currency shop";
    game->Play();
    world->Step(30);
    game->ShowEndGame(); // a wrong colour
    ASSERT_TRUE(world->StepUntil([] { return ContinuePlay::instance != nullptr; }, 4.0)) << world->Errors();
    world->run().StepSeconds(0.5);

    // The test gives the profile no diamonds. A balance of 0 after the click shows that nothing
    // was charged and that it did not go negative.
    Click("ContinuePlay/Window/BtnDiamond");
    EXPECT_EQ(profile->Diamond, 0);
    EXPECT_TRUE(PremiumShop::IsWindowActive());
    EXPECT_EQ(PremiumShop::Instance->currCurrency, Currency::DIAMOND);
    // The offer object stays alive while the shop is in front: its window is hidden and
    // isShowNotice is set. Closing the shop must undo both.
    EXPECT_TRUE(ContinuePlay::instance->isShowNotice);
    EXPECT_FALSE(ContinuePlay::instance->window->ActiveSelf()) << "the offer waits behind the shop";

    world->run().StepSeconds(0.3);
    Click("PremiumShop/Window/0.BtnClose");
    world->run().StepSeconds(0.4);
    EXPECT_FALSE(PremiumShop::IsWindowActive());
    // Checked again because closing the shop could have ended the offer, and the next lines read
    // through this pointer.
    ASSERT_NE(ContinuePlay::instance, nullptr);
    EXPECT_TRUE(ContinuePlay::instance->window->ActiveSelf()) << "the revive offer is back";
    EXPECT_FALSE(ContinuePlay::instance->isShowNotice);
    // Coming back from the shop returns to the offer and must not count as declining it, so the
    // end screen stays away.
    EXPECT_FALSE(game->isShowEndGame);
}

} // namespace hr::test
