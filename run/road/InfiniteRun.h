#pragma once
// The road controller of the game scene: it builds a run's road from the song's notes, lays the
// road items out on it, and keeps the run clock that moves the ball along it.
//
// - Road builder (InfiniteRun_Builder.cpp): three road segments cut at the easy track's first two
//   break notes, each a spline of generated control points with a ramp at its end, meshed in
//   three sections; the runner jumps on a parabola from one segment to the next.
// - Level layout (InfiniteRun_Layout.cpp): note groups of the three tracks become road points,
//   lane-count zones and colour zones; the items are taken from the engine's pools only when they
//   come within render distance of the run clock.
// - Run progression (InfiniteRun_Progression.cpp): the run clock in the physics step, the jumps,
//   the end of the road, endless rounds at a growing tempo, revive and replay placement.
//
// Units: song time in seconds; road distance in road units, distance(t) = 50 + t x speedDefault,
// so song time 0 is road distance 50 and the first segment starts at road distance 0. A segment's
// local distance is the road distance less the segment's StartDistance.
//
// Timing: the clock moves in the physics step (FixedUpdate); the end-of-road check and spawning
// run once per frame after all per-frame work (LateUpdate), so a frame may see no clock step at
// all; the segment builds, the flight of a jump and the end-of-road sequences advance once per
// frame. Each frame, before that check, the clock (and the runner with it) is brought back in
// time with what the music has played (InfiniteRun_Sync.cpp).
//
// Content the road needs: note groups, two break notes (the first after 0.5 s, the second more
// than 1 s later) and at least one road point. A song without them is refused when its road
// starts, with the reason, so that the song loader shows the read-error notice. A note that
// sounds during a jump between segments has no road under it and makes no road point.
//
// One live instance, InfiniteRun::Instance. The road is built once per game scene; replays,
// revives and endless rounds reuse its road points, zones and colours.

#include "platform/engine/Component.h"
#include "platform/engine/Result.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineMesh.h"
#include "run/road/CSplinePoint.h"
#include "run/road/SplineSetting.h"
#include "run/road/SwitchColor.h"
#include "run/road/SwitchLineNumber.h"
#include "run/road/VibrateSetting.h"
#include "songs/content/NoteData.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Material;
struct Mesh;
} // namespace hr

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

    // ---- constants
    static constexpr int kSegmentCount = 3;
    static constexpr float initPosition = 50;     // road distance of song time 0
    static constexpr float kBreakMargin = 0.5f;   // seconds between a segment's end (or start) and a break note
    static constexpr float kLastSegmentExtra = 7; // seconds of road after the song
    static constexpr float kMaxStepSize = 250;    // control points are less than this apart
    static constexpr int kMinSteps = 7;           // control-point steps per segment, at least
    static constexpr int kSectionsPerSegment = 3; // mesh sections per segment
    static constexpr float kRampDrop = 20;        // road units from a ramp down to the next segment
    static constexpr float kJumpHeight = 25;      // road units above the straight line of a jump
    static constexpr float kRoadWidth = 11.5f;    // cross-section of the road mesh, road units
    static constexpr float kRoadThickness = 0.01f;
    static constexpr float kMeshSectionsPerUnit = 0.5f; // cross-sections of the road mesh per road unit
    static constexpr float continueBonusDistance = 15;  // road units into a segment for a segment restart

    // Item templates (the game scene's values) and their pre-made copies.
    static constexpr std::string_view kGoldItemTemplate = "Prefabs/Road/GoldItem";
    static constexpr std::string_view kColorGateTemplate = "Prefabs/Road/ColorGate";
    static constexpr std::string_view kWhiteGateTemplate = "Prefabs/Road/WhiteGate";
    static constexpr std::string_view kColorTrapTemplate = "Prefabs/Road/ColorBallTrap";
    static constexpr std::string_view kStaticBallTemplate = "Prefabs/Road/StaticBall";
    static constexpr std::string_view kMoveBallTemplate = "Prefabs/Road/MoveBall";
    static constexpr std::string_view kMisteryBoxTemplate = "Prefabs/Road/MisteryBox";
    static constexpr std::string_view kBallExploreTemplate = "Prefabs/Road/BallExplore";

    // One meshed section of the road: control points [startCP, endCP] of segment `segment`,
    // drawn by the node "Generator <section>" under the road's "Spline <segment>".
    struct RoadSection {
        int segment = 0;
        int section = 0;
        int startCP = 0;
        int endCP = 0;
        float fromDistance = 0; // local distances on the segment's spline
        float toDistance = 0;
        std::shared_ptr<hr::Mesh> mesh;
        hr::Node *generator = nullptr;
    };

    // ---- road builder
    std::array<hr::Spline, kSegmentCount> ListSplines;
    std::vector<SplineSetting> ListSplineSettings;
    hr::Spline *TrackSpline = nullptr;      // the spline being built; the first once the build is over
    hr::Spline *CurrSpline = nullptr;       // the segment the runner is on
    RunnerController *Controller = nullptr; // the child "Runner"
    // The road's material, chosen by SetRoad (null when none loaded).
    std::shared_ptr<hr::Material> RoadMaterial;
    float CurvationX = 0, CurvationY = 0, CurvationZ = 0, CPStepSize = 0;
    int HeadCP = 0, TailCP = 0, Sections = 0, SectionCPCount = 0;
    glm::vec3 mDir{0.0f, 0.0f, 1.0f};
    std::vector<hr::SplineMesh> mGenerators; // of the segment being built, one per section
    std::vector<RoadSection> roadSections;   // every section built, in road order
    float lastSectionEndV = 0;
    float speedDefault = 40; // road units per second
    bool isJumping = false;
    std::vector<NoteData> dataNoteEasy, dataNoteNormal, dataNoteAdvance;

    // ---- level layout
    std::vector<std::string> dataTrapEasy, dataTrapNormal, dataTrapAdvance; // note groups as "t|i|i..."
    // Made once per road build; a spawned item keeps a copy of its point, posed.
    std::vector<CSplinePoint> listObstasclePos;
    int loadedObstascleId = -1; // spawn cursor: the last road point handled
    std::vector<SwitchLineNumber> listSwitchLineNumber;
    std::vector<SwitchColor> listSwitchColor;
    std::vector<glm::vec4> listStartColor;
    std::vector<glm::vec4> listCurrColor;
    std::vector<VibrateSetting> listVibrate;
    std::optional<VibrateSetting> currVibrate;
    hr::Node *obstascleParent = nullptr; // the child "Obstascle"
    // Spawned items by kind, from their spawn until they go back to their pool.
    std::vector<GoldItem *> allGoldItems;
    std::vector<ColorGate *> allColorGates;
    std::vector<WhiteGate *> allWhiteGates;
    std::vector<ColorBallTrap *> allColorTraps;
    std::vector<StaticBall *> allStaticBallTraps;
    std::vector<MoveBall *> allMoveBallTraps;
    std::vector<MisteryBox *> allMisteryBoxs;
    std::vector<BallExplore *> allBallExplores;
    std::vector<hr::Node *> allNotes; // note-event pickups; the layout places none

    // ---- run progression
    double positionTimer = 0; // the run clock, seconds
    float currPosition = 0;   // the clock's road distance: runner speed x positionTimer + 50
    float endPosition = 0;    // road distance of the song's last note group
    float speedIncrease = 0;  // tempo gain per endless round
    int currSpeedStep = 0;
    std::array<int, 2> roadScores{};
    std::array<bool, 2> isSetRoadScores{};
    bool isPrepareRound = false;
    bool isCheckNoteEventTryDone = false;
    // The try of the prize song ended at its landing: the runner stays stopped while the run (its
    // clock, spawning and end check) goes on under the try's popup.
    bool isTryStopped = false;
    // The cover shown between endless rounds (shown while active): the road's child
    // "RoundSupport", else the game scene's "GameController/HUD/RoundSupport"; its colour goes to
    // the node's image when it has one.
    hr::Node *roundSupport = nullptr;
    glm::vec4 roundSupportColor{0.0f, 0.0f, 0.0f, 0.0f};

    InfiniteRun();
    ~InfiniteRun() override;

    // ---- road builder
    // Starts a run's road from the song's three note lists. A song whose notes cannot make a
    // road is refused with the read-error notice and the error says why; the run never gets
    // ready then.
    hr::Status StartGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal, std::vector<NoteData> advance);
    void CreateSplineSetting(float startTime, float endTime, float speed, float jumpTime);
    void addTrackCP();
    void addStrangeTrackCP();
    [[nodiscard]] hr::SplineMesh buildGenerator() const;
    [[nodiscard]] hr::Status updateSectionGenerator(const hr::SplineMesh &gen, int startCP, int endCP);
    // The pose of the road at a road distance: on the last segment whose span holds it, on the
    // first segment (measured from its start) when none does.
    [[nodiscard]] CSplinePoint GetCSplinePoint(bool isCheck, float distance, int roadType) const;
    [[nodiscard]] CSplinePoint GetStartPoint(const hr::Spline *spline) const;
    [[nodiscard]] hr::Spline *GetNextSpline(const hr::Spline *spline);
    void SwitchSpline();
    [[nodiscard]] int GetCurrSplineId() const { return SplineIndex(CurrSpline); }
    void SetRoad(int roadId);
    // True once the three segments are built and the level is laid out.
    [[nodiscard]] bool IsRoadReady() const { return roadReady_; }

    // ---- level layout
    void PrepareNoteData();
    // False when the song has no road point to put the end gate behind (refused with the notice).
    bool GenerateSpeedStep();
    bool GenerateColorTrap();
    void GenerateColor();
    void SetColor(CSplinePoint &point) const;
    [[nodiscard]] static bool SortByDistance(const CSplinePoint &p1, const CSplinePoint &p2) {
        return p1.distance < p2.distance;
    }
    void LoadColorTrap();
    GoldItem *CreateGold(const CSplinePoint &point);
    ColorBallTrap *CreateThreeBallTrap(const CSplinePoint &point);
    StaticBall *CreateStaticBallTrap(const CSplinePoint &point, bool isFakeBall);
    MoveBall *CreateMoveBallTrap(const CSplinePoint &point, bool isFakeBall);
    ColorGate *CreateColorGate(const CSplinePoint &point, bool isTrollGate);
    WhiteGate *CreateWhiteGate(const CSplinePoint &point);
    MisteryBox *CreateMisteryBox(const CSplinePoint &point);
    BallExplore *CreateBallExplore(const CSplinePoint &point, glm::vec3 localPos, glm::vec4 color);
    // A road ball (a copy of the registry's ball template) under `parent`; `currBall` is not used.
    hr::Node *CreateBall(int currBall, hr::Node *parent);
    hr::Node *CreateShadow(hr::Node *parent);
    void Clear(bool isClearNote);

    // ---- run progression
    void ResetValue();
    void PrepareData();
    void Replay();
    void ContinuePlay();
    void CheckMusicEventTry();
    void NextRound();
    // Share of the song passed on the first pass; 1 in every endless round.
    [[nodiscard]] float GetProgress() const;
    // The runner's current speed, road units per second.
    [[nodiscard]] float RunnerSpeed() const;
    [[nodiscard]] int GetSpeedStep() const { return currSpeedStep; }
    void StopRun();
    // The tempo of the current pass: 1 + speedIncrease x speed step (kept above a small minimum,
    // so a bad remote value cannot stop or reverse the run).
    [[nodiscard]] float TempoFactor() const;

    // ---- keeping time with the music (InfiniteRun_Sync.cpp)
    // An error over this is a hitch or a seek: the run is moved to the music at once.
    static constexpr double kSnapSeconds = 0.05;
    // The most a smaller error is slewed away in one frame.
    static constexpr double kSlewSeconds = 0.001;
    // The run's song time now: its clock, carried on by the part of a physics step that the
    // frame has run past the last step, times the pass's tempo.
    [[nodiscard]] double RunSongTime() const;
    // The music's song time less the run's, measured before each frame's correction once the
    // song has played a second: the largest size and the last value, in milliseconds.
    struct MusicSync {
        double maxMs = 0;
        double finalMs = 0;
        int frames = 0; // frames measured
    };
    [[nodiscard]] const MusicSync &GetMusicSync() const { return musicSync_; }

    // Two song times are the same moment: closer than a millionth of the larger, with a floor of
    // eight of the smallest subnormal floats near zero.
    [[nodiscard]] static bool Approximately(float a, float b);

private:
    void Awake() override;
    void Start() override;
    void FixedUpdate(float fixedDt) override;
    void LateUpdate(float dt) override;

    // Builder.
    hr::Routine SetupSpline(hr::Spline *spline);
    hr::Routine Jump(glm::vec3 startPos, glm::vec3 endPos, float height, float timer);
    void Land(int segment);
    void AddControlPoint(glm::vec3 position, bool anchor);
    void FinishRoad();
    // The object holding the meshes of segment `segment`: the child "Spline <segment>".
    hr::Node *SegmentNode(int segment);
    // Refuses the song: logs why and returns the error for the song loader, which shows the
    // read-error notice.
    hr::Status RefuseSong(std::string why);
    [[nodiscard]] int SplineIndex(const hr::Spline *spline) const;
    // The segment whose span holds `distance` (the last such), or -1.
    [[nodiscard]] int SegmentAt(float distance) const;
    void PoseOnRoad(CSplinePoint &point) const;

    // Layout.
    enum class GroupMarker : uint8_t { None, VibrateStart, VibrateEnd, ThreeLanes, FourLanes, Box };
    struct GroupMapping {
        ObstascleType type = ObstascleType::NONE;
        int line = 0;
        GroupMarker marker = GroupMarker::None;
    };
    [[nodiscard]] static GroupMapping MapGroup(int track, std::span<const int> idx);
    // The segment a mystery box at `distance` would stand in (-1 for none or an empty slot).
    [[nodiscard]] int BoxSegmentAt(float distance) const;
    void MapGroups(const std::vector<std::string> &groups, int track);
    // Some note group makes a road point on the road (the end gate stands behind the last).
    [[nodiscard]] bool HasRoadPoint() const;
    [[nodiscard]] bool IsFourLanes(float distance) const;
    void SpawnPoint(CSplinePoint &point);
    template <class T>
    T *SpawnItem(const CSplinePoint &point, std::string_view templatePath, std::string_view tag,
                 std::string_view suffix);
    [[nodiscard]] bool ShowsTutorialArrow(const CSplinePoint &point) const;
    [[nodiscard]] bool MisteryBoxSlot(int slot) const;
    // The spawn cursor that spawns again every road point from `distance` on.
    [[nodiscard]] int CursorBefore(float distance) const;

    // Progression.
    void KeepTimeWithMusic();
    hr::Routine _EndRoad();
    hr::Routine _EndRoadWithEndlessMode();
    hr::Routine _NextRound(float timer);
    hr::Routine InitNextRound();
    hr::Routine LowerSpeed(float seconds);
    hr::Routine FadeRoundSupport(float fromAlpha, float toAlpha, float seconds);
    void SetRoundSupportColor(glm::vec4 color);
    // The index of the first road point with a distance in [from, to], or -1.
    [[nodiscard]] int FirstPointBetween(float from, float to) const;
    void PlaceRunner(float localDistance);
    // The run at its start: clock 0 at road distance 50 on the first segment, the ball in the
    // first start colour, the items within reach spawned.
    void PlaceAtStart();
    void PlaceBall(glm::vec4 color);
    void SetMusicPosition(float seconds, bool andStop);
    [[nodiscard]] bool IsPrizeSongTry() const;
    // Ends what a pass left running (a flight, a slow-down) before the run is placed anew.
    void StopPassSequences();

    bool roadReady_ = false;
    bool endOfRoadHandled_ = false; // the end of the road was seen in this pass
    hr::RoutineHandle buildRoutine_;
    hr::RoutineHandle jumpRoutine_;
    hr::RoutineHandle endRoadRoutine_;
    hr::RoutineHandle nextRoundRoutine_;
    hr::RoutineHandle roundRoutine_;
    MusicSync musicSync_;
    double syncedTimer_ = -1;     // positionTimer after the last frame's correction; -1: placed anew
    double syncedSongTime_ = 0;   // RunSongTime() then
};
