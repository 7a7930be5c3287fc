#pragma once
// Adverts without an advert network: a show lasts a countdown of real (unscaled) time, moved on
// by Tick(), and then ends as scripted. Tests script what the next shows do (complete, be
// skipped), end the one on screen at once, and read what was shown.

#include "platform/services/Adverts.h"

#include <deque>
#include <string>

namespace hr {

struct LocalAdvertsDef {
    double countdownSeconds = 2.0; // how long a show stays up
    std::string advertiser = "local";
};

class LocalAdverts final : public Adverts {
public:
    enum class Outcome : uint8_t { Complete = 0, Skip = 1 };
    enum class Kind : uint8_t { None = 0, Rewarded = 1, Interstitial = 2 };

    explicit LocalAdverts(LocalAdvertsDef def = {});

    void Initialise() override { initialised_ = true; }
    bool IsRewardedReady() const override { return ready_ && showing_ == Kind::None; }
    bool IsInterstitialReady() const override { return ready_ && showing_ == Kind::None; }
    void ShowRewarded(RewardedDone done) override;
    void ShowInterstitial(InterstitialClosed closed) override;

    // Moves the show on screen by `unscaledSeconds`; ends it (running its callback) when its
    // countdown is over. Refusals asked for since the last Tick are answered here too.
    void Tick(double unscaledSeconds);

    // Tests: the outcome of the next shows, in order (afterwards: Complete).
    void ScriptNext(Outcome outcome) { script_.push_back(outcome); }
    // Tests: ends the show on screen at the next Tick, whatever its countdown.
    void FinishNow() { remaining_ = 0.0; }
    // Tests: whether adverts can be shown at all (a device offline).
    void SetReady(bool ready) { ready_ = ready; }

    bool Initialised() const { return initialised_; }
    Kind Showing() const { return showing_; }
    int RewardedShown() const { return rewardedShown_; }
    int InterstitialsShown() const { return interstitialsShown_; }

private:
    LocalAdvertsDef def_;
    bool initialised_ = false;
    bool ready_ = true;
    Kind showing_ = Kind::None;
    double remaining_ = 0.0;
    Outcome outcome_ = Outcome::Complete;
    RewardedDone rewardedDone_;
    InterstitialClosed interstitialClosed_;
    std::deque<Outcome> script_;
    std::deque<RewardedDone> refusedRewarded_;
    std::deque<InterstitialClosed> refusedInterstitials_;
    int rewardedShown_ = 0;
    int interstitialsShown_ = 0;
};

} // namespace hr
