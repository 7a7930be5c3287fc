// The achievement notice and window on the home screen of the whole game, worked by taps: the
// notice's slide and time, its claim (once, whichever of notice and row comes first), the window's
// rows by state, its claims and scrolls, the snow effect and the ranking header.

#include "core/AchievementData.h"
#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "menus/LeaderboardUI.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "core/UserEntry.h"
#include "platform/services/LocalSocialLogin.h"
#include "progression/AchievementClaim.h"
#include "progression/AchievementNotice.h"
#include "progression/AchievementObject.h"
#include "progression/AchievementUI.h"
#include "shell/FlatEffect.h"
#include "shop/DailyReward.h"
#include "tests/shop/HomeScreenFixture.h"

#include <algorithm>

namespace hr::test {
namespace {

// Ids in these tests are one more than the row's index in the list, so row index 0 has id 1 and
// takes its name from the key "ACHI_1".
Achievement Row(int id, AchievementType condition, int value, Currency earnType, int earn) {
    Achievement a;
    a.Id = id;
    a.Name = "row " + std::to_string(id);
    a.Condition = condition;
    a.ConditionValue = value;
    a.EarnType = earnType;
    a.Earn = earn;
    return a;
}

class AchievementScreens : public HomeScreenFixture {
protected:
    AchievementScreens() {
        // The thresholds are chosen so that one counter can reach several rows: REVIVE at 2
        // reaches the first two together and leaves the ball at 3 locked. The four LOGIN_DAY rows
        // stay out of reach until a test sets that counter, and they make the list eight rows long
        // for the scroll checks.
        GSetting::ListAchievement = {
            Row(1, AchievementType::REVIVE, 1, Currency::GOLD, 50),
            Row(2, AchievementType::REVIVE, 2, Currency::DIAMOND, 5),
            Row(3, AchievementType::REVIVE, 3, Currency::BALL, 4),
            Row(4, AchievementType::SPEND_LIVE, 10, Currency::LIVE, 3),
            Row(5, AchievementType::LOGIN_DAY, 99, Currency::ROAD, 2),
            Row(6, AchievementType::LOGIN_DAY, 100, Currency::GOLD, 10),
            Row(7, AchievementType::LOGIN_DAY, 101, Currency::GOLD, 10),
            Row(8, AchievementType::LOGIN_DAY, 102, Currency::GOLD, 10),
        };
        window = AchievementUI::Instance;
        EXPECT_NE(window, nullptr) << "the home scene holds the achievement window";
        world->run().StepSeconds(1); // the home screen's automatic popups settle
        ClosePopups();
        // The day's first visit opens the gift window: out of the way of these tests.
        if (DailyReward *gift = DailyReward::Instance; gift && gift->IsShown())
            gift->Close();
        world->run().StepSeconds(0.5);
    }
    void ClosePopups() {
        // Runs from the last child to the first, so the indices still to come stay valid even if a
        // destroyed child leaves the list at once.
        for (int i = ui->popupParent->ChildCount() - 1; i >= 0; --i)
            ui->popupParent->Child(i)->Destroy();
        world->Step();
    }
    // The counter set to `value`, and the notice shown at the end of the frame.
    void Reach(AchievementType counter, int value) {
        // Sets the counter outright rather than adding to it, so a jump over several thresholds
        // reaches all their rows in the same frame and gives one shared notice.
        AchievementData::SetInt(counter, value);
        world->Step();
    }
    Node *Notice() const { return Popup("AchievementNotice"); }
    // Needs a notice on screen: Notice() is null once it has gone, so tests check it before they
    // ask for its height.
    float NoticeY() const {
        return RectTransform::Of(*Notice()->Find("Window")).AnchoredPosition().y;
    }
    // Finds a row by its achievement's id, so the index always means the place in ListAchievement,
    // whatever the order of allItems. Null while the window holds no rows, as after it has closed.
    Node *RowNode(int index) const {
        for (AchievementObject *row : window->allItems)
            if (row->itemInfor.Id == GSetting::ListAchievement[static_cast<size_t>(index)].Id)
                return &row->node();
        return nullptr;
    }
    // False for a missing row or part as well as for a hidden one, so a check that something is
    // not shown is best paired with one that finds another part of the same row.
    bool Shown(int index, const char *part) const {
        Node *row = RowNode(index);
        Node *n = row ? row->Find(part) : nullptr;
        return n && n->ActiveInHierarchy();
    }
    std::string RowText(int index, const char *part) const {
        Node *row = RowNode(index);
        Node *n = row ? row->Find(part) : nullptr;
        // The marker text makes a missing row, part or label fail the comparison with a readable
        // message instead of a crash.
        return n && n->GetComponent<Text>() ? n->GetComponent<Text>()->text : "<none>";
    }
    void OpenWindow() {
        Click("Home/HomePanel/LevelScroll/Viewport/Content/Head/ObjHead/BtnAchievement");
        world->run().StepSeconds(0.4);
    }
    float ContentY() const { return window->contents->node().LocalPosition().y; }

    AchievementUI *window = nullptr;
};

TEST_F(AchievementScreens, ANoticeSlidesInStaysItsTimeAndGoes) {
    const int gold = profile->Gold;
    Reach(AchievementType::REVIVE, 1);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(AchievementData::Instance->isShowing);
    EXPECT_EQ(Notice()->Find("Window/Name")->GetComponent<Text>()->text, LocalizationManager::GetString("ACHI_1"));
    EXPECT_EQ(Notice()->Find("Window/Status")->GetComponent<Text>()->text, "+50");
    EXPECT_FALSE(Notice()->Find("Window/Title")->ActiveSelf());
    EXPECT_EQ(Notice()->Find("Window/BtnClaim")->LocalPosition(), glm::vec3(325, -17, 0));
    // The notice is caught on its way, between -200 and its resting height of 138, which it has
    // reached by 0.25 s.
    world->run().StepSeconds(0.1);
    EXPECT_GT(NoticeY(), -200);
    EXPECT_LT(NoticeY(), 138);
    world->run().StepSeconds(0.15);
    EXPECT_EQ(NoticeY(), 138);
    world->run().StepSeconds(2.85); // 3.1 s: sliding out
    ASSERT_NE(Notice(), nullptr);
    EXPECT_LT(NoticeY(), 138);
    // 0.1 + 0.15 + 2.85 + 0.15 comes to 3.25 s, just past the 3.2 s after which the notice is
    // gone.
    world->run().StepSeconds(0.15);
    EXPECT_EQ(Notice(), nullptr) << "gone 3.2 s after it came";
    EXPECT_FALSE(AchievementData::Instance->isShowing);
    EXPECT_EQ(profile->Gold, gold) << "an unclaimed notice pays nothing";
}

TEST_F(AchievementScreens, TheNoticesClaimPaysOnceAndTheRowThenShowsDone) {
    const int gold = profile->Gold;
    Reach(AchievementType::REVIVE, 1);
    world->run().StepSeconds(0.3);
    Click("AchievementNotice/Window/BtnClaim");
    EXPECT_EQ(profile->Gold, gold + 50);
    // Goes to the driver itself, whose Status can be checked for the failure that is expected
    // here.
    EXPECT_FALSE(world->ui().Click("AchievementNotice/Window/BtnClaim")) << "a second press is not taken";
    EXPECT_EQ(profile->Gold, gold + 50);
    world->run().StepSeconds(0.3);
    EXPECT_EQ(Notice(), nullptr) << "a claim hides it at once";
    OpenWindow();
    EXPECT_TRUE(Shown(0, "Done"));
    EXPECT_FALSE(Shown(0, "BtnClaim"));
    EXPECT_EQ(profile->Gold, gold + 50);
}

TEST_F(AchievementScreens, ItemRewardsShowNoAmountOnTheNotice) {
    // The counter climbs one row at a time so that the ball's row is reached alone; a jump
    // straight to 3 would reach three rows and show the shared notice, which names no single
    // reward.
    Reach(AchievementType::REVIVE, 1);
    ClosePopups();
    // The notice was destroyed from outside instead of running to its end, so the flag is cleared
    // by hand to let the next one show.
    AchievementData::Instance->isShowing = false;
    Reach(AchievementType::REVIVE, 2);
    ClosePopups();
    AchievementData::Instance->isShowing = false;
    Reach(AchievementType::REVIVE, 3);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_FALSE(Notice()->Find("Window/Status")->ActiveSelf()) << "a ball's id is no amount";
}

TEST_F(AchievementScreens, SeveralAtOnceShowOneTitleNoticeWhoseClaimOpensTheWindow) {
    Reach(AchievementType::REVIVE, 2);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(Notice()->Find("Window/Title")->ActiveSelf());
    EXPECT_FALSE(Notice()->Find("Window/Name")->ActiveSelf());
    // The shared notice has its button in the middle, where the notice for one row has it at the
    // right, at x = 325.
    EXPECT_EQ(Notice()->Find("Window/BtnClaim")->LocalPosition(), glm::vec3(0, -20, 0));
    world->run().StepSeconds(0.3);
    Click("AchievementNotice/Window/BtnClaim");
    world->run().StepSeconds(0.4);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(Shown(0, "BtnClaim"));
    EXPECT_TRUE(Shown(1, "BtnClaim"));
    EXPECT_TRUE(Shown(2, "EarnSpecialLock")) << "the ball still locked";
}

TEST_F(AchievementScreens, WithoutAWindowTheClaimOfSeveralOnlyHidesTheNotice) {
    // As in the game scene, whose results let notices show again once their buttons are in.
    window->node().Destroy();
    // After this step the fixture's window pointer must not be used, which rules out RowNode,
    // Shown, RowText and ContentY for the rest of the test.
    world->Step();
    ASSERT_EQ(AchievementUI::Instance, nullptr);
    Reach(AchievementType::REVIVE, 2);
    world->run().StepSeconds(0.3);
    Click("AchievementNotice/Window/BtnClaim");
    world->run().StepSeconds(0.3);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(AchievementClaim::IsClaimed(1)) << "they wait for the home screen's window";
    EXPECT_FALSE(AchievementClaim::IsClaimed(2));
}

TEST_F(AchievementScreens, RowsByStateAndTheirProgress) {
    // 12 is past the threshold of 10 so that the row shows its raw count, "12/10", and not one
    // capped at the threshold.
    AchievementData::SetInt(AchievementType::SPEND_LIVE, 12);
    AchievementData::SetInt(AchievementType::REVIVE, 1);
    world->Step();
    ClosePopups();
    // Claimed before the window opens, so the row is built in its done state rather than changed
    // to it by a tap.
    AchievementClaim::Claim(GSetting::ListAchievement[0]);
    OpenWindow();
    ASSERT_EQ(window->allItems.size(), GSetting::ListAchievement.size());
    // DONE
    EXPECT_TRUE(Shown(0, "Done"));
    EXPECT_FALSE(Shown(0, "Earn"));
    // LOCKED, an amount and a special kind
    EXPECT_TRUE(Shown(1, "EarnLock"));
    EXPECT_EQ(RowText(1, "EarnLock/Value"), "+5");
    EXPECT_FALSE(Shown(1, "BtnClaim"));
    EXPECT_EQ(RowText(1, "LbLockStatus"), "1/2");
    EXPECT_TRUE(Shown(2, "EarnSpecialLock"));
    EXPECT_FALSE(Shown(2, "EarnLock"));
    // CLAIMABLE, past its value
    EXPECT_TRUE(Shown(3, "BtnClaim"));
    EXPECT_TRUE(Shown(3, "Earn"));
    EXPECT_EQ(RowText(3, "Earn/Value"), "+3");
    EXPECT_EQ(RowText(3, "LbLockStatus"), "12/10");
    // Rows 215 apart from the top of the content.
    const float H = 8 * 215.0f;
    // H is 1720, so the first row's centre lies (1720 - 195) / 2 = 762.5 above the middle of the
    // content, and the fourth's 3 * 215 = 645 lower, at 117.5.
    EXPECT_EQ(RowNode(0)->LocalPosition().y, (H - 195) * 0.5f);
    EXPECT_EQ(RowNode(3)->LocalPosition().y, (H - 195) * 0.5f - 3 * 215);
    // The list of claims holds each claimable row's y cut to a whole number: 117.5 is kept as 117.
    EXPECT_EQ(window->claimList, std::vector<int>{static_cast<int>((H - 195) * 0.5f - 3 * 215)});
}

TEST_F(AchievementScreens, WithNothingToClaimTheListOpensAtItsStart) {
    OpenWindow();
    const float V = window->viewPort->LocalRect().Height();
    const float H = 8 * 215.0f;
    // A list that fits stays centred at 0. A longer one is moved down until its top edge meets the
    // viewport's: with V at 1000, for example, y is 500 - 860 = -360.
    EXPECT_EQ(ContentY(), H <= V ? 0.0f : V * 0.5f - H * 0.5f);
    world->run().StepSeconds(1);
    EXPECT_EQ(ContentY(), H <= V ? 0.0f : V * 0.5f - H * 0.5f) << "no scroll follows";
}

TEST_F(AchievementScreens, ARowClaimPaysOnceFliesItsCoinAndSlidesToTheNextClaim) {
    AchievementData::SetInt(AchievementType::REVIVE, 2);
    // 102 reaches all four LOGIN_DAY rows (99 to 102); with the two REVIVE rows that makes the six
    // claims expected below.
    AchievementData::SetInt(AchievementType::LOGIN_DAY, 102);
    world->Step();
    ClosePopups();
    const int gold = profile->Gold;
    const int diamonds = profile->Diamond;
    OpenWindow();
    const float V = window->viewPort->LocalRect().Height();
    // The content can move by half of what sticks out of the viewport, either way: with V at 1000
    // that is 360. A scroll meant for the first row, -(500 + 762 - 195) = -1067, is then held at
    // -360, the start of the list.
    const float reach = std::max(0.0f, (8 * 215.0f - V) * 0.5f);
    auto within = [reach](float y) { return std::clamp(y, -reach, reach); };
    ASSERT_EQ(window->claimList.size(), 6u);
    EXPECT_EQ(ContentY(), within(-(V * 0.5f + window->claimList[0] - 195))) << "the first scroll, one row higher";
    const int icons = FlatEffect::Instance->node().ChildCount();
    // A marker that no amount would produce: as long as it stands, the head has not been written
    // again, although the profile already holds the gold.
    ui->lbGold->text = "-";
    // The row's full path is needed because several rows have a BtnClaim, and the end of a path
    // alone would be ambiguous.
    Click(RowNode(0)->Path() + "/BtnClaim");
    EXPECT_EQ(profile->Gold, gold + 50) << "credited at once";
    EXPECT_EQ(ui->lbGold->text, "-") << "the head waits for the coin";
    EXPECT_TRUE(world->StepUntil([&] { return FlatEffect::Instance->node().ChildCount() == icons + 1; }, 0.3))
        << "one coin flies";
    ASSERT_EQ(window->claimList.size(), 5u);
    // Row 1 is now first in the list of claims, at 762.5 - 215 = 547.5, kept as 547.
    EXPECT_EQ(window->claimList[0], static_cast<int>(RowNode(1)->LocalPosition().y));
    // The next claimable rows lie lower in the list: it slides on to the foot of its range.
    const float target = within(-(V * 0.5f + window->claimList[0]));
    world->run().StepSeconds(0.55);
    EXPECT_NEAR(ContentY(), target, 0.5);
    EXPECT_TRUE(world->StepUntil([&] { return ui->lbGold->text == std::to_string(gold + 50); }, 3.0));
    // The diamond row was reached too but not claimed, so one row's claim must leave its reward
    // unpaid.
    EXPECT_EQ(profile->Diamond, diamonds);
}

TEST_F(AchievementScreens, TheSnowIsHiddenWhileTheWindowIsOpen) {
    Node *snow = FlatEffect::Instance->snowDrop;
    ASSERT_NE(snow, nullptr);
    // Switched on first, so that the window has something to hide and to bring back when it
    // closes.
    snow->SetActive(true);
    OpenWindow();
    EXPECT_FALSE(snow->ActiveSelf());
    Click("AchievementUI/Window/BtnCloseSub");
    world->run().StepSeconds(0.4);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(snow->ActiveSelf());
    EXPECT_TRUE(window->allItems.empty()) << "the rows went back to their pool";
    snow->SetActive(false);
}

TEST_F(AchievementScreens, ALoggedInPlayerSeesTheRankingHeader) {
    world->services().socialLogin().SetLoggedIn(true);
    ASSERT_NE(CoreUser::instance, nullptr);
    UserEntry user;
    user.name = "Ada";
    user.photoUrl = "http://example.invalid/a.png"; // not https: not fetched
    CoreUser::instance->user = user;
    ASSERT_NE(LeaderboardUI::Instance, nullptr) << "the home scene holds the leaderboard window";
    // Emptied so that "Total" below can come only from opening the achievement window, not from an
    // earlier choice.
    LeaderboardUI::Instance->selectedBoardId.clear();
    OpenWindow();
    EXPECT_TRUE(window->objRanking->ActiveSelf());
    EXPECT_EQ(window->lbName->text, "Ada");
    EXPECT_EQ(window->lbRankGlobal->text, "-");
    EXPECT_EQ(LeaderboardUI::Instance->selectedBoardId, "Total") << "the leaderboard prepares its total board";
    // Hands the ranks over directly, the global one first and the friends' one second, in place of
    // a load that would have to finish.
    window->OnLoadRankingDone({"12", "3"});
    EXPECT_EQ(window->lbRankGlobal->text, "12");
    EXPECT_EQ(window->lbRankFriend->text, "3");
    EXPECT_EQ(window->rankingTexts, (std::vector<std::string>{"12", "3"}));
    Click("AchievementUI/Window/Ranking/BtnRanking");
    world->run().StepSeconds(0.5);
    EXPECT_TRUE(LeaderboardUI::Instance->IsShown()) << "the ranking button opens the total board";
    EXPECT_EQ(LeaderboardUI::Instance->selectedBoardId, "Total");
    LeaderboardUI::Instance->BtnCloseSub_Click();
    world->run().StepSeconds(0.5);
    Click("AchievementUI/Window/BtnCloseSub");
    EXPECT_FALSE(window->objRanking->ActiveSelf());
}

} // namespace
} // namespace hr::test
