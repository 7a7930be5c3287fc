#include "menus/HomeController.h"

#include "core/AchievementData.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "platform/engine/Check.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SuperpoweredSDK.h"

HomeController *HomeController::Instance = nullptr;

HomeController::HomeController() {
    if (!Instance)
        Instance = this;
}

HomeController::~HomeController() {
    if (Instance == this)
        Instance = nullptr;
}

void HomeController::LoadChallenge() { ++loadChallengeCalls; }

void HomeController::PlaySong(std::string_view songPath, bool isWasteLive) {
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
    UISupport::LoadLevel("2.Game");
}
