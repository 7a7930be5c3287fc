// GameController: the finger, the touch-tip pause, the tutorial card and the camera.

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/AniFade.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace {

// An active node alone is not enough: the results count as shown only after they have been
// initialised at least once.
bool ResultsShown() {
    EndGame *results = EndGame::Instance;
    return results && results->node().ActiveInHierarchy() && results->initCalls > 0;
}

void SetImage(hr::Image *image, glm::vec3 rgb, float alpha) {
    if (image)
        image->color = {rgb, alpha};
}

// A null button gives a null image, which SetImage skips, so the tutorial code can chain the two
// without tests.
hr::Image *ImageOf(hr::Button *button) { return button ? button->node().GetComponent<hr::Image>() : nullptr; }

} // namespace

bool GameController::IsTouchTipOn() const {
    return GSetting::IsActiveTouchTip && RemoteCfg::GetBool(RemoteKey::ActiveTouchTip) && GSetting::IsFirstPlay;
}

// The finger's distance from the anchor, as a share of the screen width, is scaled by fingerSpeed
// and added to startX; the ball then covers 1/sensitivity of the gap. With width 1000, speed 10,
// sensitivity 2, anchor 500, touch 600 and ball and startX at 0, the destination is 1 and the ball
// moves to 0.5, then 0.75 on the next step.
GameController::SteerStep GameController::Steer(float ballX, float touchX, float anchorX, float anchorOriginal,
                                                float startX, float widthPixels, float fingerSpeed, float sensitivity) {
    // A remote sensitivity of 0 (or less) would divide by zero and lose the ball's place.
    if (!(sensitivity > 0))
        sensitivity = 1;
    if (!(widthPixels > 0))
        widthPixels = 1;
    SteerStep out{};
    out.destination = startX + (touchX - anchorX) * fingerSpeed / widthPixels;
    out.x = ballX + (out.destination - ballX) / sensitivity;
    out.mouseCenterX = anchorX;
    // The anchor candidate adds road units to pixels, as the game has always steered: held at an
    // edge, the anchor creeps with the finger, so coming back starts from near the edge.
    float candidate = anchorOriginal + out.x - kSteerLimit;
    // The candidate was built from the x before clamping, so the clamp has to come last. With an
    // original anchor of 500 and x at 6 the candidate is 501.25; the anchor is raised to it and
    // the ball held at 4.75. At this edge the anchor is never lowered.
    if (out.x > kSteerLimit) {
        if (candidate > out.mouseCenterX)
            out.mouseCenterX = candidate;
        out.x = kSteerLimit;
    }
    if (out.x < -kSteerLimit) {
        if (candidate < out.mouseCenterX)
            out.mouseCenterX = candidate;
        out.x = -kSteerLimit;
    }
    return out;
}

void GameController::FixedUpdate(float /*fixedDt*/) { StepInput(); }

// While playing, a lifted finger pauses the run if the touch tip is on; otherwise a held finger
// steers. While stopped, a touch resumes a paused run or starts a ready one. ReleaseTouch and
// Resume flip isPlaying and isShowTouchTip together, which moves the next step to the other
// branch.
void GameController::StepInput() {
    hr::Input &input = hr::Engine::Get().GetInput();
    bool down = input.GetMouseButton(0);
    bool began = input.GetMouseButtonDown(0);
    float touchX = input.MousePosition().x;
    bool results = ResultsShown();
    BallController *ball = BallController::Instance;
    // Tying the touch point to the ball's present x makes the first destination equal to that x,
    // so the ball does not jump to wherever the finger lands.
    auto anchor = [&] {
        mouseCenterX = mouseCenterXOriginal = touchX;
        centerX = ball ? ball->node().LocalPosition().x : 0.0f;
    };
    if (isPlaying) {
        if (IsTouchTipOn() && !down && !isShowTouchTip && !results) {
            ReleaseTouch();
        } else if (ball) {
            if (began)
                anchor();
            if (down) {
                glm::vec3 p = ball->node().LocalPosition();
                SteerStep step = Steer(p.x, touchX, mouseCenterX, mouseCenterXOriginal, centerX,
                                       static_cast<float>(hr::Screen::Current().Width()),
                                       RemoteCfg::GetFloat(RemoteKey::FingerSpeed),
                                       RemoteCfg::GetFloat(RemoteKey::FingerSensitivity));
                destination = step.destination;
                mouseCenterX = step.mouseCenterX;
                // Only x comes from the finger; y and z are written back as read, so steering does
                // not disturb the ball's height.
                ball->node().SetLocalPosition({step.x, p.y, p.z});
            }
        }
    } else {
        if (IsTouchTipOn() && down && isShowTouchTip && !results) {
            Resume();
            AnalyticHelper::WrongTouchPlay();
        } else if (IsPlayShown() && !(tutorialTrans && tutorialTrans->ActiveSelf())) {
            if (began) {
                // The anchor is set before the run starts because this step uses up the press; the
                // first playing step may see only a held finger and would steer from an old
                // anchor.
                anchor();
                BtnPlay_Click();
            }
            // Reached only once the card is hidden. The flag keeps the event to one per card,
            // since this branch runs on each step while Play is shown.
            if (GSetting::IsFirstPlay && isLoadedTutorial && !isSendStartTutorial) {
                isSendStartTutorial = true;
                AnalyticHelper::Tutorial_Start();
            }
        }
    }
    // The pause cover may still be up when the results open, so it is taken down here.
    if (results && objPause && objPause->ActiveSelf())
        objPause->SetActive(false);
}

void GameController::ReleaseTouch() {
    // The run's song time is kept, and the music is sought to it on resume: each pause puts the
    // two back in time.
    InfiniteRun *road = InfiniteRun::Instance;
    // Read before the runner is stopped below. The -1 marks a missing road, in which case the
    // music's own position is kept instead.
    const double runAt = road ? road->RunSongTime() : -1.0;
    isPlaying = false;
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance) {
        musicTimer = runAt >= 0 ? runAt : music->GetPosition();
        music->SmoothStop(0);
    }
    if (InfiniteRun *run = InfiniteRun::Instance; run && run->Controller)
        run->Controller->Stop();
    if (objPause)
        objPause->SetActive(true);
    if (aniPause) {
        // Alpha starts at 0 so the pause picture fades in from nothing.
        aniPause->SetAlpha(0);
        aniPause->Fade(0, 1, 0.75f, ActionAfterFade::NONE);
    }
    StartRoutine(_ShowBgTouchTip(0.75f));
    isShowTouchTip = true;
}

// Darkens the pause cover to black at 0.8 over timer seconds. Without an Image on objPause there
// is nothing to fade and it ends at once.
hr::Routine GameController::_ShowBgTouchTip(float timer) {
    hr::Image *cover = objPause ? objPause->GetComponent<hr::Image>() : nullptr;
    if (!cover)
        co_return;
    cover->color = {0, 0, 0, 0};
    if (timer > 0)
        for (float t = 0; t < 1;) {
            t += hr::Time::deltaTime() / timer;
            cover->color.a = 0.8f * std::min(t, 1.0f);
            co_await hr::NextFrame{};
        }
    cover->color.a = 0.8f;
}

// The flag is cleared and the music sought to the time kept by ReleaseTouch before Play, so the
// run starts again from the point where it was paused.
void GameController::Resume() {
    isShowTouchTip = false;
    if (objPause)
        objPause->SetActive(false);
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SetPosition(musicTimer, true);
    Play();
}

// On a first play the card is shown once for this controller. Later calls, and players past their
// first play, get the small hint instead.
void GameController::ShowTutorialOrHint() {
    if (!GSetting::IsFirstPlay || isLoadedTutorial) {
        if (tutorialTrans)
            tutorialTrans->SetActive(false);
        if (subTutorial)
            subTutorial->SetActive(true);
        return;
    }
    isLoadedTutorial = true;
    isSendStartTutorial = false;
    if (tutorialTrans) {
        tutorialTrans->SetLocalPosition({0, 0, 0});
        tutorialTrans->SetActive(true);
    }
    // The card is already active while _ShowTutorial waits out its delay, so its images must be
    // transparent from the start.
    for (hr::Image *image : {sprTutorialBg, sprTutorial, ImageOf(btnGo)})
        SetImage(image, glm::vec3(1), 0);
    if (subTutorial)
        subTutorial->SetActive(false);
    ShowTutorial();
}

void GameController::ShowTutorial() {
    AnalyticHelper::Tutorial();
    StartRoutine(_ShowTutorial(0.5f, 0.5f));
}

// With the values passed, half a second of waiting and half a second of fading. Picture and button
// reach full strength, the black background stops at 0.6. The lines after the loop set the same
// end values when timer is 0.
hr::Routine GameController::_ShowTutorial(float delay, float timer) {
    co_await hr::Seconds{delay};
    if (timer > 0)
        for (float t = 0; t < 1;) {
            t += hr::Time::deltaTime() / timer;
            float k = std::min(t, 1.0f);
            SetImage(sprTutorial, glm::vec3(1), k);
            SetImage(ImageOf(btnGo), glm::vec3(1), k);
            SetImage(sprTutorialBg, glm::vec3(0), 0.6f * k);
            co_await hr::NextFrame{};
        }
    SetImage(sprTutorial, glm::vec3(1), 1);
    SetImage(ImageOf(btnGo), glm::vec3(1), 1);
    SetImage(sprTutorialBg, glm::vec3(0), 0.6f);
}

// The hint appears at once, but StepInput refuses to start the run while tutorialTrans is active,
// so Play stays blocked until the fade ends.
void GameController::BtnGo_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (subTutorial)
        subTutorial->SetActive(true);
    StartRoutine(_HideTutorial(0.5f));
}

hr::Routine GameController::_HideTutorial(float timer) {
    if (timer > 0)
        for (float t = 0; t < 1;) {
            t += hr::Time::deltaTime() / timer;
            float k = 1 - std::min(t, 1.0f);
            SetImage(sprTutorial, glm::vec3(1), k);
            SetImage(ImageOf(btnGo), glm::vec3(1), k);
            SetImage(sprTutorialBg, glm::vec3(0), 0.6f * k);
            co_await hr::NextFrame{};
        }
    for (hr::Image *image : {sprTutorialBg, sprTutorial, ImageOf(btnGo)})
        SetImage(image, glm::vec3(1), 0);
    // Comes last: switching the card off is what lets StepInput accept a touch as Play.
    if (tutorialTrans)
        tutorialTrans->SetActive(false);
}

// Works out the start and end camera places, then moves the camera if there is one. In radius mode
// the place is the direction from the ball to the origin, turned by CameraAngle about x and set at
// CameraDistance; otherwise position and tilt come straight from the remote values.
void GameController::SetupMainCamera() {
    float angle = 0;
    if (GSetting::IsActiveCameraRadius) {
        BallController *ball = BallController::Instance;
        glm::vec3 toOrigin = ball ? -ball->node().Position() : glm::vec3(0, 0, -1);
        float cameraAngle = RemoteCfg::GetFloat(RemoteKey::CameraAngle);
        glm::vec3 turned = hr::QuatFromEuler({cameraAngle, 0, 0}) * toOrigin;
        float length = glm::length(turned);
        // A ball at the origin gives no direction to normalise, so a fixed one is used rather than
        // dividing by zero.
        startCameraPos =
            (length > 0 ? turned / length : glm::vec3(0, 0, -1)) * RemoteCfg::GetFloat(RemoteKey::CameraDistance);
        angle = cameraAngle - 10;
    } else {
        startCameraPos = {RemoteCfg::GetFloat(RemoteKey::CameraPosX), RemoteCfg::GetFloat(RemoteKey::CameraPosY),
                          RemoteCfg::GetFloat(RemoteKey::CameraPosZ)};
        angle = RemoteCfg::GetFloat(RemoteKey::CameraRotX);
    }
    float length = glm::length(startCameraPos);
    // The end place lies 35 units further out on the line from the origin: a start of (0, 6, -8)
    // has length 10 and gives (0, 27, -36). A start at the origin has no direction, so the end
    // equals the start.
    endCameraPos = startCameraPos + (length > 0 ? startCameraPos / length : glm::vec3(0)) * 35.0f;
    if (!mainCamera)
        return;
    mainCamera->node().SetLocalPosition(startCameraPos);
    mainCamera->node().SetLocalRotation(hr::QuatFromEuler({angle, 0, 0}));
    mainCamera->fieldOfView = static_cast<float>(RemoteCfg::GetInt(RemoteKey::CameraViewField));
    mainCameraPos = startCameraPos;
}

// Runs after the ball has been steered, and only while playing, so progress bar and camera stay
// put in a pause.
void GameController::LateUpdate(float /*dt*/) {
    if (!isPlaying)
        return;
    UpdateProgress();
    BallController *ball = BallController::Instance;
    if (!mainCamera || !ball)
        return;
    glm::vec3 p = mainCamera->node().LocalPosition();
    // The camera closes part of the sideways gap each frame: at a follow speed of 0.2 and a gap of
    // 2 it moves 0.2. Height and depth stay as SetupMainCamera left them.
    p.x += (ball->node().LocalPosition().x - p.x) * RemoteCfg::GetFloat(RemoteKey::CameraFollowSpeed) * 0.5f;
    mainCamera->node().SetLocalPosition(p);
}

void GameController::CameraEndGame(float timer) { StartRoutine(_CameraEndGame(timer)); }

// Glides from startCameraPos to endCameraPos, so SetupMainCamera must have run before. LateUpdate
// changes the camera's x while isPlaying is set, so the run should be stopped first. With a timer
// of 0 the camera stays where it is.
hr::Routine GameController::_CameraEndGame(float timer) {
    if (timer <= 0 || !mainCamera)
        co_return;
    for (float t = 0; t < 1;) {
        t += hr::Time::deltaTime() / timer;
        // Tested again after each wait, because the pointer may have been cleared between frames.
        if (!mainCamera)
            co_return;
        mainCamera->node().SetLocalPosition(glm::mix(startCameraPos, endCameraPos, std::min(t, 1.0f)));
        co_await hr::NextFrame{};
    }
}
