// The road builder: segment records from the break notes, control points, mesh sections, the
// pose of the road at a road distance, the jump between segments and the road's material.

#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Numbers.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/MathParabola.h"
#include "run/road/RunnerController.h"
#include "shell/PrefabSupport.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

// Pitches of the three legs of a ramp, each turning the previous leg further up (degrees; a
// negative pitch turns forward upwards).
constexpr float kRampPitches[3] = {-10.0f, -20.0f, -30.0f};
// Curvature per 250 units of control-point spacing when the remote values are not used.
constexpr float kDefaultCurvation[3] = {10.0f, 30.0f, 10.0f};
// More steps than this would be a song of days: the count stays an int and the build finite.
constexpr double kMaxSegmentSteps = 1 << 20;

// The group time of a note-group text ("12.5|0|1|2").
float GroupTime(std::string_view group) {
    // Without a '|' the whole text is parsed, since substr accepts npos as a length. Text that is
    // no number counts as time 0.
    hr::Result<float> t = hr::ParseFloat(group.substr(0, group.find('|')));
    return t ? *t : 0.0f;
}

// Linear blend of two rotations along the shorter way, as a rotation.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
    // q and -q are the same rotation, but blending two with a negative dot product would go the
    // long way round, and near opposites would cancel to a length that cannot be normalised.
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

// The spline needs at least one point already; an empty one would be asked for index -1.
glm::vec3 LastControlPoint(const hr::Spline &spline) {
    return spline.ControlPoint(spline.ControlPointCount() - 1).position;
}

} // namespace

// Does the checks and the segment records at once, then leaves the geometry to SetupSpline, which
// runs over later frames. A song refused here leaves roadReady_ false, and FinishRoad sets it at
// the very end of the build.
hr::Status InfiniteRun::StartGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                      std::vector<NoteData> advance) {
    HR_CHECK(Controller && obstascleParent,
             hr::Error{"InfiniteRun::StartGamePlay: the road has no runner or item container"},
             "InfiniteRun::StartGamePlay: the road '{}' has no 'Runner' or 'Obstascle' child", node().Path());
    // A road built before is taken down first: its items, sequences and meshes.
    if (buildRoutine_)
        StopRoutine(buildRoutine_);
    StopPassSequences();
    Clear(true);
    roadReady_ = false;
    for (RoadSection &r : roadSections)
        if (r.generator)
            r.generator->Destroy();
    // The nodes are destroyed first, because clearing drops the pointers that reach them.
    roadSections.clear();
    lastSectionEndV = 0;

    dataNoteEasy = std::move(easy);
    dataNoteNormal = std::move(normal);
    dataNoteAdvance = std::move(advance);
    ResetValue();
    PrepareNoteData();

    if (dataTrapEasy.empty())
        return RefuseSong("the easy track has no note group (no song length, no break notes)");
    // Takes the last group as the latest, so the groups must be in time order. A last group at 120
    // s puts the end at 120 x 40 + 50 = 4850.
    GSetting::SongLength = GroupTime(dataTrapEasy.back());
    endPosition = GSetting::SongLength * speedDefault + initPosition;
    const struct {
        const char *name;
        const std::vector<std::string> &groups;
    } others[] = {{"normal", dataTrapNormal}, {"advanced", dataTrapAdvance}};
    for (const auto &track : others) {
        if (track.groups.empty()) {
            hr::Log::Warning("InfiniteRun::StartGamePlay: the {} track has no note group; the song length ignores it",
                             track.name);
            continue;
        }
        const float t = GroupTime(track.groups.back());
        // The longest track sets the length; a shorter one changes nothing.
        if (t * speedDefault + initPosition > endPosition) {
            GSetting::SongLength = t;
            endPosition = t * speedDefault + initPosition;
        }
    }

    ListSplineSettings.clear();
    GameController *gc = GameController::Instance;
    int breaks = 0;
    float t1 = 0;
    // With breaks at 30 s and 60 s and a 90 s song, the segments run 0 to 29.5 s, 30.5 to 59.5 s
    // and 60.5 to 97 s. At speed 40 those are road distances 0 to 1230, 1270 to 2430 and 2470 to
    // 3930. The gaps of 40 units are the jumps, one second each.
    for (size_t k = 0; k < dataNoteEasy.size() && breaks < 2; ++k) {
        const NoteData &n = dataNoteEasy[k];
        // The first note has no note before it to sound with, so a marker there is a break.
        const bool isBreak =
            n.stringIndex == 4 && (k == 0 || !Approximately(n.timeAppear, dataNoteEasy[k - 1].timeAppear));
        if (!isBreak)
            continue;
        if (breaks == 0) {
            t1 = n.timeAppear;
            CreateSplineSetting(0, t1 - kBreakMargin, speedDefault, 1);
            if (gc)
                gc->SetStarPosition(0, t1 / GSetting::SongLength);
            hr::Log::Info("BreakRoad 1: {}", t1);
        } else {
            const float t2 = n.timeAppear;
            CreateSplineSetting(t1 + kBreakMargin, t2 - kBreakMargin, speedDefault, 1);
            hr::Log::Info("BreakRoad 2: {}", t2);
            // The jump time is 0 because no further segment follows.
            CreateSplineSetting(t2 + kBreakMargin, GSetting::SongLength + kLastSegmentExtra, speedDefault, 0);
            if (gc) {
                gc->SetStarPosition(1, t2 / GSetting::SongLength);
                gc->SetStarPosition(2, 1);
            }
        }
        ++breaks;
    }
    hr::Log::Info("Setting Count: {}", ListSplineSettings.size());
    // No break leaves no record, one leaves one and two leave three, so the record count alone
    // tells whether both breaks were found.
    if (ListSplineSettings.size() < kSegmentCount)
        return RefuseSong(fmt::format("the easy track has {} break note(s); the road needs two", breaks));
    for (size_t i = 0; i < ListSplineSettings.size(); ++i) {
        const SplineSetting &s = ListSplineSettings[i];
        // The comparisons are negated so that a NaN is refused too. A first break at 0.3 s fails
        // as the segment would end at -0.2 s; a second one exactly 1 s after the first gives a
        // length and a step of 0.
        if (!(s.EndTime >= s.StartTime) || !(s.CPStepSize > 0) || !std::isfinite(s.EndDistance))
            return RefuseSong(fmt::format(
                "segment {} would run from {} s to {} s (break notes too early or too "
                "close: the first must come {} s or more into the song, the second more than {} s after it)",
                i + 1, s.StartTime, s.EndTime, kBreakMargin, 2 * kBreakMargin));
    }
    // The end gate stands behind the last road point: without one the road cannot be finished.
    if (!HasRoadPoint())
        return RefuseSong("no note group makes a road point on the road, so the end gate has nowhere to stand");
    // Starts the first segment only. Each segment starts the next when it is done, as its start
    // point depends on the one before.
    buildRoutine_ = StartRoutine(SetupSpline(&ListSplines[0]));
    return {};
}

// Appends one record, so calls must come in road order: the index in ListSplineSettings is also
// the index in ListSplines.
void InfiniteRun::CreateSplineSetting(float startTime, float endTime, float speed, float jumpTime) {
    SplineSetting s;
    const bool fromStart = Approximately(startTime, 0);
    s.StartTime = startTime;
    s.EndTime = endTime;
    s.JumpTime = jumpTime;
    // The first segment starts at 0 instead of 50, which leaves 50 units of road behind the point
    // where the song begins.
    s.StartDistance = fromStart ? 0 : startTime * speed + initPosition;
    s.EndDistance = endTime * speed + initPosition;
    // The first segment also holds the road behind the start point, so its length is its end.
    const float length = (endTime - startTime) * speed + (fromStart ? initPosition : 0);
    // The clamp works on the double, before the cast, because a value outside the int range has no
    // defined conversion. A negative length becomes 0 steps here and then the minimum below.
    const double whole = std::clamp(std::trunc(static_cast<double>(length) / kMaxStepSize), 0.0, kMaxSegmentSteps);
    // The added step keeps the spacing under 250 even for exact multiples: length 4000 gives 16 +
    // 1 = 17 steps of about 235. Length 1230 gives 5, raised to 7 steps of about 176.
    const int steps = std::max(static_cast<int>(whole) + 1, kMinSteps);
    s.CPStepSize = length / static_cast<float>(steps);
    const bool remote = GSetting::IsActiveSplineRemote;
    // Turns scale with the spacing, so closely set points bend less each: at a spacing of 125 the
    // default yaw limit of 30 becomes 15.
    const float g = s.CPStepSize / kMaxStepSize;
    s.CurvationX = (remote ? RemoteCfg::GetFloat(RemoteKey::CurvationX) : kDefaultCurvation[0]) * g;
    s.CurvationY = (remote ? RemoteCfg::GetFloat(RemoteKey::CurvationY) : kDefaultCurvation[1]) * g;
    s.CurvationZ = (remote ? RemoteCfg::GetFloat(RemoteKey::CurvationZ) : kDefaultCurvation[2]) * g;
    s.HeadCP = 0;
    s.TailCP = 0;
    // Steps lie between points, hence one more point than steps. SetupSpline lays one further
    // point past this count, beyond the end of the mesh.
    s.TotalCP = steps + 1;
    // With 7 steps a section spans 7 / 3 + 1 = 3, giving points 0 to 3, 3 to 6 and 6 to 7. With 6
    // steps the third section would be empty, so kMinSteps must not go below 7.
    s.Sections = kSectionsPerSegment;
    // length / CPStepSize is the step count itself.
    s.SectionCPCount = steps / 3 + 1;
    ListSplineSettings.push_back(s);
}

// Appends to TrackSpline, which SetupSpline must have set beforehand.
void InfiniteRun::AddControlPoint(glm::vec3 position, bool anchor) {
    hr::SplineControlPoint p{position};
    p.orientationAnchor = anchor;
    TrackSpline->AddControlPoint(p);
}

// Extends the road by one step in a randomly turned direction. The turn is applied to mDir itself,
// so turns add up from point to point and the road wanders instead of swinging about a fixed
// heading.
void InfiniteRun::addTrackCP() {
    hr::Random &random = hr::Engine::Get().GetRandom();
    auto turn = [&random](float curvation) {
        const float r = random.Value();
        const float sign = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
        return r * curvation * sign;
    };
    // The order of the draws matters: for a given state of the generator, swapping these lines
    // makes a different road.
    const float pitch = turn(CurvationX);
    const float yaw = turn(CurvationY);
    const float roll = turn(CurvationZ);
    mDir = hr::QuatFromEuler({-pitch, yaw, roll}) * mDir;
    AddControlPoint(LastControlPoint(*TrackSpline) + mDir * CPStepSize, true);
}

// Keeps the heading that mDir has, so the first points of the road stay in line.
void InfiniteRun::addStrangeTrackCP() { AddControlPoint(LastControlPoint(*TrackSpline) + mDir * CPStepSize, false); }

hr::SplineMesh InfiniteRun::buildGenerator() const {
    hr::SplineMesh gen;
    gen.width = kRoadWidth;
    gen.thickness = kRoadThickness;
    // Half a cross-section per unit is one every 2 road units.
    gen.sectionsPerUnit = kMeshSectionsPerUnit;
    // A square texture keeps its aspect across the road's width.
    gen.vPerUnit = 1.0f / kRoadWidth;
    return gen;
}

// Meshes one stretch of TrackSpline and hangs it under its segment's node. On an error nothing is
// recorded: roadSections and lastSectionEndV stay as they were.
hr::Status InfiniteRun::updateSectionGenerator(const hr::SplineMesh &gen, int startCP, int endCP) {
    const float from = TrackSpline->ControlPointDistance(startCP);
    const float to = TrackSpline->ControlPointDistance(endCP);
    // The texture runs on from the last section; only the fraction matters, and a small V keeps
    // its precision along a long road.
    float v = lastSectionEndV - std::floor(lastSectionEndV);
    RoadSection section;
    // Build takes v as the starting texture coordinate and leaves the end value in it for the next
    // section.
    section.mesh = std::make_shared<hr::Mesh>(gen.Build(*TrackSpline, from, to, v));
    const int segment = SplineIndex(TrackSpline);
    if (section.mesh->Empty())
        return hr::MakeError("InfiniteRun::updateSectionGenerator: segment {} control points {} to {} ({} to {}) "
                             "made no mesh",
                             segment + 1, startCP, endCP, from, to);
    lastSectionEndV = v;
    section.segment = segment;
    // Counts the sections this segment already has, so the first one gets number 0. It has to run
    // before the push_back below.
    section.section = static_cast<int>(std::count_if(roadSections.begin(), roadSections.end(),
                                                     [segment](const RoadSection &r) { return r.segment == segment; }));
    section.startCP = startCP;
    section.endCP = endCP;
    section.fromDistance = from;
    section.toDistance = to;
    // The section's object: static road geometry, no collider and no shadows.
    hr::Node *spline = SegmentNode(segment);
    section.generator = hr::Engine::Get().CreateNode(fmt::format("Generator {}", section.section), spline);
    section.generator->AddComponent<hr::MeshFilter>()->mesh = section.mesh;
    // The material may still be null here; SetRoad gives its choice to the sections already built.
    section.generator->AddComponent<hr::MeshRenderer>()->SetSharedMaterial(RoadMaterial);
    roadSections.push_back(std::move(section));
    return {};
}

// Builds one segment: control points, then anchors, then meshes, then the runner's place. The wait
// at the top puts each segment in a frame of its own, so the whole road is not built in one.
hr::Routine InfiniteRun::SetupSpline(hr::Spline *spline) {
    co_await hr::NextFrame{};
    TrackSpline = spline;
    const int i = SplineIndex(spline);
    if (i < 0 || i >= static_cast<int>(ListSplineSettings.size()))
        co_return;
    const SplineSetting record = ListSplineSettings[static_cast<size_t>(i)];
    CurvationX = record.CurvationX;
    CurvationY = record.CurvationY;
    CurvationZ = record.CurvationZ;
    CPStepSize = record.CPStepSize;
    HeadCP = record.HeadCP;
    TailCP = record.TailCP;
    Sections = record.Sections;
    SectionCPCount = record.SectionCPCount;

    *spline = hr::Spline{};
    const glm::vec3 step{0.0f, 0.0f, CPStepSize};
    int turned = 0;
    // Every branch ends with TotalCP + 1 points. For the first segment with TotalCP 8 that is 2
    // straight, 3 more straight, 1 turned and 3 on the ramp, 9 in all.
    if (i == 0) {
        AddControlPoint({0.0f, 0.0f, 0.0f}, false);
        AddControlPoint(step, false);
        mDir = {0.0f, 0.0f, 1.0f};
        // The start runs straight for a while before the road begins to wander.
        const int more = record.TotalCP - 4;
        for (int k = 0; k < std::min(more, 3); ++k)
            addStrangeTrackCP();
        turned = more - 3;
    } else {
        const SplineSetting &previous = ListSplineSettings[static_cast<size_t>(i - 1)];
        const hr::Spline &before = ListSplines[static_cast<size_t>(i - 1)];
        // The last point but one is where the mesh ends and the runner takes off. SwitchSpline
        // reads the same index, so the two must change together.
        const glm::vec3 takeOff = before.ControlPoint(before.ControlPointCount() - 2).position;
        // The next segment starts 20 units lower and, for a jump of 1 s at speed 40, 40 units
        // further along +z.
        const glm::vec3 start =
            takeOff - glm::vec3(0.0f, kRampDrop, 0.0f) + glm::vec3(0.0f, 0.0f, previous.JumpTime * speedDefault);
        // These four points lie straight along +z because Land may put the runner down a little
        // way into the segment and counts on a straight road there.
        for (int k = 0; k < 4; ++k)
            AddControlPoint(start + step * static_cast<float>(k), false);
        mDir = {0.0f, 0.0f, 1.0f};
        // The middle segment keeps three points back for its ramp: 4 + (TotalCP - 6) + 3. The last
        // has no ramp: 4 + (TotalCP - 3). Both come to TotalCP + 1.
        turned = i == 1 ? record.TotalCP - 6 : record.TotalCP - 3;
        if (i == kSegmentCount - 1)
            hr::Log::Info("StartPos line 3: ({}, {}, {})", start.x, start.y, start.z);
    }
    for (int k = 0; k < turned; ++k)
        addTrackCP();
    if (i < kSegmentCount - 1) {
        // The ramp climbs along world +z whatever the road's last heading.
        glm::vec3 leg = step;
        glm::vec3 at = LastControlPoint(*spline);
        // Each pitch acts on the leg already turned, so the legs climb at 10, 30 and 60 degrees.
        // The steepest one lies past the take-off point and gets no mesh.
        for (float pitch : kRampPitches) {
            leg = hr::QuatFromEuler({pitch, 0.0f, 0.0f}) * leg;
            at += leg;
            AddControlPoint(at, false);
        }
    }

    const int count = spline->ControlPointCount();
    // Anchors the points where sections begin, on the same stride as startCP below. The minimum of
    // 1 keeps the loop moving should the stride be 0.
    for (int k = TailCP; k < count - HeadCP; k += std::max(SectionCPCount, 1)) {
        hr::SplineControlPoint p = spline->ControlPoint(k);
        p.orientationAnchor = true;
        spline->SetControlPoint(k, p);
    }
    // Has to follow the last change to the points: the sections and the runner's place below are
    // measured along the finished curve.
    spline->Refresh();

    mGenerators.clear();
    for (int k = 0; k < Sections; ++k)
        mGenerators.push_back(buildGenerator());
    for (int k = 0; k < Sections; ++k) {
        const int startCP = TailCP + k * SectionCPCount;
        // Neighbouring sections share their border point, so the road has no gap. The last one
        // takes what is left, up to point TotalCP - 1, the take-off.
        const int endCP = k + 1 < Sections ? TailCP + (k + 1) * SectionCPCount : record.TotalCP + TailCP - 1;
        // A failed mesh does not stop the build: the later segments are still made and the road
        // still gets finished.
        if (hr::Status built = updateSectionGenerator(mGenerators[static_cast<size_t>(k)], startCP, endCP); !built) {
            hr::Log::Error("{}; the segment's remaining sections have no mesh", built.ErrorMessage());
            break;
        }
    }

    // The second control point, one step into the segment. Each segment sets this anew, so the
    // last segment's value stands when FinishRoad runs.
    const float runnerAt = spline->ControlPointDistance(TailCP + 1);
    Controller->SetPosition(runnerAt);
    Controller->SetInitialPosition(runnerAt);

    // The handle now names the next segment's routine, so StartGamePlay can stop a build at
    // whichever segment it has reached.
    if (i + 1 < kSegmentCount)
        buildRoutine_ = StartRoutine(SetupSpline(&ListSplines[static_cast<size_t>(i + 1)]));
    else
        FinishRoad();
}

// Runs once all three splines exist, as the layout needs the whole road. If GenerateSpeedStep
// refuses the song, roadReady_ stays false and the run is not prepared.
void InfiniteRun::FinishRoad() {
    TrackSpline = &ListSplines[0];
    if (!GenerateSpeedStep())
        return;
    GenerateColor();
    roadReady_ = true;
    PrepareData();
}

CSplinePoint InfiniteRun::GetCSplinePoint(bool isCheck, float distance, int roadType) const {
    CSplinePoint p;
    p.distance = distance;
    p.isRightSide = isCheck;
    p.roadType = roadType;
    const int found = SegmentAt(distance);
    const int j = std::max(found, 0);
    // A distance of 1300 on a segment starting at 1270 is 30 along its spline. The first segment
    // starts at 0, so there the distance is local already. In a jump gap, such as 1250, no segment
    // is found and the first one is asked at 1250.
    const float local = found > 0 ? distance - ListSplineSettings[static_cast<size_t>(j)].StartDistance : distance;
    const hr::Spline &spline = ListSplines[static_cast<size_t>(j)];
    p.position = spline.PositionAtDistance(local);
    // The curve point nearest to a point of the curve is that point.
    p.rotation = spline.OrientationAtDistance(local);
    return p;
}

// Copies the pose alone, so the point keeps its own lane, type, colours and other fields.
void InfiniteRun::PoseOnRoad(CSplinePoint &point) const {
    const CSplinePoint pose = GetCSplinePoint(false, point.distance, 0);
    point.position = pose.position;
    point.rotation = pose.rotation;
}

CSplinePoint InfiniteRun::GetStartPoint(const hr::Spline *spline) const {
    CSplinePoint p;
    // Without a spline the result is the default pose: the origin, unturned.
    if (!spline)
        return p;
    p.position = spline->PositionAtDistance(0);
    p.rotation = spline->OrientationAtDistance(0);
    return p;
}

hr::Spline *InfiniteRun::GetNextSpline(const hr::Spline *spline) {
    const int i = SplineIndex(spline);
    // The last segment leads back to the first. An unknown or null spline has index -1 and so
    // gives the first as well.
    return &ListSplines[static_cast<size_t>(i + 1 < kSegmentCount ? i + 1 : 0)];
}

// Starts the flight to the next segment: the runner is stopped here, Jump moves its node by hand,
// and Land hands it back to the controller.
void InfiniteRun::SwitchSpline() {
    if (!CurrSpline || ListSplineSettings.size() < kSegmentCount)
        return;
    isJumping = true;
    const int i = std::max(GetCurrSplineId(), 0);
    // A faster pass flies for less time: a jump of 1 s at tempo 1.25 takes 0.8 s.
    const float timer = ListSplineSettings[static_cast<size_t>(i)].JumpTime / TempoFactor();
    hr::Log::Info("animationTimer {}", timer);
    Controller->Stop();
    // Must be read before CurrSpline moves on in the next line, since the take-off belongs to the
    // old segment.
    const glm::vec3 start = CurrSpline->ControlPoint(CurrSpline->ControlPointCount() - 2).position;
    CurrSpline = GetNextSpline(CurrSpline);
    const glm::vec3 end = CurrSpline->ControlPoint(0).position;
    // CurrSpline has to name the landing segment by now, because Jump takes its end rotation and
    // segment index from it.
    jumpRoutine_ = StartRoutine(Jump(start, end, kJumpHeight, timer));
}

hr::Routine InfiniteRun::Jump(glm::vec3 startPos, glm::vec3 endPos, float height, float timer) {
    hr::Log::Info("Jump Timer: {}", timer);
    hr::Node &runner = Controller->node();
    const glm::quat startRot = runner.Rotation();
    const glm::quat endRot = GetStartPoint(CurrSpline).rotation;
    const int k = GetCurrSplineId();
    if (BallController::Instance)
        BallController::Instance->Jump();
    // A jump time of 0 skips the flight, which also avoids dividing by it, and lands at once.
    if (timer > 0) {
        for (float t = 0;;) {
            t += hr::Time::deltaTime() / timer;
            // t is not clamped here, so a last frame may carry the runner slightly past the end;
            // the rotation stops at the end pose. Land then sets the exact place.
            runner.SetPosition(MathParabola::Parabola(startPos, endPos, height, t));
            runner.SetRotation(Nlerp(startRot, endRot, std::clamp(t, 0.0f, 1.0f)));
            co_await hr::NextFrame{};
            // Tested after the wait, so the final pose is seen for a frame before the landing.
            if (t >= 1)
                break;
        }
    }
    Land(k);
}

// Puts the runner back under its controller on the new segment. The order counts: the spline is
// switched first, then the position on it is set, then the runner is started.
void InfiniteRun::Land(int segment) {
    // The flight's routine is itself the caller and about to end, so its handle is dropped.
    jumpRoutine_ = {};
    if (BallController::Instance)
        BallController::Instance->StopJump();
    Controller->SwitchTo(CurrSpline, 0, 0);
    // The clock ran on during the flight: the runner lands where it says, on the segment's straight
    // start (so the spline's point there is the landing point moved on by o along +z).
    const float o = currPosition - ListSplineSettings[static_cast<size_t>(segment)].StartDistance;
    // If the clock stands at 1274 and the segment starts at 1270, the runner lands 4 units in and
    // stays in step with the song.
    Controller->SetPosition(o);
    Controller->Play();
    isJumping = false;
    if (IsPrizeSongTry() && GameController::Instance) {
        // The try of the prize song ends here: the runner stops and stays stopped.
        isTryStopped = true;
        // Has to come after Play above, which would otherwise set the runner going again.
        Controller->Stop();
    }
}

// An existing node is reused, so building the road again adds no second one; StartGamePlay
// destroys just the section nodes beneath. Names count from 0.
hr::Node *InfiniteRun::SegmentNode(int segment) {
    const std::string name = fmt::format("Spline {}", segment);
    hr::Node *found = node().Find(name);
    return found ? found : hr::Engine::Get().CreateNode(name, &node());
}

void InfiniteRun::SetRoad(int roadId) {
    hr::Log::Info("SetRoad {}", roadId);
    const PrefabSupport *registry = PrefabSupport::Instance;
    const int n = registry ? static_cast<int>(registry->roadMaterials.size()) : 0;
    // Leaves before the clamp below, whose bounds would be the wrong way round with no materials.
    if (n == 0) {
        hr::Log::Error("InfiniteRun::SetRoad: there are no road materials; road {} has none", roadId);
        RoadMaterial.reset();
        return;
    }
    // Road ids count from 1; the recording look uses the last material.
    const int k = GSetting::IsActiveCgRecord ? n : std::clamp(roadId, 1, n);
    // With 5 materials, road 0 takes index 0, road 3 index 2 and road 9 index 4.
    RoadMaterial = registry->roadMaterials[static_cast<size_t>(k - 1)];
    // Updates the sections that exist; those built later take RoadMaterial as they are made, so a
    // call before or during the build works too.
    for (RoadSection &r : roadSections)
        if (hr::MeshRenderer *renderer = r.generator ? r.generator->GetComponent<hr::MeshRenderer>() : nullptr)
            renderer->SetSharedMaterial(RoadMaterial);
}
