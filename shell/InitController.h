#pragma once
// The launch scene's controller. It brings the application up in a fixed order:
//   build switches into the global settings, GSetting::Init, screen metrics against the
//   1080 x 1920 design canvas, the "Songs" folder; (content-team mode: the song list from the
//   content service first); a wait of at most 10 s for remote configuration; the whole profile
//   loaded, which starts the song, shop and achievement catalogue loads; once all three report
//   loaded: the once-a-day bookkeeping, the data migration, the background refresh of the online
//   catalogues, 2 s, the loading sound and the logo blink (on 0.2 s, off 0.2 s, on 0.2 s, off
//   0.2 s, on 1 s); then "1.Home" without a cover, or, on the very first launch outside
//   content-team mode, a run of the first song through the scene change with cover.
//
// The three loaded flags are written by the catalogue loaders through Instance. A failed
// content-list request is asked again after a growing delay (1 s, doubling up to 30 s), with no
// limit on the number of requests; 60 s without a list shows the time-out notice once.
//
// Template values: the build switches under their own names ("isRelease", ..., "maxThemeId"),
// and "loadingSpr" (the splash picture: a texture path, loaded as a sprite). Children: "LoadingBg" (the splash
// background image) and "Logo" (the logo image).

#include "platform/engine/Component.h"

#include <memory>

namespace hr {
class Image;
class PropertyReader;
class Sprite;
} // namespace hr

struct PelInfoWithContentResult;

class InitController : public hr::Component {
public:
    static InitController *Instance;
    static constexpr float kRemoteConfigWaitSeconds = 10.0f;
    static constexpr float kContentTimeoutSeconds = 60.0f;
    static constexpr float kFirstRetrySeconds = 1.0f;
    static constexpr float kLongestRetrySeconds = 30.0f;
    static constexpr float kSplashWaitSeconds = 2.0f;

    // Build switches, copied once into the global settings of the same names.
    bool isRelease = false;
    bool isTest = false;
    bool isTestRemote = false;
    bool isDisableEndlessMode = false;
    bool isGodMode = false;
    bool isUseContentTool = false;
    bool isActiveFacebook = false;
    bool isShowTimeInRoad = false;
    bool isForScreenRecord = false;
    bool isActiveCameraRadius = false;
    bool isActiveSplineRemote = false;
    bool isActiveAds = false;
    bool isActiveNoteEvent = false;
    int maxThemeId = 7;
    bool isActiveTouchTip = false;
    bool isActiveLOD = false;
    bool isActiveBunnyEar = false;
    bool isActiveCgRecord = false;

    // Set by the song, shop and achievement catalogue loaders.
    bool loadedSongData = false;
    bool loadedShopData = false;
    bool loadedAchievementData = false;

    std::shared_ptr<hr::Sprite> loadingSpr;
    hr::Image *sprLoadingBg = nullptr;
    hr::Image *sprLoading = nullptr;
    bool isCheckRemoteConfig = false;
    float timerToSkip = 0; // seconds
    bool isContentTimerCount = false;
    float contentTimer = 0; // seconds

    InitController();
    ~InitController() override;
    InitController(const InitController &) = delete;
    InitController &operator=(const InitController &) = delete;

    static void ReadTemplate(InitController &controller, hr::PropertyReader &values);

    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;

    // The screen metrics of GSetting for a screen of `widthPixels` x `heightPixels` (a size
    // below 1 pixel counts as the design canvas's).
    static void SetScreenMetrics(int widthPixels, int heightPixels);
    // The content service's answer to the song-list request.
    void OnContentListLoaded(const PelInfoWithContentResult &result);

    hr::Routine _Splash();

private:
    void CopyBuildSwitches() const;
    void MakeSongFolder();
    void RequestContentList();
    hr::Routine _RequestContentListAfter(float seconds);
    void StartRemoteConfigWait();
    void WaitForRemoteConfig(float deltaTime);
    void OpenLaunchGate();
    void LoginDay();
    void StartFirstRun();

    struct State {
        bool gateOpened = false;
        int failedContentRequests = 0;
    } state_;
};
