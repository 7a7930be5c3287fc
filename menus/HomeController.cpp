#include "menus/HomeController.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Device.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "shell/RateUs.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <array>
#include <optional>

HomeController *HomeController::Instance = nullptr;

namespace {

using Version = std::array<int, 4>;

// major.minor[.build[.revision]], each a whole number of at most 9 digits; missing parts are 0.
std::optional<Version> ParseVersion(std::string_view text) {
    Version parts{};
    size_t count = 0;
    while (true) {
        const size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        if (count == parts.size() || part.empty() || part.size() > 9 ||
            part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        parts[count++] = *hr::ParseInt(part);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    if (count < 2)
        return std::nullopt;
    return parts;
}

} // namespace

HomeController::HomeController() {
    if (!Instance)
        Instance = this;
}

HomeController::~HomeController() {
    if (Instance == this)
        Instance = nullptr;
}

void HomeController::Awake() {
    // A home scene loaded over a home scene is built while the old one still holds Instance; the
    // old one is gone by the time the new one wakes.
    if (!Instance)
        Instance = this;
    homeTrans = Bind<hr::Node>("HomePanel");
    shopTrans = Bind<hr::Node>("ShopPanel");
    settingTrans = Bind<hr::Node>("SettingPanel");
    currentCenter = homeTrans;
    btnPlay = Bind<hr::Button>("HomePanel/BtnPlay");
    if (btnPlay)
        btnPlay->onClick.AddListener(this, [this] { BtnPlay_Click(); });
}

void HomeController::Start() {
    if (Instance != this)
        return;
    hr::Engine::Get().SetTargetFrameRate(45);
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY,
                            AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) + 1);
    UISupport::ShowHeader(true);
    UISupport::LoadLevelDone();
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance; music && music->IsPlaying())
        music->PauseMusic();
    UISupport::ShowCurrency();
    AchievementData::SetCanShow(true);
    RateUs::CheckAndOpenRate();
    if (RemoteCfg::GetInt(RemoteKey::ForceUpdate) != 0 && GSetting::IsCanShowForceUpdate && IsNewVersion()) {
        GSetting::IsCanShowForceUpdate = false;
        UISupport::ShowPopup(UISupport::POPUP_FORCE_UPDATE, 0.0f);
    }
}

bool HomeController::IsNewVersion() {
    const std::optional<Version> latest = ParseVersion(RemoteCfg::GetString(RemoteKey::LastVersion));
    if (!latest)
        return false;
    hr::Device *device = hr::Services::Get().device;
    // An application version that does not read is never called old.
    const std::optional<Version> own = ParseVersion(device ? device->ApplicationVersion() : std::string());
    return own && *latest > *own;
}

void HomeController::LoadChallenge() { ++loadChallengeCalls; }

void HomeController::BtnHome_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("home_home");
    if (!homeTrans || currentCenter == homeTrans)
        return;
    if (currentCenter)
        UISupport::MoveToPos(currentCenter, currentCenter == shopTrans ? GSetting::LeftPos : GSetting::RightPos,
                             kPanelMoveSeconds);
    UISupport::MoveToPos(homeTrans, glm::vec3(0.0f), kPanelMoveSeconds);
    currentCenter = homeTrans;
}

void HomeController::BtnPlay_Click() {
    SoundManager::Play(SoundKey::CLICK);
    PlaySong(GSetting::FirstSong, true);
}

void HomeController::PlaySong(std::string_view songPath, bool isWasteLive) {
    if (UISupport::IsChangingScene()) {
        hr::Log::Info("HomeController::PlaySong: '{}' waits: a scene change is under way", songPath);
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    HR_CHECK_VOID(profile, "HomeController::PlaySong: no profile is loaded");
    bool livesFree = profile->IsVIP || profile->isInfiniteLive();
    if (isWasteLive && !livesFree && profile->Live <= 0) {
        PremiumShop::Init(ShopType::NONE, Currency::LIVE);
        return;
    }
    AchievementData::SetCanShow(false);
    // Only a play that costs a life takes one; SetIntValue also refuses it while lives are free.
    if (isWasteLive)
        profile->SetIntValue(ConfigString::PlayerLive, profile->Live - 1);

    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    GSetting::SelectedId = 0;
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i) {
        if (GSetting::ListSong[i].Path == songPath) {
            GSetting::SelectedId = static_cast<int>(i);
            break;
        }
    }
    GSetting::SelectedPath = std::string(songPath);
    GSetting::AllFileObject.clear();
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SmoothStop(0.5f);
    profile->SetLastSongId(songPath);
    AchievementData::SetInt(AchievementType::SONG_START, AchievementData::GetInt(AchievementType::SONG_START) + 1);
    UISupport::LoadLevel(UISupport::SCENE_GAME);
}
