/*
 * Requests adverts, paces the full-screen ones and hands out rewards, along two paths.
 * ShowRewardAds records the request and asks the advert service, whose answer passes through
 * Completed and ok to GrantCurrentRow. The network path drives the AdNetwork held in adn, which
 * Init or ChangeAdn must set first; its reward event goes through Reward, which acts on the last
 * requested type. Both paths share currItem and rewardType, so a new request replaces the type of
 * the one before it. The open screens are reached through their static instances and are checked
 * for null.
 */
#include "core/AdsManager.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/AppService.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Adverts.h"
#include "platform/services/Services.h"
#include "progression/ChallengeUI.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "progression/NoteEventUI.h"
#include "shell/UISupport.h"
#include "shop/DailyReward.h"
#include "shop/MisteryBoxReward.h"
#include "shop/ShopManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>

AdsManager *AdsManager::instance = nullptr;

namespace {

// Seconds since the application started (0 before the engine runs).
float ApplicationTime() { return hr::Engine::TryGet() ? static_cast<float>(hr::Time::realtimeSinceStartup()) : 0.0f; }

// Without a profile adverts count as switched on.
bool ProfileAdsOn() { return PlayerData::Instance ? PlayerData::Instance->IsAdsOn : true; }

// Logs that the screen which gives `reward` is not there; nothing is given.
void NoScreen(VIDEOREWARD reward, std::string_view screen) {
    hr::Log::Warning("AdsManager::Reward: {}: no {} is open; nothing is given", VideoRewardName(reward), screen);
}

} // namespace

AdsManager::AdsManager() {
    if (!instance)
        instance = this;
}

AdsManager::~AdsManager() {
    if (instance == this)
        instance = nullptr;
}

// Registration happens in the constructor, so by now the comparison tells the registered manager
// from a duplicate.
void AdsManager::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

void AdsManager::OnApplicationPause(bool paused) {
    if (AdNetwork *network = adn.Get())
        network->appPause(paused);
}

// ---------------------------------------------------------------------------------------------
// Rewarded adverts

void AdsManager::ShowRewardAds(VIDEOREWARD type, hr::Node *src, bool /*wait*/, std::optional<ShopItem> item) {
    // With adverts switched off the reward is given at once: no timer pause, no ticket and no
    // analytics request. The item is stored first because the BUY_ITEM reward takes it from
    // currItem.
    if (!GSetting::IsActiveAds) {
        if (item)
            currItem = std::move(item);
        Reward(type);
        return;
    }
    AnalyticHelper::VideoAds(Click_Show::request, type);
    if (UISupport::Instance)
        UISupport::Instance->videoReward = type;
    GameTime::PauseTimer();
    if (item)
        currItem = std::move(item);
    source = src;
    rewardType = type;

    // The item, type and ticket are all in place before the service is called, so a completion
    // that arrives during that call already finds them.
    const uint64_t ticket = nextTicket_++;
    awaited_.push_back(ticket);
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("AdsManager::ShowRewardAds: no advert service is installed; the advert is not shown");
        // Ends the request by the normal route, which takes the ticket off the awaited list and
        // grants nothing.
        Completed(ticket, false, "");
        return;
    }
    // The completion may come after this service is gone, or more than once: it is checked on
    // arrival.
    hr::Ref<AdsManager> self(this);
    adverts->ShowRewarded([self, ticket](bool completed, const std::string &advertiser) {
        if (AdsManager *manager = self.Get())
            manager->Completed(ticket, completed, advertiser);
        else
            hr::Log::Info("AdsManager: an advert ended after the advert service was gone; nothing is given");
    });
}

// Accepts each ticket once. If 5 and 6 are awaited they may end in either order, but a second end
// of 5 is no longer found and only logs a warning.
void AdsManager::Completed(uint64_t ticket, bool completed, const std::string &advertiser) {
    auto it = std::find(awaited_.begin(), awaited_.end(), ticket);
    if (it == awaited_.end()) {
        hr::Log::Warning("AdsManager: advert request {} ended again (from '{}'); nothing more is given", ticket,
                         advertiser);
        return;
    }
    // Removed before the grant, so a repeated completion that arrives while the grant is running
    // is already refused.
    awaited_.erase(it);
    ok(completed, advertiser);
}

void AdsManager::ok(bool completed, std::string_view advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (!completed)
        return;
    GameTime::ContinueTimer();
    GrantCurrentRow();
}

// Reached from ok and from the BUY_ITEM reward; whichever comes first takes the item, and the
// other then finds nothing to grant.
void AdsManager::GrantCurrentRow() {
    if (!currItem)
        return;
    // Forgotten before the grant: a later completion must not grant the same row again.
    ShopItem row = std::move(*currItem);
    // Moving the row out leaves the optional engaged; the reset is what marks the item as taken.
    currItem.reset();
    UISupport::OnPayFinish(row);
}

// Does not check that an advert was watched; that is up to the caller. Rewards tied to a screen
// are handed to that screen and are lost, with a log line, if it has closed.
void AdsManager::Reward(VIDEOREWARD reward) {
    hr::Log::Info("{}", VideoRewardName(reward));
    switch (reward) {
    case VIDEOREWARD::BUY_ITEM:
        GrantCurrentRow();
        break;
    case VIDEOREWARD::UNLOCK_BALL:
        if (ShopManager *shop = ShopManager::Instance)
            shop->OnBallUnlockAdsDone();
        else
            NoScreen(reward, "item shop");
        break;
    case VIDEOREWARD::UNLOCK_ROAD:
        if (ShopManager *shop = ShopManager::Instance)
            shop->OnRoadUnlockAdsDone();
        else
            NoScreen(reward, "item shop");
        break;
    case VIDEOREWARD::UNLOCK_SONG: {
        // Two places can ask for a song unlock. The challenge window wins while its wait flag is
        // set; otherwise the song is the path kept in UISupport::videoUnlockLevel.
        if (ChallengeUI *challenge = ChallengeUI::Instance; challenge && challenge->isWaitAdsUnlock) {
            challenge->OnUnlockLevelDone();
            break;
        }
        std::string path = UISupport::Instance ? UISupport::Instance->videoUnlockLevel : std::string();
        // An empty path would go into the profile's unlock list as an empty item.
        if (path.empty()) {
            hr::Log::Warning("AdsManager::Reward: UNLOCK_SONG: no song waits for its unlock advert; nothing is given");
            break;
        }
        if (!PlayerData::Instance) {
            hr::Log::Error("AdsManager::Reward: UNLOCK_SONG: no profile; '{}' is not unlocked", path);
            break;
        }
        PlayerData::Instance->UnlockLevel(path);
        if (AchievementData::Instance)
            AchievementData::SetInt(AchievementType::UNLOCK_SONG_BY_ADS,
                                    AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS) + 1);
        // The profile and counter are already updated here. A path that is not found in the
        // catalogue therefore stays unlocked and counted, but sends no purchase event and starts
        // no song.
        if (std::optional<Song> song = SongItemData::GetSongByPath(path)) {
            AnalyticHelper::Item_Buy(song->Name, "SONG", 0, Currency::ADS);
            if (HomeController *home = HomeController::Instance) {
                home->LoadSong(false);
                home->PlaySong(path, true);
            }
        }
        break;
    }
    case VIDEOREWARD::CONTINUE:
        if (ContinuePlay *offer = ContinuePlay::instance)
            offer->OnAdsDone();
        else
            NoScreen(reward, "revive offer");
        break;
    case VIDEOREWARD::X2_DIAMOND:
        if (DailyReward *gift = DailyReward::Instance)
            gift->OnRewardAdsDone();
        else
            NoScreen(reward, "daily gift");
        break;
    case VIDEOREWARD::TRYPLAY: {
        GSetting::IsTryPlay = true;
        // One play is taken off because this branch starts a game itself: a configured 3 leaves 2.
        GSetting::TryPlayCount = RemoteCfg::GetInt(RemoteKey::TryPlayPerAds) - 1;
        GSetting::AllFileObject.clear();
        if (SuperpoweredSDK::Instance)
            SuperpoweredSDK::Instance->SmoothStop(0.5f);
        const int selected = GSetting::SelectedId;
        // The range test comes before the indexing further down. A bad selection only leaves the
        // last song unchanged; the game level is loaded either way.
        if (selected >= 0 && selected < static_cast<int>(GSetting::ListSong.size()) && PlayerData::Instance)
            PlayerData::Instance->SetLastSongId(GSetting::ListSong[static_cast<size_t>(selected)].Path);
        else
            hr::Log::Warning("AdsManager::Reward: TRYPLAY: selected song {} is not in the catalogue ({} songs); the "
                             "last song stays",
                             selected, GSetting::ListSong.size());
        UISupport::LoadLevel("2.Game");
        break;
    }
    case VIDEOREWARD::TRYPLAY_REPLAY:
        if (EndGame *results = EndGame::Instance)
            results->OnTryPlayReplayAdsDone();
        else
            NoScreen(reward, "results screen");
        break;
    case VIDEOREWARD::MISTERY_OPEN:
    case VIDEOREWARD::MISTERY_X2:
        if (MisteryBoxReward *box = MisteryBoxReward::Instance) {
            // Set before the handler is called, so both handlers run with the flag already on.
            box->isRewardMisteryBoxAds = true;
            if (reward == VIDEOREWARD::MISTERY_OPEN)
                box->OnMisteryOpenAdsDone();
            else
                box->OnMisteryX2AdsDone();
        } else {
            NoScreen(reward, "mystery-box reward");
        }
        break;
    case VIDEOREWARD::NEW_SONG_UNLOCK:
        if (EndGame *results = EndGame::Instance)
            results->OnNewSongUnlockAdsDone();
        else
            NoScreen(reward, "results screen");
        break;
    case VIDEOREWARD::X2_CHALLENGE:
        if (ChallengeUI *challenge = ChallengeUI::Instance)
            challenge->OnDoubleRewardsAdsDone();
        else
            NoScreen(reward, "challenge window");
        break;
    case VIDEOREWARD::X2_NOTE_EVENT:
        if (NoteEventUI *event = NoteEventUI::instance)
            event->OnAdsDone();
        else
            NoScreen(reward, "music-event window");
        break;
    // These types give nothing here. They are listed instead of using a default label, so a
    // compiler that checks switches can point out a new member without a case.
    case VIDEOREWARD::UNLOCK_THEME:
    case VIDEOREWARD::GET_DIAMOND:
    case VIDEOREWARD::SKIPABLE_ENDGAME:
    case VIDEOREWARD::SKIPABLE:
    case VIDEOREWARD::TEST:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The network path

void AdsManager::Init() {
    // Until this assignment the network methods find no network and do nothing beyond their own
    // logging and bookkeeping.
    adn = mainAdn;
    AdNetwork *network = adn.Get();
    if (!network) {
        hr::Log::Warning("AdsManager::Init: no advert network is set; adverts come from the advert service only");
        return;
    }
    network->init();
    PrepareVideo(0, true);
}

void AdsManager::PrepareAds() { PrepareVideo(0, true); }

// Waits only if the delay is positive and the component is active, since the wait needs a routine;
// otherwise it caches at once. Interstitials are cached only while the profile has adverts on.
// Rewarded adverts ignore that setting, but are cached only on a first load and when none is
// available.
void AdsManager::PrepareVideo(float delay, bool isFirstLoad) {
    if (delay > 0 && IsActiveAndEnabled()) {
        StartRoutine(_PrepareVideo(delay, isFirstLoad));
        return;
    }
    AdNetwork *network = adn.Get();
    if (!network)
        return;
    if (ProfileAdsOn())
        network->cacheInterstitialVideo();
    if (isFirstLoad && !network->isAdVideoAvailable())
        network->cacheAdVideo();
}

hr::Routine AdsManager::_PrepareVideo(float delay, bool isFirstLoad) {
    if (ProfileAdsOn()) {
        co_await hr::Seconds{delay};
        // The network is looked up again after the wait, because it may have been replaced or
        // destroyed in the meantime.
        if (AdNetwork *network = adn.Get())
            network->cacheInterstitialVideo();
    }
    AdNetwork *network = adn.Get();
    if (network && isFirstLoad && !network->isAdVideoAvailable())
        network->cacheAdVideo();
}

void AdsManager::ChangeAdn() {
    adn = mainAdn;
    AdNetwork *network = adn.Get();
    if (!network) {
        hr::Log::Warning("AdsManager::ChangeAdn: no advert network is set");
        return;
    }
    network->init();
    // A FAILED status left from earlier would keep ShowBanner and HideBanner from doing anything,
    // so the status starts over.
    network->bannerStatus = BANNER_STATUS::LOADING;
    if (IsActiveAndEnabled())
        StartRoutine(_ChangeAdn());
}

hr::Routine AdsManager::_ChangeAdn() {
    co_await hr::Seconds{1.0f};
    if (AdNetwork *network = adn.Get())
        network->loadBanner();
}

void AdsManager::RequestInterstitialVideo() {
    if (!GSetting::IsActiveAds || (PlayerData::Instance && PlayerData::Instance->IsVIP))
        return;
    hr::Log::Info("RequestInterstitialVideo");
    if (!ProfileAdsOn())
        return;
    ++nextGameCount;
    // Either condition is enough. With a limit of 3 games and the time not yet reached, the first
    // two calls after a reset show nothing and the third does. The count is not reset here but in
    // SetNextAdsTime, so if no advert could be shown the next call tries again.
    if (ApplicationTime() > nextAdsTime || nextGameCount >= RemoteCfg::GetInt(RemoteKey::Ad_MaxGamesBetweenFS)) {
        hr::Log::Info("ShowInterstitialVideo");
        ShowInterstitialVideo(VIDEOREWARD::SKIPABLE_ENDGAME);
    }
}

void AdsManager::ShowInterstitialVideo(VIDEOREWARD type) {
    hr::Log::Info("ShowInterstitialVideo");
    AnalyticHelper::FullAds(Click_Show::request);
    interstitialType = type;
    AdNetwork *network = adn.Get();
    if (!network || !network->isInterstitialVideoAvailable()) {
        // Nothing is ready, so one is cached for a later request. Passing false leaves rewarded
        // adverts out, and only the request event has been sent, not the show event.
        PrepareVideo(0, false);
        return;
    }
    AnalyticHelper::FullAds(Click_Show::show);
    network->showInterstitialVideo();
}

// Starts a new waiting period and a new game count. At 100 seconds of running time with a
// configured delay of 60, the next advert is due after 160. Any opt other than 0 and 1 uses the
// delay that follows a rewarded advert.
void AdsManager::SetNextAdsTime(int opt) {
    nextGameCount = 0;
    RemoteKey delay = opt == 0   ? RemoteKey::Ad_DelayBeforeFirstFS
                      : opt == 1 ? RemoteKey::Ad_DelayBetweenFS
                                 : RemoteKey::Ad_DelayBetweenRVAndFS;
    nextAdsTime = ApplicationTime() + static_cast<float>(RemoteCfg::GetInt(delay));
}

void AdsManager::WatingRewardedVideo() {
    if (IsActiveAndEnabled())
        StartRoutine(_WatingRewardedVideo());
}

hr::Routine AdsManager::_WatingRewardedVideo() {
    co_await hr::Seconds{3.0f};
    UISupport::HideOverlay();
    // Repeats the last request after the wait. Passing no item leaves currItem untouched, so a
    // shop item still waiting stays attached to the repeated request.
    ShowRewardAds(rewardType, source.Get(), false, std::nullopt);
}

bool AdsManager::BannersWanted() const { return ProfileAdsOn() && allowBanner; }

void AdsManager::LoadBanner() {
    if (AdNetwork *network = adn.Get(); network && BannersWanted())
        network->loadBanner();
}

void AdsManager::ShowBanner() {
    if (AdNetwork *network = adn.Get(); network && BannersWanted() && network->bannerStatus != BANNER_STATUS::FAILED)
        network->showBanner();
}

void AdsManager::HideBanner() {
    if (AdNetwork *network = adn.Get(); network && BannersWanted() && network->bannerStatus != BANNER_STATUS::FAILED)
        network->hideBanner();
}

// FAILED also stands for no network and for banners that are not wanted, so it does not prove that
// a load failed.
BANNER_STATUS AdsManager::GetBannerStatus() const {
    AdNetwork *network = adn.Get();
    return network && BannersWanted() ? network->bannerStatus : BANNER_STATUS::FAILED;
}

// Restarts the pacing when the advert closes and caches the next interstitial right away, so one
// can be ready when the delay has passed.
void AdsManager::InterstitialAdClosedEvent() {
    SetNextAdsTime(1);
    PrepareVideo(0, false);
}

// The timer and the pacing are settled before Reward runs, because a reward may load another
// level. Moving the next interstitial back keeps it from being due by time straight after a
// rewarded advert.
void AdsManager::RewardedVideoAdRewardedEvent() {
    AnalyticHelper::VideoAds(Click_Show::finish, rewardType);
    GameTime::ContinueTimer();
    SetNextAdsTime(2);
    Reward(rewardType);
}

// Skipping gives no reward; it shows a message and caches another advert for the next request.
void AdsManager::RewardedVideoAdSkipped() {
    UISupport::ShowNoticeMessage(LocalizationManager::GetString("REWARD_VIDEO_SKIP"));
    if (AdNetwork *network = adn.Get())
        network->cacheAdVideo();
}

// Closing only refills the cache; the reward has its own event, so nothing is given here.
void AdsManager::RewardedVideoAdClosedEvent() {
    if (AdNetwork *network = adn.Get())
        network->cacheAdVideo();
}

void AdsManager::RewardedVideoAdShowFailedEvent(std::string_view error) {
    UISupport::ShowNoticeMessage(fmt::format("VideoError: {}", error));
}

void AdsManager::InterstitialAdClickedEvent() { AnalyticHelper::FullAds(Click_Show::click); }

void AdsManager::RewardedVideoClickedEvent() { AnalyticHelper::VideoAds(Click_Show::click, rewardType); }
