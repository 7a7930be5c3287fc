#pragma once
// The advert service: the shop rows priced at one rewarded advert go through it, and it holds the
// dispatch from a reward kind (VIDEOREWARD) to the screen that gives that reward. Most screens
// show their rewarded adverts themselves and call the same handlers from their own completion.
//
// Rules:
// - The build switch GSetting::IsActiveAds governs only this service: while it is off, a reward
//   that would need an advert is given at once, without one.
// - Each request's completion is taken once: a repeated or late callback of the advert package
//   (one that arrives after another completion of the same request) gives nothing more, and a
//   completion that arrives after this service is gone is dropped.
// - The current shop row (currItem) is the row the current advert pays for. A request that names
//   a row makes it current; a request that names none (the retry of the same advert) keeps it.
//   Once a row is granted it is forgotten, so a later completion or Reward(BUY_ITEM) cannot grant
//   it a second time.
// - A reward goes only to a screen that still exists (its class-wide instance); otherwise it is
//   logged and nothing is given.
// - Every completion logs "Closed rewarded from: " + advertiser + " -> Completed True|False" and
//   gives its reward only when completed. The play-time clock is paused from a request until a
//   completed advert (a skipped one leaves it paused until the waiting overlay is next hidden).
//
// The network path (Init ... RewardedVideoAdShowFailedEvent) drives an AdNetwork back end. The
// game has none and nothing calls it; it is kept so a back end can be added without touching the
// callers.

#include "core/AdNetwork.h"
#include "core/VIDEOREWARD.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shop/ShopItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Node;
}

class AdsManager : public hr::Component {
public:
    // The first service made; cleared when it is destroyed.
    static AdsManager *instance;

    VIDEOREWARD rewardType = VIDEOREWARD::SKIPABLE;               // kind of the last rewarded request
    VIDEOREWARD interstitialType = VIDEOREWARD::SKIPABLE_ENDGAME; // kind of the last interstitial
    hr::Ref<hr::Node> source;                                     // where the last request came from
    std::optional<ShopItem> currItem;                             // the row the current advert pays for
    float nextAdsTime = 0;      // seconds of application time before which an interstitial waits for
                                // the game count
    int nextGameCount = 0;      // interstitial requests since the last interstitial or reward
    hr::Ref<AdNetwork> adn;     // the network in use; none until Init
    hr::Ref<AdNetwork> mainAdn; // the network to use
    bool allowBanner = true;

    AdsManager();
    ~AdsManager() override;

    // The live service keeps its object across scene changes; a later one destroys its own.
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // A rewarded advert of kind `type`, asked for from `src`, paying for `item` (none: keep the
    // current row). `wait` has no effect.
    void ShowRewardAds(VIDEOREWARD type, hr::Node *src, bool wait, std::optional<ShopItem> item);
    // The completion of the current request.
    void ok(bool completed, std::string_view advertiser);
    // Gives the reward of `reward` without an advert.
    void Reward(VIDEOREWARD reward);

    // --- the network path
    void Init();
    void PrepareAds();
    void PrepareVideo(float delay, bool isFirstLoad);
    void ChangeAdn();
    void RequestInterstitialVideo();
    void ShowInterstitialVideo(VIDEOREWARD type);
    // opt 0: before the first interstitial, 1: between interstitials, else after a rewarded one.
    void SetNextAdsTime(int opt);
    void WatingRewardedVideo();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    [[nodiscard]] BANNER_STATUS GetBannerStatus() const;
    void InterstitialAdClosedEvent();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdSkipped();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdShowFailedEvent(std::string_view error);
    void InterstitialAdClickedEvent();
    void RewardedVideoClickedEvent();
    void InterstitialAdReadyEvent() {}
    void InterstitialAdLoadFailedEvent(std::string_view /*error*/) {}
    void ToggleGameActivities(bool /*isPause*/) {}
    void RewardedVideoAdEndedEvent() {}

private:
    // The completion of request `ticket`: taken once, then ok().
    void Completed(uint64_t ticket, bool completed, const std::string &advertiser);
    void GrantCurrentRow();
    // Adverts on, the profile's adverts on and banners allowed.
    [[nodiscard]] bool BannersWanted() const;
    hr::Routine _PrepareVideo(float delay, bool isFirstLoad);
    hr::Routine _ChangeAdn();
    hr::Routine _WatingRewardedVideo();

    uint64_t nextTicket_ = 1;
    std::vector<uint64_t> awaited_; // requests whose completion has not come yet
};
