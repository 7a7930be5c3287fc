/*
 * Runs the music event's three-step reward popup. Init first ends an event whose time is past and
 * reads the remote steps, destroying the popup if they do not read. It then compares two stored
 * counters, notes collected and steps claimed, to place the bar and to light or dim the claim
 * button. A claim goes through GrantSteps, which stores the steps as claimed and then pays them
 * one by one through Reward. The arrays data, notes and rewards are indexed from 0, while lastEarn
 * and currEarn are counts from 0 to 3.
 */
#include "progression/NoteEventUI.h"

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
#include "platform/services/Json.h"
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
#include <cmath>

namespace {

hr::Node *GiftPart(hr::Node *step, const char *part) {
    hr::Node *gift = step ? step->Find("Gift") : nullptr;
    return gift ? gift->Find(part) : nullptr;
}

void Show(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

void SetText(hr::Text *text, const std::string &value) {
    if (text)
        text->text = value;
}

// A claimed step's gift: the finish mark in place of the box.
void ShowFinished(hr::Node *step) {
    Show(GiftPart(step, "Border"), false);
    Show(GiftPart(step, "Highlight"), false);
    Show(GiftPart(step, "Finish"), true);
    Show(GiftPart(step, "Box"), false);
}

// Null means there is no bar for the icons to fly to; Reward still credits the amount.
hr::Node *BarOf(Currency kind) {
    UISupport *ui = UISupport::Instance;
    if (!ui)
        return nullptr;
    switch (kind) {
    case Currency::GOLD:
        return ui->goldBar;
    case Currency::DIAMOND:
        return ui->diamondBar;
    case Currency::LIVE:
        return ui->liveBar;
    default:
        return nullptr;
    }
}

// The first SongEvent entry whose "path" is `path`; null when there is none or the list does not
// read (logged).
std::optional<hr::Json> SongEventEntry(const std::string &path) {
    hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (!events.is_array()) {
        hr::Log::Warning("NoteEventUI: SongEvent is not a JSON array; no event song is listed");
        return std::nullopt;
    }
    // The match is returned as a copy, because the list it sits in ends with this call.
    for (const hr::Json &entry : events)
        if (entry.is_object() && hr::JsonGet<std::string>(entry, "path").ValueOr("") == path)
            return entry;
    return std::nullopt;
}

std::string Field(const hr::Json &entry, const char *name) { return hr::JsonGet<std::string>(entry, name).ValueOr(""); }

} // namespace

NoteEventUI::NoteEventUI() {
    if (!instance)
        instance = this;
}

NoteEventUI::~NoteEventUI() {
    if (instance == this)
        instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The event's values and state

hr::Result<NoteEventUI::Steps> NoteEventUI::ReadSteps(const std::string &text) {
    // Reading is all or nothing: the first bad value returns an error, steps being numbered from 1
    // in the messages, and Init then keeps the popup closed. A list longer than three is accepted
    // and its later entries are ignored.
    auto doc = hr::ParseJson(text, "NoteEvent");
    if (!doc)
        return hr::MakeError("{}", doc.ErrorMessage());
    if (!doc->is_array() || doc->size() < 3)
        return hr::MakeError("NoteEvent is not an array of three steps");
    Steps steps;
    for (size_t i = 0; i < 3; ++i) {
        const hr::Json &step = (*doc)[i];
        if (!step.is_object())
            return hr::MakeError("step {} is not an object", i + 1);
        auto count = step.find("count");
        // The upper limit keeps the cast within int, and a fraction is cut off: 12.7 becomes 12.
        if (count == step.end() || !count->is_number() || !(count->get<double>() >= 0) || count->get<double>() > 1e9)
            return hr::MakeError("step {}: \"count\" is not a number of 0 or more", i + 1);
        steps[i].count = static_cast<int>(count->get<double>());
        auto earn = step.find("earn");
        if (earn == step.end() || !earn->is_array())
            return hr::MakeError("step {}: \"earn\" is not a list", i + 1);
        for (const hr::Json &reward : *earn) {
            auto type = hr::JsonGet<std::string>(reward, "earnType");
            if (!type)
                return hr::MakeError("step {}: {}", i + 1, type.ErrorMessage());
            std::optional<Currency> kind = CurrencyFromName(*type);
            if (!kind)
                return hr::MakeError("step {}: '{}' is no currency", i + 1, *type);
            auto value = reward.find("earn");
            if (value == reward.end())
                return hr::MakeError("step {}: a {} reward has no \"earn\"", i + 1, *type);
            // A SONG reward carries a path and the others an amount, yet both are stored as text
            // so that one list holds them in order. Reward turns the amount back into a number.
            if (*kind == Currency::SONG) {
                if (!value->is_string())
                    return hr::MakeError("step {}: the SONG reward's \"earn\" is not a path", i + 1);
                steps[i].earn.push_back({*kind, value->get<std::string>()});
                continue;
            }
            if (!value->is_number() || !(value->get<double>() >= 0) || value->get<double>() > 1e9)
                return hr::MakeError("step {}: the {} reward's \"earn\" is not an amount of 0 or more", i + 1, *type);
            steps[i].earn.push_back({*kind, std::to_string(static_cast<int>(value->get<double>()))});
        }
    }
    return steps;
}

int NoteEventUI::StepsReached(const std::array<int, 3> &counts, int n, float &fill) {
    // Each step fills its own share of the bar, whatever its note count. With counts 100, 300 and
    // 600, 200 notes are halfway through the second step, so the fill is kStepShare plus half of
    // it and 1 is returned. Given n of 0 or more, no divisor is zero: a branch is entered with n
    // below its upper count and not below its lower one.
    const auto f = [](int v) { return static_cast<float>(v); };
    const int c1 = counts[0], c2 = counts[1], c3 = counts[2];
    if (n < c1) {
        fill = f(n) * kStepShare / f(c1);
        return 0;
    }
    if (n < c2) {
        fill = f(n - c1) * kStepShare / f(c2 - c1) + kStepShare;
        return 1;
    }
    if (n < c3) {
        fill = f(n - c2) * kStepShare / f(c3 - c2) + kSecondMark;
        return 2;
    }
    // Set to exactly 1 and not summed from shares, because Init compares the fill with 1.0f for
    // equality.
    fill = 1.0f;
    return 3;
}

std::string NoteEventUI::RemainText(double secondsLeft) {
    // Past the end the event is over: the label stops at 0 instead of counting days back.
    const double s = std::max(0.0, std::trunc(secondsLeft));
    // Whole days are counted, and the plural starts at two: 200000 seconds give 2 with DaysLeft,
    // 100000 give 1 with DayLeft, and 3600 give 0 with DayLeft.
    const auto days = static_cast<long long>(s / 86400.0);
    return std::to_string(days) + " " + LocalizationManager::GetString(s >= 172800 ? "DaysLeft" : "DayLeft");
}

void NoteEventUI::EndEventIfOver() {
    // At the very end time the event still runs; it closes once that time is past. Clearing the
    // flag makes later calls return here, so the counters are not reset again while no event runs.
    if (!GSetting::isEventNote || PlayerData::Now() <= GSetting::NoteEventEndTime)
        return;
    hr::Log::Info("NoteEventUI: the music event ended at {}; it closes and its counters start again",
                  GSetting::NoteEventEndTime);
    GSetting::isEventNote = false;
    if (AchievementData::Instance) {
        AchievementData::SetInt(AchievementType::NOTE_EVENT, 0);
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Opening

void NoteEventUI::Init() {
    SettingWindow();
    if (!instance)
        instance = this;
    isEarn = false;
    deactiveColor.a = 0.5f;
    // Must come before the counters are read below, so that notes from an event now over are not
    // shown.
    EndEventIfOver();

    // Read before anything is bound or shown, so a bad value can still destroy the popup without a
    // half-filled window having opened.
    auto steps = ReadSteps(RemoteCfg::GetString(RemoteKey::NoteEvent));
    if (!steps) {
        hr::Log::Error("NoteEventUI::Init: NoteEvent does not read: {}; the event popup stays closed",
                       steps.ErrorMessage());
        node().Destroy();
        return;
    }
    data = *steps;

    const std::string w = "Window/";
    sprFill = Bind<hr::Image>(w + "Progress/Fill");
    objCongratulation = Bind<hr::Node>(w + "Congratulations");
    objDescription = Bind<hr::Node>(w + "Description");
    btnClaim = Bind<hr::Button>(w + "BtnClaim");
    btnDoubleRewards = Bind<hr::Button>(w + "BtnDoubleRewards");
    btnCloseSub = Bind<hr::Button>(w + "0.BtnClose");
    lbStatus = Bind<hr::Text>(w + "Status");
    txtRemainTime = Bind<hr::Text>(w + "RemainTime/Time");
    txtSongName = Bind<hr::Text>(w + "Progress/SongName");
    txtSongName1 = Bind<hr::Text>(w + "Progress/SongName1");
    txtSongAuthor = Bind<hr::Text>(w + "Progress/SongAuthor");
    for (size_t i = 0; i < 3; ++i)
        rewards[i] = Bind<hr::Node>(w + "Progress/Step/" + std::to_string(i + 1));
    if (btnClaim)
        btnClaim->onClick.AddListener(this, [this] { BtnClaim_Click(); });
    if (btnDoubleRewards) {
        btnDoubleRewards->onClick.AddListener(this, [this] {
            // Nothing shows this button; were it shown, its advert would double nothing more
            // than the claim grants.
            SoundManager::Play(SoundKey::CLICK);
            OnAdsDone();
        });
        btnDoubleRewards->node().SetActive(false);
    }
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    // Cleared because ShowPrizeLabels fills one of two layouts, or neither, and the template's own
    // text would show in the rest.
    for (hr::Text *label : {txtSongName, txtSongName1, txtSongAuthor})
        SetText(label, "");
    // The colour of the claim image tells whether there is something to claim, so the image is
    // taken out of the popup's fade and keeps the alpha SetClaimColor gives it.
    if (aniFade && btnClaim)
        if (hr::Image *image = btnClaim->node().GetComponent<hr::Image>())
            std::erase(aniFade->listImage, hr::Ref<hr::Image>(image));

    for (size_t i = 0; i < 3; ++i) {
        notes[i] = data[i].count;
        if (hr::Node *notesLabel = rewards[i] ? rewards[i]->Find("Notes") : nullptr)
            if (hr::Text *text = notesLabel->GetComponent<hr::Text>())
                text->text = std::to_string(notes[i]);
        for (const char *part : {"Border", "Highlight", "Finish"})
            Show(GiftPart(rewards[i], part), false);
    }
    currNote = AchievementData::GetInt(AchievementType::NOTE_EVENT);
    lastEarn = AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN);
    SetText(lbStatus, LocalizationManager::GetString("YouHave") + " " + std::to_string(currNote) + "/" +
                          std::to_string(notes[2]) + " " + LocalizationManager::GetString("notes"));
    // One call yields both the steps reached and, through earnPercent, where the bar will stop. A
    // step reached but not claimed keeps its box.
    currEarn = StepsReached(notes, currNote, earnPercent);
    if (earnPercent > kStepShare && lastEarn >= 1)
        ShowFinished(rewards[0]);
    if (earnPercent > kSecondMark && lastEarn >= 2)
        ShowFinished(rewards[1]);
    if (earnPercent == 1.0f && lastEarn >= 3)
        ShowFinished(rewards[2]);

    LocalizedText *description = objDescription ? objDescription->GetComponent<LocalizedText>() : nullptr;
    // With two steps reached and one claimed there is something to take, so the claim button is
    // lit. With equal counts it is dimmed but still takes clicks, and BtnClaim_Click turns them
    // away.
    if (lastEarn < currEarn) {
        SetClaimColor(activeColor);
        Show(objCongratulation, true);
        if (description)
            description->ChangeKey("NoteEventEarn");
    } else {
        SetClaimColor(deactiveColor);
        if (btnDoubleRewards)
            btnDoubleRewards->node().SetActive(false);
        Show(objCongratulation, false);
        if (description)
            description->ChangeKey("NoteEventNothingEarn");
    }
    SetText(txtRemainTime, RemainText(GSetting::NoteEventEndTime - PlayerData::Now()));
    ShowPrizeLabels();
    ShowPopup();
    StartRoutine(_Open());
}

void NoteEventUI::SetClaimColor(const glm::vec4 &color) {
    if (hr::Image *image = btnClaim ? btnClaim->node().GetComponent<hr::Image>() : nullptr)
        image->color = color;
}

void NoteEventUI::ShowPrizeLabels() {
    std::string prize;
    // The prize is the first SONG reward of the third step. If there is none, or SongEvent does
    // not list it, the labels stay blank and the popup still opens.
    for (const StepReward &reward : data[2].earn)
        if (reward.kind == Currency::SONG) {
            prize = reward.value;
            break;
        }
    if (prize.empty())
        return;
    std::optional<hr::Json> entry = SongEventEntry(prize);
    if (!entry)
        return;
    const std::string author = Field(*entry, "author");
    if (author.empty()) {
        SetText(txtSongName1, Field(*entry, "name"));
    } else {
        SetText(txtSongName, Field(*entry, "name"));
        SetText(txtSongAuthor, author);
    }
}

hr::Routine NoteEventUI::_Open() {
    // The bar starts after the popup's opening move, so its fill from 0 is not lost behind it.
    co_await hr::Seconds{moveTime};
    hr::Routine fill = _FillBar(0.0f, earnPercent, kFillSeconds);
    co_await std::move(fill);
}

hr::Routine NoteEventUI::_FillBar(float start, float end, float duration) {
    if (!sprFill)
        co_return;
    // A zero duration would divide by zero in the loop, so the bar goes straight to its end.
    if (duration <= 0) {
        sprFill->fillAmount = end;
        co_return;
    }
    auto pin = [this](size_t i) { return rewards[i] ? rewards[i]->Find("Pin") : nullptr; };
    for (float t = 0;; t += hr::Time::deltaTime() / duration) {
        if (t >= 1.0f) {
            sprFill->fillAmount = end;
            co_return;
        }
        const float fill = start + (end - start) * std::min(t, 1.0f);
        sprFill->fillAmount = fill;
        // At most one pin is switched on per frame, the lowest first. Once a pin is active its
        // test fails and the chain moves on to the next.
        if (hr::Node *p = pin(0); p && fill >= kStepShare && !p->ActiveSelf())
            p->SetActive(true);
        else if (hr::Node *p2 = pin(1); p2 && fill >= kSecondMark && !p2->ActiveSelf())
            p2->SetActive(true);
        else if (hr::Node *p3 = pin(2); p3 && fill == 1.0f && !p3->ActiveSelf())
            p3->SetActive(true);
        co_await hr::NextFrame{};
    }
}

// ---------------------------------------------------------------------------------------------
// Claims

void NoteEventUI::BtnClaim_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // GrantSteps sets isEarn and it stays set until the next Init, while currEarn is not counted
    // again in an open popup, so one opening pays at most once.
    if (currEarn <= lastEarn || isEarn)
        return;
    GrantSteps(true);
}

void NoteEventUI::OnAdsDone() {
    ++adsDoneCalls;
    // The same gate as the button's, with one more test: a popup that does not hold the instance
    // grants nothing. Passing false below gives the same rewards but leaves out the claim report.
    if (instance != this || isEarn || currEarn <= lastEarn) {
        hr::Log::Warning("NoteEventUI::OnAdsDone: no step waits in an open popup; nothing is granted");
        return;
    }
    GrantSteps(false);
}

void NoteEventUI::GrantSteps(bool claimed) {
    isEarn = true;
    // Kept as locals because lastEarn is overwritten before the loop runs. With 1 claimed and 3
    // reached, a takes 1 and 2, which pays the second and third steps and reports them as 2 and 3.
    const int from = lastEarn;
    const int to = currEarn;
    // The steps are stored claimed before the first credit: whatever the rewards open or end,
    // a step is never paid twice.
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, to);
    lastEarn = to;
    for (int a = from; a < to; ++a) {
        hr::Node *step = rewards[static_cast<size_t>(a)];
        // Without a step node the icons start from the origin; the reward is handed out all the
        // same.
        glm::vec3 source(0.0f);
        if (step)
            source = UISupport::ToAnimationPos(*step);
        for (const StepReward &reward : data[static_cast<size_t>(a)].earn)
            Reward(reward.kind, reward.value, source);
        ShowFinished(step);
        if (claimed)
            AnalyticHelper::ClaimMusicEvent(a + 1);
    }
    SetClaimColor(deactiveColor);
    if (claimed)
        hr::Log::Info("currEarn {}", to);
    // The third step is the last, so claiming it ends the event even if time is left.
    if (to == 3)
        GSetting::isEventNote = false;
    // In the home scene the catalogue is reloaded before the song list is, so that a song just won
    // can appear there.
    if (HomeController *home = HomeController::Instance) {
        if (SongItemData *catalogue = SongItemData::Instance)
            catalogue->LoadData();
        home->LoadSong(true);
        home->LoadChallenge();
    }
}

void NoteEventUI::Reward(Currency kind, const std::string &value, glm::vec3 sourcePos) {
    switch (kind) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE: {
        PlayerData *profile = PlayerData::Instance;
        // The whole text must be a number of 0 or more. "50" gives 50; "50x" leaves a character
        // unread, "-1" is negative, and text that is no number or too large makes stoi throw.
        // These give no amount, so nothing is credited.
        const std::optional<int> amount = [&]() -> std::optional<int> {
            try {
                size_t used = 0;
                const int v = std::stoi(value, &used);
                return used == value.size() && v >= 0 ? std::optional<int>(v) : std::nullopt;
            } catch (const std::exception &) {
                return std::nullopt;
            }
        }();
        if (!profile || !amount) {
            hr::Log::Error("NoteEventUI::Reward: {} '{}' is not credited", CurrencyName(kind), value);
            return;
        }
        if (hr::Node *bar = BarOf(kind)) {
            if (hr::Node *icon = bar->Find("Icon"))
                targetPos = UISupport::ToAnimationPos(*icon);
            if (FlatEffect *layer = FlatEffect::Instance)
                layer->ReceiveCurrency(targetPos, sourcePos, bar, kind);
        }
        // SetIntValue is given the new total, not the gain: 120 gold and a reward of 50 store 170.
        if (kind == Currency::GOLD)
            profile->SetIntValue("PlayerGold", profile->Gold + *amount);
        else if (kind == Currency::DIAMOND)
            profile->SetIntValue("PlayerDiamond", profile->Diamond + *amount);
        else
            profile->SetIntValue("PlayerLive", profile->Live + *amount);
        return;
    }
    case Currency::SONG: {
        // The value must be a listed song and is remembered as the one won, but the song unlocked
        // is the prize record, which supplies the name and path that UnlockEventSong takes.
        const std::optional<Song> &prize = GSetting::EventSongUnlocking;
        if (!SongEventEntry(value) || !prize || prize->Path.empty()) {
            hr::Log::Warning("NoteEventUI::Reward: song '{}' is not a listed event song or there is no prize; "
                             "nothing is won",
                             value);
            return;
        }
        GSetting::NoteEventUnlockSong = value;
        PlayerData *profile = PlayerData::Instance;
        if (!profile)
            return;
        // A prize already held, for example one bought earlier, gives no second unlock and no
        // popup.
        const bool held = std::any_of(profile->UnlockedEventSong.begin(), profile->UnlockedEventSong.end(),
                                      [&](const Song &s) { return s.Path == prize->Path; });
        if (held)
            return;
        profile->UnlockEventSong(prize->Name, prize->Path);
        UISupport::ShowPopup(UISupport::POPUP_UNLOCK_EVENT_SONG, 0);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Closing

void NoteEventUI::BtnCloseSub_Click() {
    Close();
    if (GameController::Instance)
        UISupport::LoadLevel(UISupport::SCENE_HOME);
}
