// The currency receipt on the home screen: the balances from before the rewards, the slots laid
// out for one or two kinds, the growth of the rewards, and the Claim that flies the icons into
// the header and closes the windows beneath.

#include "shop/ReceiveCurrency.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/ChallengeUI.h"
#include "shell/FlatEffect.h"
#include "shop/DailyReward.h"
#include "shop/MisteryBoxReward.h"
#include "tests/shop/HomeScreenFixture.h"

namespace hr::test {
namespace {

// Drives the currency receipt through UISupport::ShowReceiveCurrency, then steps simulated time
// and reads the popup's nodes back. The balances go into the profile first, because the popup
// works out the numbers it shows from the profile less the reward. The windows that the Claim has
// to close are opened before the receipt, and the flying icons are counted under FlatEffect as a
// difference between two readings. Shown needs the popup to be up, since it does not check for a
// missing popup.
class ReceiveCurrencyTest : public HomeScreenFixture {
protected:
    std::string Shown(const std::string &path) {
        Node *node = Popup("ReceiveCurrency")->Find(path);
        return node ? node->GetComponent<Text>()->text : "<missing>";
    }
    int Icons() const { return FlatEffect::Instance->node().ChildCount() - 1; } // besides "SnowDrop"
};

} // namespace

TEST_F(ReceiveCurrencyTest, TwoKindsShowTheBalancesFromBeforeAndTheClaimFliesThemAndClosesTheWindowsBeneath) {
    DailyReward *gift = OpenWindow<DailyReward>("DailyReward");
    ChallengeUI *challenge = OpenWindow<ChallengeUI>("ChallengeUI");
    MisteryBoxReward *box = OpenWindow<MisteryBoxReward>("MisteryBoxReward");
    // The caller has credited 100 gold and 5 lives already.
    profile->SetIntValue("PlayerGold", 300);
    profile->SetIntValue("PlayerDiamond", 12);
    profile->SetIntValue("PlayerLive", 8);
    // Each kind is passed as currency, amount and number of icons: 100 gold as 3 icons and 5 lives
    // as 2.
    UISupport::ShowReceiveCurrency(Currency::GOLD, 100, 3, Currency::LIVE, 5, 2);
    ASSERT_NE(ReceiveCurrency::instance, nullptr);
    Node *popup = Popup("ReceiveCurrency");
    EXPECT_EQ(popup->Find("Window/Earn1")->LocalPosition(), glm::vec3(-100, -100, 0));
    EXPECT_EQ(popup->Find("Window/Earn2")->LocalPosition(), glm::vec3(100, -100, 0));
    // 300 in the profile less the 100 of the reward; lives are 8 - 5 = 3, and diamonds, not in the
    // reward, stay at 12.
    EXPECT_EQ(Shown("Window/Gold/Value"), "200");
    EXPECT_EQ(Shown("Window/Live/Value"), "3/9");
    EXPECT_EQ(Shown("Window/Diamond/Value"), "12");
    EXPECT_EQ(Shown("Window/Earn1/Value"), "100");
    EXPECT_EQ(Shown("Window/Earn2/Value"), "5");
    EXPECT_EQ(RectTransform::Of(*popup->Find("Window/Earn2/Icon")).SizeDelta(), glm::vec2(80));

    // The rewards grow after the popup's move time, over 0.3 s.
    Node *effect = popup->Find("Window/Effect");
    EXPECT_EQ(effect->LocalScale(), glm::vec3(0.0f));
    world->run().StepSeconds(0.28);
    EXPECT_EQ(effect->LocalScale(), glm::vec3(0.0f));
    // 0.68 s after opening, the move and the growth are both over; at 0.28 s the growth had not
    // begun.
    world->run().StepSeconds(0.4);
    EXPECT_EQ(effect->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(popup->Find("Window/Earn1")->LocalScale(), glm::vec3(1.0f));

    // A mark no counter writes, so the wait for "300" further down cannot be met by text that was
    // already there.
    ui->lbGold->text = "-";
    const int before = Icons();
    Click("ReceiveCurrency/Window/BtnClaim");
    world->run().StepSeconds(0.3);
    EXPECT_EQ(Icons(), before + 5) << "3 gold and 2 lives, both series together";
    EXPECT_FALSE(world->ui().Click("ReceiveCurrency/Window/BtnClaim")) << "a second tap is not taken";
    world->run().StepSeconds(0.5); // 0.75 s and more since the Claim
    EXPECT_EQ(Shown("Window/Gold/Value"), "200") << "the popup's counters keep the numbers from before";
    EXPECT_EQ(box->finishDoubleRewardCalls, 1);
    // 1.05 s since the Claim: the close at 0.75 s plus the slide.
    world->run().StepSeconds(0.25); // the windows' slide out
    EXPECT_FALSE(gift->IsShown());
    EXPECT_FALSE(challenge->IsShown());
    ASSERT_TRUE(world->StepUntil([&] { return ui->lbGold->text == "300"; }, 1.0)) << "the header counts as they land";
    world->run().StepSeconds(0.5);
    EXPECT_EQ(Popup("ReceiveCurrency"), nullptr);
    EXPECT_EQ(ReceiveCurrency::instance, nullptr);
    EXPECT_EQ(box->finishDoubleRewardCalls, 1) << "the box window finishes once";
    EXPECT_EQ(world->Errors(), "");
}

// A single kind stands at x = 0 instead of -100 and 100. Three icons are asked for, yet notes send
// none, and the windows beneath still close on the same timing.
TEST_F(ReceiveCurrencyTest, OneKindSitsInTheMiddleAndNotesFlyNothing) {
    DailyReward *gift = OpenWindow<DailyReward>("DailyReward");
    profile->SetIntValue("PlayerLive", 8);
    UISupport::ShowReceiveCurrency(Currency::NOTE, 4, 3, Currency::NONE, 0, 0);
    Node *popup = Popup("ReceiveCurrency");
    EXPECT_EQ(popup->Find("Window/Earn1")->LocalPosition(), glm::vec3(0, -100, 0));
    EXPECT_FALSE(popup->Find("Window/Earn2")->ActiveSelf());
    EXPECT_EQ(RectTransform::Of(*popup->Find("Window/Earn1/Icon")).SizeDelta(), glm::vec2(150));
    EXPECT_EQ(Shown("Window/Live/Value"), "8") << "no lives in the reward: the plain number";
    EXPECT_EQ(Shown("Window/Earn1/Value"), "4");
    world->run().StepSeconds(0.7);
    const int before = Icons();
    Click("ReceiveCurrency/Window/BtnClaim");
    // Still short of the 0.75 s close, so the gift window must be up; the next 0.45 s carry it
    // past the close and the slide.
    world->run().StepSeconds(0.6);
    EXPECT_EQ(Icons(), before);
    EXPECT_TRUE(gift->IsShown());
    world->run().StepSeconds(0.45);
    EXPECT_FALSE(gift->IsShown()) << "closed 0.75 s after the Claim (and slid out)";
}

// Both rewards come off the same counter: 300 - 100 - 50 = 150. Taking off just one of them would
// show 200 or 250.
TEST_F(ReceiveCurrencyTest, TwoRewardsOfOneCurrencyShowTheBalanceFromBeforeBoth) {
    profile->SetIntValue("PlayerGold", 300);
    UISupport::ShowReceiveCurrency(Currency::GOLD, 100, 1, Currency::GOLD, 50, 1);
    EXPECT_EQ(Shown("Window/Gold/Value"), "150");
    EXPECT_EQ(Shown("Window/Earn2/Value"), "50");
}

} // namespace hr::test
