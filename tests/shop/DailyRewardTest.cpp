// The daily gifts as a returning player meets them: a launch on each day, the window that opens
// by itself on the first home visit, the Claim and Double buttons tapped through the touch path,
// the super box that restarts the cycle, and the countdown that opens the next gift at midnight
// while the game stays open.

#include "shop/DailyReward.h"

#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/Numbers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hr::test {
namespace {

// Noon UTC (the test clock's local time) of each day used below.
constexpr double k2026Dec28 = 1798459200;
constexpr double kDay = 86400;
constexpr const char *kWindow = "DailyReward/Window";

class DailyRewardTest : public ::testing::Test {
protected:
    // Starts the game on the test's data folder with the wall clock at `utc`, as a returning
    // player, and steps past the half second after which the visit's popup opens.
    void LaunchAt(double utc) {
        world.reset();
        world = std::make_unique<ShellWorld>(data.Path());
        world->run().clock().SetUtc(utc);
        if (!returning_) {
            world->MakeReturningPlayer();
            returning_ = true;
        }
        ASSERT_TRUE(world->Launch());
        profile = PlayerData::Instance;
        gifts = DailyReward::Instance;
        ASSERT_NE(gifts, nullptr);
        world->run().StepSeconds(0.9);
    }

    bool Visible(const std::string &path) const { return world->ui().IsVisible(std::string(kWindow) + "/" + path); }
    Node *Slot(const std::string &path) const {
        Node *node = gifts->giftParent->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string TextOf(const std::string &path) const { return Slot(path)->GetComponent<Text>()->text; }
    float AlphaOf(const std::string &path) const { return Slot(path)->GetComponent<Image>()->color.a; }

    void Tap(const std::string &button) {
        Status tapped = world->ui().Click(std::string(kWindow) + "/" + button);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    int ReceiptsOpen() const {
        int count = 0;
        Node *parent = UISupport::Instance->popupParent;
        for (int i = 0; i < parent->ChildCount(); ++i)
            count += parent->Child(i)->Name() == "ReceiveCurrency";
        return count;
    }
    int FlyingIcons() const { return FlatEffect::Instance->node().ChildCount(); }

    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    PlayerData *profile = nullptr;
    DailyReward *gifts = nullptr;

private:
    bool returning_ = false;
};

} // namespace

TEST_F(DailyRewardTest, EightDaysAcrossAYearEndAndAClockSetBackPayEachGiftOnce) {
    struct Launch {
        const char *day;
        double utc;
        bool opens;      // the window opens by itself with a gift to claim
        int slot;        // the slot claimed (-1: none)
    };
    // One launch a day; the fifth pays the super box and the new cycle begins the next day.
    const std::vector<Launch> launches = {
        {"Dec 28", k2026Dec28, true, 0},
        {"Dec 29", k2026Dec28 + kDay, true, 1},
        {"Dec 30", k2026Dec28 + 2 * kDay, true, 2},
        {"Dec 31", k2026Dec28 + 3 * kDay, true, 3},
        {"Jan 1, the super box", k2026Dec28 + 4 * kDay, true, 4},
        {"Jan 1 again", k2026Dec28 + 4 * kDay + 3600, false, -1},
        {"Jan 2, a new cycle", k2026Dec28 + 5 * kDay, true, 0},
        {"Dec 30, the clock set back", k2026Dec28 + 2 * kDay, false, -1},
        {"Jan 3", k2026Dec28 + 6 * kDay, true, 1},
    };
    for (const Launch &launch : launches) {
        SCOPED_TRACE(launch.day);
        LaunchAt(launch.utc);
        const int gold = profile->Gold;
        EXPECT_EQ(gifts->IsShown(), launch.opens);
        if (!launch.opens) {
            gifts->Init(); // as it would stand if it opened
            world->run().StepSeconds(0.5);
            EXPECT_FALSE(Visible("BtnClaim")) << "nothing to claim";
            EXPECT_EQ(profile->Gold, gold);
            continue;
        }
        ASSERT_TRUE(Visible("BtnClaim"));
        Tap("BtnClaim");
        world->run().StepSeconds(1.5);
        const int paid = profile->Gold - gold;
        if (launch.slot == 4) {
            EXPECT_GE(paid, 15);
            EXPECT_LE(paid, 19);
            EXPECT_EQ(profile->DailyGiftReceived, -1) << "the cycle starts again";
            EXPECT_EQ(profile->DailyGiftUnlocked, 0);
            EXPECT_EQ(profile->CheckDailyGiftTime, PlayerData::Today() + kDay) << "from tomorrow";
        } else {
            EXPECT_EQ(paid, 5 + launch.slot);
            EXPECT_EQ(profile->DailyGiftReceived, launch.slot);
        }
        EXPECT_FALSE(gifts->IsShown()) << "the window closes after a plain claim";
    }
}

TEST_F(DailyRewardTest, TheSlotsShowAmountsIconsAndTheirStatesAndTheCountdownRuns) {
    LaunchAt(k2026Dec28);
    Tap("BtnClaim");
    world->run().StepSeconds(1.5);
    LaunchAt(k2026Dec28 + kDay + 9 * 3600); // Dec 29, 21:00: day 2 is open, day 1 claimed
    ASSERT_TRUE(gifts->IsShown());

    EXPECT_EQ(TextOf("Day1/value"), "+5");
    EXPECT_EQ(TextOf("Day4/value"), "+8");
    EXPECT_EQ(TextOf("Day1/day"), "Day 1");
    EXPECT_EQ(Slot("Day3/icon")->GetComponent<Image>()->sprite->name, "gold_daily_x3");
    EXPECT_EQ(Slot("SuperBox/chest")->GetComponent<Image>()->sprite->name, "gold_chest");
    EXPECT_EQ(AlphaOf("Day1"), 1.0f);
    EXPECT_TRUE(Slot("Day1/check")->ActiveSelf()) << "claimed";
    EXPECT_EQ(AlphaOf("Day2"), 1.0f);
    EXPECT_FALSE(Slot("Day2/check")->ActiveSelf()) << "open, not claimed";
    EXPECT_FLOAT_EQ(AlphaOf("Day3"), 0.3f) << "locked";
    EXPECT_FLOAT_EQ(AlphaOf("SuperBox/image"), 0.3f);
    EXPECT_TRUE(Visible("BtnClaim"));
    EXPECT_TRUE(Visible("BtnDoubleReward"));
    // Three hours to midnight, less the seconds the launch took.
    EXPECT_GT(gifts->countDown, 3 * 3600 - 60);
    EXPECT_LT(gifts->countDown, 3 * 3600);
    world->run().StepSeconds(1.1);
    EXPECT_EQ(world->ui().Find(std::string(kWindow) + "/LbCountDown")->GetComponent<Text>()->text,
              DailyReward::CountDownText(gifts->countDown));

    Tap("BtnClaim");
    world->run().StepSeconds(0.1);
    EXPECT_FALSE(Visible("BtnClaim")) << "nothing more to claim today";
    EXPECT_TRUE(Slot("Day2/check")->ActiveSelf());
}

TEST(DailyRewardCountDown, TextHasTwoDigitsEachJoinedByBlanksAndColons) {
    const std::vector<std::pair<int, std::string>> cases = {
        {9 * 3600 + 5 * 60 + 3, "09 : 05 : 03"}, {0, "00 : 00 : 00"}, {86399, "23 : 59 : 59"}, {36000, "10 : 00 : 00"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(DailyReward::CountDownText(seconds), text) << seconds;
}

TEST_F(DailyRewardTest, TwoWaitingGiftsAreTakenInOneClaimPlainOrDoubled) {
    // Plain: each gift flies its day number of icons (1 + 2).
    LaunchAt(k2026Dec28);
    gifts->Close();
    world->run().StepSeconds(0.5);
    LaunchAt(k2026Dec28 + kDay); // the first gift was left: two wait
    ASSERT_EQ(profile->DailyGiftUnlocked - profile->DailyGiftReceived, 2);
    int gold = profile->Gold;
    const int icons = FlyingIcons();
    Tap("BtnClaim");
    world->run().StepSeconds(0.35);
    EXPECT_EQ(FlyingIcons() - icons, 3);
    EXPECT_EQ(profile->Gold - gold, 5 + 6);
    EXPECT_EQ(profile->DailyGiftReceived, 1);

    // Doubled after a completed advert: each gift opens its own receipt.
    world->run().StepSeconds(2);
    LaunchAt(k2026Dec28 + 2 * kDay);
    gifts->Close();
    world->run().StepSeconds(0.5);
    LaunchAt(k2026Dec28 + 3 * kDay);
    ASSERT_EQ(profile->DailyGiftUnlocked - profile->DailyGiftReceived, 2);
    gold = profile->Gold;
    world->services().adverts().ScriptNext(LocalAdverts::Outcome::Complete);
    Tap("BtnDoubleReward");
    world->run().StepSeconds(2.5); // the advert's length
    EXPECT_EQ(profile->Gold - gold, 2 * (7 + 8));
    EXPECT_EQ(ReceiptsOpen(), 2);
    EXPECT_TRUE(gifts->IsShown()) << "the receipts close the window";
}

TEST_F(DailyRewardTest, AnAdvertNotWatchedToTheEndPaysNothingAndTheNextClaimStaysDoubled) {
    LaunchAt(k2026Dec28);
    const int gold = profile->Gold;
    world->services().adverts().ScriptNext(LocalAdverts::Outcome::Skip);
    Tap("BtnDoubleReward");
    world->run().StepSeconds(2.5); // the advert's length
    EXPECT_EQ(profile->Gold, gold);
    EXPECT_EQ(profile->DailyGiftReceived, -1);
    EXPECT_TRUE(gifts->isDoubleReward);
    gifts->OnRewardAdsDone(); // the advert flow's reward of a later advert
    EXPECT_EQ(profile->Gold - gold, 10);
}

TEST_F(DailyRewardTest, MidnightWithTheGameOpenOpensTheNextGift) {
    LaunchAt(k2026Dec28 + 12 * 3600 - 60); // 23:59
    Tap("BtnClaim");
    world->run().StepSeconds(1.5);
    ASSERT_EQ(profile->DailyGiftReceived, 0);
    gifts->Init(); // the window as it stands
    world->run().StepSeconds(1);
    EXPECT_FALSE(Visible("BtnClaim"));
    ASSERT_TRUE(world->StepUntil([&] { return Visible("BtnClaim"); }, 90)) << "the gift promised for midnight";
    EXPECT_EQ(profile->DailyGiftUnlocked, 1);
    const int gold = profile->Gold;
    Tap("BtnClaim");
    world->run().StepSeconds(0.1);
    EXPECT_EQ(profile->Gold - gold, 6);
}

TEST_F(DailyRewardTest, TheSuperBoxStaysTheLastGiftAndAnEmptyRangePaysItsStart) {
    LaunchAt(k2026Dec28);
    gifts->Close();
    profile->SetIntValue("DailyGiftReceived", 3);
    profile->SetIntValue("DailyGiftUnlocked", 4);
    profile->SetStringValue("CheckDailyGiftTime", FormatDecimal(PlayerData::Today()));
    LaunchAt(k2026Dec28 + kDay); // the super box left over a further day
    EXPECT_EQ(profile->DailyGiftUnlocked, 4) << "no gift after the super box";
    RemoteCfg::instance->RemoteDict[RemoteKey::DiamondDailyFiveStart] = RemoteValue(30);
    RemoteCfg::instance->RemoteDict[RemoteKey::DiamondDailyFiveEnd] = RemoteValue(30);
    const int gold = profile->Gold;
    Tap("BtnClaim");
    world->run().StepSeconds(0.5);
    EXPECT_EQ(profile->Gold - gold, 30);
    EXPECT_EQ(profile->DailyGiftReceived, -1);
    EXPECT_FALSE(gifts->IsShown()) << "the restart closes the window at once";
}

} // namespace hr::test
