/*
 * Runs the revive offer from opening to outcome. Init binds the template parts, picks the look and
 * the price, and opens the popup; FixedUpdate then counts down until a button or the end of the
 * time decides. Both payments pass IgnoresPayment and end in _ContinuePlay, which hands the Revive
 * routine to the run controller, while refusal and timeout end in ToResults. The paths share
 * decided_, set before the popup closes so that a second outcome finds it taken, and the flags
 * that pause the countdown.
 */
#include "progression/ContinuePlay.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"
#include "platform/services/Adverts.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shell/AniFade.h"
#include "shell/NoticeMessage.h"
#include "shell/Tween.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/Song.h"

#include <algorithm>

namespace {

// Accepts null, so a template may lack a part. For an hr::Node pointer this plain overload wins
// over the template below, which reaches the node through a component.
void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

template <class T> void SetShown(T *part, bool shown) {
    if (part)
        part->node().SetActive(shown);
}

// The revive, owned by the run controller: it waits out the offer's close, then revives.
hr::Routine Revive(float wait) {
    // The wait equals the popup's moveTime. The run controller is looked up again afterwards
    // because it may have gone in the meantime.
    co_await hr::Seconds{wait};
    AchievementData::SetInt(AchievementType::REVIVE, AchievementData::GetInt(AchievementType::REVIVE) + 1);
    if (GameController *game = GameController::Instance)
        game->ContinuePlay();
}

} // namespace

// The first offer keeps the slot; a later one does not replace it, and the destructor empties it
// only for its owner. Init claims the slot again if it has become empty.
ContinuePlay::ContinuePlay() {
    if (!instance)
        instance = this;
}

ContinuePlay::~ContinuePlay() {
    if (instance == this)
        instance = nullptr;
}

void ContinuePlay::ReadTemplate(ContinuePlay &offer, hr::PropertyReader &values) {
    PopupUI::ReadTemplate(offer, values);
    offer.bgContinue = values.String("bgContinue", offer.bgContinue);
}

void ContinuePlay::Init() {
    if (!instance)
        instance = this;
    if (!node().Find("Window")) {
        hr::Log::Error("ContinuePlay::Init: '{}' has no Window; the offer cannot open", node().Path());
        return;
    }
    // The full-screen look fades in with its picture untinted, while the other slides down over a
    // 90% black tint. If a sprite is not found, the image keeps the one it had.
    const bool fullScreen = RemoteCfg::GetBool(RemoteKey::FullScreenContinueBG);
    animate = fullScreen ? PopUpAnimate::FADEIN : PopUpAnimate::SLIDEDOWN;
    SettingWindow();
    if (background) {
        if (fullScreen) {
            if (auto sprite = UISupport::GetUISprite(bgContinue))
                background->sprite = sprite;
            background->type = hr::ImageType::Simple;
            background->color = glm::vec4(1.0f);
        } else {
            if (auto sprite = UISupport::GetUISprite("white"))
                background->sprite = sprite;
            background->type = hr::ImageType::Sliced;
            background->color = {0.0f, 0.0f, 0.0f, 0.9f};
        }
    }
    SetShown(Bind<hr::Node>("Window/Background"), !fullScreen);

    objStyle1 = Bind<hr::Node>("Window/Style1");
    objStyle2 = Bind<hr::Node>("Window/Style2");
    objStyle3 = Bind<hr::Node>("Window/Style3");
    btnAds = Bind<hr::Button>("Window/BtnAds");
    btnDiamond = Bind<hr::Button>("Window/BtnDiamond");
    btnNothanks = Bind<hr::Button>("Window/BtnNoThanks");
    // Must follow the binding of the three styles and the advert button, which it changes, and
    // precede the search for the circle, which looks inside the chosen style.
    ApplyStyle();
    lbCountDown = Bind<hr::Text>("Window/Style1/CountDown");
    hr::Node *circleNode = objStyle ? objStyle->Find("Circle1") : nullptr;
    circle = circleNode ? circleNode->GetComponent<hr::Image>() : nullptr;
    objStar = Bind<hr::Node>("Window/Stars");
    stars.clear();
    if (hr::Node *shine = Bind<hr::Node>("Window/Stars/ShineStars"))
        for (int i = 0; i < shine->ChildCount(); ++i)
            stars.push_back(shine->Child(i));
    objMistery = Bind<hr::Node>("Window/Mistery");
    lbDescription = Bind<hr::Text>("Window/Description");
    lbDiamon = Bind<hr::Text>("Window/Currency/Diamon/Value");
    lbGold = Bind<hr::Text>("Window/Currency/Gold/Value");

    if (btnAds)
        btnAds->onClick.AddListener(this, [this] { BtnAds_Click(); });
    if (btnDiamond)
        btnDiamond->onClick.AddListener(this, [this] { BtnDiamon_Click(); });
    if (btnNothanks) {
        btnNothanks->onClick.AddListener(this, [this] { BtnNoThanks_Click(); });
        // Its label's alpha is its own: the popup's fade leaves it alone.
        hr::Node *lbNode = btnNothanks->node().Find("Lb");
        if (hr::Text *lb = lbNode ? lbNode->GetComponent<hr::Text>() : nullptr; lb && aniFade)
            std::erase_if(aniFade->listText, [lb](const hr::Ref<hr::Text> &ref) { return ref.Get() == lb; });
        // Hidden until AutoShowNoThanks brings it up after the remote delay, so refusing is not
        // possible at first.
        btnNothanks->node().SetActive(false);
    }
    StartRoutine(AutoShowNoThanks());

    GameController *game = GameController::Instance;
    const int used = game ? game->GetContinueCount() : 0;
    const std::vector<int> prices = GameController::ContinuePrices();
    // The count of revives used is the index of the next price: with 1 used, the second entry
    // applies. A count equal to the list's size has no price, and the offer goes to the results
    // without being shown.
    if (used < 0 || used >= static_cast<int>(prices.size())) {
        // The run controller offers a revive only while one is left; a list changed mid-run
        // may leave none to price.
        hr::Log::Error("ContinuePlay: no price for revive {} of {}; the results open", used + 1, prices.size());
        ToResults();
        return;
    }
    continuePrice = prices[static_cast<size_t>(used)];
    if (btnDiamond)
        if (hr::Node *value = btnDiamond->node().Find("value"))
            if (hr::Text *text = value->GetComponent<hr::Text>())
                text->text = "x" + std::to_string(continuePrice);
    // Has to come before the popup shows: FixedUpdate works from countTime, and the field's
    // default of 5 may differ from the remote wait time.
    ResetCountDown();
    PlaceButtons(used);
    isContinueClick = false;
    ShowPopup();
}

// Any value other than 2 or 3 gives style 1. Style 3 also restyles the advert button, hiding its
// two backgrounds and tinting, resizing and moving its icon.
void ContinuePlay::ApplyStyle() {
    const int style = RemoteCfg::GetInt(RemoteKey::ContinueStyle);
    if (style == 2) {
        objStyle = objStyle2;
    } else if (style == 3) {
        objStyle = objStyle3;
        if (btnAds) {
            hr::Node &ads = btnAds->node();
            SetShown(ads.Find("bg_1"), false);
            SetShown(ads.Find("bg_2"), false);
            if (hr::Node *icon = ads.Find("icon")) {
                if (hr::Image *image = icon->GetComponent<hr::Image>())
                    image->color = {0.0f, 1.0f, 1.0f, 1.0f};
                hr::RectTransform::Of(*icon).SetSizeDelta({100.0f, 100.0f});
                icon->SetLocalPosition({-205.0f, -2.0f, 0.0f});
            }
            if (hr::Node *lb = ads.Find("lb"))
                if (hr::Text *text = lb->GetComponent<hr::Text>())
                    text->fontSize = 115;
        }
    } else {
        objStyle = objStyle1;
    }
    SetShown(objStyle, true);
}

// Decides which payments are offered; the first matching rule wins. The diamond button is only
// ever hidden here, never switched on, so otherwise it keeps the template's state.
void ContinuePlay::PlaceButtons(int used) {
    hr::Node *ads = btnAds ? &btnAds->node() : nullptr;
    hr::Node *diamond = btnDiamond ? &btnDiamond->node() : nullptr;
    auto adsOnly = [&](bool diamondShown) {
        SetShown(ads, true);
        if (ads)
            ads->SetLocalPosition(kAdsButtonPos);
        if (!diamondShown)
            SetShown(diamond, false);
    };
    if (RemoteCfg::GetBool(RemoteKey::ShowContinueWithoutDiamond))
        adsOnly(false);
    else if (used >= RemoteCfg::GetInt(RemoteKey::StartShowContinueOnlyDiamond) - 1)
        SetShown(ads, false);
    else if (RemoteCfg::GetBool(RemoteKey::ActiveShowContinueOnlyAdsBeforeShowContinueOnlyDiamond) ||
             continuePrice == 0)
        adsOnly(false);
    else
        adsOnly(true);
}

// Refills the time and empties the circle. Besides Init, it runs when an advert is asked for and
// when the window hides, so an offer that comes back has its full time.
void ContinuePlay::ResetCountDown() {
    countTime = RemoteCfg::GetInt(RemoteKey::ContinueWaitTime);
    timer = 0;
    totalTimer = 0;
    if (lbCountDown)
        lbCountDown->text = std::to_string(countTime);
    if (circle)
        circle->fillAmount = 0;
}

void ContinuePlay::FixedUpdate(float fixedDt) {
    // Only an opened offer counts down.
    if (!window || countTime <= 0 || isShowNotice || isContinueClick || decided_)
        return;
    // Two clocks run together: timer drives the whole-second number and restarts at each second,
    // while totalTimer fills the circle smoothly. With a wait of 5, after 2 seconds the number
    // reads 3 and the circle is 0.4 full.
    timer += fixedDt;
    totalTimer += fixedDt;
    const int wait = RemoteCfg::GetInt(RemoteKey::ContinueWaitTime);
    if (circle)
        circle->fillAmount = wait > 0 ? std::min(totalTimer / static_cast<float>(wait), 1.0f) : 1.0f;
    if (timer >= 1.0f) {
        --countTime;
        timer = 0;
        if (lbCountDown)
            lbCountDown->text = std::to_string(countTime);
    }
    if (countTime > 0)
        return;
    if (GameController::Instance && EndGame::Instance) {
        ToResults();
        return;
    }
    // Outside a run nothing is left to decide: the player is not left on a dead offer.
    hr::Log::Warning("ContinuePlay: the countdown ended without a run or results screen; back to the home screen");
    decided_ = true;
    SubClose();
    UISupport::LoadLevel(UISupport::SCENE_HOME);
}

hr::Routine ContinuePlay::AutoShowNoThanks() {
    co_await hr::Seconds{RemoteCfg::GetFloat(RemoteKey::DelayShowNothanks)};
    if (!btnNothanks)
        co_return;
    hr::Node *lbNode = btnNothanks->node().Find("Lb");
    hr::Text *lb = lbNode ? lbNode->GetComponent<hr::Text>() : nullptr;
    // Made transparent before the button is activated, so the label does not flash at full
    // strength before its fade begins.
    if (lb)
        lb->color = {1.0f, 1.0f, 1.0f, 0.0f};
    btnNothanks->node().SetActive(true);
    if (!lb)
        co_return;
    // The button stays faint.
    hr::Routine fade = Tween::Alpha(hr::Ref<hr::Graphic>(lb), 0.0f, 0.3f, 0.5f);
    co_await std::move(fade);
}

// No thanks does not use this test, since a countdown at 0 must block payments only.
bool ContinuePlay::IgnoresPayment() const {
    if (countTime == 0 || decided_)
        return true;
    GameController *game = GameController::Instance;
    return game && game->isShowEndGame;
}

void ContinuePlay::BtnAds_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("game_continue_ads");
    if (IgnoresPayment() || advertShowing_)
        return;
    isContinueClick = true;
    // Full time also keeps IgnoresPayment from seeing a 0 when the player returns from an advert
    // that was not completed.
    ResetCountDown();
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("ContinuePlay: no advert service; the revive advert is not shown");
        return;
    }
    // Set before the call, so a completion arriving during it still leaves the flag cleared.
    advertShowing_ = true;
    // The completion may come after the offer is gone: it is checked on arrival.
    hr::Ref<ContinuePlay> self(this);
    adverts->ShowRewarded([self](bool completed, const std::string &advertiser) {
        if (ContinuePlay *offer = self.Get())
            offer->contin(completed, advertiser);
        else
            hr::Log::Info("Closed rewarded from: {} -> Completed {} (the revive offer is gone)", advertiser,
                          completed ? "True" : "False");
    });
}

void ContinuePlay::contin(bool completed, const std::string &advertiser) {
    // Cleared whatever the result, so the advert button answers again after an unfinished advert.
    // Only a completed one goes on to the revive.
    advertShowing_ = false;
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (completed && instance)
        instance->OnAdsDone();
}

void ContinuePlay::OnAdsDone() {
    if (decided_)
        return;
    decided_ = true;
    if (EndGame *results = EndGame::Instance)
        results->SetAdsCount(results->GetAdsCount() + 1);
    _ContinuePlay();
    SubClose();
}

void ContinuePlay::BtnDiamon_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("game_continue_diamond");
    if (IgnoresPayment())
        return;
    // Checked before the balance, so no diamonds are taken when there is no run to revive.
    if (!GameController::Instance) {
        decided_ = true;
        SubClose();
        UISupport::LoadLevel(UISupport::SCENE_HOME);
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    // A balance equal to the price is enough. When it is too low, isShowNotice holds the countdown
    // while the window is hidden, and decided_ stays false so the offer can still be used
    // afterwards.
    if (!profile || profile->Diamond < continuePrice) {
        isShowNotice = true;
        if (PremiumShop::Instance)
            PremiumShop::Init(ShopType::NONE, Currency::DIAMOND);
        else // no currency shop in this scene: the notice brings the offer back when closed
            UISupport::ShowNoticeMessage(NoticeMessageId::NOT_ENOUGH_DIAMON);
        HideWindow();
        return;
    }
    isContinueClick = true;
    decided_ = true;
    // The new balance is written before the revive is scheduled: 12 diamonds at a price of 5 leave
    // 7.
    profile->SetIntValue("PlayerDiamond", profile->Diamond - continuePrice);
    SubClose();
    _ContinuePlay();
}

void ContinuePlay::BtnNoThanks_Click() {
    GameController *game = GameController::Instance;
    if (decided_ || (game && game->isShowEndGame))
        return;
    isContinueClick = true;
    ToResults();
}

void ContinuePlay::ToResults() {
    decided_ = true;
    SubClose();
    GameController *game = GameController::Instance;
    if (!game)
        return;
    // Set before the results open; from then on IgnoresPayment and No thanks turn taps away by
    // this flag as well.
    game->isShowEndGame = true;
    if (EndGame *results = EndGame::Instance)
        results->Init();
}

void ContinuePlay::_ContinuePlay() {
    GameController *game = GameController::Instance;
    if (!game)
        return;
    // Reported before the revive happens, so the count is raised by one to include it: with 1
    // already used, it reports 2. Progress is 0 when there is no InfiniteRun.
    if (const Song *song = GameController::SelectedSong())
        AnalyticHelper::Song_Revive(*song, InfiniteRun::Instance ? InfiniteRun::Instance->GetProgress() : 0.0f,
                                    game->GetScore(), game->GetContinueCount() + 1);
    game->StartRoutine(Revive(moveTime));
}

void ContinuePlay::HideWindow() {
    ResetCountDown();
    SetShown(window, false);
}

void ContinuePlay::ShowWindow(float sec) { StartRoutine(_ShowWindow(sec)); }

// Only makes the window visible after the delay. It leaves isShowNotice alone, and the countdown
// resumes only once that flag is false.
hr::Routine ContinuePlay::_ShowWindow(float sec) {
    co_await hr::Seconds{sec};
    SetShown(window, true);
}

// The advert button and the style's parts vanish at once, ahead of the popup's own closing.
// Callers set decided_ first, which stops the countdown during the close.
void ContinuePlay::SubClose() {
    SetShown(btnAds, false);
    SetShown(objStyle, false);
    Close();
}
