/*
 * Builds the rate prompt, keeps the player's answer as a number in the preferences and decides
 * from it whether to ask again. Init hides the header and wires three buttons; their handlers each
 * play the click, bring the header back, store the new number and close. CheckAndOpenRate reads
 * that number later, before it looks at plays and score.
 */
#include "shell/RateUs.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/LocalizationManager.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

RateUs *RateUs::instance = nullptr;

namespace {

int ReadRateLater() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    // With no preferences store the answer reads as 0, the same as for a player who never
    // answered.
    return prefs ? prefs->GetInt(RateUs::kRateLaterKey, 0) : 0;
}

void WriteRateLater(int value) {
    if (hr::Preferences *prefs = hr::Services::Get().preferences)
        prefs->SetInt(RateUs::kRateLaterKey, value);
    else
        hr::Log::Error("RateUs: no preferences store; \"{}\" = {} is not kept", RateUs::kRateLaterKey, value);
}

} // namespace

RateUs::~RateUs() {
    if (instance == this)
        instance = nullptr;
}

void RateUs::Init() {
    if (!instance)
        instance = this;
    SettingWindow();
    lbMessage = Bind<hr::Text>("Window/Message");
    if (lbMessage)
        lbMessage->text =
            LocalizationManager::GetString("RATE_US_TEXT_1") + "\n" + LocalizationManager::GetString("RATE_US_TEXT_2");
    btnRateNow = Bind<hr::Button>("Window/BtnYes");
    btnRateLater = Bind<hr::Button>("Window/BtnNo");
    btnDontAsk = Bind<hr::Button>("Window/DontAsk");
    if (btnRateNow)
        btnRateNow->onClick.AddListener(this, [this] { Rate(); });
    if (btnRateLater)
        btnRateLater->onClick.AddListener(this, [this] { RateLater(); });
    if (btnDontAsk)
        btnDontAsk->onClick.AddListener(this, [this] { DontAsk(); });
    UISupport::ShowHeader(false);
    ShowPopup();
}

void RateUs::Rate() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowHeader(true);
    Open_RateUs();
    Close();
}

void RateUs::Open_RateUs() {
    const std::string url = UISupport::GetAppUrl();
    hr::Device *device = hr::Services::Get().device;
    if (!url.empty() && device)
        device->OpenUrl(url);
    // Stored whether or not a page could be opened, so one press ends the prompting.
    WriteRateLater(kNeverAgain);
    AnalyticHelper::Button_Click("rate_us");
}

void RateUs::RateLater() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowHeader(true);
    // The first press turns 0 into 1, which leaves one more prompt at the second score; the next
    // turns 1 into 2, which CheckAndOpenRate refuses.
    WriteRateLater(ReadRateLater() + 1);
    Close();
}

void RateUs::DontAsk() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowHeader(true);
    WriteRateLater(kNeverAgain);
    Close();
}

void RateUs::CheckAndOpenRate() {
    const int later = ReadRateLater();
    if (later != 0 && later != 1)
        return;
    // A play count equal to the configured number is enough.
    if (AchievementData::GetInt(AchievementType::PLAY_COUNT) < RemoteCfg::GetInt(RemoteKey::RateAtPlayCount))
        return;
    const int score = AchievementData::GetInt(AchievementType::GET_SCORE);
    // The score must be strictly higher: with a threshold of 50, a score of 50 does not prompt and
    // 51 does.
    if ((later == 0 && score > RemoteCfg::GetInt(RemoteKey::RateAtScore)) ||
        (later == 1 && score > RemoteCfg::GetInt(RemoteKey::RateAtSecondScore)))
        UISupport::ShowPopup(UISupport::POPUP_RATE_US, 0.0f);
}
