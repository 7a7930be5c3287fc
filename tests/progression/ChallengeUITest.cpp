// The day's song challenge in the whole game: the home challenge button and the window it opens,
// the milestones a run records, the claim and the doubled claim, and the window's automatic
// opening on the third home visit of the day.

#include "progression/ChallengeUI.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/services/HeadlessInterfaceSounds.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "shop/ReceiveCurrency.h"
#include "songs/audio/SoundManager.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

constexpr const char *kSong = "morning_run.mp3"; // target 300: milestones 100, 200, 300
constexpr const char *kPanel = "ChallengeUI/Window/Panel/";

// Each test launches the whole game on its own empty folder as a returning player, which counts as
// home visit 1. SetChallenge rewrites the saved challenge and starts home again (visit 2), and
// then OpenFromHome and Tap work the window by node paths. A second SetChallenge or a GoHome is
// visit 3, on which the window opens without a tap.
class ChallengeUITest : public ::testing::Test {
protected:
    ChallengeUITest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        EXPECT_TRUE(world->Launch());
        profile = PlayerData::Instance;
        world->run().StepSeconds(1.0); // the first visit's popups are behind us
    }

    // Writes straight into the live dictionary and leaves the value there for the rest of the
    // test. The tests call it before SetChallenge, so the next home start meets the new value.
    void SetRemote(RemoteKey key, RemoteValue value) { RemoteCfg::instance->RemoteDict[key] = std::move(value); }

    // Challenges on and the day's challenge on kSong at `cap` / `earn`, then one more home start
    // to pick it up.
    void SetChallenge(int cap, int earn) {
        AchievementData::SetInt(AchievementType::ACTIVE_CHALLENGE, 1);
        // The fields after the path and the two zeros are IsDone, Cap and Earn. Cap is the highest
        // milestone reached and Earn the last one paid, so cap 3 with earn 1 leaves milestones 2
        // and 3 to claim, and IsDone must agree with a Cap of 3.
        profile->ListChallenged = {Challenge{kSong, 0, 0, cap == 3, cap, earn}};
        profile->CurrChallenge = kSong;
        profile->SaveChallenged();
        // The pointer may aim into the list that was just replaced, so it is dropped before the
        // home start chooses again.
        GSetting::CurrentChallenge = nullptr;
        GoHome();
    }

    // A failed ASSERT in this helper leaves the helper, not the test that called it, so later
    // failures in a test can be the echo of a home screen that never came up.
    void GoHome() {
        UISupport::LoadLevel(UISupport::SCENE_HOME);
        // One frame goes by before the polling, because the home screen being left could otherwise
        // satisfy the condition before the change has begun.
        world->Step();
        ASSERT_TRUE(world->StepUntil([] { return !UISupport::IsChangingScene() && HomeController::Instance; }, 5.0));
        world->run().StepSeconds(0.7); // the popups of the day, 0.5 s after the start
    }

    void Tap(const std::string &path) {
        Status tapped = world->ui().Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    bool Visible(const std::string &path) { return world->ui().IsVisible(path); }

    // Opens the window from the home screen's challenge button (unless the third visit of the
    // day has opened it already).
    void OpenFromHome() {
        if (ChallengeUI::Instance->IsShown())
            return;
        ASSERT_TRUE(Visible("ObjGroupBtn/BtnChallenge"));
        Tap("ObjGroupBtn/BtnChallenge");
        world->run().StepSeconds(0.3);
        ASSERT_TRUE(ChallengeUI::Instance->IsShown());
    }

    // Counts the requests since the log began, so a test takes the number before an action and
    // compares the difference.
    int Sounds(std::string_view name) const {
        const auto &requests = world->services().interfaceSounds().Requests();
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(), [&](const auto &r) { return r.name == name; }));
    }
    // The key must match the stored spelling letter for letter, or the fallback comes back and the
    // searches in it fail.
    std::string Saved() { return world->services().preferences().GetString("Chanllenged", ""); }

    // Declared before the world so that the folder exists when the world is built on it and is
    // removed after the world is gone.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    PlayerData *profile = nullptr;
};

} // namespace

// Calls CheckChallenge directly with scores on both sides of the milestones, so no run has to be
// played: 332 stays at stage 0, 333 gives 1, 999 is still 2 and 1000 completes the challenge.
TEST_F(ChallengeUITest, ARunRecordsTheMilestonesItsScoreReachedAndNeverLowersThem) {
    // Target 1000: milestones 333, 666 and 1000.
    auto it = std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                           [](const Song &s) { return s.Path == kSong; });
    ASSERT_NE(it, GSetting::ListSong.end());
    it->MinChallenge = 1000;
    profile->ListChallenged = {Challenge{kSong, 0, 0, false, 0, 0}};
    // The reference and CurrentChallenge both point into the vector, so the list must not grow or
    // be reassigned while this test uses them.
    Challenge &record = profile->ListChallenged[0];
    GSetting::CurrentChallenge = &record;
    GSetting::SelectedPath = kSong;
    GSetting::SelectedId = -1; // the run's song is found by its path
    ChallengeUI &window = *ChallengeUI::Instance;
    struct Case {
        int score, stage;
    } cases[] = {{332, 0}, {333, 1}, {666, 2}, {999, 2}, {1000, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        // Recorded stages never go down, so without this reset the 999 case would pass on the 2
        // left by 666 even if it recorded nothing.
        record.Cap = 0;
        record.IsDone = false;
        window.CheckChallenge(c.score, true);
        EXPECT_EQ(record.Cap, c.stage);
        EXPECT_EQ(record.IsDone, c.stage == 3);
    }
    record.Cap = 2;
    record.IsDone = false;
    // 400 lies between 333 and 666 and is worth stage 1, which must not replace the 2 already
    // there.
    window.CheckChallenge(400, true);
    EXPECT_EQ(record.Cap, 2) << "a lower stage after a higher one";
    // The saved entry lists path, 0, 0, IsDone, Cap and Earn, so stage 2 with nothing paid ends in
    // False,2,0.
    EXPECT_NE(Saved().find(std::string(kSong) + ",0,0,False,2,0"), std::string::npos) << "saved: " << Saved();

    // Another song's run records nothing; a target of 0 is reached by no score.
    GSetting::SelectedPath = "city_lights.mp3";
    window.CheckChallenge(5000, true);
    EXPECT_EQ(record.Cap, 2);
    GSetting::SelectedPath = kSong;
    it->MinChallenge = 0;
    // With target and step both 0, a plain score >= milestone test would let a score of 0 reach
    // every stage, which is why 0 is the score tried here.
    it->ChallengeStep = 0;
    record.Cap = 0;
    window.CheckChallenge(0, true);
    EXPECT_EQ(record.Cap, 0);
    // The global pointer outlives this test's profile and list, so it must not be left aimed at
    // the record.
    GSetting::CurrentChallenge = nullptr;
}

// Follows one claim along its timeline: the pay and the first sound come with the tap, the second
// sound at 0.75 s, and the close at 2.25 s. The steps in between stop just before and just after
// these moments.
TEST_F(ChallengeUITest, AClaimPaysBothMilestonesAtOnceShowsThemAtTheirStepsAndClosesAt225Seconds) {
    SetChallenge(2, 0);
    OpenFromHome();
    EXPECT_EQ(world->engine().FindNode("Home")->Find("ChallengeUI/Window/Panel/SongName")->GetComponent<Text>()->text,
              "Morning Run");
    EXPECT_TRUE(Visible(std::string(kPanel) + "BtnClaim"));
    EXPECT_TRUE(Visible(std::string(kPanel) + "BtnDoubleRewards"));
    EXPECT_FALSE(Visible(std::string(kPanel) + "BtnStartNow"));
    world->run().StepSeconds(2.0); // the reveals of milestones 1 and 2

    const int gold = profile->Gold;
    const int buys = Sounds("buy_sound");
    Tap(std::string(kPanel) + "BtnClaim");
    // No frame has been stepped since the tap, so this proves that the money does not wait for the
    // icons that present it.
    EXPECT_EQ(profile->Gold, gold + 80 + 100) << "both milestones are paid with the claim";
    EXPECT_EQ(GSetting::CurrentChallenge->Earn, 2);
    EXPECT_NE(Saved().find(",2,2"), std::string::npos) << "saved with the credits: " << Saved();
    EXPECT_FALSE(Visible(std::string(kPanel) + "BtnClaim")) << "nothing is left to claim";
    EXPECT_EQ(Sounds("buy_sound"), buys + 1);
    world->run().StepSeconds(0.7);
    // 0.7 s after the tap is still short of the second icon, and the 0.1 s that follows crosses
    // 0.75 s.
    EXPECT_EQ(Sounds("buy_sound"), buys + 1);
    world->run().StepSeconds(0.1);
    EXPECT_EQ(Sounds("buy_sound"), buys + 2) << "the second milestone's icon 0.75 s on";
    world->run().StepSeconds(1.3); // 2.1 s
    EXPECT_TRUE(ChallengeUI::Instance->IsShown());
    world->run().StepSeconds(0.5); // 2.25 s and the fade out
    EXPECT_FALSE(ChallengeUI::Instance->IsShown());
    // Still 180 once the show has ended, so the timed steps present the rewards without paying
    // them again.
    EXPECT_EQ(profile->Gold, gold + 180);
    EXPECT_EQ(world->Errors(), "");
}

// Closes the window 0.1 s into a claim, before the second milestone's icon. Because the claim paid
// at the tap, the gold must be complete, and the second opening must find milestone 2 already
// done.
TEST_F(ChallengeUITest, TheWindowClosedMidClaimLosesNothingAndReopensOnTheClaimedState) {
    SetChallenge(2, 0);
    OpenFromHome();
    const int gold = profile->Gold;
    Tap(std::string(kPanel) + "BtnClaim");
    world->run().StepSeconds(0.1);
    Tap(std::string(kPanel) + "BtnCloseSub");
    world->run().StepSeconds(0.5);
    EXPECT_FALSE(ChallengeUI::Instance->IsShown());
    EXPECT_EQ(profile->Gold, gold + 180);

    OpenFromHome();
    // The window reopens about 0.6 s after the claim, so the old 2.25 s mark falls inside this
    // wait. A timer that survived the close would shut the new opening here.
    world->run().StepSeconds(2.5); // past the claim's timed close
    EXPECT_TRUE(ChallengeUI::Instance->IsShown()) << "the earlier claim's timer does not close this opening";
    EXPECT_FALSE(Visible(std::string(kPanel) + "BtnClaim"));
    EXPECT_TRUE(Visible(std::string(kPanel) + "Milestones/2/Done"));
    EXPECT_EQ(profile->Gold, gold + 180) << "paid once";
}

// Milestones pay 80 gold, 100 gold, and by default 150 gold with 10 lives. From earn 0 with the
// replaced third reward the double is 2 x (80 + 100) = 360 gold, 10 diamonds and 20 lives. The
// receipt has two lines, so the lives are paid without being listed.
TEST_F(ChallengeUITest, ADoubledClaimPaysEveryCurrencyTwiceAndShowsTheFirstTwoLines) {
    struct Case {
        int earn;
        const char *reward3;
        int gold, diamond, live;
        const char *line1, *line2;
    } cases[] = {
        {1, nullptr, 500, 0, 20, "500", "20"}, // 2 x 100 + 2 x 150 gold, 2 x 10 lives
        {2, nullptr, 300, 0, 20, "300", "20"},
        // Milestones 1 to 3 with no gold in the third: three currencies, none lost.
        {0, R"([{"EarnType":"DIAMOND","Earn":5},{"EarnType":"LIVE","Earn":10}])", 360, 10, 20, "360", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.earn);
        // The replaced reward stays in the dictionary, so the case that sets it has to come last;
        // an earlier place would change the sums of the cases after it.
        if (c.reward3)
            SetRemote(RemoteKey::ChallengeReward3, std::string(c.reward3));
        SetChallenge(3, c.earn);
        // The second case is the third home visit, where the window is already open, so the button
        // cannot simply be tapped in every round.
        OpenFromHome();
        const int gold = profile->Gold, diamond = profile->Diamond, live = profile->Live;
        Tap(std::string(kPanel) + "BtnDoubleRewards");
        world->services().adverts().FinishNow();
        ASSERT_TRUE(world->StepUntil([] { return ReceiveCurrency::instance != nullptr; }, 3.0));
        EXPECT_EQ(profile->Gold - gold, c.gold);
        EXPECT_EQ(profile->Diamond - diamond, c.diamond);
        EXPECT_EQ(profile->Live - live, c.live);
        EXPECT_EQ(GSetting::CurrentChallenge->Earn, 3);
        world->Step(2);
        Node *receipt = UISupport::Instance->popupParent->Find("ReceiveCurrency");
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(receipt->Find("Window/Earn1/Value")->GetComponent<Text>()->text, c.line1);
        EXPECT_EQ(receipt->Find("Window/Earn2/Value")->GetComponent<Text>()->text, c.line2);
        world->run().StepSeconds(1.0);
        Tap("ReceiveCurrency/Window/BtnClaim");
        world->run().StepSeconds(1.5);
        EXPECT_FALSE(ChallengeUI::Instance->IsShown()) << "the receipt closes the window";
    }
}

// Calls the advert's completion directly in the two states where it must not pay: first with the
// window closed although two milestones are due, then with the window open but the claim already
// made.
TEST_F(ChallengeUITest, TheDoubleIsGrantedOnlyWhileTheWindowIsOpenWithSomethingToClaim) {
    SetChallenge(2, 0);
    const int gold = profile->Gold;
    ChallengeUI::Instance->OnDoubleRewardsAdsDone(); // a late advert, the window closed
    EXPECT_EQ(profile->Gold, gold);
    EXPECT_EQ(GSetting::CurrentChallenge->Earn, 0);
    OpenFromHome();
    Tap(std::string(kPanel) + "BtnClaim");
    ChallengeUI::Instance->OnDoubleRewardsAdsDone(); // open, but claimed
    // The claim's 80 + 100 and nothing else; a double granted here would have added to it.
    EXPECT_EQ(profile->Gold, gold + 180);
}

// Tries an empty list, text that is not JSON, an unknown currency and a negative amount. With earn
// 2 just the third milestone is due, so the differences are exactly the default reward of 150 gold
// and 10 lives, and the -50 is never taken from the balance.
TEST_F(ChallengeUITest, AThirdRewardThatDoesNotReadPaysItsBuiltInDefault) {
    for (const char *bad :
         {"[]", "not json", R"([{"EarnType":"GEMS","Earn":5}])", R"([{"EarnType":"GOLD","Earn":-50}])"}) {
        SCOPED_TRACE(bad);
        SetRemote(RemoteKey::ChallengeReward3, std::string(bad));
        SetChallenge(3, 2);
        OpenFromHome();
        const int gold = profile->Gold, live = profile->Live;
        Tap(std::string(kPanel) + "BtnClaim");
        EXPECT_EQ(profile->Gold - gold, 150);
        EXPECT_EQ(profile->Live - live, 10);
        EXPECT_EQ(GSetting::CurrentChallenge->Earn, 3);
        world->run().StepSeconds(1.0);
        // Claiming the receipt also closes the challenge window, so the next round's home start
        // begins with neither of them up.
        Tap("ReceiveCurrency/Window/BtnClaim");
        world->run().StepSeconds(1.5);
    }
}

// Milestone 1 is left unclaimed throughout, so there is something to claim on visit 4 as well; the
// visit count alone decides that the window stays shut.
TEST_F(ChallengeUITest, TheWindowOpensByItselfOnTheThirdHomeVisitNotTheFourth) {
    SetChallenge(1, 0); // visit 2
    EXPECT_FALSE(ChallengeUI::Instance->IsShown());
    GoHome(); // visit 3
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 3);
    EXPECT_TRUE(ChallengeUI::Instance->IsShown());
    GoHome(); // visit 4
    EXPECT_FALSE(ChallengeUI::Instance->IsShown());
}

TEST_F(ChallengeUITest, AllClaimedHidesTheButtonAndANotStartedChallengeStartsItsSong) {
    SetChallenge(3, 3);
    EXPECT_FALSE(Visible("ObjGroupBtn/BtnChallenge"));
    // This is the third home visit, so the window may be open before the button is needed;
    // OpenFromHome accepts both.
    SetChallenge(0, 0);
    OpenFromHome();
    EXPECT_TRUE(Visible(std::string(kPanel) + "BtnStartNow"));
    EXPECT_TRUE(Visible(std::string(kPanel) + "BtnStartNow/NoAds")) << "an unlocked song needs no advert";
    EXPECT_FALSE(Visible(std::string(kPanel) + "BtnClaim"));
    Tap(std::string(kPanel) + "BtnStartNow");
    world->Step();
    EXPECT_EQ(GSetting::SelectedPath, kSong);
    EXPECT_TRUE(UISupport::IsChangingScene()) << "the song starts";
}

} // namespace hr::test
