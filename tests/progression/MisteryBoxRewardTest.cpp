// The mystery-box reward: the draw over a scripted and over a seeded generator, and the window of
// the game scene worked by taps, from a run that collected boxes back to the results.

#include "shop/MisteryBoxReward.h"

#include "core/LocalizationManager.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Node.h"
#include "platform/services/LocalAdverts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/ball/MisteryBox.h"
#include "run/road/InfiniteRun.h"
#include "tests/run/RunFixture.h"

#include <deque>
#include <map>
#include <set>

namespace hr::test {
namespace {

// A generator that gives the scripted values in order and records each range asked for.
struct Script {
    // The draw function pops from the front, so one calculation uses the script up and whatever it
    // left over can be checked afterwards.
    std::deque<int> values;
    std::vector<std::pair<int, int>> asked;
    MisteryBoxReward::RangeDraw Draw() {
        // The returned function holds a pointer to this Script, so the Script must stay alive and
        // in place for as long as the function is called.
        return [this](int min, int max) {
            asked.emplace_back(min, max);
            // EXPECT records a failure but goes on, and front() on an empty deque is undefined, so
            // an exhausted script answers with the lower end of the range.
            EXPECT_FALSE(values.empty()) << "more draws than scripted";
            if (values.empty())
                return min;
            const int v = values.front();
            values.pop_front();
            // The range is half open: with min 50 and max 100 a scripted 99 is accepted and 100
            // fails. A value outside it is reported but still returned.
            EXPECT_GE(v, min);
            EXPECT_LT(v, max);
            return v;
        };
    }
};

TEST(MisteryDraw, ScriptedDraws) {
    // The cases rely on these defaults: a roll under 70 takes gold, gold runs from 50 to 99 a box,
    // and diamonds weigh nothing.
    MisteryOdds builtIn;
    // 77 is 100 * 70 / (70 + 20) in whole numbers, so a roll of 0 to 76 takes gold and 77 or more
    // takes diamonds.
    MisteryOdds liveFirst; // lives always pass, so A = gold (70) and B = diamonds (20): T = 77
    liveFirst.rateDiamond = 20;
    liveFirst.rateLive = 100;
    MisteryOdds noWeights; // gold first; diamonds and lives both weigh 0
    noWeights.rateLive = 0;
    MisteryOdds badRanges; // a range ending below its start, and a negative weight
    badRanges.minGold = 80;
    badRanges.maxGold = 60;
    badRanges.rateDiamond = -5;
    badRanges.rateLive = 0;
    // The end of a range is exclusive, so 3 to 3 is empty and must give 3 without a draw.
    badRanges.minLive = 3;
    badRanges.maxLive = 3;
    // In the first row 99 and 99 miss, 0 passes lives, 3 is their amount, 0 is the roll against T
    // and 60 is the gold. The third row stops after its 77, because the diamonds' amount is 0 and
    // takes no draw.
    struct Case {
        const char *what;
        MisteryOdds odds;
        // One amount is drawn for a kind and then multiplied by the boxes: 99 gold for 3 boxes is
        // 297, and 4 lives are 12.
        int boxes;
        // An open event puts one more roll in front: 49 takes the notes, 50 misses them. After
        // that miss 69 still takes gold. In the fallback row 70 misses gold, then 0 and 20 miss
        // the other two kinds, which leaves gold after all.
        bool event;
        // The list fixes how many draws are made as well as their values. With the bad ranges the
        // roll for gold is the sole draw: 80 to 60 gives 80 and 3 to 3 gives 3, so 2 boxes make
        // 160 gold and 6 lives.
        std::deque<int> draws;
        MisteryDraw expected;
    } cases[] = {
        {"T = 77: draw 0 chooses A", liveFirst, 1, false, {99, 99, 0, 3, 0, 60},
         {Currency::LIVE, 3, Currency::GOLD, 60}},
        {"T = 77: draw 76 chooses A", liveFirst, 1, false, {99, 99, 0, 3, 76, 60},
         {Currency::LIVE, 3, Currency::GOLD, 60}},
        {"T = 77: draw 77 chooses B", liveFirst, 1, false, {99, 99, 0, 3, 77}, {Currency::LIVE, 3, Currency::DIAMOND, 0}},
        {"both weights 0 choose B, without a draw", noWeights, 1, false, {10, 70, 4},
         {Currency::GOLD, 70, Currency::LIVE, 4}},
        {"gold after no other kind passes (the last fallback)", builtIn, 1, false, {70, 0, 20, 99, 99, 2},
         {Currency::GOLD, 99, Currency::LIVE, 2}},
        {"the event's notes, followed by gold", builtIn, 1, true, {49, 2, 0, 50}, {Currency::NOTE, 2, Currency::GOLD, 50}},
        {"the event open but no notes: a new draw for gold", builtIn, 1, true, {50, 69, 50, 0, 4},
         {Currency::GOLD, 50, Currency::LIVE, 4}},
        {"3 boxes: the lowest gold, 150", builtIn, 3, false, {0, 50, 0, 2}, {Currency::GOLD, 150, Currency::LIVE, 6}},
        {"3 boxes: the highest gold, 297", builtIn, 3, false, {0, 99, 0, 4}, {Currency::GOLD, 297, Currency::LIVE, 12}},
        {"Max below Min gives Min; a negative weight counts 0", badRanges, 2, false, {0}, {Currency::GOLD, 160, Currency::LIVE, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The script gets its own copy of the draws, since the case is const and drawing empties
        // the queue.
        Script script{c.draws, {}};
        const MisteryDraw d = MisteryBoxReward::CalculateReward(c.odds, c.boxes, c.event, script.Draw());
        EXPECT_EQ(d.earnType1, c.expected.earnType1);
        EXPECT_EQ(d.earnValue1, c.expected.earnValue1);
        EXPECT_EQ(d.earnType2, c.expected.earnType2);
        EXPECT_EQ(d.earnValue2, c.expected.earnValue2);
        // Together with the failure on an empty script, this pins the exact number of draws: one
        // too many fails there, one too few fails here.
        EXPECT_TRUE(script.values.empty()) << script.values.size() << " scripted draws left over";
    }
}

// At a share of 0.50 the standard deviation over 10000 draws is 0.005, so the tolerance of 0.01 is
// only two deviations wide. The fixed seed keeps the result repeatable, but another seed or
// another order of draws may fall outside it with correct odds.
TEST(MisteryDraw, BuiltInOddsOverTenThousandSeededDraws) {
    struct Case {
        const char *what;
        bool event;
        // Gold is first when its own roll passes or when the others miss: 0.70 + 0.30 * 0.80 =
        // 0.94. Lives get 0.30 * 0.20 = 0.06. An open event takes half of the draws for notes and
        // so halves both shares, to 0.47 and 0.03.
        std::map<Currency, double> first;
        // With diamonds at weight 0 the second kind follows from the first with certainty, so it
        // is compared on each draw and not as a share.
        std::map<Currency, Currency> secondAfter;
    } cases[] = {
        {"no event", false, {{Currency::GOLD, 0.94}, {Currency::LIVE, 0.06}},
         {{Currency::GOLD, Currency::LIVE}, {Currency::LIVE, Currency::GOLD}}},
        {"event open", true, {{Currency::NOTE, 0.50}, {Currency::GOLD, 0.47}, {Currency::LIVE, 0.03}},
         {{Currency::NOTE, Currency::GOLD}, {Currency::GOLD, Currency::LIVE}, {Currency::LIVE, Currency::GOLD}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The generator is created anew for each case, so both start from the same sequence and
        // neither depends on the other having run.
        Random random(20261227);
        auto draw = [&random](int min, int max) { return random.Range(min, max); };
        constexpr int kDraws = 10000;
        std::map<Currency, int> counts;
        std::set<int> gold3;
        for (int i = 0; i < kDraws; ++i) {
            const MisteryDraw d = MisteryBoxReward::CalculateReward(MisteryOdds{}, 3, c.event, draw);
            ++counts[d.earnType1];
            // This has to be fatal: at() on the next line throws for a kind that is not in the
            // map.
            ASSERT_TRUE(c.secondAfter.contains(d.earnType1)) << CurrencyName(d.earnType1) << " is never first";
            EXPECT_EQ(d.earnType2, c.secondAfter.at(d.earnType1));
            if (d.earnType1 == Currency::GOLD)
                gold3.insert(d.earnValue1);
        }
        for (const auto &[kind, p] : c.first)
            EXPECT_NEAR(static_cast<double>(counts[kind]) / kDraws, p, 0.01) << CurrencyName(kind);
        // operator[] adds a zero for a kind that was never counted, so the comparison works
        // without an entry for diamonds.
        EXPECT_EQ(counts[Currency::DIAMOND], 0) << "diamonds never come";
        // The totals show that one amount is multiplied by 3 rather than drawn per box: 3 * 50 =
        // 150 and 3 * 99 = 297, and separate draws would also give sums that 3 does not divide.
        for (int g : gold3) {
            EXPECT_EQ(g % 3, 0);
            EXPECT_GE(g, 150);
            EXPECT_LE(g, 297);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The window in the game scene

class MisteryBoxWindow : public RunFixture {
protected:
    // A fatal failure here keeps the test body from running, which is why the accessors below can
    // dereference the window's Instance without a check of their own.
    void SetUp() override {
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
        ASSERT_NE(MisteryBoxReward::Instance, nullptr) << "the game scene has a box window";
        services->adverts().SetReady(true);
    }
    MisteryBoxReward &box() const { return *MisteryBoxReward::Instance; }
    EndGame &results() const { return *EndGame::Instance; }
    // The run ends (as at the end gate) with `boxes` boxes; the results hand over to the box
    // window and the draw is made a frame later.
    void EndWithBoxes(int boxes, int runGold = 0) {
        // The fields of the run are filled before Init, and the steps come last, so on return the
        // window holds its drawn kinds and amounts and the tests can read them.
        game().misteryCount = boxes;
        game().totalGold = runGold;
        game().isShowEndGame = true;
        results().Init();
        runner.StepSeconds(0.1);
    }
    bool Visible(const std::string &path) const { return driver.IsVisible("MisteryBoxReward/Window/" + path); }
    void Tap(const std::string &path) {
        Status tapped = driver.Click("MisteryBoxReward/Window/" + path);
        // A fatal failure inside a helper ends only the helper. The test goes on after a tap that
        // did not land, and its later checks may fail as a consequence.
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    // Gold and lives are named and any other kind reads the diamonds, so this is meant for draws
    // without the event, where notes cannot come first.
    int Balance(Currency kind) const {
        return kind == Currency::GOLD ? profile->Gold : kind == Currency::LIVE ? profile->Live : profile->Diamond;
    }
    // The flag is set while the results wait for the box window, so its being cleared is taken as
    // the moment they carry on.
    bool ResultsResumed() const { return !results().isCheckAchievement; }

    // The driver steps frames through the fixture's own runner, so taps and StepSeconds move the
    // same game time.
    UiDriver driver{runner.engine(), [this] { runner.Step(); }};
};

// With each draw at its lowest, the event's roll takes the notes whenever it is made. Gold at 3
// claimed steps therefore means that the roll was left out, not that it missed.
TEST_F(MisteryBoxWindow, TheEventsThirdStepClaimedDrawsNoNotes) {
    GSetting::isEventNote = true;
    for (int earned : {2, 3}) {
        SCOPED_TRACE(earned);
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, earned);
        // The generator is replaced before the run ends, because the draw is made inside
        // EndWithBoxes.
        box().rangeDraw = [](int min, int) { return min; }; // every draw its lowest value
        EndWithBoxes(1);
        EXPECT_EQ(box().earnType1, earned == 3 ? Currency::GOLD : Currency::NOTE);
        Tap("BtnCloseSub");
        runner.StepSeconds(3);
    }
    // The flag is static and outlives the fixture, so it is put back for the tests that follow.
    GSetting::isEventNote = false;
}

TEST_F(MisteryBoxWindow, ABoxShowsNoBadgeAndTwoShowTheirCount) {
    for (int boxes : {1, 2}) {
        SCOPED_TRACE(boxes);
        EndWithBoxes(boxes);
        EXPECT_TRUE(box().IsShown());
        EXPECT_EQ(box().step, 1);
        EXPECT_EQ(Visible("BoxNumber"), boxes >= 2);
        if (boxes >= 2) {
            EXPECT_EQ(box().lbBoxNumber->text, "2");
        }
        EXPECT_TRUE(Visible("BtnOpenNowAds"));
        EXPECT_FALSE(Visible("BtnOpenNow")) << "no preview by default";
        Tap("BtnCloseSub");
        // The window has to be gone and the results done before the next pass ends another run in
        // the same scene.
        runner.StepSeconds(3);
    }
}

TEST_F(MisteryBoxWindow, ACloseBeforeTheClaimCreditsNothingAndResumesTheResultsOnce) {
    // The balance is read before the run ends, so the run's 4 gold falls inside the comparison. A
    // second resume that credited it again would show as 8.
    const int gold = profile->Gold;
    const int opened = AchievementData::GetInt(AchievementType::OPEN_MYSTERY);
    EndWithBoxes(2, 4);
    EXPECT_FALSE(ResultsResumed()) << "the results wait for the box window";
    Tap("BtnCloseSub");
    EXPECT_TRUE(ResultsResumed());
    EXPECT_EQ(game().GetMistery(), 0) << "the boxes are forfeited";
    runner.StepSeconds(3);
    EXPECT_FALSE(box().IsShown());
    EXPECT_EQ(AchievementData::GetInt(AchievementType::OPEN_MYSTERY), opened);
    EXPECT_EQ(profile->Gold, gold + 4) << "only the run's own gold, credited by the results";
}

TEST_F(MisteryBoxWindow, AFreeClaimWithoutDoubleAutoClosesAndLeavesTheInterstitialToTheResults) {
    SetRemote(RemoteKey::AdsOpenMisteryBox, 0);
    SetRemote(RemoteKey::DoubleMisteryBox, 0);
    EndWithBoxes(1);
    const Currency first = box().earnType1;
    const int before = Balance(first);
    Tap("BtnOpenNowAds");
    EXPECT_FALSE(box().isRewardMisteryBoxAds) << "no advert was watched";
    // The second amount is added only if both kinds are the same, so the check holds whatever was
    // drawn.
    EXPECT_EQ(Balance(first), before + box().earnValue1 + (box().earnType2 == first ? box().earnValue2 : 0));
    EXPECT_TRUE(Visible("Earn")) << "the reward shows at once, without the opening";
    EXPECT_FALSE(ResultsResumed());
    // The wait ends just past the 0.5 s mark, so the results are seen resuming while the window is
    // still up.
    runner.StepSeconds(0.55);
    EXPECT_TRUE(ResultsResumed()) << "0.5 s after the claim";
    EXPECT_TRUE(box().IsShown());
    runner.StepSeconds(1.5);
    EXPECT_FALSE(box().IsShown()) << "closed 1 s after the icons";
}

TEST_F(MisteryBoxWindow, AdvertCompletionsPayOnceAndTheDoublePaysOnce) {
    EndWithBoxes(2);
    // The draw is copied at once, so the later sums do not depend on what the window does with its
    // fields after the claim.
    const MisteryDraw drawn{box().earnType1, box().earnValue1, box().earnType2, box().earnValue2};
    auto holding = [&](Currency kind) {
        return (drawn.earnType1 == kind ? drawn.earnValue1 : 0) + (drawn.earnType2 == kind ? drawn.earnValue2 : 0);
    };
    const int gold = profile->Gold;
    const int lives = profile->Live;
    const int opened = AchievementData::GetInt(AchievementType::OPEN_MYSTERY);
    Tap("BtnOpenNowAds");
    runner.StepSeconds(2.5); // the local advert runs, then completes
    EXPECT_TRUE(box().isRewardMisteryBoxAds);
    EXPECT_EQ(profile->Gold, gold + holding(Currency::GOLD));
    EXPECT_EQ(profile->Live, lives + holding(Currency::LIVE));
    EXPECT_EQ(AchievementData::GetInt(AchievementType::OPEN_MYSTERY), opened + 1) << "once for both boxes";
    // A second completion of the same claim (the advert flow's dispatch) pays nothing more.
    box().OnMisteryOpenAdsDone();
    // The claim can be completed by two entries, the direct call above and this callback with its
    // success flag. Both are tried, since each must find the claim already paid.
    box().mistery(true, "late");
    EXPECT_EQ(profile->Gold, gold + holding(Currency::GOLD));
    EXPECT_EQ(AchievementData::GetInt(AchievementType::OPEN_MYSTERY), opened + 1);

    runner.StepSeconds(2.2); // the box opens, then the double is offered
    ASSERT_TRUE(Visible("BtnDoubleReward"));
    Tap("BtnDoubleReward");
    runner.StepSeconds(2.5);
    // The double adds the drawn amount once more to what the claim paid: for 120 gold the balance
    // is up 120 after the claim and 240 after this.
    EXPECT_EQ(profile->Gold, gold + 2 * holding(Currency::GOLD)) << "twice each drawn amount";
    EXPECT_EQ(profile->Live, lives + 2 * holding(Currency::LIVE));
    EXPECT_FALSE(Visible("BtnDoubleReward")) << "doubled once";
    box().OnMisteryX2AdsDone();
    box().mistery2(true, "late");
    EXPECT_EQ(profile->Gold, gold + 2 * holding(Currency::GOLD)) << "a late double pays nothing";
    EXPECT_TRUE(ResultsResumed()) << "no receipt in this scene: the window hands back itself";
    runner.StepSeconds(1);
    EXPECT_FALSE(box().IsShown());
}

TEST_F(MisteryBoxWindow, ASkippedClaimAdvertKeepsTheButtonForAnotherTry) {
    // The outcome is scripted before the claim is tapped, because it applies to the next advert.
    services->adverts().ScriptNext(LocalAdverts::Outcome::Skip);
    const int gold = profile->Gold;
    EndWithBoxes(1);
    Tap("BtnOpenNowAds");
    runner.StepSeconds(2.5);
    EXPECT_EQ(box().step, 1);
    EXPECT_FALSE(box().isRewardMisteryBoxAds);
    EXPECT_EQ(profile->Gold, gold);
    EXPECT_TRUE(Visible("BtnOpenNowAds"));
}

TEST_F(MisteryBoxWindow, WithPreviewTheBoxOpensFreeThenTheClaimAndTheDoubleAtOnce) {
    SetRemote(RemoteKey::PreviewMisteryBox, 1);
    SetRemote(RemoteKey::AdsOpenMisteryBox, 0);
    EndWithBoxes(1);
    // The balance is read after the run has ended and before the box opens, so a credit by the
    // preview itself would show.
    const int gold = profile->Gold;
    EXPECT_TRUE(Visible("BtnOpenNow"));
    EXPECT_FALSE(Visible("BtnOpenNowAds"));
    Tap("BtnOpenNow");
    EXPECT_EQ(profile->Gold, gold) << "the preview credits nothing";
    // The two waits bracket the opening: at 2.0 s the claim is still hidden, at 2.2 s it is
    // offered.
    runner.StepSeconds(2.0);
    EXPECT_FALSE(Visible("BtnOpenNowAds"));
    runner.StepSeconds(0.2);
    EXPECT_TRUE(Visible("Earn"));
    ASSERT_TRUE(Visible("BtnOpenNowAds"));
    EXPECT_EQ(box().btnOpenNowAds->node().Find("Label")->GetComponent<Text>()->text,
              LocalizationManager::GetString("CLAIM"));
    Tap("BtnOpenNowAds");
    EXPECT_TRUE(Visible("BtnDoubleReward")) << "the box is open already";
    // A close after the claim flies the icons and hands back 1 s later.
    Tap("BtnCloseSub");
    // Before a claim the same button hands back at once. Here the results wait until the icons
    // have flown.
    EXPECT_FALSE(ResultsResumed());
    runner.StepSeconds(1.1);
    EXPECT_TRUE(ResultsResumed());
    runner.StepSeconds(0.3); // the window's fade
    EXPECT_FALSE(box().IsShown());
}

TEST_F(MisteryBoxWindow, WithoutTheResultsOnScreenTheBoxesAreForfeited) {
    game().misteryCount = 2;
    // Init is called directly, without the end of a run that EndWithBoxes sets up, so there are no
    // results to hand back to.
    box().Init();
    runner.StepSeconds(0.5);
    EXPECT_FALSE(box().IsShown());
    EXPECT_EQ(game().GetMistery(), 0);
}

// A run that picks up two boxes on the road ends in the box window; both rewards are credited
// once, then the results go on to their buttons.
TEST_F(MisteryBoxWindow, ARunCollectingTwoBoxesEndsInTheBoxWindowThenTheResults) {
    SetRemote(RemoteKey::DoubleMisteryBox, 0);
    // Ball and pick-ups share the first colour, so the items lie on a part of the road that suits
    // the ball.
    ball().SetColor(GSetting::Colors[0]);
    TapPlay();
    ASSERT_TRUE(StepUntil([&] { return game().isPlaying; }, 5));
    for (int i = 0; i < 2; ++i) {
        Node *item = runner.engine().CreateNode("7-mistery", road().obstascleParent);
        item->SetTag("MisteryBox");
        Node *trigger = runner.engine().CreateNode("Box", item);
        trigger->SetTag("Mistery");
        trigger->AddComponent<BoxCollider>()->size = glm::vec3(2.0f);
        trigger->SetLocalPosition({0, 1, 0});
        auto *pickUp = item->AddComponent<MisteryBox>();
        // The place on the road is assigned before Init, and the few steps after it let the ball
        // reach this item before the next is made.
        pickUp->customTrans = PointAhead(0, 2, GSetting::Colors[0]);
        pickUp->Init();
        runner.Step(3);
    }
    // This is fatal because the badge and the even amounts checked below need both boxes.
    ASSERT_EQ(game().GetMistery(), 2) << "both boxes picked up";
    const int gold = profile->Gold;
    const int lives = profile->Live;
    game().FadeEndGame(0, 0.5f); // the end gate
    // The wait asks for step 1 as well as visibility, so the amounts are read only once the window
    // is ready for its claim.
    ASSERT_TRUE(StepUntil([&] { return box().IsShown() && box().step == 1; }, 120)) << "the box window first";
    EXPECT_TRUE(Visible("BoxNumber"));
    EXPECT_EQ(results().tranButtons->LocalPosition(), results().startButtonPos) << "the results wait";
    const MisteryDraw drawn{box().earnType1, box().earnValue1, box().earnType2, box().earnValue2};
    EXPECT_EQ(drawn.earnValue1 % 2, 0) << "an amount for both boxes";
    Tap("BtnOpenNowAds");
    ASSERT_TRUE(StepUntil([&] { return !box().IsShown(); }, 400));
    auto won = [&](Currency kind) {
        return (drawn.earnType1 == kind ? drawn.earnValue1 : 0) + (drawn.earnType2 == kind ? drawn.earnValue2 : 0);
    };
    runner.StepSeconds(4);
    EXPECT_EQ(profile->Live, lives + won(Currency::LIVE)) << "credited once";
    EXPECT_GE(profile->Gold, gold + won(Currency::GOLD)) << "the box's gold, then the run's own";
    // What is left after the box's gold must equal the run's own gold and its bonus, which turns
    // the lower bound above into an exact sum.
    EXPECT_EQ(profile->Gold - gold - won(Currency::GOLD), results().goldCount + results().GetGoldBonus());
    EXPECT_EQ(results().tranButtons->LocalPosition(), results().endButtonPos) << "then the results";
    EXPECT_EQ(game().GetMistery(), 0);
}

} // namespace
} // namespace hr::test
