/*
 * Covers scene changes, opens popups, keeps the header's figures and starts generic tweens. The
 * static functions work through the one registered Instance. A change starts in LoadLevel, which
 * brings a cover in; the game scene then waits for CheckResource and LoadResourceDone, while other
 * scenes load at once. LoadLevelDone takes the cover off again. state_.change keeps these steps in
 * order and refuses a second change, and state_.built tells whether Awake has found the parts:
 * before that, most requests are recorded and go no further.
 */
#include "shell/UISupport.h"

#include "core/AchievementData.h"

#include "core/AnalyticHelper.h"
#include "core/AppService.h"
#include "core/GSetting.h"
#include "core/GameTime.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/ChooseLanguage.h"
#include "menus/Credit.h"
#include "menus/HomeController.h"
#include "menus/LeaderboardUI.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Resources.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "progression/AchievementNotice.h"
#include "progression/AchievementUI.h"
#include "progression/AchievementUnlock.h"
#include "progression/ChallengeUI.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "progression/NoteEventTry.h"
#include "progression/NoteEventUI.h"
#include "progression/UnlockEventSong.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shell/ForceUpdate.h"
#include "shell/NoticeMessage.h"
#include "shell/PauseGame.h"
#include "shell/RateUs.h"
#include "shell/SystemMessage.h"
#include "shell/Tween.h"
#include "shop/DailyReward.h"
#include "shop/PremiumShop.h"
#include "shop/ReceiveCurrency.h"
#include "shop/ReceiveSpecial.h"
#include "shop/RemoveADS.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/DeleteSong.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/ImportMusic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <utility>

UISupport *UISupport::Instance = nullptr;

namespace {

constexpr float kLiveCountDownHeight = 6.5f; // the lives number moves up this far over its countdown
constexpr float kPinTravel = 710.0f;         // design units from one end of the progress bar to the other

bool HomeUp() { return HomeController::Instance != nullptr; }
bool GameUp() { return GameController::Instance != nullptr; }

// The popups opened by name: the condition under which each opens, and its initialiser.
struct PopupEntry {
    std::string_view name;
    bool (*condition)();
    void (*init)(hr::Node &popup);
};

// The table below holds plain function pointers, so each component type gets its own copy of this
// function. A popup without the component is logged as an error, because OpenPopup makes it at
// scale 0 and nothing else here would open it.
template <class T> void InitPopup(hr::Node &popup) {
    if (T *component = popup.GetComponent<T>())
        component->Init();
    else
        hr::Log::Error("UISupport::ShowPopup: '{}' has no {} to open it", popup.TemplatePath(), hr::TypeName<T>());
}

bool Always() { return true; }
// Without a helper no popup can be up, so that case counts as free to open.
bool PauseNotUp() { return !UISupport::Instance || !UISupport::Instance->isPausePopupShow; }

// Only popups whose Init takes no argument can stand here. Those that need data, such as the
// notices and the rewards, are made by their own Show functions through CreatePopup. A new popup
// opened by name needs a row, or OpenPopup refuses it.
constexpr PopupEntry kPopups[] = {
    {UISupport::POPUP_NOTE_EVENT_UI, Always, InitPopup<NoteEventUI>},
    {UISupport::POPUP_DELETE_SONG, HomeUp, InitPopup<DeleteSong>},
    {UISupport::POPUP_NOTE_EVENT_TRY, Always, InitPopup<NoteEventTry>},
    {UISupport::POPUP_PAUSE, PauseNotUp, InitPopup<PauseGame>},
    {UISupport::POPUP_RATE_US, Always, InitPopup<RateUs>},
    {UISupport::POPUP_CHOOSE_LANGUAGE, HomeUp, InitPopup<ChooseLanguage>},
    {UISupport::POPUP_CREDIT, Always, InitPopup<Credit>},
    {UISupport::POPUP_CONTINUE_PLAY, GameUp, InitPopup<ContinuePlay>},
    {UISupport::POPUP_UNLOCK_EVENT_SONG, Always, InitPopup<UnlockEventSong>},
    {UISupport::POPUP_REMOVE_ADS, HomeUp, InitPopup<RemoveADS>},
    {UISupport::POPUP_ACHIEVEMENT_UNLOCK, Always, InitPopup<AchievementUnlock>},
    {UISupport::POPUP_IMPORT_MUSIC, HomeUp, InitPopup<ImportMusic>},
    {UISupport::POPUP_FORCE_UPDATE, Always, InitPopup<ForceUpdate>},
};

const PopupEntry *FindPopup(std::string_view name) {
    for (const PopupEntry &entry : kPopups)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool Shown(const SettingUI *window) { return window && window->IsShown(); }

void SetActive(hr::Node *node, bool active) {
    if (node)
        node->SetActive(active);
}

void SetLocalY(hr::Node &node, float y) {
    glm::vec3 p = node.LocalPosition();
    p.y = y;
    node.SetLocalPosition(p);
}

} // namespace

// The first helper registers itself on construction, before its Awake, so the static functions can
// already reach it while state_.built is still false. Later helpers leave the pointer alone.
UISupport::UISupport() {
    if (!Instance)
        Instance = this;
}

UISupport::~UISupport() {
    if (Instance == this)
        Instance = nullptr;
}

// Appends to a list that is kept short: when it is full, the oldest entry is taken out before the
// new one goes in, so the size never passes kRecordLimit.
template <class T> void UISupport::Record(std::vector<T> &records, T value) {
    if (records.size() >= kRecordLimit)
        records.erase(records.begin());
    records.push_back(std::move(value));
}
// The grant (UISupport_Pay.cpp) records its rows too.
template void UISupport::Record<ShopItem>(std::vector<ShopItem> &, ShopItem);

// ---------------------------------------------------------------------------------------------
// Creation

void UISupport::Awake() {
    // A helper that is not the registered one goes no further: it finds no parts and is not marked
    // as built.
    AppService::KeepOrDestroy(*this, Instance == this);
    if (Instance != this)
        return;
    // Places one full screen away from the centre on each side, in design units. CreatePopup puts
    // a window at topPos before it comes in.
    rightPos = {1080, 0, 0};
    leftPos = {-1080, 0, 0};
    topPos = {0, 1920, 0};
    bottomPos = {0, -1920, 0};
    FindParts();
    const hr::Screen &screen = hr::Screen::Current();
    // The screen's width in design units when its height counts as 1920: a screen of 1536 x 2048
    // gives 0.75 x 1920 = 1440. Without the casts the integer division would give 0 on a screen
    // taller than it is wide.
    screenWidth = static_cast<int>(static_cast<float>(screen.Width()) / static_cast<float>(screen.Height()) * 1920.0f);
    WireMoreButtons();
    // Without resources the atlases stay null, and GetUISprite then answers null.
    if (hr::Resources::Current()) {
        uiAtlas = hr::Resources::Load<hr::SpriteAtlas>("Atlases/UI");
        eventAtlas = hr::Resources::Load<hr::SpriteAtlas>("Atlases/Event");
        avatarHolderTex = hr::Resources::Load<hr::Texture>("Textures/UI/avatar_holder");
    }
    // Set last, when the parts are bound: from here on LoadLevel, the popups and the tweens may
    // start routines that use them.
    state_.built = true;
}

void UISupport::FindParts() {
    BlackBackground = Bind<hr::Image>("1.BlackBackground");
    LoadingText = Bind<hr::Text>("1.BlackBackground/Loading");
    TutorialBackground = Bind<hr::Image>("2.TutorialBackground");
    if (hr::Node *labels = Bind<hr::Node>("2.TutorialBackground/Label"))
        tutorialLbs = labels->GetComponentsInChildren<hr::Text>(true);
    if (hr::Node *hands = Bind<hr::Node>("2.TutorialBackground/Hands"))
        handSprs = hands->GetComponentsInChildren<hr::Image>(true);
    LoadingBg = Bind<hr::Image>("2.TutorialBackground/Loading");
    LoadingFill = Bind<hr::Image>("2.TutorialBackground/Loading/Fill");
    LoadingPin = Bind<hr::Image>("2.TutorialBackground/Loading/Pin");
    LbDownloading = Bind<hr::Node>("2.TutorialBackground/Label/LbDownloading");
    LbLoading = Bind<hr::Node>("2.TutorialBackground/Label/LbLoading");
    // Hidden until LoadResourceDone: CheckResource shows the downloading label first, and the two
    // then change places.
    SetActive(LbLoading, false);
    popupParent = Bind<hr::Node>("PopupUI");
    objAdsSupport = Bind<hr::Node>("ObjAdsSupport");
    uiCamera = node().Find("UICamera");
    if (uiCamera)
        uiCamera->SetPosition(glm::vec3(0.0f));

    header = Bind<hr::Node>("Header");
    liveBar = Bind<hr::Node>("Header/LiveBar");
    goldBar = Bind<hr::Node>("Header/GoldBar");
    diamondBar = Bind<hr::Node>("Header/DiamondBar");
    lbLive = Bind<hr::Text>("Header/LiveBar/Value");
    lbLiveCountDown = Bind<hr::Text>("Header/LiveBar/CountDown");
    lbGold = Bind<hr::Text>("Header/GoldBar/Value");
    lbDiamon = Bind<hr::Text>("Header/DiamondBar/Value");
    btnMoreLive = Bind<hr::Button>("Header/LiveBar/BtnMore");
    btnMoreGold = Bind<hr::Button>("Header/GoldBar/BtnMore");
    btnMoreDiamon = Bind<hr::Button>("Header/DiamondBar/BtnMore");
}

void UISupport::WireMoreButtons() {
    struct More {
        hr::Button *button;
        const char *analytics;
        Currency currency;
    } more[] = {{btnMoreGold, "more_gold", Currency::GOLD},
                {btnMoreDiamon, "more_diamond", Currency::DIAMOND},
                {btnMoreLive, "more_live", Currency::LIVE}};
    for (const More &m : more) {
        if (!m.button)
            continue;
        // The listener copies the analytics name and the currency, because `more` is gone by the
        // time a button is pressed. The name is a string literal, so keeping its pointer is
        // enough.
        m.button->onClick.AddListener(this, [analytics = m.analytics, currency = m.currency] {
            SoundManager::Play(SoundKey::CLICK);
            AnalyticHelper::Button_Click(analytics);
            PremiumShop::Init(ShopType::NONE, currency);
        });
    }
}

void UISupport::Start() {
    if (Instance != this)
        return;
    hr::Engine::Get().SetTargetFrameRate(60);
    PlaceCovers();
}

void UISupport::PlaceCovers() {
    const float ratio = GSetting::ScreenRatio;
    for (hr::Image *cover : {BlackBackground, TutorialBackground}) {
        if (!cover)
            continue;
        hr::RectTransform &rect = hr::RectTransform::Of(cover->node());
        if (ratio <= 1.7777778f)
            rect.StretchWidth(ratio * GSetting::ScreenHeight);
        else
            rect.StretchHeight(ratio * GSetting::ScreenWidth);
    }
}

void UISupport::Update(float /*deltaTime*/) {
    if (Instance != this)
        return;
    // Strictly later, so that IsChangingScene stays true for the rest of the frame that asked for
    // the load: asked in frame 100, the change ends at the earliest in frame 101, unless
    // LoadLevelDone ends it first.
    if (state_.change == Change::Loading && hr::Time::frameCount() > state_.loadFrame)
        state_.change = Change::None; // the scene asked for has loaded (or was refused, logged)
    if (hr::Engine::Get().GetInput().BackKeyDown())
        BackKey();
    // The bar follows the download by asking for its progress here. LoadResourceDone and
    // ShowNotice end this by clearing the flag.
    if (isLoadingResource && FileDownloader::Instance)
        SetFillAmount(FileDownloader::Instance->GetProgress());
}

// ---------------------------------------------------------------------------------------------
// Scene changes

bool UISupport::IsChangingScene() { return Instance && Instance->state_.change != Change::None; }

// A cover counts while its node is active, whatever its alpha, so the clear first frame of a fade
// in and the last frames of a fade out count too.
bool UISupport::IsCoverShown() {
    if (!Instance)
        return false;
    for (const hr::Image *cover : {Instance->BlackBackground, Instance->TutorialBackground})
        if (cover && cover->node().ActiveInHierarchy())
            return true;
    return false;
}

void UISupport::LoadLevel(std::string_view sceneName) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    Record(ui->loadedLevels, std::string(sceneName));
    if (!ui->state_.built)
        return;
    // A second request is refused and not queued. It is still in loadedLevels, which is filled
    // before this test.
    if (ui->state_.change != Change::None) {
        hr::Log::Warning("UISupport::LoadLevel: '{}' refused: the change to '{}' is under way", sceneName,
                         ui->state_.changeTarget);
        return;
    }
    // The test above does not catch a cover that is still going out, because LoadLevelDone ends
    // the change before its fade ends. That fade is cut short here, before currBackground moves to
    // the new cover; afterwards EndCoverFade would hide the wrong one.
    ui->EndCoverFade();
    ui->state_.change = Change::Covering;
    ui->state_.changeTarget = std::string(sceneName);
    if (sceneName == SCENE_GAME) {
        ui->ShowCover(ui->TutorialBackground, true);
        ui->currBackground = ui->TutorialBackground;
        ShowHeader(false);
        GSetting::StartPlayTime = GameTime::GetTime();
        if (PlayerData *profile = PlayerData::Instance)
            profile->SetBallTexture(profile->CurrBall);
    } else {
        ui->ShowCover(ui->BlackBackground, true);
        ui->currBackground = ui->BlackBackground;
    }
    ui->state_.coverFadingOut = false;
    ui->state_.coverFade = ui->StartRoutine(ui->_CoverIn(std::string(sceneName), kCoverSeconds));
}

void UISupport::ShowCover(hr::Image *cover, bool shown) {
    if (!cover)
        return;
    cover->node().SetActive(shown);
    // Taken back on each showing, because LoadLevelDone lets touches through the cover on its way
    // out.
    if (shown)
        SetCoverTakesTouches(cover, true);
}

void UISupport::SetCoverTakesTouches(hr::Image *cover, bool takes) {
    if (!cover)
        return;
    // The group is added the first time it is needed and found again on later calls.
    hr::FadeGroup *group = cover->node().GetComponent<hr::FadeGroup>();
    if (!group)
        group = cover->node().AddComponent<hr::FadeGroup>();
    group->blocksRaycasts = takes;
}

void UISupport::SetCoverAlpha(hr::Image *cover, float alpha) {
    // CoverFade sends running sums that go past 1 or below 0, so the value is limited here and not
    // by the caller.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (!cover)
        return;
    if (cover == TutorialBackground) {
        SetTutorialAlpha(alpha);
        return;
    }
    cover->SetAlpha(alpha);
    if (cover == BlackBackground && LoadingText)
        LoadingText->SetAlpha(alpha);
}

// Stops the running fade, if there is one. A stopped routine does not reach its finish, which is
// what hides a cover going out, so that work is done here. A cover on its way in keeps the alpha
// it has.
void UISupport::EndCoverFade() {
    if (!state_.coverFade)
        return;
    StopRoutine(state_.coverFade);
    state_.coverFade = {};
    if (state_.coverFadingOut && currBackground) {
        SetCoverAlpha(currBackground, 0.0f);
        ShowCover(currBackground, false);
    }
    state_.coverFadingOut = false;
}

hr::Routine UISupport::CoverFade(float seconds, bool in) {
    // The cover is taken once, at the start, so the fade stays with it even if currBackground
    // changes later.
    hr::Image *cover = currBackground;
    // The alpha adds up the steps (in) or takes them off (out): the cover is opaque, or clear,
    // after a few frames, while the sequence still lasts its full time.
    auto alpha = std::make_shared<float>(in ? 0.0f : 1.0f);
    return Tween::Run(
        seconds,
        [this, cover, alpha, in](float t) {
            *alpha += in ? t : -t;
            // When t goes 0.1, 0.2, 0.3, 0.4, the alpha of a cover coming in is 0.1, 0.3, 0.6 and
            // about 1, so it is opaque in the fourth of ten frames. The sum sits behind a shared
            // pointer so that copies of this step go on counting with the same one.
            SetCoverAlpha(cover, *alpha);
            return true;
        },
        [this, cover, in] {
            SetCoverAlpha(cover, in ? 1.0f : 0.0f);
            if (!in)
                ShowCover(cover, false);
        });
}

// Moves the change from Covering to Loading. LoadLevelDone is ignored during Covering, so this
// must come before the load is asked for; the frame is noted for Update, which ends the change in
// a later one.
void UISupport::LoadSceneBehindCover(std::string_view sceneName) {
    state_.change = Change::Loading;
    state_.loadFrame = hr::Time::frameCount();
    hr::Engine::Get().LoadScene(std::string(sceneName));
}

// Takes its own copy of the scene's name, because the text given to LoadLevel may be gone when the
// fade ends.
hr::Routine UISupport::_CoverIn(std::string sceneName, float seconds) {
    hr::Routine fade = CoverFade(seconds, true);
    co_await std::move(fade);
    // The fade is over, so the handle is emptied before the next step; otherwise a later
    // EndCoverFade would take this routine for a running fade and stop it.
    state_.coverFade = {};
    // For the game scene the change stays at Covering while the song's files are checked.
    // LoadResourceDone then loads the scene, or a failure notice ends the change.
    if (sceneName == SCENE_GAME)
        CheckResource();
    else
        LoadSceneBehindCover(sceneName);
}

hr::Routine UISupport::_CoverOut(float seconds) {
    hr::Routine fade = CoverFade(seconds, false);
    co_await std::move(fade);
    state_.coverFade = {};
    state_.coverFadingOut = false;
}

void UISupport::LoadLevelDone() {
    UISupport *ui = Instance;
    if (!ui || !ui->currBackground)
        return;
    if (ui->state_.change == Change::Covering) {
        hr::Log::Warning("UISupport::LoadLevelDone: ignored while the cover of '{}' is still coming in",
                         ui->state_.changeTarget);
        return;
    }
    // currBackground is kept after the fade, so a second call runs one more fade; the cover is
    // inactive by then, and nothing of it is seen.
    ui->EndCoverFade();
    ui->state_.change = Change::None;
    // Set before the fade starts, so that EndCoverFade knows it must hide the cover if it cuts
    // this fade short.
    ui->state_.coverFadingOut = true;
    // On its way out the cover lets touches through: the new scene's first screen (the
    // tutorial card's Go) takes a tap from the first frame it shows.
    ui->SetCoverTakesTouches(ui->currBackground, false);
    ui->state_.coverFade = ui->StartRoutine(ui->_CoverOut(kCoverSeconds));
}

void UISupport::SetTutorialAlpha(float alpha) {
    UISupport *ui = Instance;
    if (!ui || !ui->TutorialBackground)
        return;
    for (hr::Text *text : ui->tutorialLbs)
        text->SetAlpha(alpha);
    ui->TutorialBackground->SetAlpha(alpha);
    // Read after SetAlpha, so the copy already has the new alpha. The bar's parts take the cover's
    // whole colour, while the labels and hands take just the alpha and keep their own.
    const glm::vec4 cover = ui->TutorialBackground->color;
    for (hr::Image *part : {ui->LoadingBg, ui->LoadingFill, ui->LoadingPin})
        if (part)
            part->color = cover;
    for (hr::Image *hand : ui->handSprs)
        hand->SetAlpha(alpha);
}

void UISupport::CheckResource() {
    UISupport *ui = Instance;
    if (!ui)
        return;
    hr::Log::Info("CheckResource");
    // Set before PrepareData, because LoadResourceDone ignores a call made while this flag is
    // false: a check that ends at once, inside PrepareData, would otherwise never load the scene.
    ui->isLoadingResource = true;
    SetActive(ui->LbDownloading, true);
    SetActive(ui->LbLoading, false);
    SetFillAmount(0.0f);
    if (FileDownloader *downloader = FileDownloader::Instance) {
        downloader->PrepareData();
    } else {
        hr::Log::Error("UISupport::CheckResource: no downloader; the song's files cannot be checked");
        FileDownloader::ErrorDownload();
    }
}

void UISupport::LoadResourceDone() {
    UISupport *ui = Instance;
    if (!ui)
        return;
    ++ui->loadResourceDoneCalls;
    // A failure notice clears the flag, so a check that reports its end after that does not take
    // the player into the game scene.
    if (!ui->isLoadingResource) {
        hr::Log::Warning("UISupport::LoadResourceDone: no song-file check is running; ignored");
        return;
    }
    hr::Log::Info("LoadResourceDone");
    // Cleared before the bar is filled, so that Update does not write the download's progress over
    // the full bar.
    ui->isLoadingResource = false;
    SetActive(ui->LbDownloading, false);
    SetActive(ui->LbLoading, true);
    SetFillAmount(1.0f);
    ui->LoadSceneBehindCover(SCENE_GAME);
}

void UISupport::SetFillAmount(float amount) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    if (ui->LoadingFill)
        ui->LoadingFill->fillAmount = amount;
    // The pin runs along a bar centred on 0: an amount of 0 puts it at -355, 0.5 at 0 and 1 at
    // 355. The amount is not limited here, so it should lie between 0 and 1.
    if (ui->LoadingPin)
        ui->LoadingPin->node().SetLocalPosition({amount * kPinTravel - kPinTravel / 2, 0.0f, 0.0f});
}

void UISupport::Resume() {
    UISupport *ui = Instance;
    GameController *game = GameController::Instance;
    if (!ui || !game)
        return;
    // The music goes back to the song time that PauseRun kept before the run plays on. Without a
    // game nothing changes, and isNeedGameResume stays as it was.
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SetPosition(ui->musicTimer, true);
    ui->isNeedGameResume = false;
    game->Play();
}

void UISupport::PlayWithDelay(float delay) {
    if (Instance && Instance->state_.built)
        Instance->StartRoutine(Instance->_PlayWithDelay(delay));
}

// Nothing is touched until the delay has passed, so the song selected then, not the one at the
// time of the call, becomes the last song.
hr::Routine UISupport::_PlayWithDelay(float delay) {
    co_await hr::Seconds{delay};
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SmoothStop(0.5f);
    GSetting::AllFileObject.clear();
    // The selected id is an index into ListSong and is tested at both ends: with 3 songs, 0 to 2
    // pass, while -1 or 3 leaves the last song as it was.
    if (PlayerData *profile = PlayerData::Instance;
        profile && GSetting::SelectedId >= 0 && GSetting::SelectedId < static_cast<int>(GSetting::ListSong.size()))
        profile->SetLastSongId(GSetting::ListSong[static_cast<size_t>(GSetting::SelectedId)].Path);
    LoadLevel(SCENE_GAME);
}

// ---------------------------------------------------------------------------------------------
// Back key

void UISupport::BackKey() {
    hr::Engine &engine = hr::Engine::Get();
    GameController *game = GameController::Instance;
    // Without a game the key works in the home scene alone. One press closes whatever is open
    // there, even several windows at once, and the pause popup comes up when there was nothing to
    // close.
    if (!game) {
        if (engine.CurrentSceneName() != SCENE_HOME)
            return;
        bool closedOne = false;
        if (Shown(DailyReward::Instance)) {
            DailyReward::Instance->Close();
            closedOne = true;
        }
        // Being on another page than home counts as something open: the key first leads back to
        // the home page.
        if (HomeController *home = HomeController::Instance; home && home->currentCenter != home->homeTrans) {
            home->BtnHome_Click();
            closedOne = true;
        }
        if (Shown(AchievementUI::Instance)) {
            AchievementUI::Instance->BtnCloseSub_Click();
            closedOne = true;
        }
        if (Shown(ChallengeUI::Instance)) {
            ChallengeUI::Instance->Close();
            closedOne = true;
        }
        if (Shown(LeaderboardUI::Instance)) {
            LeaderboardUI::Instance->BtnCloseSub_Click();
            closedOne = true;
        }
        // The shop comes last, so closing it needs no mark in closedOne: the pause popup sits in
        // the other branch.
        if (Shown(PremiumShop::Instance))
            PremiumShop::Instance->BtnCloseSub_Click();
        else if (!closedOne)
            ShowPopup(POPUP_PAUSE, 0.0f);
        return;
    }
    const bool endShown = Shown(EndGame::Instance);
    // The key pauses a run that is playing, and not while the continue popup or the end window is
    // up.
    if (!ContinuePlay::instance && !endShown && game->isPlaying && !isPausePopupShow) {
        PauseRun();
    } else if (game->isPlaying && isPausePopupShow) {
        isPausePopupShow = false;
        if (PauseGame::instance)
            PauseGame::instance->BtnResume_Click();
    }
}

void UISupport::PauseRun() {
    GameController *game = GameController::Instance;
    // The run's song time is kept and the music is sought to it on resume, so each pause puts
    // the two back in time.
    const double runAt = InfiniteRun::Instance ? InfiniteRun::Instance->RunSongTime() : -1.0;
    game->isPlaying = false;
    isNeedGameResume = true;
    // The road stops under the popup at once, not when the fade-out of the music ends.
    if (InfiniteRun *run = InfiniteRun::Instance)
        run->StopRun();
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance) {
        // A run at song time 0 is valid, so -1 stands for no run, and the music's own position is
        // used instead. Both times are read before the music begins to stop.
        musicTimer = static_cast<float>(runAt >= 0 ? runAt : music->GetPosition());
        music->SmoothStop(0.3f);
    }
    ShowPopup(POPUP_PAUSE, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Popups

void UISupport::ShowPopup(std::string_view name, float delay) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    // Recorded at the request, before it is known whether the popup will open.
    Record(ui->popups, std::string(name));
    if (ui->state_.built) {
        ui->StartRoutine(ui->_ShowPopup(std::string(name), delay));
        return;
    }
    // A helper made in code has no popup layer and runs no routine: the popup is made at once,
    // at the scene's roots.
    ui->OpenPopup(name);
}

hr::Routine UISupport::_ShowPopup(std::string name, float delay) {
    co_await hr::Seconds{delay};
    // The name is looked up and its condition tested after the delay, so what counts is the state
    // at opening: a popup bound to the home screen is not made if the player has left it
    // meanwhile.
    OpenPopup(name);
}

void UISupport::OpenPopup(std::string_view name) {
    const PopupEntry *entry = FindPopup(name);
    if (!entry) {
        hr::Log::Warning("UISupport::ShowPopup: '{}' is not a popup opened by name; nothing shown", name);
        return;
    }
    // A popup whose condition fails is not made at all: an invisible copy per request would
    // pile up under the popup layer.
    if (!entry->condition()) {
        hr::Log::Info("UISupport::ShowPopup: '{}' does not open now", name);
        return;
    }
    // The popup comes out at scale 0 with its window above the screen, so nothing shows until its
    // component's Init opens it.
    hr::Node *popup = CreatePopup(name, false);
    if (popup && entry->init)
        entry->init(*popup);
}

// Makes a popup from its template and fits it to its parent. With `atOnce` it is at full scale and
// its window stays where the template has it; without, it is at scale 0 and its window waits at
// topPos. The result is null when there is no engine or the template cannot be made, so callers
// must test it.
hr::Node *UISupport::CreatePopup(std::string_view name, bool atOnce) {
    hr::Engine *engine = hr::Engine::TryGet();
    if (!engine)
        return nullptr;
    // Reported only for a built helper, which should have found its layer. One made in code has
    // none, and its popups belong at the roots.
    if (!popupParent && state_.built)
        hr::Log::Error("UISupport: no popup layer; '{}' is made at the scene's roots", name);
    hr::Node *popup = engine->Instantiate(std::string(kPopupFolder) + std::string(name), popupParent);
    if (!popup)
        return nullptr;
    popup->SetLocalScale(glm::vec3(atOnce ? 1.0f : 0.0f));
    popup->SetLocalPosition(glm::vec3(0.0f));
    hr::RectTransform::Of(*popup).StretchToParent();
    if (!atOnce)
        if (hr::Node *window = popup->Find("Window"))
            window->SetLocalPosition(topPos);
    return popup;
}

void UISupport::ShowNotice(std::string record, const std::function<void(NoticeMessage &)> &fill) {
    Record(notices, std::move(record));
    if (!state_.built)
        return;
    if (isLoadingResource) {
        // The song-file check reports its failures with a notice: the change into the game scene
        // has ended there, and closing the notice starts the next one.
        isLoadingResource = false;
        state_.change = Change::None;
    }
    if (hr::Node *popup = CreatePopup(POPUP_NOTICE, true))
        if (NoticeMessage *notice = popup->GetComponent<NoticeMessage>()) {
            // Init goes before `fill`, so that the message is written last and Init cannot
            // overwrite it.
            notice->Init();
            fill(*notice);
        }
}

void UISupport::ShowNoticeMessage(NoticeMessageId messageId) {
    if (Instance)
        Instance->ShowNotice(std::string(EnumName(std::span(kNoticeMessageIdNames), messageId)),
                             [messageId](NoticeMessage &notice) { notice.ShowMessage(messageId); });
}

void UISupport::ShowNoticeMessage(std::string_view message) {
    // The function keeps a view of the text, not a copy. That is enough, because ShowNotice calls
    // it before it returns, while the caller's text still exists.
    if (Instance)
        Instance->ShowNotice(std::string(message), [message](NoticeMessage &notice) { notice.ShowMessage(message); });
}

void UISupport::ShowNotKeptNoticeOnce() {
    UISupport *ui = Instance;
    const hr::Files *files = hr::Services::Get().files;
    // A call that finds nothing to report does not use up the one showing, so a loss that appears
    // later is still told.
    if (!ui || !files || files->NotKept().empty() || ui->state_.notKeptNoticeShown)
        return;
    ui->state_.notKeptNoticeShown = true;
    ShowNoticeMessage(LocalizationManager::GetString("DATA_NOT_KEPT"));
}

void UISupport::ShowAchievementNotice(const std::optional<Achievement> &achievement) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    Record(ui->achievementNotices, achievement);
    if (!ui->state_.built)
        return;
    if (hr::Node *popup = ui->CreatePopup(POPUP_ACHIEVEMENT_NOTICE, true))
        if (AchievementNotice *notice = popup->GetComponent<AchievementNotice>()) {
            // Handed over before Init, which takes no argument and so can find the achievement in
            // no other way.
            notice->itemInfor = achievement;
            notice->Init();
            return;
        }
    // No notice could be made: nothing would clear the store's flag, and later notices must
    // still show.
    hr::Log::Error("UISupport::ShowAchievementNotice: no notice could be made");
    if (AchievementData::Instance)
        AchievementData::Instance->isShowing = false;
}

// Unlike the notices, a system message is not recorded, and before the helper is built it is
// dropped.
void UISupport::ShowSystemMessage(std::string_view message) {
    if (!Instance || !Instance->state_.built)
        return;
    if (hr::Node *popup = Instance->CreatePopup(POPUP_SYSTEM_NOTICE, true))
        if (SystemMessage *system = popup->GetComponent<SystemMessage>())
            system->Init(message);
}

void UISupport::ShowReceiveCurrency(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2,
                                    int count2) {
    if (!Instance || !Instance->state_.built)
        return;
    if (hr::Node *popup = Instance->CreatePopup(POPUP_RECEIVE_CURRENCY, true))
        if (ReceiveCurrency *reward = popup->GetComponent<ReceiveCurrency>())
            reward->Init(earnType1, earn1, count1, earnType2, earn2, count2);
}

void UISupport::ShowReceiveSpecial(Currency earnType, int earnId) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    Record(ui->receiveSpecials, Special{earnType, earnId});
    if (!ui->state_.built)
        return;
    if (hr::Node *popup = ui->CreatePopup(POPUP_RECEIVE_SPECIAL, true))
        if (ReceiveSpecial *reward = popup->GetComponent<ReceiveSpecial>())
            reward->Init(earnType, earnId);
}

// ---------------------------------------------------------------------------------------------
// Header and overlay

void UISupport::ShowCurrency() {
    UISupport *ui = Instance;
    if (!ui)
        return;
    ++ui->showCurrencyCalls;
    // The flag skips one refresh and clears itself, so the header keeps its old figures until the
    // next call.
    if (ui->isPassShowCurrency) {
        ui->isPassShowCurrency = false;
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return;
    if (ui->lbGold)
        ui->lbGold->text = std::to_string(profile->Gold);
    if (ui->lbDiamon)
        ui->lbDiamon->text = std::to_string(profile->Diamond);
    if (ui->lbLive) {
        ui->lbLive->bestFit = true;
        if (profile->isInfiniteLive()) {
            ui->lbLive->text = "∞";
            ui->lbLive->bestFitMaxSize = 55;
        } else {
            // With 3 lives and a limit of 5 this reads "3/5". The limit is read from the remote
            // settings on each refresh, so a changed value shows at the next one.
            ui->lbLive->text =
                std::to_string(profile->Live) + "/" + std::to_string(RemoteCfg::GetInt(RemoteKey::MaxLive));
            ui->lbLive->bestFitMaxSize = 50;
        }
    }
}

void UISupport::ShowLiveCountDown(std::string_view text, bool isInfinite) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    Record(ui->liveCountDowns, LiveCountDown{std::string(text), isInfinite});
    hr::Text *countDown = ui->lbLiveCountDown;
    hr::Text *lives = ui->lbLive;
    if (!countDown || !lives)
        return;
    if (isInfinite) {
        countDown->node().SetActive(true);
        countDown->text = std::string(text);
        // The number moves up to leave room for the time under it, and stays in the middle when
        // there is no time to show.
        SetLocalY(lives->node(), text.empty() ? 0.0f : kLiveCountDownHeight);
        lives->text = "∞";
        lives->bestFit = true;
        lives->bestFitMaxSize = 75;
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    // With the lives full there is nothing to count down to, and more lives than the limit count
    // as full too. The countdown is hidden and the number goes back to the middle, once, when it
    // was still showing.
    if (profile && profile->Live >= RemoteCfg::GetInt(RemoteKey::MaxLive)) {
        if (countDown->node().ActiveSelf()) {
            countDown->node().SetActive(false);
            SetLocalY(lives->node(), 0.0f);
        }
        return;
    }
    // The number is moved when the countdown appears, and later calls change just the text.
    if (!countDown->node().ActiveSelf()) {
        countDown->node().SetActive(true);
        SetLocalY(lives->node(), kLiveCountDownHeight);
    }
    countDown->text = std::string(text);
}

void UISupport::ReloadHeader() {
    UISupport *ui = Instance;
    if (!ui || !ui->goldBar)
        return;
    hr::RectTransform &gold = hr::RectTransform::Of(*ui->goldBar);
    // With diamonds in use the gold bar sits in the middle beside the diamond bar; without them it
    // stands 195 units in from the right edge. The anchors are set first, because the position is
    // measured from them.
    if (RemoteCfg::GetBool(RemoteKey::ActiveDiamond)) {
        gold.SetAnchors({0.5f, 0.5f});
        gold.SetAnchoredPosition({0.0f, 0.0f});
        SetActive(ui->diamondBar, true);
    } else {
        SetActive(ui->diamondBar, false);
        gold.SetAnchors({1.0f, 0.5f});
        gold.SetAnchoredPosition({-195.0f, 0.0f});
    }
}

void UISupport::ShowHeader(bool shown) {
    if (Instance)
        SetActive(Instance->header, shown);
}

void UISupport::ShowOverlay() {
    if (Instance)
        SetActive(Instance->objAdsSupport, true);
}

void UISupport::HideOverlay() {
    if (Instance) {
        ++Instance->hideOverlayCalls;
        SetActive(Instance->objAdsSupport, false);
    }
    // Outside the test, so that the timer goes on even when there is no helper and no overlay to
    // hide.
    GameTime::ContinueTimer();
}

// ---------------------------------------------------------------------------------------------
// Tweens

void UISupport::StartTween(hr::Routine routine) {
    // The helper owns these tweens, so they need it built and active. Otherwise the tween is
    // dropped without a start, and its target keeps the value it has.
    if (state_.built && IsActiveAndEnabled())
        StartRoutine(std::move(routine));
}

void UISupport::MoveToPos(hr::Node *transform, glm::vec3 position, float duration) {
    // The start is the position at the time of the call, so a node caught in the middle of a move
    // goes on from there without a jump.
    if (Instance && transform)
        Instance->StartTween(Tween::LocalPosition(transform, transform->LocalPosition(), position, duration));
}

void UISupport::Move(hr::Node *transform, glm::vec3 from, glm::vec3 to, float duration) {
    if (Instance && transform)
        Instance->StartTween(Tween::LocalPosition(transform, from, to, duration));
}

void UISupport::MoveRectAnimation(hr::RectTransform *rect, glm::vec3 from, glm::vec3 to, float duration) {
    if (Instance && rect)
        Instance->StartTween(Tween::LocalPosition(&rect->node(), from, to, duration));
}

void UISupport::Scale(hr::Node *transform, float from, float to, float duration) {
    if (Instance && transform)
        Instance->StartTween(Tween::UniformScale(transform, from, to, duration));
}

void UISupport::ScaleAnimation(hr::Node * /*transform*/, float /*from*/, float /*to*/, float /*duration*/) {}

void UISupport::Fade(hr::Image *image, float from, float to, float duration) {
    if (Instance && image)
        Instance->StartTween(Tween::Alpha(hr::Ref<hr::Graphic>(image), from, to, duration));
}

void UISupport::FadeText(hr::Text *text, float from, float to, float duration) {
    if (Instance && text)
        Instance->StartTween(Tween::Alpha(hr::Ref<hr::Graphic>(text), from, to, duration));
}

void UISupport::Rotate(hr::Node *transform, glm::vec3 from, glm::vec3 to, float duration) {
    if (!Instance || !transform)
        return;
    hr::Ref<hr::Node> target(transform);
    Instance->StartTween(Tween::Run(
        duration,
        [target, from, to](float t) {
            // The angles change one by one as plain numbers and do not look for the shorter way:
            // from 0 to 350 degrees the node passes 175 halfway, not -5.
            if (target)
                target->SetEulerAngles(Tween::Lerp(from, to, t));
            return static_cast<bool>(target);
        },
        [target, to] {
            if (target)
                target->SetEulerAngles(to);
        }));
}

void UISupport::ChangeTextSize(hr::Text *text, int startSize, int endSize, float duration) {
    if (!Instance || !text)
        return;
    hr::Ref<hr::Text> target(text);
    const float from = static_cast<float>(startSize), to = static_cast<float>(endSize);
    Instance->StartTween(Tween::Run(
        duration,
        [target, from, to](float t) {
            // Sizes are whole numbers and the fraction is cut off: from 20 to 25, halfway gives
            // 22.5 and so 22. The finish sets endSize itself, without any rounding.
            if (target)
                target->fontSize = static_cast<int>(std::trunc(Tween::Lerp(from, to, t)));
            return static_cast<bool>(target);
        },
        [target, endSize] {
            if (target)
                target->fontSize = endSize;
        }));
}

void UISupport::Shake(hr::Node *transform, float duration) {
    // The rotation at the time of the call is taken as the resting one and is put back at the end,
    // so the node should be at rest when this is called.
    if (Instance && transform)
        Instance->StartTween(Tween::Shake(transform, transform->LocalRotation(), duration));
}

// ---------------------------------------------------------------------------------------------
// Small operations

glm::vec4 UISupport::GetRGBColor(float r, float g, float b, float a) { return GSetting::GetRGBColor(r, g, b, a); }

namespace {

// The program's random source: the service's, else the engine's; null without either.
hr::Random *RandomSource() {
    if (hr::Random *random = hr::Services::Get().random)
        return random;
    hr::Engine *engine = hr::Engine::TryGet();
    return engine ? &engine->GetRandom() : nullptr;
}

} // namespace

bool UISupport::RandomByPercent(int percent) {
    hr::Random *random = RandomSource();
    HR_CHECK(random, false, "UISupport::RandomByPercent: no random source to draw from");
    // With a percent of 30, draws from 0 to 29 succeed. A percent of 0 or less does not succeed,
    // as no draw is below 0.
    return random->Range(0, 100) < percent;
}

float UISupport::FloadRandom(float min, float max) {
    hr::Random *random = RandomSource();
    HR_CHECK(random, min, "UISupport::FloadRandom: no random source to draw from");
    // A range from 1.5 to 2 is drawn from 150 to 200 and divided back. Without a random source the
    // answer is `min`.
    return random->Range(min * 100.0f, max * 100.0f) / 100.0f;
}

void UISupport::DestroyGOByTag(std::string_view tag) {
    hr::Engine *engine = hr::Engine::TryGet();
    if (!engine)
        return;
    // The nodes are collected first and destroyed afterwards, so that the walk does not meet child
    // lists that change under it.
    std::vector<hr::Node *> tagged;
    // A lambda cannot call itself by name, so it is passed to itself as `self` to go down through
    // the children.
    auto collect = [&tagged, tag](auto &self, hr::Node &node) -> void {
        if (node.CompareTag(tag))
            tagged.push_back(&node);
        for (int i = 0; i < node.ChildCount(); ++i)
            self(self, *node.Child(i));
    };
    // Both scenes are searched, so tagged nodes that are kept across scene changes go as well.
    for (hr::Scene *scene : {&engine->CurrentScene(), &engine->KeptScene()})
        for (int i = 0; i < scene->RootCount(); ++i)
            collect(collect, *scene->Root(i));
    for (hr::Node *node : tagged)
        node->Destroy();
}

std::string UISupport::GetAppUrl() {
    hr::Device *device = hr::Services::Get().device;
    const std::string base = HUEROLL_STORE_BASE_ADDRESS;
    // The address needs both its base and the application's id from the device. If either is
    // lacking, the caller gets an empty string and must test for it.
    if (!device || base.empty())
        return {};
    return base + "/store/apps/details?id=" + device->ApplicationId();
}

std::string UISupport::GetLanguage(Language language) {
    switch (language) {
    case Language::Spanish:
        return "Español";
    case Language::French:
        return "Français";
    case Language::German:
        return "Deutsch";
    case Language::Korean:
        return "한국어";
    case Language::Russian:
        return "Pусский";
    case Language::Japanese:
        return "日本人";
    case Language::Portuguese:
        return "Português";
    case Language::Vietnamese:
        return "Tiếng Việt";
    case Language::Indonesian:
        return "Bahasa Indonesia";
    case Language::ChineseSimplified:
        return "简体中文";
    case Language::ChineseTraditional:
        return "漢語";
    // English leaves the switch for the common return below, which also answers for a value
    // outside the enum. There is no default case, so a compiler can warn when a new language has
    // no name here.
    case Language::English:
        break;
    }
    return "English";
}

std::string UISupport::GetPersistentPath() {
    hr::Files *files = hr::Services::Get().files;
    // The closing slash is part of the result, so a file name can be added directly. Without the
    // files service the path is the working folder.
    return files ? files->DataFolder() + "/" : std::string("./");
}

std::string UISupport::GetStreamingPath() { return FileDownloader::GetStreamingPath(); }

std::shared_ptr<hr::Sprite> UISupport::GetUISprite(std::string_view name) {
    UISupport *ui = Instance;
    // The atlas is null before Awake has run and when no resources were there to load it, so
    // callers must be ready for a null sprite.
    if (!ui || !ui->uiAtlas || name.empty())
        return nullptr;
    return ui->uiAtlas->GetSprite(name);
}
