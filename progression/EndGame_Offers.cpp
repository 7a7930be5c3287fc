// The results screen's offers and buttons: the next song, the songs unlocked by stars, the try
// texts and replay by advert, share, the event song's purchase and the interstitial pacing.

#include "progression/EndGame.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Adverts.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/EventSongPurchase.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shell/FlatEffect.h"
#include "shell/ScreenShot.h"
#include "shell/UISupport.h"
#include "shop/InAppPurchaser.h"
#include "shop/MisteryBoxReward.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>

namespace {

void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

template <class T> void SetShown(T *part, bool shown) {
    if (part)
        part->node().SetActive(shown);
}

void SetText(hr::Text *label, const std::string &text) {
    if (label)
        label->text = text;
}

hr::Text *TextUnder(hr::Node *parent, std::string_view child) {
    hr::Node *node = parent ? parent->Find(child) : nullptr;
    return node ? node->GetComponent<hr::Text>() : nullptr;
}

hr::Image *ImageUnder(hr::Node *parent, std::string_view child) {
    hr::Node *node = parent ? parent->Find(child) : nullptr;
    return node ? node->GetComponent<hr::Image>() : nullptr;
}

void SetLocalY(hr::Node *node, float y) {
    if (!node)
        return;
    glm::vec3 at = node->LocalPosition();
    node->SetLocalPosition({at.x, y, at.z});
}

void ShowSnow(bool shown) {
    if (FlatEffect *layer = FlatEffect::Instance)
        SetShown(layer->snowDrop, shown);
}

// A song counts as unlocked if its path is in either of the profile's two lists: ordinary unlocks,
// kept as paths, and event songs, kept as records. Without a profile the answer is no.
bool IsUnlocked(const std::string &path) {
    const PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return false;
    if (std::ranges::find(profile->UnlockedLevel, path) != profile->UnlockedLevel.end())
        return true;
    return std::ranges::any_of(profile->UnlockedEventSong, [&](const Song &s) { return s.Path == path; });
}

// The cut keeps what stands before the first dash, a space included: "Moon - Remix" gives "Moon "
// and "Moon" stays whole.
std::string NameBeforeDash(const std::string &name) {
    const size_t dash = name.find('-');
    return dash == std::string::npos ? name : name.substr(0, dash);
}

// The three "|"-separated fields of a star-unlocked entry.
std::vector<std::string> EntryFields(const std::string &entry) {
    // The split reverses the join in IsUnlockSong, so name, difficulty and path must hold no bar
    // themselves. "A|Hard|p" gives three fields; an empty entry gives one empty field, which is
    // why fields[0] can be read unchecked.
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t bar; (bar = entry.find('|', from)) != std::string::npos; from = bar + 1)
        fields.push_back(entry.substr(from, bar - from));
    fields.push_back(entry.substr(from));
    return fields;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Results steps 13 to 15

void EndGame::ShowOffers() {
    // The order matters. ShowReplayAndTryTexts takes the new-song offer away again during a try.
    // ShowStarUnlocks goes last because it may end the try, which the step before must still see,
    // and puts its own list in place of the offer.
    ShowNewSongOffer();
    ShowReplayAndTryTexts();
    ShowStarUnlocks();
}

// Tests the balance without taking anything. A price equal to the balance passes: 50 gold covers a
// song at 50. Without a profile the three currencies fail, while an advert still passes.
bool EndGame::isCanPay(const Song &song) {
    const PlayerData *profile = PlayerData::Instance;
    switch (song.PriceType) {
    case Currency::GOLD:
        return profile && profile->Gold >= song.Price;
    case Currency::DIAMOND:
        return profile && profile->Diamond >= song.Price;
    case Currency::LIVE:
        return profile && profile->Live >= song.Price;
    case Currency::ADS:
        return true;
    // A STAR price ends here too: such songs are given by IsUnlockSong, not offered for sale.
    default:
        // Real money included: no store sells a song yet, and an offer whose button does
        // nothing is no offer.
        return false;
    }
}

void EndGame::ShowNewSongOffer() {
    // The unlock and play buttons act on newSong later, so the last offer is cleared before the
    // search. Catalogue order decides: the first song that is locked and affordable is offered,
    // not the cheapest.
    newSong.reset();
    for (const Song &song : GSetting::ListSong)
        if (!IsUnlocked(song.Path) && isCanPay(song)) {
            newSong = song;
            break;
        }
    if (!newSong) {
        SetShown(lbDescription, false);
        SetShown(objNewSong, false);
        return;
    }
    if (lbDescription) {
        // The caption sits 145 above the offer: with the offer at y -100 it goes to 45. Without an
        // offer node, 145 itself is used.
        const float y = objNewSong ? objNewSong->LocalPosition().y + 145.0f : 145.0f;
        SetLocalY(&lbDescription->node(), y);
        lbDescription->text = LocalizationManager::GetString("EndGameUnlockNewSong");
    }
    SetShown(lbDescription, true);
    SetShown(objNewSong, true);
    SetShown(btnNewSongUnlock, true);
    SetText(lbNewSongName, NameBeforeDash(newSong->Name));
    hr::Node *unlock = btnNewSongUnlock ? &btnNewSongUnlock->node() : nullptr;
    hr::Image *icon = ImageUnder(unlock, "Icon");
    hr::Text *value = TextUnder(unlock, "Value");
    // The four cases are the currencies isCanPay accepts, so an offer chosen above does not reach
    // the default. Its return keeps a null sprite name from reaching GetUISprite.
    const char *sprite = nullptr;
    std::string price;
    switch (newSong->PriceType) {
    case Currency::GOLD:
        sprite = "icon_gold", price = std::to_string(newSong->Price);
        break;
    case Currency::DIAMOND:
        sprite = "icon_diamond", price = std::to_string(newSong->Price);
        break;
    case Currency::LIVE:
        sprite = "icon_live", price = std::to_string(newSong->Price);
        break;
    case Currency::ADS:
        sprite = "icon_video", price = "Free";
        break;
    default:
        return;
    }
    if (auto picture = UISupport::GetUISprite(sprite); picture && icon)
        icon->sprite = picture;
    SetText(value, price);
}

void EndGame::ShowReplayAndTryTexts() {
    SetShown(btnBuySong, false);
    if (!GSetting::IsTryPlay) {
        SetShown(btnReplay, true);
        SetShown(btnReplayAds, false);
        SetShown(lbTryPlayTitle, false);
        SetShown(lbTryPlayDescription, false);
        return;
    }
    // A try replays without an advert while tries remain, after three stars, or when the song is
    // already unlocked. With TryPlayCount 0, two stars and a locked song, the advert button takes
    // the plain one's place.
    const bool plainReplay = GSetting::TryPlayCount > 0 || starCount == 3 || IsUnlocked(GSetting::SelectedPath);
    SetShown(btnReplay, plainReplay);
    SetShown(btnReplayAds, !plainReplay);
    SetShown(lbTryPlayTitle, true);
    SetShown(lbTryPlayDescription, true);
    // A try has no next-song offer.
    SetShown(lbDescription, false);
    SetShown(objNewSong, false);

    // The song can be bought here while the event runs and its last step is unclaimed: the counter
    // holds claimed steps, and 3 means the third is taken. The song just tried must also be the
    // event's prize.
    const bool eventSong = GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) <= 2 &&
                           GSetting::EventSongUnlocking && GSetting::EventSongUnlocking->Path == GSetting::SelectedPath;
    if (eventSong) {
        // A SongEvent that does not read leaves iap as it was: the results go on either way.
        hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
        if (events.is_array()) {
            // The first entry with the selected path settles iap. If its product is missing or not
            // a string, iap becomes empty and the buy button does nothing; if no entry matches,
            // iap keeps its earlier value.
            for (const hr::Json &e : events) {
                if (!e.is_object())
                    continue;
                auto path = e.find("path");
                if (path == e.end() || !path->is_string() || path->get<std::string>() != GSetting::SelectedPath)
                    continue;
                auto product = e.find("iap");
                iap = product != e.end() && product->is_string() ? product->get<std::string>() : std::string();
                break;
            }
        } else {
            hr::Log::Warning("EndGame: SongEvent is not a JSON array; the event song's product stays '{}'", iap);
        }
        SetText(lbTryPlayTitle, LocalizationManager::GetString("TryPlay_1"));
        SetText(lbTryPlayDescription, LocalizationManager::GetString("TryPlay_5"));
        SetShown(btnBuySong, true);
        return;
    }
    const bool three = starCount == 3;
    SetText(lbTryPlayTitle, LocalizationManager::GetString(three ? "TryPlay_3" : "TryPlay_1"));
    SetText(lbTryPlayDescription, LocalizationManager::GetString(three ? "TryPlay_4" : "TryPlay_2"));
}

void EndGame::ShowStarUnlocks() {
    SetShown(objUnlockedSong, false);
    unlockedSong.clear();
    if (GSetting::IsTryPlay) {
        // A try earns star unlocks at three stars and nothing below, even if a song asks for one
        // star. A normal run goes to the search further down with whatever stars it has.
        if (starCount != 3)
            return;
        // The try is over from here whether or not a song is unlocked. The replay buttons and
        // texts were set while it still counted as a try, so they are put right by hand when there
        // are songs to show.
        GSetting::IsTryPlay = false;
        if (IsUnlockSong()) {
            SetShown(btnReplay, true);
            SetShown(btnReplayAds, false);
            SetShown(lbTryPlayTitle, false);
            SetShown(lbTryPlayDescription, false);
            ShowUnlockSong();
        }
        return;
    }
    if (IsUnlockSong())
        ShowUnlockSong();
}

// Asking also unlocks: a matching song is written to the profile at once and listed for
// ShowUnlockSong. It should run once per result, since a later call clears the list and passes
// over songs already unlocked.
bool EndGame::IsUnlockSong() {
    if (!RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock))
        return false;
    unlockedSong.clear();
    PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return false;
    for (const Song &song : GSetting::ListSong) {
        // For a STAR song, Price is the number of stars needed and SongUnlock the path of the song
        // to earn them on. With two stars, a price of 2 unlocks and a price of 3 does not.
        if (song.PriceType != Currency::STAR || song.SongUnlock != GSetting::SelectedPath || song.Price > starCount ||
            IsUnlocked(song.Path))
            continue;
        profile->UnlockLevel(song.Path);
        unlockedSong.push_back(song.Name + "|" + song.Difficulty + "|" + song.Path);
    }
    return !unlockedSong.empty();
}

void EndGame::ShowUnlockSong() {
    if (GSetting::IsTryPlay) {
        SetShown(lbTryPlayTitle, false);
        SetShown(lbTryPlayDescription, false);
    }
    SetText(lbDescription,
            LocalizationManager::GetString("TryPlay_3") + " " + LocalizationManager::GetString("EndGameUnlockedSong"));
    SetShown(lbDescription, true);
    SetShown(objNewSong, false);
    SetShown(objUnlockedSong, true);
    // The panel has two rows, so entries past the second are unlocked but get no row. A single
    // song sits at 0 with the caption at -180; two sit at 95 and -95 with the caption at -150.
    const bool two = unlockedSong.size() >= 2;
    if (lbDescription)
        SetLocalY(&lbDescription->node(), two ? -150.0f : -180.0f);
    SetShown(objUnlockedSong_1, true);
    SetLocalY(objUnlockedSong_1, two ? 95.0f : 0.0f);
    SetShown(objUnlockedSong_2, two);
    if (two)
        SetLocalY(objUnlockedSong_2, -95.0f);
    hr::Node *rows[2] = {objUnlockedSong_1, objUnlockedSong_2};
    for (size_t i = 0; i < 2 && i < unlockedSong.size(); ++i) {
        const std::vector<std::string> fields = EntryFields(unlockedSong[i]);
        SetText(TextUnder(rows[i], "SongName"), fields[0]);
        SetText(TextUnder(rows[i], "Level"), fields.size() > 1 ? LocalizationManager::GetString(fields[1]) : "");
    }
}

// ---------------------------------------------------------------------------------------------
// Interstitials

void EndGame::CheckShowAds(float delay) { StartRoutine(_CheckShowAds(delay)); }

hr::Routine EndGame::_CheckShowAds(float delay) {
    // Without a delay the routine still waits one frame, so the counts below are read then and not
    // at the moment of the call.
    if (delay > 0)
        co_await hr::Seconds{delay};
    else
        co_await hr::NextFrame{};
    if (RemoteCfg::GetBool(RemoteKey::NoAdsWhenEarnMisteryBox) && misteryCount > 0) {
        hr::Log::Info("NoAdsWhenEarnMisteryBox");
        co_return;
    }
    if (RemoteCfg::GetBool(RemoteKey::NoAdsWhenReviveAds) && showAdsCount > 0) {
        hr::Log::Info("NoAdsWhenReviveAds");
        co_return;
    }
    // Passes alternate: counts 0, 2 and 4 ask for an interstitial, 1 and 3 do not. The early
    // returns above skip the increment, so a pass held back does not use up a turn.
    if (loadCount % 2 == 0)
        RequestInterstitial();
    ++loadCount;
}

// True when boxes held the interstitial back in _CheckShowAds and the box object does not have
// isRewardMisteryBoxAds set. Without a box object the flag counts as unset.
bool EndGame::ShowsAdsAfterBoxes() const {
    const MisteryBoxReward *box = MisteryBoxReward::Instance;
    return RemoteCfg::GetBool(RemoteKey::NoAdsWhenEarnMisteryBox) && misteryCount > 0 &&
           !(box && box->isRewardMisteryBoxAds);
}

void EndGame::RequestInterstitial() {
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("EndGame: no advert service; no interstitial");
        return;
    }
    // Nothing waits for the close: the callback only logs, and only while the screen is alive.
    hr::Ref<EndGame> self(this);
    adverts->ShowInterstitial([self] {
        if (EndGame *screen = self.Get())
            screen->InterstitialClosed("local");
    });
}

void EndGame::InterstitialClosed(const std::string &advertiser) {
    hr::Log::Info("Interstitial closed from: {} -> Resume Game ", advertiser);
}

// ---------------------------------------------------------------------------------------------
// Rewarded adverts: one grant per request

void EndGame::ShowRewardedFor(VIDEOREWARD kind) {
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("EndGame: no advert service; the {} advert is not shown", VideoRewardName(kind));
        return;
    }
    // SKIPABLE doubles as the idle value, meaning that no rewarded advert is waiting.
    if (advertWaiting_ != VIDEOREWARD::SKIPABLE)
        return; // one advert at a time
    // Recorded before the advert is asked for, because the grant methods pay out when this value
    // matches their kind.
    advertWaiting_ = kind;
    // The advert can outlast the screen. The Ref yields null once the screen is gone, so the
    // callback then logs and grants nothing instead of using a dead pointer.
    hr::Ref<EndGame> self(this);
    adverts->ShowRewarded([self, kind](bool completed, const std::string &advertiser) {
        EndGame *screen = self.Get();
        if (!screen) {
            hr::Log::Info("Closed rewarded from: {} -> Completed {} (the results screen is gone)", advertiser,
                          completed ? "True" : "False");
            return;
        }
        if (kind == VIDEOREWARD::TRYPLAY_REPLAY)
            screen->repl(completed, advertiser);
        else
            screen->unsongnew(completed, advertiser);
    });
}

void EndGame::repl(bool completed, const std::string &advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    // An advert closed early frees the slot so that the button can ask again. On completion the
    // slot stays taken until OnTryPlayReplayAdsDone, which needs it to accept the grant. The
    // method unsongnew works the same way for its own kind.
    if (!completed) {
        if (advertWaiting_ == VIDEOREWARD::TRYPLAY_REPLAY)
            advertWaiting_ = VIDEOREWARD::SKIPABLE;
        return;
    }
    if (EndGame *screen = Instance)
        screen->OnTryPlayReplayAdsDone();
}

void EndGame::unsongnew(bool completed, const std::string &advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (!completed) {
        if (advertWaiting_ == VIDEOREWARD::NEW_SONG_UNLOCK)
            advertWaiting_ = VIDEOREWARD::SKIPABLE;
        return;
    }
    if (EndGame *screen = Instance)
        screen->OnNewSongUnlockAdsDone();
}

void EndGame::OnTryPlayReplayAdsDone() {
    ++tryPlayReplayAdsDoneCalls;
    if (advertWaiting_ != VIDEOREWARD::TRYPLAY_REPLAY) {
        hr::Log::Info("EndGame: no replay advert waits; nothing is given");
        return;
    }
    // Freed before anything is given, so a second completion for the same advert fails the test
    // above and grants nothing.
    advertWaiting_ = VIDEOREWARD::SKIPABLE;
    Leave();
    UISupport::ShowHeader(false);
    GSetting::IsTryPlay = true;
    // The replay started below uses one of the tries the advert gives, so a setting of 3 leaves 2
    // in hand.
    GSetting::TryPlayCount = RemoteCfg::GetInt(RemoteKey::TryPlayPerAds) - 1;
    if (GameController *game = GameController::Instance)
        game->Replay();
    ShowSnow(false);
    Close();
}

void EndGame::OnNewSongUnlockAdsDone() {
    ++newSongUnlockAdsDoneCalls;
    if (advertWaiting_ != VIDEOREWARD::NEW_SONG_UNLOCK || !newSong) {
        hr::Log::Info("EndGame: no unlock advert waits; nothing is given");
        return;
    }
    advertWaiting_ = VIDEOREWARD::SKIPABLE;
    // The unlock must come before the play call, since PlayUnlocked ignores a locked song. If no
    // life is left, the lives shop opens and the song stays unlocked with its play button showing.
    if (PlayerData *profile = PlayerData::Instance)
        profile->UnlockLevel(newSong->Path);
    SetShown(btnNewSongPlay, true);
    SetShown(btnNewSongUnlock, false);
    BtnNewSongPlay_Click();
}

// ---------------------------------------------------------------------------------------------
// Buttons

void EndGame::BtnReplayAds_Click() {
    SoundManager::Play(SoundKey::BUY);
    if (const Song *song = GameController::SelectedSong())
        AnalyticHelper::Song_Try_Replay(*song);
    AnalyticHelper::Button_Click("song_try_replay");
    ShowRewardedFor(VIDEOREWARD::TRYPLAY_REPLAY);
}

void EndGame::BtnShare_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_end_share");
    ScreenShot *share = ScreenShot::Instance;
    if (!share) {
        hr::Log::Warning("EndGame: no screenshot object in this scene; nothing is shared");
        return;
    }
    share->ShareScreenshot(LocalizationManager::GetString("ScreenShotSubject"),
                           LocalizationManager::GetString("ScreenShotText"));
}

void EndGame::BtnNewSongUnlock_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("game_end_unlock_new_song");
    if (!newSong)
        return;
    // With an advert the click ends here, and OnNewSongUnlockAdsDone unlocks the song once the
    // advert is completed. The three currencies are taken at once below.
    switch (newSong->PriceType) {
    case Currency::ADS:
        ShowRewardedFor(VIDEOREWARD::NEW_SONG_UNLOCK);
        return;
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        break;
    default:
        return;
    }
    // Taken as every price is: too small a balance opens the currency shop, and lives are not
    // taken (so nothing is unlocked) while they are unlimited.
    if (!UISupport::Debit(newSong->PriceType, static_cast<float>(newSong->Price)))
        return;
    if (PlayerData *profile = PlayerData::Instance)
        profile->UnlockLevel(newSong->Path);
    SetShown(btnNewSongPlay, true);
    SetShown(btnNewSongUnlock, false);
    BtnNewSongPlay_Click();
}

void EndGame::BtnNewSongPlay_Click() {
    SoundManager::Play(SoundKey::CLICK);
    GSetting::IsFirstPlay = false;
    AnalyticHelper::Button_Click("game_end_play_new_song");
    if (!newSong)
        return;
    PlayUnlocked(newSong->Path);
}

void EndGame::PlaySong(const std::string &songPath) {
    SoundManager::Play(SoundKey::CLICK);
    GSetting::IsFirstPlay = false;
    PlayUnlocked(songPath);
}

void EndGame::PlayUnlocked(const std::string &songPath) {
    if (!IsUnlocked(songPath) || isPlayClick)
        return;
    // Blocks a second start while this one is under way. It is released at the end, so after a
    // trip to the lives shop the player can press play again.
    isPlayClick = true;
    // The screen stays as it is when the play goes to the currency shop; otherwise it is left
    // (its gold credited with this run's song) before the next song is selected.
    if (LivesAllowPlay()) {
        Leave();
        StartSong(songPath);
    }
    isPlayClick = false;
}

// Asking has a side effect: with no lives left and none unlimited, it opens the shop on lives. A
// caller should treat false as the end of the attempt.
bool EndGame::LivesAllowPlay() {
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("EndGame: no profile; no song is started");
        return false;
    }
    // While lives are unlimited a play spends none, so a stored 0 does not stop it.
    if (profile->Live <= 0 && !profile->isInfiniteLive()) {
        PremiumShop::Init(ShopType::NONE, Currency::LIVE);
        return false;
    }
    return true;
}

bool EndGame::StartSong(const std::string &songPath) {
    // PlayUnlocked has asked already, but EventSongPurchase starts songs here directly. A pass
    // also proves that the profile exists, so it is used below without a check.
    if (!LivesAllowPlay())
        return false;
    PlayerData *profile = PlayerData::Instance;
    profile->SetIntValue("PlayerLive", profile->Live - 1);
    UISupport::ShowHeader(false);
    if (InfiniteRun *road = InfiniteRun::Instance)
        road->Clear(true);
    // The index and the path describe one choice and must be set together, before the game scene
    // loads.
    GSetting::SelectedId = SongItemData::GetIndexByPath(songPath);
    GSetting::SelectedPath = songPath;
    profile->SetLastSongId(songPath);
    if (AchievementData::Instance) {
        AchievementData::SetCanShow(false);
        AchievementData::SetInt(AchievementType::SONG_START, AchievementData::GetInt(AchievementType::SONG_START) + 1);
    }
    ShowSnow(false);
    UISupport::LoadLevel(UISupport::SCENE_GAME);
    return true;
}

void EndGame::BtnPlayUnlockedSong1_Click() {
    if (unlockedSong.empty())
        return;
    const std::vector<std::string> fields = EntryFields(unlockedSong[0]);
    hr::Log::Info("{}", fields.size() > 2 ? fields[2] : "");
    if (fields.size() > 2)
        PlaySong(fields[2]);
}

void EndGame::BtnPlayUnlockedSong2_Click() {
    if (unlockedSong.size() < 2)
        return;
    const std::vector<std::string> fields = EntryFields(unlockedSong[1]);
    hr::Log::Info("{}", fields.size() > 2 ? fields[2] : "");
    if (fields.size() > 2)
        PlaySong(fields[2]);
}

void EndGame::BtnBuySong_Click() {
    SoundManager::Play(SoundKey::CLICK);
    hr::Log::Info("{}", iap);
    if (iap.empty())
        return;
    if (InAppPurchaser *store = InAppPurchaser::instance)
        store->BuyPackage(iap);
    else
        hr::Log::Warning("EndGame: no purchase facade; '{}' is not bought", iap);
}

void EndGame::OnBuySongEventDone() {
    SetShown(btnBuySong, false);
    // Bought, the song is unlocked whether or not a life is left to play it now.
    PlayerData *profile = PlayerData::Instance;
    // The same test as LivesAllowPlay, but without opening the shop. The screen is left when the
    // song can start; otherwise it stays, and the start attempt inside Complete opens the lives
    // shop.
    if (profile && (profile->Live > 0 || profile->isInfiniteLive()))
        Leave();
    EventSongPurchase::Complete();
}
