/*
 * Runs at most one show at a time. A show request either starts the countdown or, when one is up
 * or adverts are not ready, queues its callback as a refusal; neither path runs the callback
 * inside the request. Tick answers the refusals first, then moves the countdown and delivers the
 * result.
 */
#include "platform/services/LocalAdverts.h"

#include "platform/engine/Log.h"

#include <cmath>

namespace hr {

LocalAdverts::LocalAdverts(LocalAdvertsDef def) : def_(std::move(def)) {
    // An infinite countdown would never end.
    if (!std::isfinite(def_.countdownSeconds) || def_.countdownSeconds < 0.0) {
        Log::Warning("LocalAdverts: countdown {} s refused; using 0", def_.countdownSeconds);
        def_.countdownSeconds = 0.0;
    }
}

void LocalAdverts::ShowRewarded(RewardedDone done) {
    if (!ready_ || showing_ != Kind::None) {
        refusedRewarded_.push_back(std::move(done));
        return;
    }
    showing_ = Kind::Rewarded;
    remaining_ = def_.countdownSeconds;
    // Only rewarded shows use up the script: with Skip queued, the first reports false and the one
    // after it true.
    outcome_ = script_.empty() ? Outcome::Complete : script_.front();
    if (!script_.empty())
        script_.pop_front();
    rewardedDone_ = std::move(done);
    ++rewardedShown_;
}

void LocalAdverts::ShowInterstitial(InterstitialClosed closed) {
    if (!ready_ || showing_ != Kind::None) {
        refusedInterstitials_.push_back(std::move(closed));
        return;
    }
    showing_ = Kind::Interstitial;
    remaining_ = def_.countdownSeconds;
    interstitialClosed_ = std::move(closed);
    ++interstitialsShown_;
}

void LocalAdverts::Tick(double unscaledSeconds) {
    // A callback may ask again: what it asks is answered at the next Tick.
    std::deque<RewardedDone> refusedRewarded;
    std::deque<InterstitialClosed> refusedInterstitials;
    refusedRewarded.swap(refusedRewarded_);
    refusedInterstitials.swap(refusedInterstitials_);
    for (auto &done : refusedRewarded)
        if (done)
            done(false, def_.advertiser);
    for (auto &closed : refusedInterstitials)
        if (closed)
            closed();
    if (showing_ == Kind::None)
        return;
    // A zero, negative or NaN step leaves the countdown as it is, yet one already at zero still
    // ends below.
    if (unscaledSeconds > 0.0)
        remaining_ -= unscaledSeconds;
    if (remaining_ > 0.0)
        return;
    // State is cleared and the callback moved out before it runs, so the callback can start
    // another show without losing it.
    const Kind ended = showing_;
    showing_ = Kind::None;
    if (ended == Kind::Rewarded) {
        RewardedDone done = std::move(rewardedDone_);
        rewardedDone_ = nullptr;
        if (done)
            done(outcome_ == Outcome::Complete, def_.advertiser);
    } else {
        InterstitialClosed closed = std::move(interstitialClosed_);
        interstitialClosed_ = nullptr;
        if (closed)
            closed();
    }
}

} // namespace hr
