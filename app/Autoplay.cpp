#include "app/Autoplay.h"

#include "core/GSetting.h"
#include "menus/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/UISupport.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/mat4x4.hpp>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Lanes of a three-lane zone and of a four-lane zone, road units from the centre line.
constexpr float kLanes[] = {-3.75f, -3.5f, -1.25f, 0.0f, 1.25f, 3.5f, 3.75f};
// How far ahead (road units) the finger looks, and how deep one row of balls is.
constexpr float kLookAhead = 70.0f;
constexpr float kRowDepth = 3.0f;
// A row just passed still touches the ball for this many road units: the finger waits for it.
constexpr float kBehind = 2.5f;
// Finger pixels per road unit of error per frame, and the fastest finger move per frame.
constexpr float kFingerGain = 40.0f;
constexpr float kMaxFingerStep = 90.0f;

void CollectColourBalls(const hr::Node &node, std::vector<const hr::Node *> &out) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        const hr::Node *child = node.Child(i);
        if (!child || !child->ActiveInHierarchy())
            continue;
        if (child->CompareTag("ColorBall"))
            out.push_back(child);
        CollectColourBalls(*child, out);
    }
}

} // namespace

// Where the buttons the autoplay taps are (ends of their full paths).
constexpr std::string_view kGoPath = "HUD/Tutorial/btnGo";
constexpr std::string_view kNoThanksPath = "ContinuePlay/Window/BtnNoThanks";
constexpr std::string_view kHomePlayPath = "HomePanel/LevelScroll/Viewport/Content/Head/BtnPlay";

Autoplay &Autoplay::Start(hr::Engine &engine) {
    hr::Node *node = engine.CreateNode("Autoplay");
    engine.KeepAcrossScenes(node);
    return *node->AddComponent<Autoplay>();
}

void Autoplay::Start() {
    // The touch that starts a run, a third of the way up the middle of whatever screen there is.
    const hr::Screen &screen = hr::Screen::Current();
    finger_ = {static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.3125f};
}

void Autoplay::OnDestroy() { LiftFinger(); }

void Autoplay::LiftFinger() {
    hr::Engine *engine = hr::Engine::TryGet();
    if (!engine)
        return;
    hr::Input &input = engine->GetInput();
    if (fingerDown_ || playTapFrames_ > 0)
        input.TouchEnded(finger_);
    if (buttonDown_)
        input.TouchEnded(buttonTap_);
    fingerDown_ = false;
    playTapFrames_ = 0;
    buttonDown_ = false;
}

bool Autoplay::TapButton(std::string_view path) {
    hr::Engine &engine = hr::Engine::Get();
    if (buttonDown_) {
        engine.GetInput().TouchEnded(buttonTap_);
        buttonDown_ = false;
        return true;
    }
    // Tapped only once it is on top where a finger would touch it: a covered button waits.
    const hr::UiDriver ui(engine);
    if (hr::Result<glm::vec2> at = ui.TapTarget(path)) {
        buttonTap_ = *at;
        engine.GetInput().TouchBegan(buttonTap_);
        buttonDown_ = true;
    }
    return false;
}

void Autoplay::FollowGame() {
    gameId_ = GameController::Instance ? GameController::Instance->InstanceId() : 0;
    goTapped_ = false;
    playTapFrames_ = 0;
    fingerDown_ = false;
}

void Autoplay::Update(float /*dt*/) {
    if (finished)
        return;
    GameController *game = GameController::Instance;
    if (!game) {
        gameId_ = 0;
        // On the home screen (every launch after the first): its Play button plays the first song.
        if (drivesScreens && HomeController::Instance && !UISupport::IsChangingScene() && !homePressed_)
            homePressed_ = TapButton(kHomePlayPath);
        return;
    }
    if (game->InstanceId() != gameId_)
        FollowGame();
    ++frames_;
    if (game->isShowEndGame || (EndGame::Instance && EndGame::Instance->initCalls > 0)) {
        if (drivesScreens)
            Finish();
        else
            LiftFinger();
        return;
    }
    if (ContinuePlay::instance) {
        DeclineOffer();
        return;
    }
    if (!game->isPlaying) {
        // The autoplay plays the road once: endless rounds would never reach the results.
        GSetting::IsDisableEndlessMode = true;
        StartWhenAsked();
        return;
    }
    if (steer)
        SteerTowardOwnColour();
}

void Autoplay::StartWhenAsked() {
    GameController *game = GameController::Instance;
    hr::Input &input = hr::Engine::Get().GetInput();
    if (fingerDown_) {
        input.TouchEnded(finger_);
        fingerDown_ = false;
    }
    const bool cardShown = game->tutorialTrans && game->tutorialTrans->ActiveSelf();
    if (cardShown) {
        // The tutorial card's Go button, tapped once; the card then fades out by itself.
        if (drivesScreens && !goTapped_)
            goTapped_ = TapButton(kGoPath);
        return;
    }
    if (game->IsPlayShown() && playTapFrames_ == 0) {
        input.TouchBegan(finger_);
        playTapFrames_ = 1;
    } else if (playTapFrames_ > 0) {
        input.TouchEnded(finger_);
        playTapFrames_ = 0;
    }
}

void Autoplay::DeclineOffer() {
    hr::Input &input = hr::Engine::Get().GetInput();
    if (fingerDown_) {
        input.TouchEnded(finger_);
        fingerDown_ = false;
        return;
    }
    // No thanks shows after a moment; it is tapped where a player would tap it.
    ContinuePlay *offer = ContinuePlay::instance;
    if (!drivesScreens || (!buttonDown_ && offer->Decided()))
        return;
    TapButton(kNoThanksPath);
}

float Autoplay::TargetLane(float ballX) const {
    InfiniteRun *road = InfiniteRun::Instance;
    BallController *ball = BallController::Instance;
    if (!road || !road->obstascleParent || !ball || !road->Controller)
        return ballX;
    // One inverse for the whole frame, not one per ball.
    const glm::mat4 toRunner = road->Controller->node().WorldToLocalMatrix();
    std::vector<const hr::Node *> balls;
    CollectColourBalls(*road->obstascleParent, balls);

    struct Seen {
        float x, z;
        bool own;
    };
    std::vector<Seen> ahead;
    float nearest = std::numeric_limits<float>::max();
    for (const hr::Node *b : balls) {
        const glm::vec3 local(toRunner * glm::vec4(b->Position(), 1.0f));
        if (local.z < -kBehind || local.z > kLookAhead)
            continue;
        ahead.push_back({local.x, local.z, ball->IsSameColor(*b)});
        nearest = std::min(nearest, local.z);
    }
    if (ahead.empty())
        return ballX;
    // The nearest row decides: go to a ball of the own colour there, else to the lane farthest
    // from every ball of that row.
    float bestOwn = std::numeric_limits<float>::max();
    float target = ballX;
    for (const Seen &s : ahead)
        if (s.own && s.z < nearest + kRowDepth && std::abs(s.x - ballX) < bestOwn) {
            bestOwn = std::abs(s.x - ballX);
            target = s.x;
        }
    if (bestOwn < std::numeric_limits<float>::max())
        return target;
    float bestGap = -1;
    for (float lane : kLanes) {
        float gap = std::numeric_limits<float>::max();
        for (const Seen &s : ahead)
            if (s.z < nearest + kRowDepth)
                gap = std::min(gap, std::abs(s.x - lane));
        bool wider = gap > bestGap + 1e-3f;
        bool asWideButNearer = std::abs(gap - bestGap) <= 1e-3f && std::abs(lane - ballX) < std::abs(target - ballX);
        if (wider || asWideButNearer) {
            bestGap = gap;
            target = lane;
        }
    }
    return target;
}

void Autoplay::SteerTowardOwnColour() {
    BallController *ball = BallController::Instance;
    if (!ball)
        return;
    hr::Input &input = hr::Engine::Get().GetInput();
    if (!fingerDown_) {
        input.TouchBegan(finger_);
        fingerDown_ = true;
        return;
    }
    float ballX = ball->node().LocalPosition().x;
    float error = TargetLane(ballX) - ballX;
    float step = std::clamp(error * kFingerGain, -kMaxFingerStep, kMaxFingerStep);
    if (std::abs(step) < 0.5f)
        return;
    finger_.x += step;
    input.TouchMoved(finger_);
}

void Autoplay::Finish() {
    GameController *game = GameController::Instance;
    LiftFinger();
    finished = true;
    outcome.frames = frames_;
    if (game) {
        outcome.score = game->GetScore();
        outcome.comboMax = game->GetComboMax();
        outcome.stars = game->GetStar();
        outcome.gold = game->GetGold();
        outcome.boxes = game->GetMistery();
        outcome.reachedEnd = game->isWin;
    }
    if (const InfiniteRun *road = InfiniteRun::Instance) {
        outcome.syncMaxMs = std::lround(road->GetMusicSync().maxMs);
        outcome.syncFinalMs = std::lround(road->GetMusicSync().finalMs);
    }
    if (GSetting::SelectedId >= 0 && GSetting::SelectedId < static_cast<int>(GSetting::ListSong.size()))
        outcome.song = GSetting::ListSong[static_cast<size_t>(GSetting::SelectedId)].Path;
    else
        outcome.song = GSetting::SelectedPath;
    // The program's main prints the Summary: a component writes nothing to standard output.
    hr::Engine::Get().Quit();
}

std::string Autoplay::Summary() const {
    return fmt::format("autoplay: song {} score {} max-combo {} stars {} gold {} boxes {} end-reached {} frames {} "
                       "sync-max-ms {} sync-final-ms {}",
                       outcome.song, outcome.score, outcome.comboMax, outcome.stars, outcome.gold, outcome.boxes,
                       outcome.reachedEnd ? "yes" : "no", outcome.frames, outcome.syncMaxMs, outcome.syncFinalMs);
}
