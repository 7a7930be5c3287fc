#pragma once
// The game scene's run controller, one live instance in Instance. It starts the song load, takes
// the run from a laid-out road to a running ball on the player's touch, stops it on a wrong
// colour, at the end gate or at the end of a music-event try, decides between the revive offer
// and the results, and restarts the run for a revive or a replay. It also keeps the run's score,
// counters and HUD, and does the touch steering, the touch-tip pause, the tutorial card and the
// camera.
//
// The methods live in files by subject: GameController.cpp (flow and run states),
// GameController_Steering.cpp (finger, tutorial, camera), GameController_Score.cpp (score,
// counters, stars, HUD).
//
// The run has no state variable of its own: it is the combination of isPlaying, the Play button
// shown, the touch-tip cover, isShowEndGame and the popups on screen. A wrong colour schedules one
// decision (revive offer or results); a second call while it is pending is ignored.
//
// Parts are found by name below the controller's node on the first frame; each may be missing
// (a test builds only what it needs), and what a missing part would show is skipped.

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"
#include "songs/content/NoteData.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

struct CSplinePoint;
struct Song;

namespace hr {
class Button;
class Camera;
class Image;
class ParticleSystem;
class Text;
} // namespace hr

class AniFade;

class GameController : public hr::Component {
public:
    static GameController *Instance;
    // Sideways reach of the ball from the road's centre line, road units.
    static constexpr float kSteerLimit = 4.75f;
    static constexpr int kMaxCombo = 20;
    static constexpr float scoreStatusMin = 500;
    static constexpr float scoreStatusMax = 650;
    static constexpr float kProgressBarLength = 430; // HUD units
    static constexpr float kEndFadeClearSeconds = 0.5f; // the white cover clears once the results open
    static constexpr float kEndEffectSide = 7.0f;   // road units from the centre line to each end effect
    static constexpr float kEndEffectHeight = 3.0f; // road units above the road

    // --- flow
    bool isPlaying = false;
    int continuePlayCount = 0;
    bool isWin = false;
    bool isShowEndGame = false;
    hr::Button *btnPlay = nullptr;
    hr::Node *objTryTip = nullptr;
    hr::Node *gateEndGame = nullptr;
    hr::ParticleSystem *gateEndGameEffect = nullptr;
    hr::Image *fadeEndGameEffect = nullptr;
    hr::Node *objEndGameEffect_1 = nullptr;
    hr::Node *objEndGameEffect_2 = nullptr;

    // --- steering, tutorial, camera
    float mouseCenterX = 0;         // screen pixels
    float mouseCenterXOriginal = 0; // screen pixels
    float centerX = 0;              // road units
    float destination = 0;          // road units
    hr::Node *objPause = nullptr;
    AniFade *aniPause = nullptr;
    double musicTimer = 0; // seconds of song time
    bool isShowTouchTip = false;
    hr::Node *tutorialTrans = nullptr;
    hr::Image *sprTutorialBg = nullptr;
    hr::Image *sprTutorial = nullptr;
    hr::Button *btnGo = nullptr;
    hr::Node *subTutorial = nullptr;
    bool isLoadedTutorial = false;
    bool isSendStartTutorial = false;
    hr::Camera *mainCamera = nullptr;
    hr::Camera *uiCamera = nullptr;
    glm::vec3 startCameraPos{0.0f};
    glm::vec3 endCameraPos{0.0f};
    glm::vec3 mainCameraPos{0.0f};

    // --- score and counters
    int totalScore = 0;
    int combo = 0;
    int comboMax = 0;
    int countScoreStatus = 0; // scored hits since the last praise; never reset
    int totalGold = 0;
    int misteryCount = 0;
    int noteCount = 0;
    std::array<bool, 3> misteryBox{};       // slot i: a box on road segment i
    std::array<bool, 3> misteryBoxBackup{}; // as drawn at scene start
    hr::Text *scoreLb = nullptr;
    hr::Text *lbScoreStatus = nullptr;
    hr::Node *progressBar = nullptr;
    hr::Image *progressBarFill = nullptr;
    std::array<hr::Image *, 3> stars{};
    hr::Node *goldBar = nullptr;
    hr::Node *misteryBar = nullptr;
    hr::Node *noteBar = nullptr;
    hr::Node *endlessMode = nullptr;
    hr::Image *endlessModeBg = nullptr;
    hr::Text *endlessModeLb = nullptr;

    // Every preparation handed over by the song loader, in order (what the road was built from).
    struct PreparedRun {
        std::vector<NoteData> easy;
        std::vector<NoteData> normal;
        std::vector<NoteData> advance;
    };
    std::vector<PreparedRun> preparedRuns;

    GameController();
    ~GameController() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate(float fixedDt) override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;

    // --- flow (GameController.cpp)
    // Hands the song's notes to the road builder while the line mode is THREE.
    [[nodiscard]] hr::Status PrepareGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                             std::vector<NoteData> advance);
    void PrepareGamePlayDone();
    void BtnPlay_Click();
    void Play();
    void ShowEndGame();
    void ContinuePlay();
    void BtnContinuePlay_Click();
    void Replay();
    void OnEndSong();
    void SetEndGamePoint(const CSplinePoint &point);
    void PlayEndGameEffect();
    void FadeEndGame(float delay, float timer);
    void ShowEndTryMusicEvent();
    // Stops the runner and the run (every stop goes through here).
    void StopRunning();
    // The diamond price of each revive, by the revives already used: the "|"-separated whole
    // numbers of the remote Continues. A list with an entry that is not a whole number of at
    // least 0 is refused as a whole (logged) and the built-in list is used.
    static constexpr std::string_view kDefaultContinues = "2|5|11|15|25";
    [[nodiscard]] static std::vector<int> ContinuePrices();
    // Revives allowed plus one: the number of prices (the last price is never asked).
    [[nodiscard]] static int ContinueLimit();
    // The song of the run (GSetting::SelectedId in the catalogue), or null.
    [[nodiscard]] static const Song *SelectedSong();
    // Whether a death now opens the results (true) or the revive offer (false).
    [[nodiscard]] bool DecideResults() const;
    // The Play button is shown: the run is ready.
    [[nodiscard]] bool IsPlayShown() const;

    // --- steering, tutorial, camera (GameController_Steering.cpp)
    [[nodiscard]] bool IsTouchTipOn() const;
    void ReleaseTouch();
    void Resume();
    void ShowTutorial();
    void BtnGo_Click();
    void SetupMainCamera();
    void CameraEndGame(float timer);
    // One physics step of the finger moving the ball: the new local x, the anchor moved when the
    // ball is held at an edge. Pure: widthPixels is the screen's width.
    struct SteerStep {
        float x;
        float mouseCenterX;
        float destination;
    };
    [[nodiscard]] static SteerStep Steer(float ballX, float touchX, float mouseCenterX, float mouseCenterXOriginal,
                                         float centerX, float widthPixels, float fingerSpeed, float sensitivity);

    // --- score and counters (GameController_Score.cpp)
    void AddScore(int value);
    void SetScore(int value);
    void ShowScoreStatus(int textId);
    void AddGold(int amount);
    void AddMistery(int value);
    void AddNote();
    void CheckMisteryReward(float delay);
    void GenerateMisteryBox();
    void UpdateProgress();
    void SetStarPosition(int id, float percent);
    void ShowEndlessMode();
    void ResetValue();
    void ResetObject();
    [[nodiscard]] int GetScore() const { return totalScore; }
    [[nodiscard]] int GetComboMax() const { return comboMax; }
    [[nodiscard]] int GetGold() const { return totalGold; }
    [[nodiscard]] int GetMistery() const { return misteryCount; }
    [[nodiscard]] int GetNote() const { return noteCount; }
    [[nodiscard]] int GetStar() const;
    [[nodiscard]] int GetContinueCount() const { return continuePlayCount; }
    // The praise key of an id (0 "Miss", 1 "Good" ... 11 "Exciting").
    [[nodiscard]] static const char *ScoreStatusKey(int textId);

private:
    void FindParts();
    void StepInput();
    void ShowTutorialOrHint();
    hr::Routine _Play();
    hr::Routine _ShowEndGameDelay();
    hr::Routine _ShowContinueDelay();
    hr::Routine _FadeEndGame(float delay, float timer);
    hr::Routine _ShowTutorial(float delay, float timer);
    hr::Routine _HideTutorial(float timer);
    hr::Routine _CameraEndGame(float timer);
    hr::Routine _ShowScoreStatus(float timer, glm::vec4 color);
    hr::Routine _ShowEndlessMode(float timer);
    hr::Routine _ShowBgTouchTip(float timer);
    hr::Routine _CheckMisteryReward(float delay);
    void FlyIcon(hr::Node *bar, int type);
    bool tutorialShown_ = false; // the card is up, fading in or out
    bool decisionPending_ = false;
};
