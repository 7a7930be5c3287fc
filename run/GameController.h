#pragma once
// The game scene's run controller. Stand-in: the state the road controller reads (playing, score,
// mystery-box slots) and a record of the calls it makes; the run flow, steering, camera, scoring
// and HUD come with the run controller. Play starts running at once (the real one waits a frame
// after the music's fade-up starts).

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"
#include "songs/content/NoteData.h"

#include <array>
#include <optional>
#include <vector>

class GameController : public hr::Component {
public:
    static GameController *Instance;

    bool isPlaying = false;
    bool isWin = false;
    int totalScore = 0;
    // The run's mystery-box slots, slot i for road segment i.
    std::array<bool, 3> misteryBox{};

    // Recorded calls.
    int prepareGamePlayDoneCalls = 0;
    int updateProgressCalls = 0;
    int resetObjectCalls = 0;
    int showEndlessModeCalls = 0;
    int setupMainCameraCalls = 0;
    int playCalls = 0;
    int onEndSongCalls = 0;
    int showEndTryMusicEventCalls = 0;
    std::vector<float> cameraEndGameTimers;
    std::optional<CSplinePoint> endGamePoint;
    std::array<float, 3> starPositions{};

    GameController();
    ~GameController() override;

    // Hands a loaded song's three note lists to the road controller while the lane mode is THREE.
    void PrepareGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal, std::vector<NoteData> advance);
    void PrepareGamePlayDone() { ++prepareGamePlayDoneCalls; }
    void Play();
    void OnEndSong();
    void SetScore(int score) { totalScore = score; }
    void UpdateProgress() { ++updateProgressCalls; }
    void ResetObject() { ++resetObjectCalls; }
    void ShowEndlessMode() { ++showEndlessModeCalls; }
    void SetupMainCamera() { ++setupMainCameraCalls; }
    void CameraEndGame(float timer) { cameraEndGameTimers.push_back(timer); }
    void ShowEndTryMusicEvent() { ++showEndTryMusicEventCalls; }
    void SetEndGamePoint(const CSplinePoint &point) { endGamePoint = point; }
    // Star marker `id` (0 to 2) of the progress bar at `fraction` of the song.
    void SetStarPosition(int id, float fraction);
};
