#pragma once
// The game scene's road controller: the road of three spline segments, the level layout that
// spawns the road items from pools, and the run clock that moves the runner. One live instance in
// Instance.
//
// This is the part the run controller, the ball and the road items rely on: the run clock and
// its road distance, the runner, the segment records, the item lists, the ball and burst makers,
// revive and replay placement. The road builder and the level layout grow it.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"
#include "run/road/SplineSetting.h"
#include "songs/content/NoteData.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>
#include <vector>

class BallExplore;
class ColorBallTrap;
class ColorGate;
class GoldItem;
class MisteryBox;
class MoveBall;
class RunnerController;
class StaticBall;
class WhiteGate;

class InfiniteRun : public hr::Component {
public:
    static InfiniteRun *Instance;
    // The burst template, pooled.
    static constexpr std::string_view kBallExploreTemplate = "Prefabs/Road/BallExplore";
    static constexpr float initPosition = 50; // road distance of song time 0

    float speedDefault = 40; // runner's base speed, road units per second
    float speedIncrease = 0; // tempo gain per endless round (remote EndlessSpeedIncrease)
    int currSpeedStep = 0;   // endless rounds started
    float positionTimer = 0; // the run clock, seconds
    float currPosition = 50; // the clock's road distance
    float endPosition = 0;   // road distance of the song's last note group
    std::vector<SplineSetting> ListSplineSettings;
    RunnerController *Controller = nullptr; // the child "Runner"
    hr::Node *obstascleParent = nullptr;    // the child "Obstascle"

    std::vector<NoteData> dataNoteEasy, dataNoteNormal, dataNoteAdvance;

    // Spawned items, by kind, from their spawn to their recycling.
    std::vector<GoldItem *> allGoldItems;
    std::vector<ColorGate *> allColorGates;
    std::vector<WhiteGate *> allWhiteGates;
    std::vector<ColorBallTrap *> allColorTraps;
    std::vector<StaticBall *> allStaticBallTraps;
    std::vector<MoveBall *> allMoveBallTraps;
    std::vector<MisteryBox *> allMisteryBoxs;
    std::vector<BallExplore *> allBallExplores;
    std::vector<hr::Node *> allNotes; // note-event pickups

    int splineId = 0; // the segment the runner is on

    InfiniteRun();
    ~InfiniteRun() override;

    void Awake() override;
    void FixedUpdate(float fixedDt) override;

    // The song's three note lists: builds and lays out the road, then prepares the run.
    void StartGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal, std::vector<NoteData> advance);
    void SetRoad(int roadId);
    void ResetValue();
    void PrepareData();
    void ContinuePlay();
    void Replay();
    void StopRun();
    // Returns every spawned item to its pool; with isClearNote the note pickups are destroyed.
    void Clear(bool isClearNote);

    [[nodiscard]] int GetCurrSplineId() const { return splineId; }
    [[nodiscard]] int GetSpeedStep() const { return currSpeedStep; }
    // Share of the song passed on the first pass; 1 in every endless round.
    [[nodiscard]] float GetProgress() const;
    // The runner's current speed, road units per second.
    [[nodiscard]] float RunnerSpeed() const;

    BallExplore *CreateBallExplore(const CSplinePoint &point, glm::vec3 localPos, glm::vec4 color);
    hr::Node *CreateBall(int currBall, hr::Node *parent);
    hr::Node *CreateShadow(hr::Node *parent);
};
