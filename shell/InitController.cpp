/*
 * Runs the launch as a set of waits polled from Update. Awake fills the global settings and starts
 * either the content-list request or the remote configuration wait, and a successful list leads
 * into that same wait. When the wait ends the profile is loaded, and Update then watches the three
 * loaded flags until it can open the launch gate. The gate hands over to the _Splash routine,
 * which ends in a scene load. A second controller returns early from Awake, Start and Update, so
 * just the registered one drives the launch.
 */
#include "shell/InitController.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "shell/ContentSourceSwitch.h"
#include "shell/UISupport.h"
#include "songs/PelContentTool.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileDownloader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string_view>

InitController *InitController::Instance = nullptr;

namespace {

constexpr std::string_view kSongsFolder = "Songs";
// Switches the image's whole node. A null image is ignored, so a scene without the "Logo" child
// still plays through the launch.
void ShowImage(hr::Image *image, bool shown) {
    if (image)
        image->node().SetActive(shown);
}

} // namespace

// The first controller constructed takes the slot. Claiming it here rather than in Awake lets
// Awake recognise a second one by a plain comparison.
InitController::InitController() {
    if (!Instance)
        Instance = this;
}

// Destroying a second controller must leave the first one registered, hence the comparison before
// clearing.
InitController::~InitController() {
    if (Instance == this)
        Instance = nullptr;
}

// Each read passes the field's present value as the fallback, so the defaults stay in one place,
// the class declaration.
void InitController::ReadTemplate(InitController &c, hr::PropertyReader &p) {
    c.isRelease = p.Bool("isRelease", c.isRelease);
    c.isTest = p.Bool("isTest", c.isTest);
    c.isTestRemote = p.Bool("isTestRemote", c.isTestRemote);
    c.isDisableEndlessMode = p.Bool("isDisableEndlessMode", c.isDisableEndlessMode);
    c.isGodMode = p.Bool("isGodMode", c.isGodMode);
    c.isUseContentTool = p.Bool("isUseContentTool", c.isUseContentTool);
    c.isActiveFacebook = p.Bool("isActiveFacebook", c.isActiveFacebook);
    c.isShowTimeInRoad = p.Bool("isShowTimeInRoad", c.isShowTimeInRoad);
    c.isForScreenRecord = p.Bool("isForScreenRecord", c.isForScreenRecord);
    c.isActiveCameraRadius = p.Bool("isActiveCameraRadius", c.isActiveCameraRadius);
    c.isActiveSplineRemote = p.Bool("isActiveSplineRemote", c.isActiveSplineRemote);
    c.isActiveAds = p.Bool("isActiveAds", c.isActiveAds);
    c.isActiveNoteEvent = p.Bool("isActiveNoteEvent", c.isActiveNoteEvent);
    c.maxThemeId = p.Int("maxThemeId", c.maxThemeId);
    c.isActiveTouchTip = p.Bool("isActiveTouchTip", c.isActiveTouchTip);
    c.isActiveLOD = p.Bool("isActiveLOD", c.isActiveLOD);
    c.isActiveBunnyEar = p.Bool("isActiveBunnyEar", c.isActiveBunnyEar);
    c.isActiveCgRecord = p.Bool("isActiveCgRecord", c.isActiveCgRecord);
    // The sprite is loaded only if the template names one and a resource system exists. Otherwise
    // the pointer stays as it was, and Awake leaves the picture of "LoadingBg" alone when it is
    // null.
    if (p.Has("loadingSpr") && hr::Resources::Current())
        c.loadingSpr = hr::Resources::Load<hr::Sprite>(p.String("loadingSpr"));
}

// Two of these copies are provisional: Update overwrites IsDisableEndlessMode and
// IsActiveNoteEvent once the remote configuration has loaded. After a timed-out wait the
// template's values stand.
void InitController::CopyBuildSwitches() const {
    GSetting::IsRelease = isRelease;
    GSetting::IsTest = isTest;
    GSetting::IsTestRemote = isTestRemote;
    GSetting::IsDisableEndlessMode = isDisableEndlessMode;
    GSetting::IsGodMode = isGodMode;
    GSetting::IsUseContentTool = isUseContentTool;
    // Content tool mode forces this switch off, whatever the template says.
    GSetting::IsActiveFacebook = isActiveFacebook && !isUseContentTool;
    GSetting::IsShowTimeInRoad = isShowTimeInRoad;
    GSetting::IsForScreenRecord = isForScreenRecord;
    GSetting::IsActiveCameraRadius = isActiveCameraRadius;
    GSetting::IsActiveSplineRemote = isActiveSplineRemote;
    GSetting::IsActiveAds = isActiveAds;
    GSetting::IsActiveNoteEvent = isActiveNoteEvent;
    GSetting::MaxThemeId = maxThemeId;
    GSetting::IsActiveTouchTip = isActiveTouchTip;
    GSetting::IsActiveLOD = isActiveLOD;
    GSetting::IsActiveBunnyEar = isActiveBunnyEar;
    GSetting::IsActiveCgRecord = isActiveCgRecord;
}

// Converts a pixel size into canvas units with the height fixed at 1920. A 1440 x 2960 screen
// gives 1440 / 2960 * 1920 = 934.05, cut to a width of 934, a WidthRatio of about 0.865 and a
// ScreenRatio of about 2.06. A 1080 x 1920 screen gives 1080 and exactly 1.
void InitController::SetScreenMetrics(int widthPixels, int heightPixels) {
    // Besides being meaningless, a zero height would make the width division below infinite.
    if (widthPixels < 1 || heightPixels < 1) {
        hr::Log::Warning("InitController: screen of {} x {} pixels; measuring against the design canvas", widthPixels,
                         heightPixels);
        widthPixels = hr::Screen::kDefaultWidth;
        heightPixels = hr::Screen::kDefaultHeight;
    }
    const float w = static_cast<float>(widthPixels);
    const float h = static_cast<float>(heightPixels);
    GSetting::ScreenHeight = 1920;
    GSetting::ScreenWidth = std::trunc(w / h * 1920.0f);
    GSetting::WidthRatio = GSetting::ScreenWidth / 1080.0f;
    // Taken from the raw pixels, so the truncation of ScreenWidth does not affect it.
    GSetting::ScreenRatio = h / w;
    // Positions one full canvas height above and below, and two canvas widths to either side. They
    // do not depend on the device; popups use TopPos as their place out of view.
    GSetting::LeftPos = {-2160, 0, 0};
    GSetting::RightPos = {2160, 0, 0};
    GSetting::TopPos = {0, 1920, 0};
    GSetting::BottomPos = {0, -1920, 0};
}

void InitController::Awake() {
    if (Instance != this) {
        hr::Log::Warning("InitController: a second launch controller on '{}' does nothing", node().Path());
        return;
    }
    CopyBuildSwitches();
    GSetting::Init();
    const hr::Screen &screen = hr::Screen::Current();
    SetScreenMetrics(screen.Width(), screen.Height());
    hr::Log::Info("ScreenWidth: {}", GSetting::ScreenWidth);
    hr::Log::Info("WidthRatio: {}", GSetting::WidthRatio);
    hr::Log::Info("Screen Ratio: {}", GSetting::ScreenRatio);
    hr::Files *files = hr::Services::Get().files;
    hr::Log::Info("{}", files ? files->DataFolder() : std::string("(no data folder)"));

    sprLoadingBg = Bind<hr::Image>("LoadingBg");
    sprLoading = Bind<hr::Image>("Logo");
    if (sprLoadingBg && loadingSpr)
        sprLoadingBg->sprite = loadingSpr;
    // The logo stays hidden until _Splash blinks it.
    ShowImage(sprLoading, false);

    MakeSongFolder();

    // In content tool mode the remote configuration wait is put off until the song list arrives;
    // OnContentListLoaded starts it.
    if (GSetting::IsUseContentTool) {
        ContentSourceSwitch::InitContentTool();
        // The timer is armed before the request goes out, so an answer delivered during the call
        // can still switch it off.
        contentTimer = 0;
        isContentTimerCount = true;
        RequestContentList();
    } else {
        StartRemoteConfigWait();
    }
}

// Failure here does not stop the launch. A full disk also gets a notice, while other errors are
// only logged.
void InitController::MakeSongFolder() {
    hr::Files *files = hr::Services::Get().files;
    if (!files) {
        hr::Log::Error("InitController: no files service; the song folder is not made");
        return;
    }
    // Set before the folder is checked, so the path is known even if creating the folder fails.
    GSetting::SongPath = files->DataPath(kSongsFolder);
    if (files->IsFolder(GSetting::SongPath))
        return;
    if (hr::Status made = files->CreateFolder(GSetting::SongPath); !made) {
        hr::Log::Error("{}", made.ErrorMessage());
        // Recognised by the error code; the system's message text may be in any language.
        if (files->LastWriteErrno() == ENOSPC)
            UISupport::ShowNoticeMessage(LocalizationManager::GetString("DISK_FULL"));
    }
}

// A second controller must not start the timer again.
void InitController::Start() {
    if (Instance == this)
        GameTime::StartTimer();
}

// Starts the wait that Update ends. The flag is raised even when there is nothing to fetch,
// because the end of the wait is what loads the profile; without it the launch would stop here.
void InitController::StartRemoteConfigWait() {
    isCheckRemoteConfig = true;
    timerToSkip = 0;
    // The wait is for this fetch; the table answers with its built-in values until it ends.
    if (RemoteCfg::instance)
        RemoteCfg::instance->LoadRemoteConfig();
    else
        hr::Log::Error("InitController: no remote configuration to fetch; the wait runs its full {} s",
                       kRemoteConfigWaitSeconds);
}

void InitController::RequestContentList() {
    // The answer can arrive after the controller has gone, so the callback holds a Ref and tests
    // it instead of capturing this.
    hr::Ref<InitController> self(this);
    PelContentTool::LoadDataWithContentFiles([self](const PelInfoWithContentResult &result) {
        if (InitController *controller = self.Get())
            controller->OnContentListLoaded(result);
    });
}

hr::Routine InitController::_RequestContentListAfter(float seconds) {
    co_await hr::Seconds{seconds};
    RequestContentList();
}

// Handles both outcomes: a failure schedules another request and leaves the time-out running, a
// success stores the songs and moves the launch on. A success that comes after the time-out notice
// is still accepted.
void InitController::OnContentListLoaded(const PelInfoWithContentResult &result) {
    if (result.resultCode != PelContentResultCode::Success) {
        hr::Log::Error("Content Tool Load Song Have Error:{}", result.info);
        // Asked again without a limit, but never in a busy loop: 1 s, 2 s, 4 s ... 30 s.
        const int failures = ++state_.failedContentRequests;
        // The exponent is failures - 1: the first failure waits 2^0 = 1 s, the fifth 2^4 = 16 s,
        // and the sixth 2^5 = 32 s, cut to 30 s. The inner limit of 16 keeps the power finite
        // however long the failures go on.
        const float delay = std::min(kLongestRetrySeconds,
                                     kFirstRetrySeconds * std::exp2(static_cast<float>(std::min(failures - 1, 16))));
        // An inactive controller schedules nothing, so the chain of requests ends there.
        if (IsActiveAndEnabled())
            StartRoutine(_RequestContentListAfter(delay));
        return;
    }
    // A later series of failures would begin again at the shortest delay.
    state_.failedContentRequests = 0;
    hr::Log::Info("Content Tool Load Success With Total Song:{}", result.linkData.size());
    // The songs are in place before the wait starts, since the end of that wait loads the profile.
    GSetting::ListSong = ContentSourceSwitch::ToSongs(result);
    isContentTimerCount = false;
    contentTimer = 0;
    timerToSkip = 0;
    StartRemoteConfigWait();
}

// Advances the two waits, then tests the gate. The time-out of the remote wait is checked before
// its success, so if both fall in one frame the remote values are not applied.
void InitController::Update(float deltaTime) {
    if (Instance != this)
        return;
    if (isContentTimerCount) {
        contentTimer += deltaTime;
        // Strictly greater here, but greater or equal for the remote wait: with frames of 0.5 s
        // this one trips on frame 121 and the other on frame 20. Only the notice is triggered; the
        // requests continue.
        if (contentTimer > kContentTimeoutSeconds) {
            isContentTimerCount = false;
            contentTimer = 0;
            UISupport::ShowNoticeMessage(ContentSourceSwitch::kTimeoutText);
        }
    }
    if (isCheckRemoteConfig) {
        timerToSkip += deltaTime;
        if (timerToSkip >= kRemoteConfigWaitSeconds) {
            hr::Log::Info("Skip Load Remote Config!");
            // Lowered before the profile is loaded, so the load is asked for once. The success
            // branch below does the same.
            isCheckRemoteConfig = false;
            if (PlayerData::Instance)
                PlayerData::Instance->LoadAllValue();
            else
                hr::Log::Error("InitController: no profile to load");
            // The gate is left for the next frame on this path, while the success path goes on to
            // test it at once.
            return;
        }
        if (RemoteCfg::loaded) {
            hr::Log::Info("RemoteCfg.loaded");
            isCheckRemoteConfig = false;
            // The remote key says active and the setting says disabled, hence the negation: a
            // remote false gives IsDisableEndlessMode true.
            GSetting::IsDisableEndlessMode = !RemoteCfg::GetBool(RemoteKey::ActiveEndlessMode);
            hr::Log::Info("IsDisableEndlessMode: {}", GSetting::IsDisableEndlessMode ? "True" : "False");
            GSetting::IsActiveNoteEvent = RemoteCfg::GetBool(RemoteKey::ActiveMusicEvent);
            if (PlayerData::Instance)
                PlayerData::Instance->LoadAllValue();
            else
                hr::Log::Error("InitController: no profile to load");
            UISupport::ReloadHeader();
        }
    }
    // The flags may come up in any order and over several frames. The gateOpened latch makes this
    // happen once, although the shop and achievement flags stay raised.
    if (!state_.gateOpened && loadedSongData && loadedShopData && loadedAchievementData)
        OpenLaunchGate();
}

void InitController::OpenLaunchGate() {
    // Latched first, so loadedSongData being raised again later cannot restart the launch.
    state_.gateOpened = true;
    LoginDay();
    if (PlayerData *profile = PlayerData::Instance)
        profile->MigrateToCurrentVersion();
    loadedSongData = false;
    if (FileDownloader::Instance)
        FileDownloader::Instance->GetOnlineConfigFile();
    StartRoutine(_Splash());
}

// Counts a login when today is later than the stored day: a LOGIN_DAY of 4 becomes 5 and the day's
// home counter returns to 0. An equal day, or a clock set back, fails the strict comparison and
// just reads back the first login time.
void InitController::LoginDay() {
    hr::Log::Info("Load Login Day");
    PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return;
    if (PlayerData::Today() > profile->GetLastLoginDay()) {
        AchievementData::SetInt(AchievementType::LOGIN_DAY, AchievementData::GetInt(AchievementType::LOGIN_DAY) + 1);
        AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 0);
        profile->SetLastLoginDay();
        profile->SetFirstLoginTimeInDay();
        profile->CalculateChallenge();
        GSetting::IsShowChallengeFirstLoginDay = true;
    } else {
        profile->FirstLoginTimeInDay = profile->GetFirstLoginTimeInDay();
    }
}

// The waits add up to 2 + 4 * 0.2 + 1 = 3.8 s. The logo is left visible at the end, so it stays up
// until the next scene replaces it.
hr::Routine InitController::_Splash() {
    co_await hr::Seconds{kSplashWaitSeconds};
    SoundManager::Play(SoundKey::LOADING);
    ShowImage(sprLoading, true);
    co_await hr::Seconds{0.2f};
    ShowImage(sprLoading, false);
    co_await hr::Seconds{0.2f};
    ShowImage(sprLoading, true);
    co_await hr::Seconds{0.2f};
    ShowImage(sprLoading, false);
    co_await hr::Seconds{0.2f};
    ShowImage(sprLoading, true);
    co_await hr::Seconds{1.0f};
    // Content tool mode goes to the home screen even on a first play.
    if (GSetting::IsFirstPlay && !GSetting::IsUseContentTool)
        StartFirstRun();
    else
        hr::Engine::Get().LoadScene(std::string(UISupport::SCENE_HOME));
}

void InitController::StartFirstRun() {
    if (!GSetting::ListSong.empty() && !GSetting::FirstSong.empty() && PlayerData::Instance)
        PlayerData::Instance->UnlockLevel(GSetting::FirstSong);
    // Set before the song is looked up, so these modes also hold when a missing song sends the
    // player home.
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    const auto first = std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                    [](const Song &s) { return s.Path == GSetting::FirstSong; });
    if (first == GSetting::ListSong.end()) {
        // A run needs its song: without the first song in the catalogue the player starts home.
        hr::Log::Warning("InitController: the first song '{}' is not in the catalogue; opening the home screen",
                         GSetting::FirstSong);
        hr::Engine::Get().LoadScene(std::string(UISupport::SCENE_HOME));
        return;
    }
    // The index is a position in ListSong, so a song in third place gives 2. It belongs with
    // SelectedPath, and reordering the list would make the two disagree.
    GSetting::SelectedId = static_cast<int>(first - GSetting::ListSong.begin());
    GSetting::SelectedPath = first->Path;
    hr::Log::Info("SelectedId {}", GSetting::SelectedId);
    AchievementData::SetInt(AchievementType::SONG_START, AchievementData::GetInt(AchievementType::SONG_START) + 1);
    UISupport::LoadLevel(UISupport::SCENE_GAME);
}
