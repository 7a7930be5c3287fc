/*
 * Runs the daily gift window: it draws the gift slots, counts down to midnight and pays out what
 * is open. Two numbers in the player profile drive it: the slot claimed last, DailyGiftReceived,
 * which is -1 before the first claim, and the slot opened last, DailyGiftUnlocked. LoadData turns
 * them into slot states, buttons and clock, and has to run again after either changes. Both
 * buttons end in Claim, the doubling one by way of an advert, and Claim pays the slots between the
 * two numbers before it redraws.
 */
#include "shop/DailyReward.h"

#include "core/AnalyticHelper.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Adverts.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AniFade.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>

namespace {

constexpr float kLockedAlpha = 0.3f;
constexpr double kDaySeconds = 86400;

hr::Image *ImageOf(hr::Node *node) { return node ? node->GetComponent<hr::Image>() : nullptr; }

void SetAlpha(hr::Node *node, float alpha) {
    if (hr::Image *image = ImageOf(node))
        image->color = {1.0f, 1.0f, 1.0f, alpha};
}

void SetText(hr::Node *node, const std::string &text) {
    if (hr::Text *label = node ? node->GetComponent<hr::Text>() : nullptr)
        label->text = text;
}

void SetSprite(hr::Node *node, const std::string &name) {
    hr::Image *image = ImageOf(node);
    UISupport *ui = UISupport::Instance;
    if (image && ui && ui->uiAtlas)
        image->sprite = ui->uiAtlas->GetSprite(name);
}

void Show(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

// The program's random source: the service's, else the engine's; null without either.
hr::Random *RandomSource() {
    if (hr::Random *random = hr::Services::Get().random)
        return random;
    hr::Engine *engine = hr::Engine::TryGet();
    return engine ? &engine->GetRandom() : nullptr;
}

} // namespace

DailyReward::DailyReward() {
    if (!Instance)
        Instance = this;
}

DailyReward::~DailyReward() {
    if (Instance == this)
        Instance = nullptr;
}

void DailyReward::Awake() {
    if (!node().Find("Window"))
        return; // made in code: nothing to bind
    SettingWindow();
    giftParent = BindNode("Window/GiftParent");
    lbCountDown = Bind<hr::Text>("Window/LbCountDown");
    btnClaim = Bind<hr::Button>("Window/BtnClaim");
    btnDoubleReward = Bind<hr::Button>("Window/BtnDoubleReward");
    if (btnClaim)
        btnClaim->onClick.AddListener(this, [this] { BtnReward_Click(); });
    if (btnDoubleReward)
        btnDoubleReward->onClick.AddListener(this, [this] { BtnDoubleReward_Click(); });
    // Filled with null up front, so a slot the window lacks reads as having no picture, and Claim
    // then leaves sourcePos as it was.
    iconTrans.assign(kSlotCount, nullptr);
    // The fade would raise the dimmed backdrop to full black.
    if (aniFade)
        if (hr::Image *backdrop = ImageOf(window))
            std::erase(aniFade->listImage, hr::Ref<hr::Image>(backdrop));
    if (!giftParent)
        return;
    for (int k = 0; k < kSlotCount && k < giftParent->ChildCount(); ++k) {
        hr::Node *slot = giftParent->Child(k);
        iconTrans[k] = slot->Find(k == kSuperBox ? "chest" : "icon");
        // The slot pictures carry the locked, open and claimed states in their alpha: the
        // window's fade must leave them alone.
        if (!aniFade)
            continue;
        auto untrack = [this](hr::Node *node) {
            if (hr::Image *image = ImageOf(node))
                std::erase(aniFade->listImage, hr::Ref<hr::Image>(image));
        };
        if (k == kSuperBox) {
            untrack(slot->Find("image"));
            untrack(slot->Find("chest"));
        } else {
            untrack(slot);
        }
    }
}

void DailyReward::Init() {
    if (window)
        window->SetActive(true);
    isDoubleReward = false;
    SettingWindow();
    // A claimed super box makes LoadData restart the cycle and close the window.
    const bool restarts = PlayerData::Instance && PlayerData::Instance->DailyGiftReceived > 3;
    // On a restart LoadData sets DailyGiftReceived back to -1, so the test above has to come
    // first. Calling ShowUI after that would work against the Close made inside.
    LoadData();
    if (!restarts)
        ShowUI();
}

Currency DailyReward::GiftCurrency() {
    return RemoteCfg::GetBool(RemoteKey::ActiveDiamond) ? Currency::DIAMOND : Currency::GOLD;
}

// Slots count from 0, so the first day pays the bare start value: with a start of 10 and a step of
// 5, slot 2 pays 10 + 2 * 5 = 20.
int DailyReward::DayAmount(int slot) {
    return RemoteCfg::GetInt(RemoteKey::DiamondDailyStart) + slot * RemoteCfg::GetInt(RemoteKey::DiamondDailyStep);
}

// The end of the range is not drawn: 50 and 100 give 50 to 99. An empty or reversed range, or no
// random source, pays the start value.
int DailyReward::DrawSuperBox() {
    const int start = RemoteCfg::GetInt(RemoteKey::DiamondDailyFiveStart);
    const int end = RemoteCfg::GetInt(RemoteKey::DiamondDailyFiveEnd);
    if (end <= start) {
        hr::Log::Warning("DailyReward: the super box's range [{}, {}) holds no number; it pays {}", start, end, start);
        return start;
    }
    hr::Random *random = RandomSource();
    return random ? random->Range(start, end) : start;
}

// 3725 seconds give 01 : 02 : 05; a negative count shows as zero.
std::string DailyReward::CountDownText(int seconds) {
    seconds = std::max(seconds, 0);
    const int h = seconds / 3600;
    const int m = seconds % 3600 / 60;
    const int s = seconds % 60;
    return fmt::format("{:02} : {:02} : {:02}", h, m, s);
}

void DailyReward::LoadData() {
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("DailyReward::LoadData: no player profile to draw the gifts from");
        return;
    }
    if (profile->DailyGiftReceived > 3) {
        // The super box is claimed: the next cycle starts tomorrow.
        profile->SetIntValue("DailyGiftReceived", -1);
        profile->SetIntValue("DailyGiftUnlocked", 0);
        profile->SetStringValue("CheckDailyGiftTime", hr::FormatDecimal(PlayerData::Today() + kDaySeconds));
        isShowClock = false;
        Close();
        return;
    }
    // A cycle restarted by a claimed super box offers its first gift from the stored day on,
    // not on the day of that claim; the same holds while the clock stands before the stored day.
    const bool startsLater = profile->CheckDailyGiftTime > PlayerData::Today();
    const int received = profile->DailyGiftReceived;
    // Taking received for both numbers leaves no slot open: after a restart the stored -1 and 0
    // are read as -1 and -1, so the buttons hide and slot 0 stays dim.
    const int unlocked = startsLater ? received : profile->DailyGiftUnlocked;
    const int slots = giftParent ? std::min(giftParent->ChildCount(), kSlotCount) : 0;
    for (int k = 0; k < slots; ++k)
        DrawSlot(k, unlocked, received);
    const bool claimable = unlocked != received;
    Show(btnClaim ? &btnClaim->node() : nullptr, claimable);
    Show(btnDoubleReward ? &btnDoubleReward->node() : nullptr, claimable);
    // At -1 there is no countdown, since nothing of this cycle is claimed yet. From 0 to 3 a later
    // slot still waits, the super box at the latest.
    if (received >= 0 && received <= 3) {
        AimAtMidnight();
        isShowClock = true;
    } else {
        isShowClock = false;
    }
}

// With unlocked 2 and received 1, slots 0 and 1 are bright and ticked, slot 2 is bright without a
// tick, and the rest are dim.
void DailyReward::DrawSlot(int k, int unlocked, int received) {
    hr::Node *slot = giftParent->Child(k);
    const bool diamonds = GiftCurrency() == Currency::DIAMOND;
    SetText(slot->Find("day"), LocalizationManager::GetString(fmt::format("Day{}", k + 1)));
    hr::Node *check = slot->Find("check");
    if (k < kSuperBox) {
        SetText(slot->Find("value"), fmt::format("+{}", DayAmount(k)));
        SetSprite(slot->Find("icon"), fmt::format("{}{}", diamonds ? "icon_diamond_x" : "gold_daily_x", k + 1));
        SetAlpha(slot, k <= unlocked ? 1.0f : kLockedAlpha);
        Show(check, k <= unlocked && k <= received);
        return;
    }
    SetText(slot->Find("Name"), LocalizationManager::GetString(diamonds ? "SUPER_BOX_DIAMOND" : "SUPER_BOX_GOLD"));
    SetSprite(slot->Find("chest"), diamonds ? "diamond_chest" : "gold_chest");
    // Unlike a day slot, the super box dims again once it is claimed.
    const bool open = received < k && k <= unlocked;
    SetAlpha(slot->Find("image"), open ? 1.0f : kLockedAlpha);
    SetAlpha(slot->Find("chest"), open ? 1.0f : kLockedAlpha);
    Show(check, k <= received);
}

// The fraction is dropped: 59.8 seconds before midnight start the count at 59. The label is
// written by a later tick of Update, not here.
void DailyReward::AimAtMidnight() {
    targetClock = PlayerData::Today() + kDaySeconds;
    countDown = static_cast<int>(std::trunc(targetClock - PlayerData::Now()));
}

void DailyReward::Update(float dt) {
    if (!isShowClock)
        return;
    timer += dt;
    if (timer < 1.0f)
        return;
    timer = 0;
    if (countDown <= 0) {
        // Midnight has come with the game open: the day check opens the gift the countdown
        // promised, as a launch would.
        if (PlayerData::Instance)
            PlayerData::Instance->CheckDailyGift();
        // LoadData either aims at the next midnight or stops the clock; without it this branch
        // would run again each second.
        LoadData();
        return;
    }
    --countDown;
    ShowCountDown();
}

void DailyReward::ShowCountDown() {
    if (lbCountDown)
        lbCountDown->text = CountDownText(countDown);
}

void DailyReward::BtnReward_Click() {
    isDoubleReward = false;
    Claim();
}

void DailyReward::BtnDoubleReward_Click() {
    // Set before the advert opens, because Claim reads it only once the advert is over. The plain
    // button and Init both clear it.
    isDoubleReward = true;
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("DailyReward: no advert service; the doubling advert is not shown");
        return;
    }
    // The callback holds no pointer to this window, which may be destroyed while the advert plays;
    // it looks up Instance when it runs.
    adverts->ShowRewarded([](bool completed, const std::string &advertiser) {
        if (DailyReward *gifts = DailyReward::Instance)
            gifts->x2Dimnd(completed, advertiser);
        else
            hr::Log::Info("Closed rewarded from: {} -> Completed {} (the gift window is gone)", advertiser,
                          completed ? "True" : "False");
    });
}

void DailyReward::x2Dimnd(bool completed, const std::string &advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (completed)
        Claim();
}

void DailyReward::OnRewardAdsDone() { Claim(); }

// Pays each slot after the last claimed one up to the last opened one, in order. With received 1
// and unlocked 3 it pays slots 2 and 3 and ends with received at 3; with both equal it pays
// nothing.
void DailyReward::Claim() {
    SoundManager::Play(SoundKey::BUY);
    PlayerData *profile = PlayerData::Instance;
    UISupport *ui = UISupport::Instance;
    if (!profile) {
        hr::Log::Error("DailyReward::Claim: no player profile to credit");
        return;
    }
    // After a restart received is -1 and unlocked 0, which the test below would let through; this
    // one holds the first gift until the stored day.
    if (profile->CheckDailyGiftTime > PlayerData::Today())
        return; // the next cycle has not begun yet
    try {
        int i = profile->DailyGiftReceived;
        if (i >= profile->DailyGiftUnlocked)
            return;
        const bool doubled = isDoubleReward;
        while (profile->DailyGiftUnlocked >= i + 1) {
            const int n = i + 1;
            if (n <= kSuperBox) {
                const Currency currency = GiftCurrency();
                int amount = n == kSuperBox ? DrawSuperBox() : DayAmount(n);
                const bool diamonds = currency == Currency::DIAMOND;
                if (doubled) {
                    if (ui)
                        ui->isPassShowCurrency = true;
                    amount *= 2;
                }
                // Read afresh on each pass, so that several slots paid in one claim add up. The
                // amount is already doubled where it has to be, so balance and analytics get the
                // same figure.
                const int balance = diamonds ? profile->Diamond : profile->Gold;
                profile->SetIntValue(diamonds ? "PlayerDiamond" : "PlayerGold", hr::AddSaturating(balance, amount));
                AnalyticHelper::Currency_Income(currency, "daily_reward", amount);
                if (doubled) {
                    UISupport::ShowReceiveCurrency(currency, amount, n + 1, Currency::NONE, 0, 0);
                } else if (ui) {
                    if (n < static_cast<int>(iconTrans.size()) && iconTrans[n])
                        ui->sourcePos = UISupport::ToAnimationPos(*iconTrans[n]);
                    if (hr::Node *bar = diamonds ? ui->diamondBar : ui->goldBar)
                        if (hr::Node *icon = bar->Find("Icon"))
                            ui->targetPos = UISupport::ToAnimationPos(*icon);
                    // Slot 2 sends 3 icons, 0.1 seconds apart. FlyIcons hands the positions to its
                    // routines by value, so the next pass can overwrite them while these icons
                    // still fly.
                    ui->flatEffectCount = n + 1;
                    UISupport::DailyShowReceiveCurrency();
                }
            }
            // Counted as it is paid: a claim cut short never pays this slot again.
            profile->SetIntValue("DailyGiftReceived", profile->DailyGiftReceived + 1);
            i = n;
        }
        if (doubled) {
            isDoubleReward = false;
            // A doubled claim leaves the window open unless LoadData closes it after the super
            // box; a plain one also starts AutoClose, which closes it a second later.
            LoadData();
        } else {
            LoadData();
            StartRoutine(AutoClose());
        }
    } catch (const std::exception &error) {
        // Slots already counted stay so, and a later claim starts after them. The window is not
        // redrawn here.
        hr::Log::Error("DailyReward::Claim: {}", error.what());
    }
}

hr::Routine DailyReward::AutoClose() {
    co_await hr::Seconds{1.0f};
    Close();
}
