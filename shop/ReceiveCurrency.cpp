/*
 * Shows the player what was just earned and sends icons flying to the balance bars when it is
 * claimed. Init expects amounts that are already in the profile: it only reads the balances and
 * subtracts the rewards, so the counters show the state before them. _Load then grows the reward
 * slots, and BtnClaim_Click starts the flights and _DelayClose, which also ends the window shown
 * underneath.
 */
#include "shop/ReceiveCurrency.h"

#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Node.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ChallengeUI.h"
#include "shell/AniFade.h"
#include "shell/Tween.h"
#include "shell/UISupport.h"
#include "shop/DailyReward.h"
#include "shop/MisteryBoxReward.h"
#include "songs/audio/SoundManager.h"

#include <string>

namespace {

hr::Text *ValueOf(hr::Node *node) {
    hr::Node *value = node ? node->Find("Value") : nullptr;
    return value ? value->GetComponent<hr::Text>() : nullptr;
}

void Show(hr::Text *text, const std::string &value) {
    if (text)
        text->text = value;
}

} // namespace

ReceiveCurrency::~ReceiveCurrency() {
    if (instance == this)
        instance = nullptr;
}

void ReceiveCurrency::Init(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2, int count2) {
    if (!instance)
        instance = this;
    SettingWindow();
    itemCount1 = count1;
    itemCount2 = count2;
    if (aniFade && background)
        std::erase(aniFade->listImage, hr::Ref<hr::Image>(background));

    liveBar = Bind<hr::Node>("Window/Live");
    goldBar = Bind<hr::Node>("Window/Gold");
    diamondBar = Bind<hr::Node>("Window/Diamond");
    if (const PlayerData *profile = PlayerData::Instance) {
        gold_ = profile->Gold;
        diamond_ = profile->Diamond;
        live_ = profile->Live;
    }
    liveInReward_ = false;

    transEarn1 = Bind<hr::Node>("Window/Earn1");
    transEarn2 = Bind<hr::Node>("Window/Earn2");
    transEffect = Bind<hr::Node>("Window/Effect");
    // The slots and the effect start at scale 0 and stay invisible until _Load grows them, once
    // moveTime has passed.
    for (hr::Node *grown : {transEarn1, transEarn2, transEffect})
        if (grown)
            grown->SetLocalScale(glm::vec3(0.0f));
    // A second type of NONE centres Earn1, hides Earn2 and leaves earn2 out of the counters; two
    // rewards stand at x = -100 and 100.
    const bool two = earnType2 != Currency::NONE;
    if (transEarn1)
        transEarn1->SetLocalPosition(two ? glm::vec3(-100, -100, 0) : glm::vec3(0, -100, 0));
    SetIcon(transEarn1, earnType1);
    SetValue(ValueOf(transEarn1), earnType1, earn1);
    if (transEarn2) {
        transEarn2->SetActive(two);
        if (two)
            transEarn2->SetLocalPosition({100, -100, 0});
    }
    if (two) {
        SetIcon(transEarn2, earnType2);
        SetValue(ValueOf(transEarn2), earnType2, earn2);
    }
    // Only now have both rewards been taken off, so the counters are written once, after the last
    // SetValue.
    WriteCounters();

    btnClaim = Bind<hr::Button>("Window/BtnClaim");
    if (btnClaim)
        btnClaim->onClick.AddListener(this, [this] { BtnClaim_Click(); });
    earnType_1 = earnType1;
    earn_1 = earn1;
    earnType_2 = earnType2;
    earn_2 = earn2;
    StartRoutine(_Load());
    ShowPopup();
}

// With 500 gold in the profile, rewards of 100 and 50 gold bring the counter to 400 and then 350.
// Kinds without a counter, such as notes, only get their amount written.
void ReceiveCurrency::SetValue(hr::Text *value, Currency currency, int earn) {
    // Every reward of a kind comes off its counter, so two rewards of one currency show the
    // balance from before both.
    switch (currency) {
    case Currency::GOLD:
        gold_ -= earn;
        break;
    case Currency::DIAMOND:
        diamond_ -= earn;
        break;
    case Currency::LIVE:
        live_ -= earn;
        liveInReward_ = true;
        break;
    default:
        break;
    }
    Show(value, std::to_string(earn));
}

void ReceiveCurrency::WriteCounters() {
    Show(ValueOf(goldBar), std::to_string(gold_));
    Show(ValueOf(diamondBar), std::to_string(diamond_));
    // Lives show their maximum only when the reward holds lives: 8 in the profile, 3 earned and a
    // MaxLive of 10 read "5/10"; otherwise the plain number is shown.
    Show(ValueOf(liveBar), liveInReward_
                               ? std::to_string(live_) + "/" + std::to_string(RemoteCfg::GetInt(RemoteKey::MaxLive))
                               : std::to_string(live_));
}

// Kinds without a picture here return before anything is touched, so the template's size stays
// along with its icon.
void ReceiveCurrency::SetIcon(hr::Node *slot, Currency currency) {
    const char *sprite = nullptr;
    float size = 80;
    switch (currency) {
    case Currency::GOLD:
        sprite = "icon_gold";
        break;
    case Currency::DIAMOND:
        sprite = "icon_diamond";
        break;
    case Currency::LIVE:
        sprite = "icon_live";
        break;
    case Currency::NOTE:
        sprite = "icon_note";
        size = 150;
        break;
    default:
        return; // the template's icon stays
    }
    hr::Node *iconNode = slot ? slot->Find("Icon") : nullptr;
    hr::Image *icon = iconNode ? iconNode->GetComponent<hr::Image>() : nullptr;
    if (!icon)
        return;
    if (UISupport::Instance && UISupport::Instance->uiAtlas)
        icon->sprite = UISupport::Instance->uiAtlas->GetSprite(sprite);
    hr::RectTransform::Of(*iconNode).SetSizeDelta({size, size});
}

hr::Routine ReceiveCurrency::_Load() {
    co_await hr::Seconds{moveTime};
    for (hr::Node *grown : {transEffect, transEarn1, transEarn2})
        if (grown)
            StartRoutine(Tween::UniformScale(hr::Ref<hr::Node>(grown), 0.0f, 1.0f, kGrowSeconds));
}

void ReceiveCurrency::BtnClaim_Click() {
    // A second tap returns here, so the icons fly once and only one closing routine starts. The
    // flag holds even when there is no button to disable.
    if (claimed_)
        return;
    claimed_ = true;
    if (btnClaim)
        btnClaim->interactable = false;
    SoundManager::Play(SoundKey::BUY);
    FlyFrom(transEarn1, earnType_1, itemCount1);
    if (earnType_2 != Currency::NONE)
        FlyFrom(transEarn2, earnType_2, itemCount2);
    StartRoutine(_DelayClose(kCloseDelaySeconds));
}

// count comes from itemCount1 or itemCount2, not from the amount earned, and 0 or less sends
// nothing.
void ReceiveCurrency::FlyFrom(hr::Node *slot, Currency currency, int count) {
    UISupport *ui = UISupport::Instance;
    hr::Node *icon = slot ? slot->Find("Icon") : nullptr;
    if (!ui || !icon || count <= 0)
        return;
    hr::Node *bar = currency == Currency::GOLD      ? ui->goldBar
                    : currency == Currency::DIAMOND ? ui->diamondBar
                    : currency == Currency::LIVE    ? ui->liveBar
                                                    : nullptr;
    if (!bar)
        return; // notes and the other kinds fly nothing
    // The icons leave from the helper, which outlives this popup: a long series still lands.
    ui->sourcePos = UISupport::ToAnimationPos(*icon);
    // Both positions are fields of the shared helper, so they must be set before the call that
    // starts the flight.
    if (hr::Node *target = bar->Find("Icon"))
        ui->targetPos = UISupport::ToAnimationPos(*target);
    UISupport::AchievementShowReceiveCurrency(currency, count);
}

hr::Routine ReceiveCurrency::_DelayClose(float delay) {
    co_await hr::Seconds{delay};
    // The windows are looked up after the wait rather than held across it, and only one that is on
    // show is acted on.
    if (DailyReward *gift = DailyReward::Instance; gift && gift->IsShown())
        gift->Close();
    // The mystery box isn't closed directly: FinishDoubleReward takes the player back to the
    // results screen.
    if (MisteryBoxReward *box = MisteryBoxReward::Instance; box && box->IsShown())
        box->FinishDoubleReward();
    if (ChallengeUI *challenge = ChallengeUI::Instance; challenge && challenge->IsShown())
        challenge->Close();
    Close();
}
