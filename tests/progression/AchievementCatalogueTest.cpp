// Every row of both packed achievement catalogues, played: the player's action that raises the
// row's counter, the unlock at its threshold, one notice for it, one claim of its reward.

#include "core/AchievementData.h"
#include "core/AdsManager.h"
#include "platform/engine/Node.h"
#include "platform/services/LocalAdverts.h"
#include "platform/ui/UiDriver.h"
#include "progression/AchievementClaim.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shop/MisteryBoxReward.h"
#include "tests/run/RunFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace hr::test {
namespace {

constexpr const char *kSong = "test_song.mp3";

class AchievementCatalogue : public RunFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GSetting::SelectedPath = kSong;
        GSetting::SelectedId = 0;
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
        road().ListSplineSettings.assign(3, SplineSetting{});
        const float spans[3][2] = {{0, 9.5f}, {10.5f, 19.5f}, {20.5f, 67}};
        for (size_t i = 0; i < 3; ++i) {
            road().ListSplineSettings[i].StartTime = spans[i][0];
            road().ListSplineSettings[i].EndTime = spans[i][1];
        }
        SetRemote(RemoteKey::ActiveDiamond, GetParam() ? 1 : 0);
        GSetting::ListAchievement = achievements->LoadDefaultData();
        ASSERT_FALSE(GSetting::ListAchievement.empty());
        // Free box claims, no double: the box window hands back at once.
        SetRemote(RemoteKey::AdsOpenMisteryBox, 0);
        SetRemote(RemoteKey::DoubleMisteryBox, 0);
        profile->SetIntValue("PlayerLive", 5);
    }

    // A run of the selected song ends with `stars`, `score` and `gold`, and its results run to
    // their end (notices come once the buttons have slid in).
    void Results(int stars, int score = 0, int gold = 0, int boxes = 0) {
        const float clocks[3] = {5, 15, 30};
        game().isWin = stars == 3;
        road().positionTimer = stars == 3 ? 60 : clocks[stars];
        game().totalScore = score;
        game().totalGold = gold;
        game().misteryCount = boxes;
        game().isShowEndGame = true;
        EndGame::Instance->Init();
        runner.StepSeconds(0.3);
        services->adverts().FinishNow();
        runner.Step();
    }
    void Tap(const std::string &path) {
        Status tapped = driver.Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    // Songs held, each with its stars, besides the selected one (unlocked, never finished).
    void HoldSongs(const std::vector<int> &stars) {
        profile->UnlockedLevel.clear();
        profile->ListSongScore.clear();
        for (size_t i = 0; i < stars.size(); ++i) {
            const std::string path = "held_" + std::to_string(i) + ".mp3";
            profile->UnlockLevel(path);
            profile->SetSongScore(path, 1, stars[i], 100);
        }
        profile->UnlockLevel(kSong);
    }
    void Prepare(AchievementType counter, int value) {
        if (AchievementData::GetInt(counter) < value)
            AchievementData::SetInt(counter, value);
    }

    // The player's action that raises each counter (after its counter was set just below the
    // row's value). Counters whose raise belongs to screens not in the game yet have none.
    std::function<void(const Achievement &)> ActionFor(AchievementType counter) {
        switch (counter) {
        case AchievementType::SHARE_SONG:
            return [this](const Achievement &) {
                const int before = AchievementData::GetInt(AchievementType::SHARE_SONG);
                Results(1);
                runner.StepSeconds(0.5);
                Tap("EndGame/Window/Buttons/BtnShare");
                StepUntil([&] { return AchievementData::GetInt(AchievementType::SHARE_SONG) > before; }, 120);
                runner.StepSeconds(3);
            };
        case AchievementType::GET_SCORE:
            return [this](const Achievement &row) { Results(1, row.ConditionValue), runner.StepSeconds(3); };
        case AchievementType::COLLECT_GOLD:
            return [this](const Achievement &row) { Results(1, 0, row.ConditionValue), runner.StepSeconds(3); };
        case AchievementType::THREE_STAR:
            return [this](const Achievement &row) {
                HoldSongs(std::vector<int>(static_cast<size_t>(row.ConditionValue - 1), 3));
                Results(3);
                runner.StepSeconds(3);
            };
        case AchievementType::TOTAL_STAR:
            return [this](const Achievement &row) {
                std::vector<int> held;
                for (int left = row.ConditionValue - 1; left > 0; left -= 3)
                    held.push_back(std::min(left, 3));
                HoldSongs(held);
                Results(1);
                runner.StepSeconds(3);
            };
        case AchievementType::OPEN_MYSTERY:
            return [this](const Achievement &) {
                Results(1, 0, 0, 2);
                Tap("MisteryBoxReward/Window/BtnOpenNowAds");
                runner.StepSeconds(4);
            };
        case AchievementType::REVIVE:
            return [this](const Achievement &) {
                // The revive offer, paid for by an advert whose reward comes through the advert
                // flow (this fixture has no popup layer to tap the offer in).
                game().continuePlayCount = 0;
                UISupport::ShowPopup("ContinuePlay", 0);
                runner.StepSeconds(0.5);
                Flow().Reward(VIDEOREWARD::CONTINUE);
                runner.StepSeconds(1);
            };
        case AchievementType::TWO_STAR_JINGLE_BELL:
        case AchievementType::THREE_STAR_JINGLE_BELL:
            return [this, counter](const Achievement &) {
                GSetting::ListSong[0].Path = "jingle_bells.mp3";
                GSetting::SelectedPath = "jingle_bells.mp3";
                Results(counter == AchievementType::TWO_STAR_JINGLE_BELL ? 2 : 3);
                runner.StepSeconds(3);
                GSetting::ListSong[0].Path = kSong;
                GSetting::SelectedPath = kSong;
            };
        case AchievementType::PLAY_SONG_COUNT:
            return [this](const Achievement &) {
                HoldSongs({}); // the selected song unlocked and never brought to the results
                Results(1);
                runner.StepSeconds(3);
            };
        case AchievementType::SPEND_LIVE:
            return [this](const Achievement &) {
                Results(1);
                runner.StepSeconds(0.6);
                Tap("EndGame/Window/Buttons/BtnReplay");
                runner.StepSeconds(1);
            };
        case AchievementType::SONG_END:
            return [this](const Achievement &) { Results(3), runner.StepSeconds(3); };
        case AchievementType::PLAY_COUNT:
            // The song's notes handed to the run controller, which builds the road for a run.
            return [this](const Achievement &) {
                const int before = AchievementData::GetInt(AchievementType::PLAY_COUNT);
                ASSERT_TRUE(game().PrepareGamePlay(RoadSong(), {}, {}));
                StepUntil([&] { return AchievementData::GetInt(AchievementType::PLAY_COUNT) > before; }, 60);
            };
        case AchievementType::LOGIN_DAY:
            // The launch of a new day counts it (the launch's own tests play that launch).
            return [](const Achievement &) {
                AchievementData::SetInt(AchievementType::LOGIN_DAY, AchievementData::GetInt(AchievementType::LOGIN_DAY) + 1);
            };
        case AchievementType::UNLOCK_SONG_BY_ADS:
            return [this](const Achievement &) {
                // A song unlocked by an advert through the advert flow.
                ui->videoUnlockLevel = "video_song.mp3";
                Flow().Reward(VIDEOREWARD::UNLOCK_SONG);
            };
        default:
            return {};
        }
    }

    AdsManager &Flow() {
        adsNode = adsNode ? adsNode : runner.engine().CreateNode("Ads");
        AdsManager *flow = adsNode->GetComponent<AdsManager>();
        return *(flow ? flow : adsNode->AddComponent<AdsManager>());
    }

    UiDriver driver{runner.engine(), [this] { runner.Step(); }};
    Node *adsNode = nullptr;
};

TEST_P(AchievementCatalogue, EveryRowUnlocksAtItsThresholdShowsOneNoticeAndPaysOneClaim) {
    // Raised by screens that other work adds (the song rows' unlocks, the item shop): their
    // rows join this table with those screens.
    const std::set<AchievementType> raisedElsewhere = {
        AchievementType::UNLOCK_SONG_BY_GOLD, AchievementType::UNLOCK_SONG_BY_DIAMOND, AchievementType::BUY_BALL,
        AchievementType::BUY_ROAD};
    // Raised by nothing in the game: no path is invented for them.
    const std::set<AchievementType> neverRaised = {AchievementType::FIRST_CONNECT_SOCIAL,
                                                   AchievementType::TURN_ON_NOTIFICATION,
                                                   AchievementType::RATE_FIVE_STAR};
    std::set<int> reachedAlong;
    for (const Achievement &row : std::vector<Achievement>(GSetting::ListAchievement)) {
        SCOPED_TRACE(row.ToRow());
        ASSERT_FALSE(neverRaised.contains(row.Condition)) << "a packed row no player can reach";
        auto action = ActionFor(row.Condition);
        if (!action) {
            EXPECT_TRUE(raisedElsewhere.contains(row.Condition)) << "no action raises this counter";
            continue;
        }
        EXPECT_NE(row.EarnType, Currency::SONG) << "song rewards are left out";
        if (!AchievementClaim::IsReached(row.Id)) {
            // The counter one short of the row; the rows before it are out of the way.
            Prepare(row.Condition, row.ConditionValue - 1);
            achievements->needShowAchievement.clear();
            achievements->isShowing = false;
            ASSERT_FALSE(AchievementClaim::IsReached(row.Id)) << "reached before its threshold";
            const std::vector<int> before = profile->UnlockedAchievement;
            const size_t notices = ui->achievementNotices.size();
            action(row);
            EXPECT_GE(AchievementData::GetInt(row.Condition), row.ConditionValue);
            ASSERT_TRUE(AchievementClaim::IsReached(row.Id)) << "reached at its threshold";
            std::vector<int> reached;
            for (int id : profile->UnlockedAchievement)
                if (std::ranges::find(before, id) == before.end())
                    reached.push_back(id);

            AchievementData::SetCanShow(true);
            achievements->LateUpdate(0); // the end of the frame
            ASSERT_EQ(ui->achievementNotices.size(), notices + 1) << "one notice";
            if (reached.size() == 1) {
                ASSERT_TRUE(ui->achievementNotices.back().has_value());
                EXPECT_EQ(ui->achievementNotices.back()->Id, row.Id);
            } else {
                EXPECT_FALSE(ui->achievementNotices.back().has_value()) << "one notice for several";
            }
            for (int id : reached)
                if (id != row.Id)
                    reachedAlong.insert(id);
            achievements->isShowing = false;
        } else {
            // One action reached it together with an earlier row: announced by that notice.
            EXPECT_TRUE(reachedAlong.contains(row.Id)) << "reached with no action of its own";
            EXPECT_GE(AchievementData::GetInt(row.Condition), row.ConditionValue);
        }

        const int gold = profile->Gold, diamonds = profile->Diamond, lives = profile->Live;
        EXPECT_TRUE(AchievementClaim::Claim(row));
        EXPECT_FALSE(AchievementClaim::Claim(row)) << "a second claim pays nothing";
        EXPECT_EQ(profile->Gold - gold, row.EarnType == Currency::GOLD ? row.Earn : 0);
        EXPECT_EQ(profile->Diamond - diamonds, row.EarnType == Currency::DIAMOND ? row.Earn : 0);
        EXPECT_EQ(profile->Live - lives, row.EarnType == Currency::LIVE ? row.Earn : 0);
        if (row.EarnType == Currency::BALL) {
            EXPECT_TRUE(std::ranges::find(profile->UnlockedBall, row.Earn) != profile->UnlockedBall.end());
        }
        profile->SetIntValue("PlayerLive", std::max(profile->Live, 5));
    }
}

INSTANTIATE_TEST_SUITE_P(BothCatalogues, AchievementCatalogue, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithDiamonds" : "Coins"; });

} // namespace
} // namespace hr::test
