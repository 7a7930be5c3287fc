// The results screen of the game scene: the records it keeps, the counters it raises, the
// score, star and gold sequence on the engine's clock, and leaving it.

#include "progression/EndGame.h"

#include "core/LocalizationManager.h"
#include "core/TRACK_NAME.h"
#include "platform/engine/Node.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ChallengeUI.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shop/MisteryBoxReward.h"
#include "shop/PremiumShop.h"
#include "tests/run/RunFixture.h"

#include <algorithm>
#include <limits>
#include <string>

namespace hr::test {
namespace {

// The path every test selects by default; the profile's song records are looked up by this same
// string.
constexpr const char *kSong = "test_song.mp3";

// Drives the results screen without playing a song: EndRun sets the game's final values, Open
// shows the screen, and stepping the runner moves the engine's clock through the timed sequence.
// What Init does at once can be checked right after Open; the rest needs steps. Balances are
// compared with a value read before Open, so the tests don't depend on the starting gold.
class EndGameTest : public RunFixture {
protected:
    void SetUp() override {
        // The song settings are shared between tests, so they are set again before each one. The
        // three bonuses differ so that a wrong sum shows: two stars must give 25, not 10 + 25 =
        // 35.
        GSetting::ListSong[0].StarBonus1 = 10;
        GSetting::ListSong[0].StarBonus2 = 25;
        GSetting::ListSong[0].StarBonus3 = 50;
        GSetting::SelectedPath = kSong;
        LoadGame();
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // the screen without checking its instance again.
        ASSERT_TRUE(PrepareRoad());
        ASSERT_NE(EndGame::Instance, nullptr) << "the game scene has a results screen";
        // Replaces the road's segments with three of known times, which EndRun relies on to turn a
        // clock value into a star count.
        road().ListSplineSettings.assign(3, SplineSetting{});
        const float spans[3][2] = {{0, 9.5f}, {10.5f, 19.5f}, {20.5f, 67}};
        for (size_t i = 0; i < 3; ++i) {
            road().ListSplineSettings[i].StartTime = spans[i][0];
            road().ListSplineSettings[i].EndTime = spans[i][1];
        }
    }
    // A run that ended with `stars` stars (its clock in the segment that gives them), `score`
    // and `gold`.
    void EndRun(int stars, int score, int gold) {
        // Indexed by star count: 5 s lies in the first segment (no star yet), 15 s in the second
        // (one star), 30 s in the third (two stars). Three stars also need isWin, and the
        // conditional below keeps index 3 from reading past the array.
        const float clocks[3] = {5, 15, 30};
        game().isWin = stars == 3;
        road().positionTimer = stars == 3 ? 60 : clocks[stars];
        game().totalScore = score;
        game().totalGold = gold;
        // Checks that the clock really gives the wanted stars. A failure returns from this helper
        // only, so the calling test still runs on with its own checks.
        ASSERT_EQ(game().GetStar(), stars);
    }
    // The flag is raised before Init, as for a run that has just ended; the replay test relies on
    // it to see whether the results were left.
    void Open() {
        game().isShowEndGame = true;
        screen().Init();
    }
    EndGame &screen() const { return *EndGame::Instance; }
    int Gold() const { return profile->Gold; }
    // Counts the income events from one source, not the gold in them, so a balance credited in two
    // parts would show as 2. An event whose source is missing or isn't a string is passed over.
    int Income(std::string_view source) const {
        int total = 0;
        for (const auto &event : services->analytics().Events())
            if (event.name == TRACK_NAME::currency_income)
                if (const AnalyticsValue *s = event.Find(TRACK_NAME::source);
                    s && std::get_if<std::string>(s) && *std::get_if<std::string>(s) == source)
                    ++total;
        return total;
    }
    int Events(std::string_view name) const {
        int n = 0;
        for (const auto &event : services->analytics().Events())
            n += event.name == name ? 1 : 0;
        return n;
    }
};

// Score, stars and percent are kept separately, each at its own best. With an old best of 900 and
// one star, a run of 100 with two stars leaves 900 and two stars. An old best of -1 marks a song
// that is unlocked but unfinished, so even a score of 0 beats it and counts as both a new record
// and a new song.
TEST_F(EndGameTest, RecordsKeepTheBestOfOldAndNew) {
    struct Case {
        const char *what;
        bool hasRecord;
        int oldBest, oldStars;
        float oldPercent;
        int stars, score;
        bool newRecord, newSong;
        int best, storedStars;
        std::string bestLabel; // after the localized "BestScore"
    } cases[] = {
        {"no record, score 0: no new record", false, 0, 0, 0, 0, 0, false, false, 0, 0, ": 0"},
        {"unlocked, never finished: always a record", true, -1, 0, 0, 0, 0, true, true, 0, 0, ""},
        {"equal to the best: no record", true, 500, 2, 0.9f, 1, 500, false, false, 500, 2, ": 500"},
        {"above the best, fewer stars: stars kept", true, 400, 3, 1, 2, 700, true, false, 700, 3, ""},
        {"below the best, more stars", true, 900, 1, 0.3f, 2, 100, false, false, 900, 2, ": 900"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the record the previous case stored, so each case starts from its own old values
        // or from none.
        profile->ListSongScore.clear();
        if (c.hasRecord)
            profile->SetSongScore(kSong, c.oldPercent, c.oldStars, c.oldBest);
        EndRun(c.stars, c.score, 0);
        Open();
        EXPECT_EQ(screen().isNewRecord, c.newRecord);
        EXPECT_EQ(screen().isNewSong, c.newSong);
        EXPECT_EQ(screen().objNewRecord->ActiveSelf(), c.newRecord);
        // The record badge and the best score label take turns: exactly one of them is active. The
        // label's text is therefore compared only when there is no new record.
        EXPECT_EQ(screen().lbBestScore->node().ActiveSelf(), !c.newRecord);
        if (!c.newRecord) {
            EXPECT_EQ(screen().lbBestScore->text, LocalizationManager::GetString("BestScore") + c.bestLabel);
        }
        EXPECT_EQ(profile->GetSongBestScore(kSong), c.best);
        EXPECT_EQ(profile->GetSongStar(kSong), c.storedStars);
        EXPECT_NEAR(profile->GetSongPercent(kSong), std::max(c.oldPercent, road().GetProgress()), 1e-4);
        EXPECT_EQ(screen().lbSongName->text, "Test Song");
        // Lets this case's sequence run out before the next Open starts another on the same
        // screen.
        runner.StepSeconds(3);
    }
}

// Follows one sequence through its timeline. The gold label starts at the run's 7, goes to 7 + 10
// = 17 with the first star and to 7 + 25 = 32 with the second: each star's bonus replaces the one
// before. The profile is credited once, with the final 32.
TEST_F(EndGameTest, TwoStarsCountTheScoreShowTheStarsAndCreditTheGoldOnceAtTheLastStar) {
    EndRun(2, 600, 7);
    const int gold = Gold();
    Open();
    EXPECT_TRUE(screen().window->ActiveSelf());
    EXPECT_EQ(screen().lbGold->text, "7");
    EXPECT_EQ(screen().tranButtons->LocalPosition(), screen().startButtonPos);
    EXPECT_FALSE(AchievementData::GetCanShow()) << "notices wait for the buttons";

    runner.StepSeconds(0.8); // buttons in (0.5 to 0.75 s), score counting (0.4 to 1.15 s)
    EXPECT_EQ(screen().tranButtons->LocalPosition(), screen().endButtonPos);
    EXPECT_TRUE(AchievementData::GetCanShow());
    // At 0.8 s the count is about halfway through its 0.4 to 1.15 s span. The bounds are loose on
    // purpose, so only a count in progress is required and not an exact value.
    const int counted = std::stoi(screen().lbTotalScore->text);
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, 600);
    EXPECT_EQ(screen().stars[0]->color.a, 0.0f) << "no star before 1.0 s";

    runner.StepSeconds(0.8); // 1.6 s: star 0 shown, its pulse 7 -> 17 done
    EXPECT_EQ(screen().lbTotalScore->text, "600");
    EXPECT_EQ(screen().stars[0]->color, glm::vec4(1.0f));
    EXPECT_EQ(screen().stars[0]->node().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(screen().lbGold->text, "17");
    EXPECT_EQ(Gold(), gold) << "not credited before the last star";

    runner.StepSeconds(0.6); // 2.2 s: the second star has ended at 2.1 s
    EXPECT_EQ(screen().stars[1]->color, glm::vec4(1.0f));
    EXPECT_EQ(screen().stars[2]->color.a, 0.0f) << "a two-star run shows two";
    EXPECT_EQ(Gold(), gold + 7 + 25) << "the gold and the two-star bonus (not the sum of bonuses)";
    EXPECT_EQ(Income("ingame"), 1);

    // Another second gives the last gold pulse time to finish and would reveal a second credit or
    // income event.
    runner.StepSeconds(1);
    EXPECT_EQ(screen().lbGold->text, "32");
    EXPECT_EQ(Gold(), gold + 32);
    EXPECT_EQ(Income("ingame"), 1);
    EXPECT_EQ(screen().stars[0]->sprite, screen().stars[1]->sprite);
}

// With no star to wait for, the credit falls between 0.3 and 0.5 s. No bonus applies, so the
// balance grows by exactly the 4 collected.
TEST_F(EndGameTest, ARunWithoutStarsCreditsItsGoldAfterTheFirstWait) {
    EndRun(0, 50, 4);
    const int gold = Gold();
    Open();
    runner.StepSeconds(0.3);
    EXPECT_EQ(Gold(), gold);
    runner.StepSeconds(0.2);
    EXPECT_EQ(Gold(), gold + 4);
    runner.StepSeconds(2.5);
    EXPECT_EQ(Gold(), gold + 4) << "once";
    for (Image *star : screen().stars)
        EXPECT_EQ(star->color.a, 0.0f);
    EXPECT_EQ(screen().lbGold->text, "4");
}

TEST_F(EndGameTest, GoldAndBonusSumsStopAtTheLargestBalance) {
    // A catalogue bonus near the int range and a balance near it: the sums hold at the largest
    // balance instead of wrapping round to a negative one.
    GSetting::ListSong[0].StarBonus3 = std::numeric_limits<int>::max() - 5;
    // Both sums overflow here: 1000 plus a bonus of max - 5 is already past the int range, and the
    // balance has room for only 100 more. The label shows the first sum and the profile holds the
    // second, so each must stop at the maximum.
    profile->SetIntValue("PlayerGold", std::numeric_limits<int>::max() - 100);
    EndRun(3, 900, 1000);
    Open();
    runner.StepSeconds(4);
    EXPECT_EQ(Gold(), std::numeric_limits<int>::max());
    EXPECT_EQ(screen().lbGold->text, std::to_string(std::numeric_limits<int>::max()));
}

// The counters follow different rules. Score and collected gold keep the highest single run: 5000
// stays over 800, and 3 becomes 9, not 12. The star counters are taken over the whole profile: 3 +
// 3 = 6 stars, and two songs with three stars.
TEST_F(EndGameTest, CountersRaisedAfterTheResults) {
    profile->UnlockLevel(kSong); // a record with best -1: the song's first results screen
    profile->UnlockLevel("other.mp3");
    profile->SetSongScore("other.mp3", 1, 3, 100);
    AchievementData::SetInt(AchievementType::GET_SCORE, 5000);
    AchievementData::SetInt(AchievementType::COLLECT_GOLD, 3);
    const int songEnds = AchievementData::GetInt(AchievementType::SONG_END);
    const int played = AchievementData::GetInt(AchievementType::PLAY_SONG_COUNT);
    EndRun(3, 800, 9);
    Open();
    runner.Step();
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_END), songEnds + 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::GET_SCORE), 5000) << "kept: higher than the run's";
    EXPECT_EQ(AchievementData::GetInt(AchievementType::COLLECT_GOLD), 9);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::TOTAL_STAR), 6);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::THREE_STAR), 2);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::PLAY_SONG_COUNT), played + 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::THREE_STAR_JINGLE_BELL), 0) << "not that song";
    EXPECT_EQ(Events(TRACK_NAME::song_result), 1);

    // The same song again, not new any more; a two-star run of the Jingle Bells song.
    runner.StepSeconds(3);
    // The catalogue entry and the selected path change together, so the selection still matches a
    // song in the list.
    GSetting::ListSong[0].Path = "jingle_bells.mp3";
    GSetting::SelectedPath = "jingle_bells.mp3";
    EndRun(2, 100, 0);
    Open();
    runner.Step();
    EXPECT_EQ(AchievementData::GetInt(AchievementType::TWO_STAR_JINGLE_BELL), 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_END), songEnds + 1) << "two stars: no song end";
}

// Everything is checked without a step: Init itself unlocks the song and ends try play.
TEST_F(EndGameTest, AThreeStarTryUnlocksTheSongAndEndsTryPlayWithoutAResult) {
    GSetting::IsTryPlay = true;
    const int songEnds = AchievementData::GetInt(AchievementType::SONG_END);
    EndRun(3, 300, 0);
    Open();
    EXPECT_NE(std::find(profile->UnlockedLevel.begin(), profile->UnlockedLevel.end(), kSong),
              profile->UnlockedLevel.end());
    EXPECT_FALSE(GSetting::IsTryPlay);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_END), songEnds);
    EXPECT_EQ(Events(TRACK_NAME::song_result), 0);
    EXPECT_TRUE(screen().btnReplay->node().ActiveSelf());
}

// With the event open, gold and notes sit 150 to either side of the centre at the same height;
// without it, gold returns to the middle. Running the open case first shows that the second Open
// undoes the earlier layout.
TEST_F(EndGameTest, MusicEventPutsTheNoteGroupBesideTheGold) {
    for (bool event : {true, false}) {
        SCOPED_TRACE(event ? "event open" : "no event");
        GSetting::isEventNote = event;
        game().noteCount = 6;
        EndRun(1, 10, 0);
        Open();
        EXPECT_EQ(screen().objNote->ActiveSelf(), event);
        EXPECT_EQ(RectTransform::Of(*screen().objGold).AnchoredPosition(), glm::vec2(event ? -150.0f : 0.0f, -980.0f));
        if (event) {
            EXPECT_EQ(RectTransform::Of(*screen().objNote).AnchoredPosition(), glm::vec2(150.0f, -980.0f));
            EXPECT_EQ(screen().lbNote->text, "6");
        }
        runner.StepSeconds(3);
    }
    GSetting::isEventNote = false;
}

TEST_F(EndGameTest, BoxesHoldTheSequenceUntilTheBoxWindowResumesItOnce) {
    ASSERT_NE(MisteryBoxReward::Instance, nullptr) << "the game scene has a box window";
    MisteryBoxReward *box = MisteryBoxReward::Instance;
    EndRun(1, 100, 5);
    game().misteryCount = 2;
    const int gold = Gold();
    Open();
    runner.StepSeconds(3);
    EXPECT_TRUE(box->IsShown()) << "the box window comes first";
    EXPECT_EQ(Gold(), gold) << "the sequence waits for the box window";
    EXPECT_EQ(screen().tranButtons->LocalPosition(), screen().startButtonPos);
    // Stands in for the box window handing control back. The second call must not start a second
    // sequence, which would credit the 5 gold and the one-star bonus of 10 again.
    screen().CheckAchievement();
    screen().CheckAchievement();
    runner.StepSeconds(3);
    EXPECT_EQ(Gold(), gold + 5 + 10) << "credited once";
}

TEST_F(EndGameTest, ReplayBeforeTheLastStarCreditsAtOnceSpendsALifeAndStartsAgain) {
    profile->SetIntValue("PlayerLive", 3);
    const int starts = AchievementData::GetInt(AchievementType::SONG_START);
    EndRun(3, 900, 6);
    const int gold = Gold();
    Open();
    runner.StepSeconds(1);
    // At 1 s the last star hasn't been reached, so nothing has been credited yet. The click has to
    // credit 6 + 50 itself and also stop the running sequence, or the last star would pay the same
    // gold again.
    screen().BtnReplay_Click();
    EXPECT_EQ(Gold(), gold + 6 + 50) << "nothing is lost by leaving early";
    EXPECT_EQ(profile->Live, 2);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), starts + 1);
    EXPECT_FALSE(game().isShowEndGame);
    EXPECT_EQ(game().GetScore(), 0);
    runner.StepSeconds(3);
    EXPECT_FALSE(screen().window->ActiveSelf()) << "the window closed";
    EXPECT_EQ(Gold(), gold + 56) << "the stopped sequence credits nothing more";

    // No lives: the currency shop opens on lives and nothing else happens.
    PremiumShop *shop = PremiumShop::Instance;
    ASSERT_NE(shop, nullptr) << "the game scene's currency shop";
    Node *shopNode = &shop->node();
    // With no life to spend, the click must leave the results open, so isShowEndGame stays true.
    profile->SetIntValue("PlayerLive", 0);
    EndRun(1, 10, 0);
    Open();
    screen().BtnReplay_Click();
    EXPECT_TRUE(PremiumShop::IsWindowActive()) << "the currency shop opens";
    EXPECT_EQ(shop->currCurrency, Currency::LIVE);
    EXPECT_TRUE(game().isShowEndGame);
    shopNode->Destroy();
    runner.Step();
}

// The credit is checked straight after the click, with no step in between: leaving at once still
// pays the run's 3 and the two-star bonus of 25.
TEST_F(EndGameTest, HomeCreditsAndLeavesForTheHomeScene) {
    EndRun(2, 100, 3);
    const int gold = Gold();
    GSetting::IsFirstPlay = true;
    Open();
    screen().BtnHome_Click();
    EXPECT_EQ(Gold(), gold + 3 + 25);
    EXPECT_FALSE(GSetting::IsFirstPlay);
    ASSERT_FALSE(ui->loadedLevels.empty());
    EXPECT_EQ(ui->loadedLevels.back(), "1.Home");
}

TEST_F(EndGameTest, ARunThatReachesANewMilestoneEndsInTheChallengeWindowOverTheResults) {
    ChallengeUI *window = ChallengeUI::Instance;
    ASSERT_NE(window, nullptr) << "the game scene holds a challenge window";
    GSetting::ListSong[0].MinChallenge = 300; // milestones 100, 200 and 300
    GSetting::ListSong[0].ChallengeStep = 300;
    Challenge challenge;
    challenge.Path = kSong;
    // A pointer to a local object, so it is set back to null at the end of the test, before the
    // challenge goes out of scope.
    GSetting::CurrentChallenge = &challenge;
    // A score of 120 passes the milestone at 100 but not the one at 200, so Cap becomes 1.
    EndRun(1, 120, 0);
    Open();
    EXPECT_EQ(challenge.Cap, 1) << "the run reached the first milestone";
    runner.StepSeconds(3);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(screen().IsShown()) << "the results stay beneath";
    const Canvas *challengeCanvas = window->node().GetComponent<Canvas>();
    const Canvas *resultsCanvas = screen().node().GetComponent<Canvas>();
    ASSERT_TRUE(challengeCanvas && resultsCanvas);
    EXPECT_GT(challengeCanvas->sortOrder, resultsCanvas->sortOrder) << "drawn over the results";
    // The window has to be closed before the second run; otherwise the later check that it isn't
    // shown would say nothing about that run.
    window->Close();
    runner.StepSeconds(1);

    // Earn now equals the Cap of 1 that a score of 120 reaches, so the second run leaves no
    // milestone to claim and the window stays shut.
    challenge.Earn = 1; // claimed; the same score reaches nothing new
    EndRun(1, 120, 0);
    Open();
    runner.StepSeconds(3);
    EXPECT_FALSE(window->IsShown()) << "nothing left to claim";
    GSetting::CurrentChallenge = nullptr;
}

} // namespace
} // namespace hr::test
