/*
 * Draws two rewards for the boxes gathered in a run, reveals them, credits them and can credit
 * them once more for an advert. Init resets the window and starts a routine that makes the draw
 * and moves step from 0 to 1. A claim credits both rewards and moves step to 2, where the window
 * either offers doubling or flies the icons and closes. Clicks, advert answers and timed routines
 * can overlap, so they check shared flags: isClaimFinish marks a claimed reward, leaving_ a way
 * out already taken.
 */
#include "shop/MisteryBoxReward.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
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
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "shop/ReceiveCurrency.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/Song.h"

#include <algorithm>
#include <array>

namespace {

// Parts absent from the template stay null, and showing or hiding them does nothing. The template
// overload below does the same for a component through its node.
void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

template <class T> void SetShown(T *part, bool shown) {
    if (part)
        part->node().SetActive(shown);
}

void SetLabel(hr::Button *button, const std::string &text) {
    hr::Node *label = button ? button->node().Find("Label") : nullptr;
    if (hr::Text *t = label ? label->GetComponent<hr::Text>() : nullptr)
        t->text = text;
}

// Notes can be drawn while the event runs and fewer than 3 are counted under NOTE_EVENT_EARN; at 3
// the note roll is skipped altogether.
bool MusicEventOpen() {
    return GSetting::isEventNote && AchievementData::Instance &&
           AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3;
}

// Used for the analytics events; without a run it reports 0.
float Progress() { return InfiniteRun::Instance ? InfiniteRun::Instance->GetProgress() : 0.0f; }

} // namespace

// ---------------------------------------------------------------------------------------------
// The draw

MisteryOdds MisteryOdds::FromRemote() {
    MisteryOdds o;
    o.rateNote = RemoteCfg::GetInt(RemoteKey::MisteryRateNote);
    o.rateGold = RemoteCfg::GetInt(RemoteKey::MisteryRateGold);
    o.rateDiamond = RemoteCfg::GetInt(RemoteKey::MisteryRateDiamond);
    o.rateLive = RemoteCfg::GetInt(RemoteKey::MisteryRateLive);
    o.minGold = RemoteCfg::GetInt(RemoteKey::MisteryMinGold);
    o.maxGold = RemoteCfg::GetInt(RemoteKey::MisteryMaxGold);
    o.minDiamond = RemoteCfg::GetInt(RemoteKey::MisteryMinDiamond);
    o.maxDiamond = RemoteCfg::GetInt(RemoteKey::MisteryMaxDiamond);
    o.minLive = RemoteCfg::GetInt(RemoteKey::MisteryMinLive);
    o.maxLive = RemoteCfg::GetInt(RemoteKey::MisteryMaxLive);
    o.minNote = RemoteCfg::GetInt(RemoteKey::MisteryMinNote);
    o.maxNote = RemoteCfg::GetInt(RemoteKey::MisteryMaxNote);
    return o;
}

// The upper bound is exclusive: a range of 5 to 8 gives 5, 6 or 7. Equal bounds give that number
// without using up a draw, and a reversed range falls back to its start. A currency without a
// range counts as 1.
int MisteryBoxReward::GetValueByCurrency(const MisteryOdds &odds, Currency currency, const RangeDraw &draw) {
    int min = 0;
    int max = 0;
    switch (currency) {
    case Currency::GOLD:
        min = odds.minGold, max = odds.maxGold;
        break;
    case Currency::DIAMOND:
        min = odds.minDiamond, max = odds.maxDiamond;
        break;
    case Currency::LIVE:
        min = odds.minLive, max = odds.maxLive;
        break;
    case Currency::NOTE:
        min = odds.minNote, max = odds.maxNote;
        break;
    default:
        return 1;
    }
    if (max < min) {
        hr::Log::Warning("MisteryBoxReward: the {} range [{}, {}) ends below its start; {} is given", CurrencyName(currency),
                         min, max, min);
        return min;
    }
    return max == min ? min : draw(min, max);
}

int MisteryBoxReward::GetRateByCurrency(const MisteryOdds &odds, Currency currency) {
    switch (currency) {
    case Currency::GOLD:
        return odds.rateGold;
    case Currency::DIAMOND:
        return odds.rateDiamond;
    case Currency::LIVE:
        return odds.rateLive;
    case Currency::NOTE:
        return odds.rateNote;
    default:
        return 100;
    }
}

// Pure apart from logging: odds, box count, event state and random source all come in as
// arguments, so a scripted draw gives a repeatable result. The order of the draws is part of that
// result. The two kinds always differ.
MisteryDraw MisteryBoxReward::CalculateReward(const MisteryOdds &odds, int boxes, bool eventOpen,
                                              const RangeDraw &draw) {
    MisteryDraw result;
    Currency first = Currency::NONE;
    int r = draw(0, 100);
    if (eventOpen) {
        // A roll under rateNote settles the first kind as notes. Otherwise a fresh number is
        // rolled, because the old one is known to be at least rateNote and would skew the gold
        // test.
        if (r < odds.rateNote)
            first = Currency::NOTE;
        else
            r = draw(0, 100);
    }
    if (first == Currency::NONE) {
        // The rates are tried one after another, each on its own roll, so they are not shares of
        // one hundred. With no event and rates of gold 50, diamond 60 and live 50, gold comes
        // first in 50% of draws, diamond in 30%, live in 10%, and the last 10% fall back to gold,
        // making 60% gold in total.
        if (r < odds.rateGold) {
            first = Currency::GOLD;
        } else if (draw(0, 100) < odds.rateDiamond) {
            first = Currency::DIAMOND;
        } else if (draw(0, 100) < odds.rateLive) {
            first = Currency::LIVE;
        } else {
            first = Currency::GOLD;
        }
    }
    result.earnType1 = first;
    // One amount is drawn and multiplied, not one per box: a draw of 4 with 3 boxes gives 12, and
    // with no boxes the amount is 0.
    result.earnValue1 = GetValueByCurrency(odds, first, draw) * boxes;

    // Dropping the first kind moves the other two to the front: gold leaves diamond and live,
    // diamond leaves gold and live, live leaves gold and diamond. After notes the front two are
    // gold and diamond, so live cannot come second.
    std::array<Currency, 3> kinds{Currency::GOLD, Currency::DIAMOND, Currency::LIVE};
    auto end = std::remove(kinds.begin(), kinds.end(), first);
    (void)end; // a NOTE first kind removes nothing; only the first two take part either way
    const Currency a = kinds[0];
    const Currency b = kinds[1];
    // A negative weight is raised to 0 so that it cannot distort the sum or push the threshold
    // below zero.
    auto weight = [&odds](Currency kind) {
        const int w = GetRateByCurrency(odds, kind);
        if (w < 0) {
            hr::Log::Warning("MisteryBoxReward: the {} weight {} is negative; it counts as 0", CurrencyName(kind), w);
            return 0;
        }
        return w;
    };
    const int wA = weight(a);
    const int wB = weight(b);
    // With both weights at 0 there is nothing to divide by, so b is taken without a roll.
    // Otherwise the share of a is cut down to a whole percent: weights 30 and 60 give 33.3, so
    // rolls 0 to 32 choose a and 33 to 99 choose b.
    Currency second = b;
    if (wA + wB > 0) {
        const int threshold =
            static_cast<int>(static_cast<float>(wA) / static_cast<float>(wA + wB) * 100.0f);
        second = draw(0, 100) < threshold ? a : b;
    }
    result.earnType2 = second;
    result.earnValue2 = GetValueByCurrency(odds, second, draw) * boxes;
    return result;
}

// An injected rangeDraw takes precedence over the game's random source. The fallback looks the
// service up at each draw; without one, percentage rolls come out as 0, so the first kind tried
// with a positive rate wins.
MisteryBoxReward::RangeDraw MisteryBoxReward::Generator() const {
    if (rangeDraw)
        return rangeDraw;
    return [](int min, int maxExclusive) {
        hr::Random *random = hr::Services::Get().random;
        if (!random) {
            hr::Log::Warning("MisteryBoxReward: no random source is installed; draws give their lowest value");
            return min;
        }
        return random->Range(min, maxExclusive);
    };
}

// Stores the result in the window's fields, from which the icons, the claim, the doubling and the
// analytics all read, so what is shown is what is paid. The values must be stored before SetIcon,
// which takes its amount from them.
void MisteryBoxReward::CalculateReward() {
    const int boxes = GameController::Instance ? GameController::Instance->GetMistery() : 0;
    const MisteryDraw drawn = CalculateReward(MisteryOdds::FromRemote(), boxes, MusicEventOpen(), Generator());
    earnType1 = drawn.earnType1;
    earnValue1 = drawn.earnValue1;
    earnType2 = drawn.earnType2;
    earnValue2 = drawn.earnValue2;
    SetIcon(0, earnType1);
    SetIcon(1, earnType2);
}

// Slot 0 shows the first reward and slot 1 the second. The amount is written before the currency
// is examined, so a currency without an icon still gets its number and keeps the previous picture.
void MisteryBoxReward::SetIcon(int slot, Currency currency) {
    hr::Node *slotNode = objEarn ? objEarn->Find(std::to_string(slot)) : nullptr;
    if (!slotNode)
        return;
    const int value = slot == 0 ? earnValue1 : earnValue2;
    if (hr::Node *valueNode = slotNode->Find("Value"))
        if (hr::Text *text = valueNode->GetComponent<hr::Text>())
            text->text = "+" + std::to_string(value);
    const char *sprite = nullptr;
    float size = 100;
    switch (currency) {
    case Currency::GOLD:
        sprite = "icon_gold", size = 90;
        break;
    case Currency::DIAMOND:
        sprite = "icon_diamond";
        break;
    case Currency::LIVE:
        sprite = "icon_live";
        break;
    case Currency::NOTE:
        sprite = "icon_note", size = 150;
        break;
    default:
        return;
    }
    hr::Node *iconNode = slotNode->Find("Icon");
    hr::Image *icon = iconNode ? iconNode->GetComponent<hr::Image>() : nullptr;
    if (!icon)
        return;
    // If the sprite cannot be found the old picture stays, but the size and position below are
    // applied all the same.
    if (auto picture = UISupport::GetUISprite(sprite))
        icon->sprite = picture;
    hr::RectTransform &rect = hr::RectTransform::Of(*iconNode);
    rect.SetSizeDelta({size, size});
    glm::vec3 at = iconNode->LocalPosition();
    iconNode->SetLocalPosition({at.x, 0.0f, at.z});
}

// ---------------------------------------------------------------------------------------------
// The window

MisteryBoxReward::MisteryBoxReward() {
    if (!Instance)
        Instance = this;
}

MisteryBoxReward::~MisteryBoxReward() {
    if (Instance == this)
        Instance = nullptr;
}

void MisteryBoxReward::Awake() {
    if (!node().Find("Window"))
        return;
    SettingWindow();
    // A window made in code (a test's) has only its "Window": no parts to find.
    if (!node().Find("Window/Earn"))
        return;
    FindParts();
    // The window's backing image keeps its own colour: it does not fade with the rest.
    if (aniFade)
        if (hr::Image *backing = window->GetComponent<hr::Image>())
            std::erase_if(aniFade->listImage, [backing](const hr::Ref<hr::Image> &ref) { return ref.Get() == backing; });
    if (btnOpenNow)
        btnOpenNow->onClick.AddListener(this, [this] { BtnOpenNow_Click(); });
    if (btnOpenNowAds)
        btnOpenNowAds->onClick.AddListener(this, [this] { BtnOpenNowAds_Click(); });
    if (btnDoubleReward)
        btnDoubleReward->onClick.AddListener(this, [this] { BtnDoubleReward_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
}

void MisteryBoxReward::FindParts() {
    lbDescription1 = Bind<hr::Text>("Window/Description1");
    lbDescription2 = Bind<hr::Text>("Window/Description2");
    tranBoxNumber = Bind<hr::Node>("Window/BoxNumber");
    box_ = Bind<hr::Node>("Window/Box");
    boxAnimator = box_ ? box_->GetComponent<hr::Animator>() : nullptr;
    btnOpenNow = Bind<hr::Button>("Window/BtnOpenNow");
    btnOpenNowAds = Bind<hr::Button>("Window/BtnOpenNowAds");
    btnDoubleReward = Bind<hr::Button>("Window/BtnDoubleReward");
    objEarn = Bind<hr::Node>("Window/Earn");
    btnCloseSub = Bind<hr::Button>("Window/BtnCloseSub");
}

// Prepares the window for a new opening, including one that reuses the same object. Routines left
// from the last opening are stopped first, since a late one could change the step or close the new
// window. With step at 0 the claim buttons do nothing until the draw is made.
void MisteryBoxReward::Init() {
    if (!Instance)
        Instance = this;
    // A replay's boxes reopen the same window: what the last opening still ran ends here.
    StopAllRoutines();
    isRewardMisteryBoxAds = false;
    isClaimFinish = false;
    leaving_ = false;
    doubled_ = false;
    doubleOffered_ = false;
    claimAdvertOut_ = false;
    doubleAdvertOut_ = false;
    handedBack_ = false;
    SetShown(btnCloseSub, true);
    SetShown(btnDoubleReward, false);
    step = 0;
    hr::Node *value = tranBoxNumber ? tranBoxNumber->Find("Value") : nullptr;
    lbBoxNumber = value ? value->GetComponent<hr::Text>() : nullptr;
    StartRoutine(_ShowFirstStep());

    EndGame *results = EndGame::Instance;
    if (results && results->window && results->window->ActiveSelf()) {
        if (const Song *song = GameController::SelectedSong())
            AnalyticHelper::MisteryBoxPrompt(*song, Progress());
        ShowUI();
    } else {
        hr::Log::Info("MisteryBoxReward: no results on screen; the run's boxes are forfeited");
        ForfeitBoxes();
    }
}

// Waits a frame, so the draw and the button layout come after Init has finished. In preview mode
// the player first opens the box with BtnOpenNow and sees the reward before claiming; otherwise
// BtnOpenNowAds claims straight away.
hr::Routine MisteryBoxReward::_ShowFirstStep() {
    co_await hr::NextFrame{};
    CalculateReward();
    // From here on a click can claim, so the rewards have to be drawn before this line.
    step = 1;
    const int boxes = GameController::Instance ? GameController::Instance->GetMistery() : 0;
    SetShown(tranBoxNumber, boxes >= 2);
    if (lbBoxNumber)
        lbBoxNumber->text = std::to_string(boxes);
    const bool preview = RemoteCfg::GetBool(RemoteKey::PreviewMisteryBox);
    hr::Log::Info("PreviewMisteryBox: {}", preview ? "True" : "False");
    if (boxAnimator) {
        // Sets the box to the start of its opening clip with the animator switched off; ShowEarn
        // switches it on again when the lid is to open.
        boxAnimator->SetEnabled(false);
        boxAnimator->Play("box_open", 0.0f);
    }
    SetShown(objEarn, false);
    if (preview) {
        SetShown(btnOpenNow, true);
        SetShown(btnOpenNowAds, false);
        SetShown(btnDoubleReward, false);
    } else {
        SetLabel(btnOpenNowAds, LocalizationManager::GetString("OpenNow"));
        SetShown(btnOpenNow, false);
        SetShown(btnOpenNowAds, true);
        SetShown(btnDoubleReward, false);
        SetShown(lbDescription1, true);
        if (lbDescription1)
            lbDescription1->text.clear();
        SetShown(lbDescription2, false);
    }
}

// Shakes the box twice, then opens it and shows the rewards. The waits add up to 1.0 + 0.6 + 0.5 =
// 2.1 seconds, the same time that _OpenNow and _ShowSecondStep wait beside it, so a change here
// has to be made there too.
hr::Routine MisteryBoxReward::ShowEarn() {
    if (boxAnimator) {
        boxAnimator->SetEnabled(false);
        boxAnimator->Play("box_open", 0.0f);
    }
    UISupport::Shake(box_, 0.5f);
    co_await hr::Seconds{1.0f};
    UISupport::Shake(box_, 0.5f);
    co_await hr::Seconds{0.6f};
    // Sets the box upright before the opening clip starts, whatever angle the shaking left.
    if (box_)
        box_->SetLocalEulerAngles(glm::vec3(0.0f));
    co_await hr::Seconds{0.5f};
    SetShown(tranBoxNumber, false);
    if (boxAnimator) {
        boxAnimator->SetEnabled(true);
        boxAnimator->Play("box_open");
    }
    SoundManager::Play(SoundKey::MISTERY_OPEN);
    SetShown(objEarn, true);
    SetShown(lbDescription1, false);
    SetShown(lbDescription2, true);
    if (lbDescription2)
        lbDescription2->text.clear();
}

// Reveals the reward without crediting it: step stays at 1, and leaving now still loses it. Hiding
// the button keeps a second tap from starting another reveal.
void MisteryBoxReward::BtnOpenNow_Click() {
    if (step != 1 || isClaimFinish)
        return;
    if (const Song *song = GameController::SelectedSong())
        AnalyticHelper::MisteryBoxPreview(*song, Progress(), earnType1, earnValue1, earnType2, earnValue2);
    SetShown(btnOpenNow, false);
    StartRoutine(_OpenNow());
}

hr::Routine MisteryBoxReward::_OpenNow() {
    StartRoutine(ShowEarn());
    co_await hr::Seconds{2.1f};
    // The reward is now visible, so the button that would have opened the box becomes the claim
    // button.
    SetLabel(btnOpenNowAds, LocalizationManager::GetString("CLAIM"));
    SetShown(btnOpenNowAds, true);
}

// Claims directly when the remote switch for the advert is off. Otherwise the claim waits for a
// completed advert, and without an advert service the window stays at step 1, where it can still
// be closed.
void MisteryBoxReward::BtnOpenNowAds_Click() {
    if (step != 1 || isClaimFinish || leaving_)
        return;
    if (!RemoteCfg::GetBool(RemoteKey::AdsOpenMisteryBox)) {
        OnMisteryOpenAdsDone();
        return;
    }
    if (claimAdvertOut_)
        return;
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("MisteryBoxReward: no advert service; the claim advert is not shown");
        return;
    }
    // Raised before the call, because the advert may answer inside it and mistery lowers the flag;
    // raised afterwards, it could stay up and block further tries.
    claimAdvertOut_ = true;
    hr::Ref<MisteryBoxReward> self(this);
    adverts->ShowRewarded([self](bool completed, const std::string &advertiser) {
        if (MisteryBoxReward *box = self.Get())
            box->mistery(completed, advertiser);
        else
            hr::Log::Info("Closed rewarded from: {} -> Completed {} (the box window is gone)", advertiser,
                          completed ? "True" : "False");
    });
}

// The flag is lowered for an unfinished advert too, so the player can try again. The state is
// checked anew because the window may have been claimed while the advert was running.
void MisteryBoxReward::mistery(bool completed, const std::string &advertiser) {
    claimAdvertOut_ = false;
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    MisteryBoxReward *box = Instance;
    if (!completed || !box || box->step != 1 || box->isClaimFinish)
        return;
    box->isRewardMisteryBoxAds = true;
    box->OnMisteryOpenAdsDone();
}

void MisteryBoxReward::OnMisteryOpenAdsDone() {
    // Counts calls, including those the check below turns away.
    ++misteryOpenAdsDoneCalls;
    // One claim per opening, and only once the reward is drawn.
    if (step != 1 || isClaimFinish || leaving_)
        return;
    // Both credits come before ShowSecondStep because SetEarn holds back the header display only
    // while step is still 1.
    SetEarn(earnType1, earnValue1);
    SetEarn(earnType2, earnValue2);
    // Goes up by one per claim, however many boxes it covered.
    if (AchievementData::Instance)
        AchievementData::SetInt(AchievementType::OPEN_MYSTERY, AchievementData::GetInt(AchievementType::OPEN_MYSTERY) + 1);
    SetShown(btnOpenNowAds, false);
    SetShown(btnOpenNow, false);
    ShowSecondStep();
}

void MisteryBoxReward::ShowSecondStep() {
    // Set here and not in the routine, so further claims are refused from this moment.
    step = 2;
    StartRoutine(_ShowSecondStep());
}

hr::Routine MisteryBoxReward::_ShowSecondStep() {
    // From now on the close button treats the reward as already paid and lets the icons fly
    // instead of dropping it.
    isClaimFinish = true;
    if (const Song *song = GameController::SelectedSong())
        AnalyticHelper::MisteryBoxOpen(*song, Progress(), earnType1, earnValue1, earnType2, earnValue2);
    ForfeitBoxes();
    if (RemoteCfg::GetBool(RemoteKey::DoubleMisteryBox)) {
        // Without a preview the box is still closed at this point, so it is opened now; with one
        // the player has already seen it open.
        if (!RemoteCfg::GetBool(RemoteKey::PreviewMisteryBox)) {
            StartRoutine(ShowEarn());
            co_await hr::Seconds{2.1f};
        }
        // The player may have closed the window during the reveal, in which case the offer must
        // not appear. Otherwise the routine ends here, and the window stays open until the player
        // doubles or closes.
        if (!leaving_) {
            doubleOffered_ = true;
            SetShown(btnDoubleReward, true);
        }
        co_return;
    }
    SetShown(objEarn, true);
    co_await hr::Seconds{0.5f};
    // A close during the half second has already started its own flight and DelayClose; going on
    // would fly the icons a second time.
    if (leaving_)
        co_return;
    // The way out has begun: the close control has nothing left to do.
    leaving_ = true;
    SetShown(btnCloseSub, false);
    ShowEarn(earnType1);
    ShowEarn(earnType2);
    HandBack();
    co_await hr::Seconds{1.0f};
    Close();
}

// The offer stands once per opening and with one advert at a time. An advert that is not completed
// leaves the offer in place.
void MisteryBoxReward::BtnDoubleReward_Click() {
    if (!doubleOffered_ || doubled_ || leaving_ || doubleAdvertOut_)
        return;
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("MisteryBoxReward: no advert service; the double advert is not shown");
        return;
    }
    doubleAdvertOut_ = true;
    hr::Ref<MisteryBoxReward> self(this);
    adverts->ShowRewarded([self](bool completed, const std::string &advertiser) {
        if (MisteryBoxReward *box = self.Get())
            box->mistery2(completed, advertiser);
        else
            hr::Log::Info("Closed rewarded from: {} -> Completed {} (the box window is gone)", advertiser,
                          completed ? "True" : "False");
    });
}

void MisteryBoxReward::mistery2(bool completed, const std::string &advertiser) {
    doubleAdvertOut_ = false;
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    MisteryBoxReward *box = Instance;
    // The offer is tested again on arrival, since the window may have been closed or the reward
    // doubled while the advert was running.
    if (!completed || !box || !box->doubleOffered_ || box->doubled_ || box->leaving_)
        return;
    box->isRewardMisteryBoxAds = true;
    box->OnMisteryX2AdsDone();
}

// Credits the same amounts a second time instead of crediting a doubled sum: 12 gold from the
// claim and 12 here make the 24 that the receipt shows.
void MisteryBoxReward::OnMisteryX2AdsDone() {
    ++misteryX2AdsDoneCalls;
    if (!doubleOffered_ || doubled_ || leaving_)
        return;
    doubled_ = true;
    // Doubled once: the button goes, and the way out is the receipt's.
    leaving_ = true;
    SetShown(btnDoubleReward, false);
    SetShown(btnCloseSub, false);
    if (const Song *song = GameController::SelectedSong())
        AnalyticHelper::MisteryBoxDouble(*song, Progress(), earnType1, earnValue1, earnType2, earnValue2);
    // Step is 2 by now, so SetEarn does not hold back the header display itself; the flag is
    // raised by hand before each of the two credits.
    if (UISupport *ui = UISupport::Instance)
        ui->isPassShowCurrency = true;
    SetEarn(earnType1, earnValue1);
    if (UISupport *ui = UISupport::Instance)
        ui->isPassShowCurrency = true;
    SetEarn(earnType2, earnValue2);
    UISupport::ShowReceiveCurrency(earnType1, 2 * earnValue1, 3, earnType2, 2 * earnValue2, 3);
    if (!ReceiveCurrency::instance) {
        // No receipt will hand the window back: it goes back itself.
        hr::Log::Warning("MisteryBoxReward: no currency receipt opened; the window closes");
        FinishDoubleReward();
    }
}

// Ends a doubled opening. It does not test leaving_, which OnMisteryX2AdsDone has already raised.
void MisteryBoxReward::FinishDoubleReward() {
    ++finishDoubleRewardCalls;
    leaving_ = true;
    HandBack();
    Close();
}

// Before a claim the window closes at once; after one the icons fly first and it closes a second
// later. The claim has already credited the reward, so refusing the doubling costs nothing.
void MisteryBoxReward::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (leaving_)
        return;
    leaving_ = true;
    SetShown(btnCloseSub, false);
    if (!isClaimFinish) {
        // Not claimed: nothing is credited and the drawn reward is lost.
        HandBack();
        Close();
        return;
    }
    SetShown(btnDoubleReward, false);
    ShowEarn(earnType1);
    ShowEarn(earnType2);
    StartRoutine(DelayClose());
}

// The second gives the icons time to fly before the results screen takes over.
hr::Routine MisteryBoxReward::DelayClose() {
    co_await hr::Seconds{1.0f};
    HandBack();
    Close();
}

// Brings the run's count to zero by adding its negative: 3 boxes add -3. Repeating it adds 0, so
// several paths may call it in one opening.
void MisteryBoxReward::ForfeitBoxes() {
    if (GameController *game = GameController::Instance)
        game->AddMistery(-game->GetMistery());
}

// Several ways out end here, but handedBack_ lets the results screen check its achievements at
// most once per opening; Init clears the flag for the next one.
void MisteryBoxReward::HandBack() {
    ForfeitBoxes();
    if (handedBack_)
        return;
    handedBack_ = true;
    if (EndGame *results = EndGame::Instance)
        results->CheckAchievement();
}

// Brings back the button that belongs to the current step; before the draw, and once the reward is
// doubled, it shows nothing.
void MisteryBoxReward::ShowButtonByStep() {
    if (step == 1)
        SetShown(btnOpenNowAds, true);
    else if (step == 2 && doubleOffered_ && !doubled_)
        SetShown(btnDoubleReward, true);
}

// Adds one reward to what the player owns. Income is reported to analytics after a real credit, so
// a missing profile or achievement store, or a currency not handled here, returns early and
// reports nothing.
void MisteryBoxReward::SetEarn(Currency currency, int value) {
    PlayerData *profile = PlayerData::Instance;
    auto skipHeader = [this] {
        if (step == 1)
            if (UISupport *ui = UISupport::Instance)
                ui->isPassShowCurrency = true;
    };
    switch (currency) {
    case Currency::GOLD:
        if (!profile)
            return;
        skipHeader();
        profile->SetIntValue("PlayerGold", profile->Gold + value);
        break;
    case Currency::DIAMOND:
        if (!profile)
            return;
        skipHeader();
        profile->SetIntValue("PlayerDiamond", profile->Diamond + value);
        break;
    case Currency::LIVE:
        if (!profile)
            return;
        skipHeader();
        profile->SetIntValue("PlayerLive", profile->Live + value);
        break;
    case Currency::NOTE:
        if (!AchievementData::Instance)
            return;
        // Notes are kept as an achievement counter and not in the profile, so they need no
        // PlayerData and leave the header flag alone.
        AchievementData::SetInt(AchievementType::NOTE_EVENT, AchievementData::GetInt(AchievementType::NOTE_EVENT) + value);
        break;
    default:
        return;
    }
    AnalyticHelper::Currency_Income(currency, "mistery", value);
}

// Purely visual: flies icons from the reward's slot to its header bar and changes no balance,
// since SetEarn has already done that.
void MisteryBoxReward::ShowEarn(Currency currency) {
    UISupport *ui = UISupport::Instance;
    FlatEffect *layer = FlatEffect::Instance;
    if (!ui || !layer)
        return;
    hr::Node *bar = currency == Currency::GOLD      ? ui->goldBar
                    : currency == Currency::DIAMOND ? ui->diamondBar
                    : currency == Currency::LIVE    ? ui->liveBar
                                                    : nullptr;
    if (!bar)
        return; // notes fly nothing
    // The two kinds differ, so the currency alone tells which slot it came from.
    hr::Node *slot = objEarn ? objEarn->Find(currency == earnType1 ? "0" : "1") : nullptr;
    hr::Node *icon = slot ? slot->Find("Icon") : nullptr;
    if (icon) {
        const hr::Camera *camera = GameController::Instance ? GameController::Instance->uiCamera : nullptr;
        // With a UI camera the icon's place is taken through the screen; without one it is
        // converted directly. If the icon is missing, sourcePos keeps its earlier value.
        sourcePos = camera ? FlatEffect::WorldToAnimationPos(camera->WorldToScreenPoint(icon->Position()))
                           : UISupport::ToAnimationPos(*icon);
    }
    if (hr::Node *target = bar->Find("Icon"))
        targetPos = UISupport::ToAnimationPos(*target);
    layer->ReceiveCurrency(targetPos, sourcePos, bar, currency);
}
