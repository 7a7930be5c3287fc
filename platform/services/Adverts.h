#pragma once
// Adverts: a rewarded video (the player earns something by watching to the end) and an
// interstitial (shown between runs). Each show ends through its callback, which runs on the
// engine thread in a later frame, exactly once per show.

#include <functional>
#include <string>

namespace hr {

class Adverts {
public:
    // completed: the player watched to the end and earns the reward. advertiser: who served it.
    using RewardedDone = std::function<void(bool completed, const std::string &advertiser)>;
    using InterstitialClosed = std::function<void()>;

    virtual ~Adverts() = default;

    virtual void Initialise() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows a rewarded video. When none can be shown (not ready, or another advert is up),
    // `done` still runs, with completed false.
    virtual void ShowRewarded(RewardedDone done) = 0;
    // Shows an interstitial; `closed` runs when it is gone (at once, next frame, when none can
    // be shown).
    virtual void ShowInterstitial(InterstitialClosed closed) = 0;
};

} // namespace hr
