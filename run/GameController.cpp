/*
 * Runs one song from scene start to results. Start finds the HUD parts and sets up sky, fog and
 * volume; PrepareGamePlay hands the notes to InfiniteRun, and PrepareGamePlayDone offers the play
 * button. Play then starts music, runner and ball together. A failed run enters through
 * ShowEndGame, which chooses between a continue offer and the results, while a run that reaches
 * its end can go through FadeEndGame. The parts are looked up by path and the other controllers by
 * their instances, so each may be null and is tested before use.
 */
#include "run/GameController.h"

#include "core/AchievementData.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Resources.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "progression/NoteEventTry.h"
#include "run/GameCam.h"
#include "run/GameSupport.h"
#include "run/ball/BallController.h"
#include "run/road/CSplinePoint.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/AniFade.h"
#include "shell/UISupport.h"
#include "songs/SongController.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileDownloader.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

GameController *GameController::Instance = nullptr;

namespace {

void SetShown(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

// Gives null both when the path has no node and when the node lacks the component.
template <class T> T *PartAt(hr::Node &root, std::string_view path) {
    hr::Node *n = root.Find(path);
    return n ? n->GetComponent<T>() : nullptr;
}

// The first-launch ball: a profile that never had one gets ball 1.
void GrantFirstBall() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    // The stored text doubles as the marker of a profile already set up: once it holds anything,
    // later launches leave the selected ball alone.
    if (!prefs || !prefs->GetString(ConfigString::UnlockedBall).empty())
        return;
    prefs->SetString(ConfigString::UnlockedBall, "1");
    if (PlayerData *profile = PlayerData::Instance) {
        profile->UnlockBall(1);
        profile->SetCurrBall(1);
    }
}

// The third and fourth run colours follow the selected ball.
void SetBallColors() {
    // Without a profile the colours are those of ball 1.
    int ball = PlayerData::Instance ? PlayerData::Instance->CurrBall : 1;
    bool blue = ball == 6 || ball == 7 || ball == 8;
    GSetting::Colors[2] = blue ? GSetting::GetRGBColor(0, 151, 244, 255) : GSetting::GetRGBColor(57, 219, 242, 255);
    GSetting::Colors[3] = blue ? GSetting::GetRGBColor(252, 39, 156, 255) : GSetting::GetRGBColor(246, 50, 127, 255);
    // ListColor is a separate copy of Colors, so it has to be refilled after the two entries
    // change.
    GSetting::ListColor.assign(GSetting::Colors.begin(), GSetting::Colors.end());
}

} // namespace

// Null when SelectedId lies outside the list. The pointer leads into GSetting::ListSong itself, so
// it must not be kept across a change of that list.
const Song *GameController::SelectedSong() {
    if (GSetting::SelectedId >= 0 && GSetting::SelectedId < static_cast<int>(GSetting::ListSong.size()))
        return &GSetting::ListSong[static_cast<size_t>(GSetting::SelectedId)];
    return nullptr;
}

GameController::GameController() {
    if (!Instance)
        Instance = this;
}

GameController::~GameController() {
    // A second controller never took the instance, so its destruction must leave the first one
    // registered.
    if (Instance == this)
        Instance = nullptr;
}

// The order matters: SetBallColors reads CurrBall, which GrantFirstBall may just have set.
void GameController::Awake() {
    GrantFirstBall();
    SetBallColors();
}

void GameController::FindParts() {
    hr::Node &root = node();
    btnPlay = PartAt<hr::Button>(root, "HUD/btnPlay");
    objTryTip = root.Find("HUD/objTryTip");
    gateEndGame = root.Find("EndGate");
    gateEndGameEffect = PartAt<hr::ParticleSystem>(root, "EndGate/Effect");
    fadeEndGameEffect = PartAt<hr::Image>(root, "HUD/fadeEndGameEffect");
    objEndGameEffect_1 = root.Find("EndGameEffect1");
    objEndGameEffect_2 = root.Find("EndGameEffect2");
    objPause = root.Find("HUD/objPause");
    tutorialTrans = root.Find("HUD/Tutorial");
    sprTutorialBg = PartAt<hr::Image>(root, "HUD/Tutorial");
    sprTutorial = PartAt<hr::Image>(root, "HUD/Tutorial/Picture");
    btnGo = PartAt<hr::Button>(root, "HUD/Tutorial/btnGo");
    subTutorial = root.Find("HUD/subTutorial");
    uiCamera = PartAt<hr::Camera>(root, "UICamera");
    scoreLb = PartAt<hr::Text>(root, "HUD/scoreLb");
    lbScoreStatus = PartAt<hr::Text>(root, "HUD/lbScoreStatus");
    progressBar = root.Find("HUD/progressBar");
    progressBarFill = PartAt<hr::Image>(root, "HUD/progressBar/fill");
    for (int i = 0; i < 3; ++i)
        stars[static_cast<size_t>(i)] = PartAt<hr::Image>(root, "HUD/progressBar/stars/" + std::to_string(i));
    goldBar = root.Find("HUD/goldBar");
    misteryBar = root.Find("HUD/misteryBar");
    noteBar = root.Find("HUD/noteBar");
    endlessMode = root.Find("HUD/endlessMode");
    endlessModeBg = PartAt<hr::Image>(root, "HUD/endlessMode");
    // The label is taken by position, not by name, so it must stay the first child in the
    // template.
    if (endlessMode && endlessMode->ChildCount() > 0)
        endlessModeLb = endlessMode->Child(0)->GetComponent<hr::Text>();
}

void GameController::Start() {
    // A cut try's god mode never reaches the next run.
    NoteEventTry::EndTryGodMode();
    // Has to come before the hiding and resetting below, which work on the parts found here.
    FindParts();
    hr::Engine &engine = hr::Engine::Get();
    engine.SetTargetFrameRate(60);
    hr::Resources::UnloadUnusedAssets();
    SetShown(btnPlay ? &btnPlay->node() : nullptr, false);
    SetShown(endlessMode, false);
    if (progressBarFill)
        progressBarFill->fillAmount = 0;
    GenerateMisteryBox();
    for (int i = 0; i < 3; ++i)
        hr::Log::Info("MisteryBox {}: {}", i + 1, misteryBox[static_cast<size_t>(i)] ? "True" : "False");
    ResetObject();
    if (InfiniteRun *run = InfiniteRun::Instance)
        run->SetRoad(PlayerData::Instance ? PlayerData::Instance->CurrRoad : 1);
    const Song *song = SelectedSong();
    // A camera set beforehand is kept; otherwise it is looked up below the runner's node.
    if (mainCamera == nullptr && RunnerController::Instance)
        if (hr::Node *cam = RunnerController::Instance->node().Find("MainCamera"))
            mainCamera = cam->GetComponent<hr::Camera>();
    hr::RenderSettings &render = hr::RenderSettings::Current();
    if (GameSupport *sky = GameSupport::Instance) {
        // Screen recording outranks the content tool, and both outrank the song's own theme; with
        // no song selected the sky is 1.
        int skyId = GSetting::IsForScreenRecord ? 4 : GSetting::IsUseContentTool ? 5 : song ? song->Theme : 1;
        render.skybox = sky->LoadSkybox(skyId);
        // The far road melts into the sky's horizon rather than into a grey wall.
        render.fog.color = sky->fogColor;
    }
    if (GSetting::IsActiveCgRecord)
        render.fog.enabled = false;
    if (song) {
        // The stem the song's files were stored under.
        if (SongController *loader = SongController::Instance)
            loader->OnLoadResourceDone(FileDownloader::StemOf(song->Path));
        if (SuperpoweredSDK *music = SuperpoweredSDK::Instance) {
            // The fade-up of every start and resume ends at the song's own volume, not at 1.
            music->songVolume = song->Volume / 100.0f;
            // Song volume is a percentage, so a Volume of 80 gives 0.8 here.
            music->SetVolume(music->songVolume);
        }
        hr::Log::Info("Volume: {}", song->Volume);
    }
    render.fog.endDistance = static_cast<float>(RemoteCfg::GetInt(RemoteKey::FogEndDistance));
    if (btnGo)
        btnGo->onClick.AddListener(this, [this] { BtnGo_Click(); });
    if (GSetting::IsActiveTouchTip && objPause) {
        aniPause = objPause->AddComponent<AniFade>();
        aniPause->Init();
        // The cover's own image only darkens; the fader leaves it alone.
        std::erase(aniPause->listImage, objPause->GetComponent<hr::Image>());
    }
    SetShown(objTryTip, GSetting::IsTryPlay);
}

// Succeeds without building a road when the line mode is not THREE or no InfiniteRun is live;
// otherwise the result is that of InfiniteRun::StartGamePlay.
hr::Status GameController::PrepareGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                           std::vector<NoteData> advance) {
    // The lists are copied here because the call below moves them away. Every call adds an entry,
    // including one whose road is then refused.
    preparedRuns.push_back({easy, normal, advance});
    if (GSetting::LineMode != LineMode::THREE)
        return {};
    // A song whose notes cannot make a road is refused here, so the loader shows the read error.
    if (InfiniteRun *run = InfiniteRun::Instance)
        return run->StartGamePlay(std::move(easy), std::move(normal), std::move(advance));
    return {};
}

void GameController::PrepareGamePlayDone() {
    SetupMainCamera();
    SetShown(btnPlay ? &btnPlay->node() : nullptr, true);
    UpdateProgress();
    UISupport::LoadLevelDone();
    if (mainCamera) {
        // Only the sideways offset is cleared, which centres the camera; height and depth keep
        // their values.
        glm::vec3 p = mainCamera->node().LocalPosition();
        mainCamera->node().SetLocalPosition({0, p.y, p.z});
    }
    ShowTutorialOrHint();
    // The play is counted once the run is ready, before the player presses the button. Replay does
    // not pass through here and so adds nothing.
    AchievementData::SetInt(AchievementType::PLAY_COUNT, AchievementData::GetInt(AchievementType::PLAY_COUNT) + 1);
    if (BallController *ball = BallController::Instance)
        GameCam::SetUVPos(ball->tranUVFake, ball->node().Position(), GameCam::kOverlayDistance);
}

bool GameController::IsPlayShown() const { return btnPlay && btnPlay->node().ActiveSelf(); }

void GameController::BtnPlay_Click() {
    SetShown(btnPlay ? &btnPlay->node() : nullptr, false);
    SetShown(objTryTip, false);
    Play();
}

// The run has not started yet when this returns, since _Play first waits for the next frame.
void GameController::Play() {
    AchievementData::SetCanShow(false);
    StartRoutine(_Play());
}

hr::Routine GameController::_Play() {
    co_await hr::NextFrame{};
    // The music and the run clock start in the same frame, so neither leads the other.
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SmoothPlay(0.5f);
    // Set before the runner and the ball are started, so anything they call already sees a running
    // game.
    isPlaying = true;
    if (InfiniteRun *run = InfiniteRun::Instance; run && run->Controller)
        run->Controller->Play();
    if (BallController *ball = BallController::Instance)
        ball->Run();
}

// Halts the runner and clears the flag only. Ball and music go on, so a caller that ends the run
// must stop them too, as ShowEndGame and _FadeEndGame do.
void GameController::StopRunning() {
    isPlaying = false;
    if (InfiniteRun *run = InfiniteRun::Instance; run && run->Controller)
        run->Controller->Stop();
}

namespace {

// The prices of a Continues text; none when an entry is not a whole number of at least 0 (a
// negative price would credit diamonds on payment).
std::optional<std::vector<int>> ParsePrices(std::string_view text) {
    std::vector<int> prices;
    for (size_t start = 0;;) {
        const size_t end = text.find('|', start);
        // For "5|10" the first pass takes "5" and moves start to 2; the second finds no further
        // bar, takes "10" to the end and returns {5, 10}.
        auto price = hr::ParseInt(text.substr(start, end == std::string_view::npos ? end : end - start));
        // One bad entry rejects the whole list, because dropping it alone would shift the later
        // prices and lower the continue limit.
        if (!price || *price < 0)
            return std::nullopt;
        prices.push_back(*price);
        if (end == std::string_view::npos)
            return prices;
        start = end + 1;
    }
}

} // namespace

// The remote text is read and parsed anew on each call, so a changed value also changes the limit
// from the next call on.
std::vector<int> GameController::ContinuePrices() {
    const std::string text = RemoteCfg::GetString(RemoteKey::Continues);
    if (std::optional<std::vector<int>> prices = ParsePrices(text))
        return *prices;
    hr::Log::Error("GameController: the remote Continues '{}' is not a list of whole numbers of at least 0; the "
                   "built-in '{}' is used",
                   text, kDefaultContinues);
    return ParsePrices(kDefaultContinues).value_or(std::vector<int>{});
}

int GameController::ContinueLimit() { return static_cast<int>(ContinuePrices().size()); }

// True leads to the results, false to a continue offer. With three prices the limit is 3: at
// continuePlayCount 0 and 1 the offer is still possible, and at 2 the sum 2 + 1 reaches the limit,
// so two continues can be had this way.
bool GameController::DecideResults() const {
    // A song already won has nothing left to continue when the endless mode is disabled.
    if (GSetting::IsDisableEndlessMode && isWin)
        return true;
    InfiniteRun *run = InfiniteRun::Instance;
    if (RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue)) {
        // Without a run the clock counts as 0, which is below any positive minimum time and so
        // gives the results.
        float clock = run ? run->positionTimer : 0.0f;
        return clock < RemoteCfg::GetFloat(RemoteKey::MinTimeDirectContinue) ||
               continuePlayCount + 1 >= ContinueLimit();
    }
    // A run lost on the first segment, or with no InfiniteRun live, goes straight to the results.
    int segment = run ? run->GetCurrSplineId() : 0;
    return segment == 0 || continuePlayCount + 1 == ContinueLimit();
}

void GameController::ShowEndGame() {
    // Two wrong colours at once must not open two offers or two results.
    if (decisionPending_)
        return;
    decisionPending_ = true;
    StopRunning();
    if (BallController *ball = BallController::Instance)
        ball->StopRun();
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SmoothStop(0.5f);
    // Decided now rather than after the delay, while the run's clock and segment still describe
    // the moment it stopped.
    if (DecideResults())
        StartRoutine(_ShowEndGameDelay());
    else
        StartRoutine(_ShowContinueDelay());
}

hr::Routine GameController::_ShowEndGameDelay() {
    co_await hr::Seconds{GSetting::IsRelease ? 1.0f : 2.0f};
    // Released only after the wait, so calls made meanwhile are dropped and a continued run can be
    // decided again later.
    decisionPending_ = false;
    isShowEndGame = true;
    if (EndGame *results = EndGame::Instance)
        results->Init();
}

// Leaves isShowEndGame alone, unlike the results path, because the run may still go on.
hr::Routine GameController::_ShowContinueDelay() {
    co_await hr::Seconds{GSetting::IsRelease ? 1.0f : 2.0f};
    decisionPending_ = false;
    UISupport::ShowPopup("ContinuePlay", 0);
}

// Clears the current combo but keeps comboMax, which belongs to the whole run. isPlaying stays
// false until Play starts the run again.
void GameController::ContinuePlay() {
    combo = 0;
    isPlaying = false;
    ++continuePlayCount;
    // Compared after the increment: with a limit of 3, the third continue opens the results
    // instead of resuming.
    if (continuePlayCount >= ContinueLimit()) {
        isShowEndGame = true;
        if (EndGame *results = EndGame::Instance)
            results->Init();
        return;
    }
    if (InfiniteRun *run = InfiniteRun::Instance) {
        run->ContinuePlay();
        if (mainCamera) {
            glm::vec3 p = mainCamera->node().LocalPosition();
            mainCamera->node().SetLocalPosition({0, p.y, p.z});
        }
    }
}

void GameController::BtnContinuePlay_Click() {
    SoundManager::Play(SoundKey::CLICK);
    ContinuePlay();
}

// Starts the same song over. Unlike ContinuePlay it also clears comboMax and the continue count,
// so the full number of continues is available again, and it rewinds the music to 0.
void GameController::Replay() {
    AchievementData::SetCanShow(false);
    isPlaying = false;
    combo = 0;
    comboMax = 0;
    ResetValue();
    ResetObject();
    continuePlayCount = 0;
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SetPosition(0, true);
    // The boxes come back from the backup instead of being drawn again, so a replay offers the
    // same ones.
    misteryBox = misteryBoxBackup;
    if (InfiniteRun *run = InfiniteRun::Instance)
        run->Replay();
    if (EndGame *results = EndGame::Instance)
        results->SetAdsCount(0);
}

// Only records the win and stops nothing; DecideResults reads the flag when the run ends later.
void GameController::OnEndSong() {
    hr::Log::Info("Win");
    isWin = true;
}

void GameController::SetEndGamePoint(const CSplinePoint &point) {
    // Without a gate the two side effects are not placed either.
    if (!gateEndGame)
        return;
    gateEndGame->SetActive(true);
    gateEndGame->SetPosition(point.position);
    gateEndGame->SetRotation(point.rotation);
    // The two end-of-road effects stand at the road's sides at the gate, where the player looks.
    const std::pair<hr::Node *, float> sides[] = {{objEndGameEffect_1, -kEndEffectSide}, {objEndGameEffect_2, kEndEffectSide}};
    for (const auto &[effect, x] : sides)
        if (effect) {
            // The offset is turned by the point's rotation before it is added, so the effects keep
            // to the road's left and right where the road bends.
            effect->SetPosition(point.position + point.rotation * glm::vec3(x, kEndEffectHeight, 0.0f));
            effect->SetRotation(point.rotation);
        }
}

void GameController::PlayEndGameEffect() {
    if (gateEndGameEffect)
        gateEndGameEffect->Play();
}

// Waits `delay` seconds, whitens the screen over `timer` seconds, then stops the run and opens the
// results. The run goes on beneath the growing white until it is full.
void GameController::FadeEndGame(float delay, float timer) { StartRoutine(_FadeEndGame(delay, timer)); }

hr::Routine GameController::_FadeEndGame(float delay, float timer) {
    co_await hr::Seconds{delay};
    if (fadeEndGameEffect) {
        fadeEndGameEffect->color = {1, 1, 1, 0};
        fadeEndGameEffect->node().SetActive(true);
        // A timer of 0 or less skips the loop, which also avoids the division by zero, and the
        // cover turns fully white at once.
        if (timer > 0)
            for (float t = 0; t < 1;) {
                // The step follows the frame time: with a timer of 2, a frame of 0.02 seconds adds
                // 0.01. The last step can pass 1, hence the clamp on the alpha.
                t += hr::Time::deltaTime() / timer;
                fadeEndGameEffect->color.a = std::min(t, 1.0f);
                co_await hr::NextFrame{};
            }
        fadeEndGameEffect->color.a = 1;
    } else if (timer > 0) {
        // With no cover to fade, the same time is waited out so that the results open at the same
        // moment.
        co_await hr::Seconds{timer};
    }
    StopRunning();
    if (BallController *ball = BallController::Instance)
        ball->StopRun();
    // Music that is stopped or already at volume 0 needs no fade-out.
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance; music && music->IsPlaying() && music->GetVolume() != 0)
        music->SmoothStop(0.5f);
    isShowEndGame = true;
    if (EndGame *results = EndGame::Instance)
        results->Init();
    // The white has done its work once the results are up: it clears again so they can be read.
    // A replay hides the cover (ResetObject); the fade then ends without showing it again.
    if (!fadeEndGameEffect)
        co_return;
    for (float t = 0; t < 1;) {
        // The wait comes before the test, so a cover hidden during that frame is noticed before
        // its alpha is written again.
        co_await hr::NextFrame{};
        if (!fadeEndGameEffect->node().ActiveSelf())
            co_return;
        t += hr::Time::deltaTime() / kEndFadeClearSeconds;
        fadeEndGameEffect->color.a = std::max(1.0f - t, 0.0f);
    }
    fadeEndGameEffect->node().SetActive(false);
}

// Opens the try popup without stopping the runner or the ball here. The god mode it starts is
// ended by the next Start at the latest. The music gets a longer fade than at the other endings, 4
// against 0.5.
void GameController::ShowEndTryMusicEvent() {
    NoteEventTry::StartTryGodMode();
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SmoothStop(4);
    UISupport::ShowPopup("NoteEventTry", 0);
}

void GameController::OnDestroy() { hr::Resources::UnloadUnusedAssets(); }
