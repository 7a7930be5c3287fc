/*
 * Drives the local adverts by hand-fed ticks and records what their callbacks report. A Show call
 * only starts or refuses an advert. Its callback runs in a later Tick, once per request, whether
 * the advert ran its countdown, was skipped or could not be shown.
 */
#include "platform/services/LocalAdverts.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace hr {

struct RewardedCall {
    bool completed;
    std::string advertiser;
};

TEST(LocalAdverts, RewardedEndsAfterTheCountdownAsScripted) {
    LocalAdverts ads({.countdownSeconds = 1.0, .advertiser = "house"});
    ads.ScriptNext(LocalAdverts::Outcome::Skip);
    std::vector<RewardedCall> calls;
    auto record = [&](bool completed, const std::string &who) { calls.push_back({completed, who}); };

    ASSERT_TRUE(ads.IsRewardedReady());
    ads.ShowRewarded(record);
    EXPECT_EQ(ads.Showing(), LocalAdverts::Kind::Rewarded);
    EXPECT_FALSE(ads.IsRewardedReady());
    // 59 frames come to about 0.983 s, short of the 1 s countdown. The sixtieth adds 1e-9 so that
    // rounding in the sum cannot leave it just under.
    for (int frame = 0; frame < 59; ++frame)
        ads.Tick(1.0 / 60.0);
    EXPECT_TRUE(calls.empty()) << "ended before its countdown";
    ads.Tick(1.0 / 60.0 + 1e-9);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].completed); // scripted skip
    EXPECT_EQ(calls[0].advertiser, "house");

    ads.ShowRewarded(record); // unscripted: watched to the end
    ads.FinishNow();
    ads.Tick(0.0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].completed);
    EXPECT_EQ(ads.RewardedShown(), 2);
}

TEST(LocalAdverts, ARequestThatCannotBeShownStillEndsOnce) {
    LocalAdverts ads({.countdownSeconds = 1.0});
    std::vector<RewardedCall> calls;
    auto record = [&](bool completed, const std::string &who) { calls.push_back({completed, who}); };
    int closed = 0;

    ads.ShowInterstitial([&] { ++closed; });
    ads.ShowRewarded(record); // another advert is up
    EXPECT_TRUE(calls.empty()) << "callbacks never run inside the call";
    ads.Tick(0.1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].completed);
    EXPECT_EQ(closed, 0);
    // The ticks now sum to 1.1 s, past the interstitial's countdown.
    ads.Tick(1.0);
    EXPECT_EQ(closed, 1);

    ads.SetReady(false);
    ads.ShowInterstitial([&] { ++closed; });
    ads.Tick(0.0);
    EXPECT_EQ(closed, 2);
    // Two requests closed but one was shown: the one made while not ready does not count.
    EXPECT_EQ(ads.InterstitialsShown(), 1);
}

TEST(LocalAdverts, ACallbackMayShowTheNextAdvert) {
    LocalAdverts ads({.countdownSeconds = 0.5});
    int completions = 0;
    // The lambda passes itself on by reference, so this object must outlive the ticks. Three
    // adverts of 0.5 s need 1.5 s, and 120 frames give 2 s.
    std::function<void(bool, const std::string &)> chain = [&](bool, const std::string &) {
        if (++completions < 3)
            ads.ShowRewarded(chain);
    };
    ads.ShowRewarded(chain);
    for (int frame = 0; frame < 120; ++frame)
        ads.Tick(1.0 / 60.0);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(ads.Showing(), LocalAdverts::Kind::None);
}

} // namespace hr
