/*
 * Runs the window of the song challenge: it shows three score milestones, starts the song and pays
 * for the milestones reached. Progress lives in GSetting::CurrentChallenge, where CheckChallenge
 * raises Cap from a run's score and both claim paths raise Earn up to Cap. Init opens the window
 * and LoadData draws the record, starting _Reveal for milestones reached but not yet paid; after a
 * claim LoadData draws it again. Reward amounts come from the remote table with built-in fallbacks
 * and are credited through SetEarn, apart from the routines that animate them. Unlocking the song
 * and doubling a claim wait for a rewarded advert, whose callback carries on later.
 */
#include "progression/ChallengeUI.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/services/Adverts.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "shell/AniFade.h"
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>

namespace {

// The effect's resting state; "ChallengeCap" plays when a milestone is revealed.
constexpr std::string_view kIdleState = "Idle";

// This and the helpers below accept null, so a window made without its parts can run the same code
// as a full one.
void Show(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}
template <class T> void Show(T *component, bool shown) {
    if (component)
        component->node().SetActive(shown);
}

void SetText(hr::Text *text, const std::string &value) {
    if (text)
        text->text = value;
}

void SetFill(hr::Image *image, float fill) {
    if (image)
        image->fillAmount = fill;
}

// Paths are compared exactly. Without a profile the song counts as locked, which leads to the
// advert route.
bool Unlocked(const std::string &path) {
    const PlayerData *profile = PlayerData::Instance;
    return profile && std::find(profile->UnlockedLevel.begin(), profile->UnlockedLevel.end(), path) !=
                          profile->UnlockedLevel.end();
}

// A reward amount as the remote table holds it, or the built-in default when it is below 0 (a
// negative reward would take the player's gold).
int RewardOrDefault(RemoteKey key, int builtIn) {
    // Zero passes as a valid amount; only negative values fall back to the built-in one.
    const int value = RemoteCfg::GetInt(key);
    if (value >= 0)
        return value;
    hr::Log::Warning("ChallengeUI: {} is {}, below 0; the built-in {} is used", RemoteKeyName(key), value, builtIn);
    return builtIn;
}

// The one or two amounts of a ChallengeReward3 text; an error when the text does not read as
// the format says (an array whose element 0, and element 1 when present, are objects with an
// "EarnType" naming a Currency member and an "Earn" number of 0 or more).
hr::Result<std::vector<ChallengeUI::Earn>> ParseReward3(const std::string &text) {
    // For example, [{"EarnType":"GOLD","Earn":50},{"EarnType":"DIAMOND","Earn":5}] gives two
    // amounts, 50 gold and 5 diamonds.
    auto doc = hr::ParseJson(text, "ChallengeReward3");
    if (!doc)
        return hr::MakeError("{}", doc.ErrorMessage());
    // Refusing an empty array means that a successful result holds at least one amount.
    if (!doc->is_array() || doc->empty())
        return hr::MakeError("ChallengeReward3 is not an array with at least one element");
    std::vector<ChallengeUI::Earn> earns;
    // Elements after the second are not looked at, so a mistake in them does not spoil the text.
    for (size_t i = 0; i < std::min<size_t>(doc->size(), 2); ++i) {
        const hr::Json &element = (*doc)[i];
        auto type = hr::JsonGet<std::string>(element, "EarnType");
        if (!type)
            return hr::MakeError("element {}: {}", i, type.ErrorMessage());
        std::optional<Currency> currency = CurrencyFromName(*type);
        if (!currency)
            return hr::MakeError("element {}: '{}' is no currency", i, *type);
        auto earn = element.find("Earn");
        if (earn == element.end() || !earn->is_number())
            return hr::MakeError("element {}: \"Earn\" is not a number", i);
        const double amount = earn->get<double>();
        // Written as a negation so that NaN is refused too. The upper limit keeps the cast within
        // int, and even a doubled 1e9 still fits. The cast drops fractions: 12.9 pays 12.
        if (!(amount >= 0) || amount > 1e9)
            return hr::MakeError("element {}: \"Earn\" {} is out of range", i, amount);
        earns.push_back({*currency, static_cast<int>(amount)});
    }
    return earns;
}

} // namespace

// The first window keeps Instance. One built while another holds it gets a second chance in Awake.
ChallengeUI::ChallengeUI() {
    if (!Instance)
        Instance = this;
}

// Only the holder clears Instance, so an old window's end does not wipe out a newer one that has
// taken over.
ChallengeUI::~ChallengeUI() {
    if (Instance == this)
        Instance = nullptr;
}

void ChallengeUI::Awake() {
    // A scene loaded over the same scene is built while the old window still holds Instance;
    // the old one is gone by the time the new one wakes.
    if (!Instance)
        Instance = this;
    if (!node().Find("Window"))
        return; // a window made in code without its parts: nothing to set up
    SettingWindow();
    // The window's own image is taken out of the fade's list, so the fade no longer handles it.
    if (aniFade && window)
        if (hr::Image *own = window->GetComponent<hr::Image>())
            std::erase(aniFade->listImage, hr::Ref<hr::Image>(own));
    if (!window || !window->Find("Panel"))
        return; // a window made in code: nothing to bind
    state_.bound = true;
    const std::string panel = "Window/Panel/";
    lbDescription = Bind<hr::Text>(panel + "Description");
    lbSongName = Bind<hr::Text>(panel + "SongName");
    sprFill = Bind<hr::Image>(panel + "Fill");
    // The template numbers its milestones from 1 and the arrays count from 0: index 1 binds
    // "Window/Panel/Milestones/2/Point" and its siblings.
    for (size_t i = 0; i < 3; ++i) {
        const std::string m = panel + "Milestones/" + std::to_string(i + 1) + "/";
        sprPoints[i] = Bind<hr::Image>(m + "Point");
        sprEarnStatus[i] = Bind<hr::Image>(m + "EarnStatus");
        aniEarnStatus[i] = Bind<hr::Animator>(m + "Effect");
        lbScores[i] = Bind<hr::Text>(m + "Score");
        lbEarnValues[i] = Bind<hr::Text>(m + "EarnValue");
        objEarn[i] = Bind<hr::Node>(m + "Earn");
        objDone[i] = Bind<hr::Node>(m + "Done");
    }
    btnStartNow = Bind<hr::Button>(panel + "BtnStartNow");
    objAds = Bind<hr::Node>(panel + "BtnStartNow/Ads");
    objNoAds = Bind<hr::Node>(panel + "BtnStartNow/NoAds");
    btnClaim = Bind<hr::Button>(panel + "BtnClaim");
    btnDoubleRewards = Bind<hr::Button>(panel + "BtnDoubleRewards");
    btnCloseSub = Bind<hr::Button>(panel + "BtnCloseSub");
    if (btnStartNow)
        btnStartNow->onClick.AddListener(this, [this] { BtnStartNow_Click(); });
    if (btnClaim)
        btnClaim->onClick.AddListener(this, [this] { BtnClaim_Click(); });
    if (btnDoubleRewards)
        btnDoubleRewards->onClick.AddListener(this, [this] { BtnDoubleRewards_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
}

// The window serves both the home scene and a run. LoadData uses this to offer the start and close
// buttons at home only.
bool ChallengeUI::HomeUp() { return HomeController::Instance != nullptr; }

// ---------------------------------------------------------------------------------------------
// Arithmetic and rewards

std::array<int, 3> ChallengeUI::Milestones(const Song &song, int scoreStep) {
    // With MinChallenge 100, ScoreStep 2 and ChallengeStep 25 the target is 150 and the milestones
    // are 50, 100 and 150. Integer division leaves any remainder to the last step: a target of 100
    // gives 33, 66 and 100.
    const int target = song.MinChallenge + scoreStep * song.ChallengeStep;
    const int first = target / 3;
    return {first, 2 * first, target};
}

int ChallengeUI::Stage(int score, const std::array<int, 3> &milestones) {
    // Without this a target of 0 would count as fully reached at a score of 0.
    if (milestones[2] <= 0)
        return 0;
    // Meeting a milestone exactly counts as reaching it: with 50, 100 and 150, a score of 49 gives
    // 0, 50 gives 1 and 150 gives 3.
    if (score < milestones[0])
        return 0;
    if (score < milestones[1])
        return 1;
    if (score < milestones[2])
        return 2;
    return 3;
}

int ChallengeUI::Reward1() { return RewardOrDefault(RemoteKey::ChallengeReward1, 80); }
int ChallengeUI::Reward2() { return RewardOrDefault(RemoteKey::ChallengeReward2, 100); }

// The remote text is taken whole or not at all: one bad element among the first two drops it in
// favour of the built-in text. The result is empty only when neither reads, so callers must cope
// with no entries.
std::vector<ChallengeUI::Earn> ChallengeUI::Reward3(int multiplier) {
    auto earns = ParseReward3(RemoteCfg::GetString(RemoteKey::ChallengeReward3));
    if (!earns) {
        hr::Log::Warning("ChallengeUI: ChallengeReward3 does not read ({}); the built-in value is used",
                         earns.ErrorMessage());
        earns = ParseReward3(RemoteCfg::GetDefaultString(RemoteKey::ChallengeReward3));
    }
    if (!earns) {
        hr::Log::Error("ChallengeUI: the built-in ChallengeReward3 does not read: {}", earns.ErrorMessage());
        return {};
    }
    // Scaling comes after parsing, so the range check applies to the single amount, not the
    // multiplied one.
    for (Earn &earn : *earns)
        earn.amount *= multiplier;
    return *earns;
}

// Adds up twice the reward of each milestone after fromEarn up to cap, one line per currency. From
// 0 to 3 with rewards 80 and 100 and a third of 50 gold and 5 diamonds, the lines are 460 gold
// (160 + 200 + 100) and 10 diamonds.
std::vector<ChallengeUI::Earn> ChallengeUI::DoubledLines(int fromEarn, int cap) {
    std::vector<Earn> lines;
    // A currency seen before is added to its line, and a new one goes to the end. Gold therefore
    // leads whenever milestone 1 or 2 is in the range.
    auto add = [&lines](Earn earn) {
        for (Earn &line : lines)
            if (line.type == earn.type) {
                line.amount += earn.amount;
                return;
            }
        lines.push_back(earn);
    };
    for (int k = fromEarn + 1; k <= cap; ++k) {
        if (k == 1)
            add({Currency::GOLD, 2 * Reward1()});
        else if (k == 2)
            add({Currency::GOLD, 2 * Reward2()});
        else if (k == 3)
            for (const Earn &earn : Reward3(2))
                add(earn);
    }
    return lines;
}

void ChallengeUI::SetEarn(Currency currency, int amount) {
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("ChallengeUI::SetEarn: no profile; {} {} is not credited", amount, CurrencyName(currency));
        return;
    }
    // Each case writes the new total, not the difference. A currency without a case returns early,
    // so it is neither credited nor reported as income.
    switch (currency) {
    case Currency::GOLD:
        profile->SetIntValue("PlayerGold", profile->Gold + amount);
        break;
    case Currency::DIAMOND:
        profile->SetIntValue("PlayerDiamond", profile->Diamond + amount);
        break;
    case Currency::LIVE:
        profile->SetIntValue("PlayerLive", profile->Live + amount);
        break;
    default:
        return;
    }
    AnalyticHelper::Currency_Income(currency, "challenge", amount);
}

// ---------------------------------------------------------------------------------------------
// Opening and the window's state

void ChallengeUI::Init() {
    FlatEffect *layer = FlatEffect::Instance;
    // Remembered before the snow is hidden; BtnCloseSub_Click reads it to decide whether to switch
    // the snow back on.
    isNeedActiveEffectWhenClose = layer && layer->snowDrop && layer->snowDrop->ActiveSelf();
    if (isNeedActiveEffectWhenClose)
        layer->snowDrop->SetActive(false);
    // Clears the receipt of an earlier doubled claim, which OnDoubleRewardsAdsDone fills in.
    earnType1 = earnType2 = Currency::NONE;
    earnValue1 = earnValue2 = 0;

    const Challenge *challenge = GSetting::CurrentChallenge;
    if (!challenge) {
        hr::Log::Warning("ChallengeUI::Init: there is no challenge today; the window stays closed");
        return;
    }
    std::optional<Song> song = SongItemData::GetSongByPath(challenge->Path);
    if (!song) {
        hr::Log::Warning("ChallengeUI::Init: challenge song '{}' is not in the catalogue; the window stays closed",
                         challenge->Path);
        return;
    }
    // Kept as a copy because the start button and the advert's callback use the song after this
    // call has ended.
    currSong = *song;
    // A timed close of an earlier claim must not close this opening.
    StopRoutine(state_.timedClose);
    const std::array<int, 3> m = Milestones(currSong, challenge->ScoreStep);
    cap1 = m[0];
    cap2 = m[1];
    cap3 = m[2];
    for (size_t i = 0; i < 3; ++i)
        SetText(lbScores[i], std::to_string(m[i]));
    SetText(lbSongName, currSong.Name);
    SetText(lbEarnValues[0], std::to_string(Reward1()));
    SetText(lbEarnValues[1], std::to_string(Reward2()));
    SettingWindow();
    // Shown before LoadData, which starts the reveal only while this component is active and
    // enabled.
    ShowUI();
    LoadData();
    // LoadData has just decided whether the start button shows, so its marks are chosen
    // afterwards. The advert mark stands for a locked song, since pressing start will then play an
    // advert.
    if (btnStartNow && btnStartNow->node().ActiveSelf()) {
        const bool unlocked = Unlocked(currSong.Path);
        Show(objNoAds, unlocked);
        Show(objAds, !unlocked);
    }
}

// Takes the view back to nothing shown, including whatever a stopped reveal left half drawn.
void ChallengeUI::ResetView() {
    SetFill(sprFill, 0);
    for (size_t i = 0; i < 3; ++i) {
        Show(sprPoints[i], false);
        Show(sprEarnStatus[i], false);
        if (hr::Animator *effect = aniEarnStatus[i]) {
            effect->node().SetActive(false);
            // The effect is rewound to its resting state so it does not come back on its last
            // frame. The state is looked up first because a controller may lack it.
            if (effect->controller && effect->controller->FindState(kIdleState))
                effect->Play(kIdleState, 0.0f);
        }
        Show(objEarn[i], false);
        Show(objDone[i], false);
    }
}

// A label with a LocalizedText gets the key, so that component stays in charge of its text; any
// other label gets the translated string directly.
void ChallengeUI::SetDescription(const std::string &key) {
    if (!lbDescription)
        return;
    if (LocalizedText *label = lbDescription->node().GetComponent<LocalizedText>())
        label->ChangeKey(key);
    else
        lbDescription->text = LocalizationManager::GetString(key);
}

// k runs from 1 to 3. A k of 0 would wrap to a huge index, because the index is unsigned. A
// claimed milestone shows its point, status and done mark; an unclaimed one shows just its reward.
void ChallengeUI::ShowMilestone(int k, bool claimed) {
    const auto i = static_cast<size_t>(k - 1);
    Show(objDone[i], claimed);
    Show(sprEarnStatus[i], claimed);
    Show(sprPoints[i], claimed);
    Show(objEarn[i], !claimed);
}

void ChallengeUI::LoadData() {
    // Stopped before the reset, otherwise a running reveal would go on drawing old milestones over
    // the new view.
    StopRoutine(state_.reveal);
    ResetView();
    const Challenge *record = GSetting::CurrentChallenge;
    if (!record)
        return;
    const bool home = HomeUp();
    Show(btnCloseSub, home);
    // The invitation to start appears only at home with no milestone reached. During a run even a
    // Cap of 0 gets the result view below.
    if (record->Cap == 0 && home) {
        SetDescription("ChallengeStart");
        Show(btnStartNow, true);
        Show(btnClaim, false);
        Show(btnDoubleRewards, false);
        for (hr::Node *earn : objEarn)
            Show(earn, true);
        return;
    }
    SetDescription("ChallengeWin");
    // With Earn 1 and Cap 3 the claim buttons show and milestones 2 and 3 are revealed. With both
    // at 1 there is nothing to claim, so at home the start button returns. With both at 3 neither
    // kind of button shows.
    const bool toClaim = record->Earn < record->Cap;
    const bool allClaimed = record->Cap == 3 && record->Earn == 3;
    Show(btnStartNow, !toClaim && !allClaimed && home);
    Show(btnClaim, toClaim);
    Show(btnDoubleRewards, toClaim);
    for (int k = 1; k <= 3; ++k)
        ShowMilestone(k, k <= record->Earn);
    // The first milestone sits at the bar's start, the second at its middle and the third at its
    // end, so Earn 0 and 1 give 0, 2 gives 0.5 and 3 gives 1.
    SetFill(sprFill, std::max(0.0f, 0.5f * static_cast<float>(record->Earn - 1)));
    if (toClaim && IsActiveAndEnabled())
        state_.reveal = StartRoutine(_Reveal(record->Earn, record->Cap));
}

// Draws the milestones from earn + 1 to cap one after another. Both numbers are copies taken at
// the start, and the routine changes the view only, not the record.
hr::Routine ChallengeUI::_Reveal(int earn, int cap) {
    co_await hr::Seconds{kRevealDelaySeconds};
    for (int k = earn + 1; k <= cap; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        // The first milestone needs no filling, as it lies at the empty end of the bar. The second
        // fills it to half and the third to the end, each from where the bar stands.
        if (k > 1 && sprFill) {
            const float from = sprFill->fillAmount;
            const float to = k == 2 ? 0.5f : 1.0f;
            for (float t = 0; t < 1.0f; t += hr::Time::deltaTime() / kFillSeconds) {
                SetFill(sprFill, from + (to - from) * t);
                co_await hr::NextFrame{};
            }
            // The loop ends once t passes 1 without drawing that last step, so the exact end value
            // is written here.
            SetFill(sprFill, to);
        }
        Show(sprPoints[i], true);
        // The completion sound plays only when the third milestone is revealed during a run, not
        // when the window is opened at home.
        if (k == 3 && GameController::Instance)
            SoundManager::Play(SoundKey::CHALLENGE_COMPLETE);
        if (hr::Animator *effect = aniEarnStatus[i]) {
            effect->node().SetActive(true);
            if (effect->controller)
                effect->Play("ChallengeCap");
        }
        co_await hr::Seconds{kMarkDelaySeconds};
        Show(objEarn[i], true);
        Show(sprEarnStatus[i], true);
        // The mark delay has already been waited, so it is taken off here; from one milestone's
        // point to the start of the next step is kRevealGapSeconds in total. After the last one
        // there is nothing to wait for.
        if (k < cap)
            co_await hr::Seconds{kRevealGapSeconds - kMarkDelaySeconds};
    }
}

// ---------------------------------------------------------------------------------------------
// A run of the challenge song

void ChallengeUI::CheckChallenge(int score, bool isResult) {
    // Scores of other songs are ignored: the record changes only when the selected song is the
    // challenge's own.
    Challenge *record = GSetting::CurrentChallenge;
    if (!record || record->Path != GSetting::SelectedPath)
        return;
    std::optional<Song> song = SongItemData::GetSongByPath(record->Path);
    if (!song) {
        hr::Log::Warning("ChallengeUI::CheckChallenge: challenge song '{}' is not in the catalogue", record->Path);
        return;
    }
    currSong = *song;
    const std::array<int, 3> m = Milestones(currSong, record->ScoreStep);
    cap1 = m[0];
    cap2 = m[1];
    cap3 = m[2];
    if (m[2] <= 0)
        hr::Log::Warning("ChallengeUI::CheckChallenge: '{}' has a target of {}; no milestone is reached", record->Path,
                         m[2]);
    // Cap can rise but not fall: with Cap 2, a run that reaches only milestone 1 leaves it at 2.
    // This also keeps Earn from ending up above Cap.
    record->Cap = std::max(record->Cap, Stage(score, m));
    if (record->Cap == 3)
        record->IsDone = true;
    // Saved on every call that gets this far, also during a run, so a milestone does not depend on
    // the result call to be stored.
    if (PlayerData *profile = PlayerData::Instance)
        profile->SaveChallenged();
    // The event goes out only with a run's result, and only while some reached milestone is
    // unclaimed.
    if (isResult && record->Earn != record->Cap)
        AnalyticHelper::ChallengeResult(currSong.Name, record->Cap);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void ChallengeUI::BtnStartNow_Click() {
    AnalyticHelper::ChallengePlayClick();
    AnalyticHelper::Button_Click("challenge_start");
    SoundManager::Play(SoundKey::CLICK);
    // An unlocked song starts at once; a locked one has to be earned with a rewarded advert first.
    if (Unlocked(currSong.Path)) {
        if (HomeController *home = HomeController::Instance)
            home->PlaySong(currSong.Path, true);
        Close();
        return;
    }
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("ChallengeUI: no advert service; '{}' cannot be unlocked by advert", currSong.Path);
        return;
    }
    // Set before the advert is asked for, because UnSong ignores a completed advert unless an
    // unlock is awaited.
    isWaitAdsUnlock = true;
    // The window may be destroyed while the advert plays, so the callback holds a reference it can
    // test.
    hr::Ref<ChallengeUI> self(this);
    adverts->ShowRewarded([self](bool completed, const std::string &advertiser) {
        if (ChallengeUI *challenge = self.Get())
            challenge->UnSong(completed, advertiser);
    });
}

void ChallengeUI::UnSong(bool completed, const std::string &advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    if (completed && isWaitAdsUnlock)
        OnUnlockLevelDone();
}

void ChallengeUI::OnUnlockLevelDone() {
    hr::Log::Info("OnUnlockLevelDone");
    ++unlockLevelDoneCalls;
    // Cleared before the unlock, so a second completion report for the same advert does not unlock
    // or count again.
    isWaitAdsUnlock = false;
    // The path stays empty until Init or CheckChallenge has found a song, and then there is
    // nothing to unlock.
    if (currSong.Path.empty())
        return;
    // The unlock is stored before PlaySong is called, so the song is already the player's when it
    // starts.
    if (PlayerData *profile = PlayerData::Instance)
        profile->UnlockLevel(currSong.Path);
    if (AchievementData::Instance)
        AchievementData::SetInt(AchievementType::UNLOCK_SONG_BY_ADS,
                                AchievementData::GetInt(AchievementType::UNLOCK_SONG_BY_ADS) + 1);
    AnalyticHelper::Item_Buy(currSong.Name, "SONG", 0, Currency::ADS);
    if (HomeController *home = HomeController::Instance)
        home->PlaySong(currSong.Path, true);
    Close();
}

void ChallengeUI::BtnClaim_Click() {
    AnalyticHelper::Button_Click("challenge_claim");
    Challenge *record = GSetting::CurrentChallenge;
    // With nothing unpaid a press does nothing, which also covers a second press after a claim.
    if (!record || record->Earn >= record->Cap)
        return;
    const int fromEarn = record->Earn;
    const int cap = record->Cap;
    // Rewards are read before anything is written: a value that does not read has already
    // fallen back to its default here.
    const int gold1 = Reward1();
    const int gold2 = Reward2();
    // The third reward is read only when cap is 3, the one case in which the loop below reaches
    // it.
    const std::vector<Earn> third = cap == 3 ? Reward3(1) : std::vector<Earn>{};
    // Marked as paid and saved before any credit, so a repeated claim finds Earn equal to Cap and
    // cannot pay twice.
    record->Earn = cap;
    if (PlayerData *profile = PlayerData::Instance)
        profile->SaveChallenged();
    UISupport *ui = UISupport::Instance;
    // Pays each milestone after the last claimed one: with Earn 1 and Cap 3, the second amount in
    // gold and then the third reward's entries.
    for (int k = fromEarn + 1; k <= cap; ++k) {
        if (k == 3) {
            if (ui)
                ui->isPassShowCurrency = true;
            for (const Earn &earn : third)
                SetEarn(earn.type, earn.amount);
        } else {
            if (ui)
                ui->isPassShowCurrency = true;
            SetEarn(Currency::GOLD, k == 1 ? gold1 : gold2);
        }
    }
    // Earn now equals Cap, so this hides both claim buttons and draws the paid milestones as
    // claimed.
    LoadData();
    state_.grants = StartRoutine(_ShowGrants(fromEarn, cap));
    // The close leaves room for each grant and one gap more: from 0 to 2 the grants start at 0 and
    // 1 gaps and the window closes after 3. Once the third milestone is paid no close is timed.
    if (cap < 3)
        state_.timedClose = StartRoutine(_CloseAfter(kGrantGapSeconds * static_cast<float>(cap - fromEarn + 1)));
}

// Shows what BtnClaim_Click has already credited, so cutting it short costs the player nothing.
// The first grant starts at once and each later one a gap after the one before.
hr::Routine ChallengeUI::_ShowGrants(int fromEarn, int cap) {
    for (int k = fromEarn + 1; k <= cap; ++k) {
        if (k > fromEarn + 1)
            co_await hr::Seconds{kGrantGapSeconds};
        SoundManager::Play(SoundKey::BUY);
        UISupport *ui = UISupport::Instance;
        if (k == 3) {
            const std::vector<Earn> third = Reward3(1);
            if (third.empty())
                continue;
            // A third reward with a single entry passes a default Earn as its second line.
            const Earn second = third.size() > 1 ? third[1] : Earn{};
            UISupport::ShowReceiveCurrency(third[0].type, third[0].amount, 3, second.type, second.amount, 2);
            continue;
        }
        hr::Image *from = sprEarnStatus[static_cast<size_t>(k - 1)];
        // A missing part skips the flying icon for this milestone only; the gold is already in the
        // profile.
        if (!ui || !ui->goldBar || !from)
            continue;
        ui->sourcePos = UISupport::ToAnimationPos(from->node());
        if (hr::Node *icon = ui->goldBar->Find("Icon"))
            ui->targetPos = UISupport::ToAnimationPos(*icon);
        if (FlatEffect *layer = FlatEffect::Instance)
            layer->ReceiveCurrency(ui->targetPos, ui->sourcePos, ui->goldBar, Currency::GOLD);
    }
}

hr::Routine ChallengeUI::_CloseAfter(float seconds) {
    co_await hr::Seconds{seconds};
    // The player may have closed the window by hand during the wait.
    if (IsShown())
        Close();
}

void ChallengeUI::BtnDoubleRewards_Click() {
    AnalyticHelper::Button_Click("challenge_double");
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("ChallengeUI: no advert service; the claim cannot be doubled");
        return;
    }
    // Nothing in the record changes until the advert has been completed, so the plain claim stays
    // open if it is not.
    hr::Ref<ChallengeUI> self(this);
    adverts->ShowRewarded([self](bool completed, const std::string &advertiser) {
        if (ChallengeUI *challenge = self.Get())
            challenge->x2ch(completed, advertiser);
    });
}

void ChallengeUI::x2ch(bool completed, const std::string &advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    // An advert that was not completed grants nothing and leaves the milestones claimable.
    if (completed)
        OnDoubleRewardsAdsDone();
}

void ChallengeUI::OnDoubleRewardsAdsDone() {
    ++doubleRewardsAdsDoneCalls;
    Challenge *record = GSetting::CurrentChallenge;
    // Checked again because the window may have been closed, or the milestones claimed, while the
    // advert played.
    if (!IsShown() || !record || record->Earn >= record->Cap) {
        hr::Log::Warning("ChallengeUI::OnDoubleRewardsAdsDone: the window is closed or nothing is claimable; "
                         "nothing is granted");
        return;
    }
    AnalyticHelper::ChallengeDoubleClick();
    // Worked out before Earn is raised; afterwards the range would be empty and nothing would be
    // paid.
    const std::vector<Earn> lines = DoubledLines(record->Earn, record->Cap);
    record->Earn = record->Cap;
    if (PlayerData *profile = PlayerData::Instance)
        profile->SaveChallenged();
    UISupport *ui = UISupport::Instance;
    // Every line is credited, including a third one that the receipt has no room for.
    for (const Earn &line : lines) {
        if (ui)
            ui->isPassShowCurrency = true;
        SetEarn(line.type, line.amount);
    }
    const Earn first = lines.size() > 0 ? lines[0] : Earn{};
    const Earn second = lines.size() > 1 ? lines[1] : Earn{};
    earnType1 = first.type;
    earnValue1 = first.amount;
    earnType2 = second.type;
    earnValue2 = second.amount;
    // Three lines come about when gold from the first milestones is joined by a third reward of
    // two other currencies, such as diamonds and lives.
    if (lines.size() > 2)
        hr::Log::Info("ChallengeUI: the doubled claim also paid {} {} (the receipt shows two lines)", lines[2].amount,
                      CurrencyName(lines[2].type));
    LoadData();
    // A close still pending from an earlier plain claim would otherwise take the window away under
    // the receipt.
    StopRoutine(state_.timedClose);
    UISupport::ShowReceiveCurrency(first.type, first.amount, 2, second.type, second.amount, 2);
}

void ChallengeUI::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // The layer is looked up again here and not kept from Init, so one destroyed in the meantime
    // is not touched.
    if (isNeedActiveEffectWhenClose)
        if (FlatEffect *layer = FlatEffect::Instance; layer && layer->snowDrop)
            layer->snowDrop->SetActive(true);
    Close();
}
