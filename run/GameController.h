#pragma once
// The game scene's run controller. Stand-in: the hand-over from the song loader (recorded, then
// passed to the road controller), the state the road controller and the ball read (playing,
// score and counters, mystery-box slots, the end-of-road effects) and a record of the calls they
// make. The run's flow, steering, camera, scoring and HUD come with the run controller. Play
// starts running at once (the real one waits a frame after the music's fade-up starts).

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"
#include "run/road/CSplinePoint.h"
#include "songs/content/NoteData.h"

#include <array>
#include <optional>
#include <vector>

class GameController : public hr::Component {
public:
    static GameController *Instance;

    struct PreparedRun {
        std::vector<NoteData> easy;
        std::vector<NoteData> normal;
        std::vector<NoteData> advance;
    };
    // Every preparation asked for, in order.
    std::vector<PreparedRun> preparedRuns;

    bool isPlaying = false;
    bool isWin = false;
    int totalScore = 0;
    int combo = 0;
    int comboMax = 0;
    int gold = 0;
    int mistery = 0;
    int note = 0;
    // The run's mystery-box slots, slot i for road segment i.
    std::array<bool, 3> misteryBox{};
    hr::Node *objEndGameEffect_1 = nullptr;
    hr::Node *objEndGameEffect_2 = nullptr;

    // Recorded calls.
    int prepareGamePlayDoneCalls = 0;
    int updateProgressCalls = 0;
    int resetObjectCalls = 0;
    int showEndlessModeCalls = 0;
    int setupMainCameraCalls = 0;
    int playCalls = 0;
    int onEndSongCalls = 0;
    int showEndTryMusicEventCalls = 0;
    int showEndGameCalls = 0;
    int playEndGameEffectCalls = 0;
    int fadeEndGameCalls = 0;
    std::vector<int> scoreStatuses;
    std::vector<float> cameraEndGameTimers;
    std::optional<CSplinePoint> endGamePoint;
    std::array<float, 3> starPositions{};

    GameController();
    ~GameController() override;

    // Builds the road from the song's three note lists while the lane mode is THREE; an error
    // says why the run cannot be prepared.
    [[nodiscard]] hr::Status PrepareGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                             std::vector<NoteData> advance);
    void PrepareGamePlayDone() { ++prepareGamePlayDoneCalls; }
    void Play();
    void OnEndSong();
    void ShowEndGame();
    void SetScore(int score) { totalScore = score; }
    void AddScore(int value) { totalScore += value; }
    void AddGold(int value) { gold += value; }
    void AddMistery(int value) { mistery += value; }
    void AddNote() { ++note; }
    void ShowScoreStatus(int status) { scoreStatuses.push_back(status); }
    [[nodiscard]] int GetScore() const { return totalScore; }
    [[nodiscard]] int GetComboMax() const { return comboMax; }
    [[nodiscard]] int GetGold() const { return gold; }
    [[nodiscard]] int GetMistery() const { return mistery; }
    [[nodiscard]] int GetNote() const { return note; }
    [[nodiscard]] int GetStar() const { return 0; }
    void UpdateProgress() { ++updateProgressCalls; }
    void ResetObject() { ++resetObjectCalls; }
    void ShowEndlessMode() { ++showEndlessModeCalls; }
    void SetupMainCamera() { ++setupMainCameraCalls; }
    void CameraEndGame(float timer) { cameraEndGameTimers.push_back(timer); }
    void ShowEndTryMusicEvent() { ++showEndTryMusicEventCalls; }
    void PlayEndGameEffect() { ++playEndGameEffectCalls; }
    void FadeEndGame(float /*delay*/, float /*timer*/) { ++fadeEndGameCalls; }
    void SetEndGamePoint(const CSplinePoint &point) { endGamePoint = point; }
    // Star marker `id` (0 to 2) of the progress bar at `fraction` of the song.
    void SetStarPosition(int id, float fraction);
};
