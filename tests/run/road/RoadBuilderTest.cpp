// The road builder: segment records cut at the break notes, the control points with their ramp,
// the mesh sections, the pose lookup, the jump between segments and the road material.

#include "core/GSetting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "run/road/MathParabola.h"
#include "tests/run/road/RoadScene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// Breaks at 10 s and 20 s; the song ends with a note at 60 s.
std::vector<NoteData> TenTwentySixty() { return Notes({{5, {1}}, {10, {4}}, {15, {0}}, {20, {4}}, {60, {2}}}); }

float ElevationDegrees(glm::vec3 leg) {
    return glm::degrees(std::atan2(leg.y, std::sqrt(leg.x * leg.x + leg.z * leg.z)));
}

} // namespace

TEST(RoadBuilder, SegmentRecordsFromTheBreakNotes) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    ASSERT_EQ(scene.road->ListSplineSettings.size(), 3u);
    EXPECT_FLOAT_EQ(GSetting::SongLength, 60);
    EXPECT_FLOAT_EQ(scene.road->endPosition, 2450);

    struct Row {
        float startTime, endTime, jumpTime, startDistance, endDistance, step, cx, cy, cz;
        int totalCP, sectionCP;
    } rows[] = {
        {0, 9.5f, 1, 0, 430, 430.0f / 7, 2.457f, 7.371f, 2.457f, 8, 3},
        {10.5f, 19.5f, 1, 470, 830, 360.0f / 7, 2.057f, 6.171f, 2.057f, 8, 3},
        {20.5f, 67, 0, 870, 2730, 232.5f, 9.3f, 27.9f, 9.3f, 9, 3},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        const SplineSetting &s = scene.road->ListSplineSettings[i];
        const Row &r = rows[i];
        EXPECT_FLOAT_EQ(s.StartTime, r.startTime);
        EXPECT_FLOAT_EQ(s.EndTime, r.endTime);
        EXPECT_FLOAT_EQ(s.JumpTime, r.jumpTime);
        EXPECT_FLOAT_EQ(s.StartDistance, r.startDistance);
        EXPECT_FLOAT_EQ(s.EndDistance, r.endDistance);
        EXPECT_NEAR(s.CPStepSize, r.step, 1e-3);
        EXPECT_NEAR(s.CurvationX, r.cx, 1e-3);
        EXPECT_NEAR(s.CurvationY, r.cy, 1e-3);
        EXPECT_NEAR(s.CurvationZ, r.cz, 1e-3);
        EXPECT_EQ(s.TotalCP, r.totalCP);
        EXPECT_EQ(s.SectionCPCount, r.sectionCP);
        EXPECT_EQ(s.Sections, 3);
    }
    // The progress bar's star markers at the breaks and at the end.
    const float bar = GameController::kProgressBarLength;
    EXPECT_NEAR(scene.stars[0]->node().LocalPosition().y, bar / 6, 1e-3);
    EXPECT_NEAR(scene.stars[1]->node().LocalPosition().y, bar / 3, 1e-3);
    EXPECT_FLOAT_EQ(scene.stars[2]->node().LocalPosition().y, bar);
}

TEST(RoadBuilder, BreakNotesAreMarkersThatDoNotSoundWithTheNoteBefore) {
    struct Case {
        const char *name;
        std::vector<NoteData> easy;
        float firstEnd, secondEnd;
    } cases[] = {
        // The marker at 8 s sounds with the lane note before it (gold); the next one is the break.
        {"marker with a note", Notes({{8, {1, 4}}, {10, {4}}, {20, {4}}, {40, {0}}}), 9.5f, 19.5f},
        // A third break note changes nothing.
        {"third break", Notes({{10, {4}}, {20, {4}}, {30, {4}}, {40, {0}}}), 9.5f, 19.5f},
        // A song that opens with its break note: the first note has no note before it.
        {"first note", Notes({{2, {4}}, {20, {4}}, {40, {0}}}), 1.5f, 19.5f},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoadScene scene;
        ASSERT_TRUE(scene.Build(std::move(c.easy)));
        ASSERT_EQ(scene.road->ListSplineSettings.size(), 3u);
        EXPECT_FLOAT_EQ(scene.road->ListSplineSettings[0].EndTime, c.firstEnd);
        EXPECT_FLOAT_EQ(scene.road->ListSplineSettings[1].EndTime, c.secondEnd);
    }
}

TEST(RoadBuilder, ControlPointsRunStraightThenClimbTheRampAndTheNextSegmentStartsBelowIt) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    InfiniteRun &road = *scene.road;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        const SplineSetting &s = road.ListSplineSettings[static_cast<size_t>(i)];
        const hr::Spline &spline = road.ListSplines[static_cast<size_t>(i)];
        ASSERT_EQ(spline.ControlPointCount(), s.TotalCP + 1);
        const glm::vec3 p0 = spline.ControlPoint(0).position;
        // The straight start: five points on the first segment, four on the others, along +z.
        const int straight = i == 0 ? 5 : 4;
        for (int k = 1; k < straight; ++k) {
            glm::vec3 d = spline.ControlPoint(k).position - p0;
            EXPECT_NEAR(d.x, 0, 1e-4);
            EXPECT_NEAR(d.y, 0, 1e-4);
            EXPECT_NEAR(d.z, s.CPStepSize * static_cast<float>(k), 1e-3);
        }
        // Every step is one spacing long.
        for (int k = 1; k < spline.ControlPointCount(); ++k)
            EXPECT_NEAR(glm::length(spline.ControlPoint(k).position - spline.ControlPoint(k - 1).position),
                        s.CPStepSize, 1e-2);
        if (i < 2) {
            // The ramp's three legs climb at 10, 30 and 60 degrees, straight along world +z.
            const int n = spline.ControlPointCount();
            const float expected[] = {10, 30, 60};
            for (int leg = 0; leg < 3; ++leg) {
                glm::vec3 d = spline.ControlPoint(n - 3 + leg).position - spline.ControlPoint(n - 4 + leg).position;
                EXPECT_NEAR(d.x, 0, 1e-4);
                EXPECT_NEAR(ElevationDegrees(d), expected[leg], 1e-3);
            }
            // The next segment starts 20 below the take-off point and one second of road ahead.
            const glm::vec3 takeOff = spline.ControlPoint(n - 2).position;
            const glm::vec3 next = road.ListSplines[static_cast<size_t>(i + 1)].ControlPoint(0).position;
            EXPECT_NEAR(next.x - takeOff.x, 0, 1e-4);
            EXPECT_NEAR(next.y - takeOff.y, -20, 1e-4);
            EXPECT_NEAR(next.z - takeOff.z, 40, 1e-3);
        }
    }
    EXPECT_EQ(road.TrackSpline, &road.ListSplines[0]);
}

TEST(RoadBuilder, ThreeMeshSectionsPerSegmentWithTheTextureCarriedAcross) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    const InfiniteRun &road = *scene.road;
    ASSERT_EQ(road.roadSections.size(), 9u);
    const int ends[3][4] = {{0, 3, 6, 7}, {0, 3, 6, 7}, {0, 3, 6, 8}};
    float carried = 0;
    for (size_t k = 0; k < road.roadSections.size(); ++k) {
        const InfiniteRun::RoadSection &r = road.roadSections[k];
        SCOPED_TRACE("section " + std::to_string(k));
        EXPECT_EQ(r.segment, static_cast<int>(k / 3));
        EXPECT_EQ(r.section, static_cast<int>(k % 3));
        EXPECT_EQ(r.startCP, ends[k / 3][k % 3]);
        EXPECT_EQ(r.endCP, ends[k / 3][k % 3 + 1]);
        const hr::Spline &spline = road.ListSplines[k / 3];
        EXPECT_FLOAT_EQ(r.fromDistance, spline.ControlPointDistance(r.startCP));
        EXPECT_FLOAT_EQ(r.toDistance, spline.ControlPointDistance(r.endCP));
        ASSERT_TRUE(r.mesh && !r.mesh->Empty());
        const hr::Mesh &mesh = *r.mesh;
        // The texture goes on where the last section left it (its fraction), without a seam.
        EXPECT_NEAR(mesh.uvs.front().y, carried - std::floor(carried), 1e-5);
        EXPECT_NEAR(mesh.uvs.back().y - mesh.uvs.front().y, (r.toDistance - r.fromDistance) / 11.5f, 1e-3);
        carried = mesh.uvs.back().y;
        // The road is 11.5 wide.
        EXPECT_NEAR(glm::length(mesh.positions[0] - mesh.positions[1]), 11.5f, 1e-3);
        // Drawn by "Generator <section>" under "Spline <segment>" of the road.
        ASSERT_NE(r.generator, nullptr);
        EXPECT_EQ(r.generator->Path(),
                  "InfiniteRun/Spline " + std::to_string(k / 3) + "/Generator " + std::to_string(k % 3));
        auto *filter = r.generator->GetComponent<hr::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->mesh, r.mesh);
        EXPECT_NE(r.generator->GetComponent<hr::MeshRenderer>(), nullptr);
    }
}

TEST(RoadBuilder, PoseAtARoadDistanceTakesTheLastSegmentHoldingItOrFallsBackToTheFirst) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    const InfiniteRun &road = *scene.road;
    struct Case {
        float distance;
        int segment;
        float local;
    } cases[] = {
        {0, 0, 0},     {200, 0, 200}, {430, 0, 430},   {470, 1, 0},
        {600, 1, 130}, {830, 1, 360}, {2000, 2, 1130}, // inside segments, ends included
        {450, 0, 450}, {850, 0, 850},                  // in a jump gap: the first segment, from its start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.distance);
        CSplinePoint p = road.GetCSplinePoint(false, c.distance, 0);
        const hr::Spline &spline = road.ListSplines[static_cast<size_t>(c.segment)];
        EXPECT_FLOAT_EQ(p.distance, c.distance);
        const glm::vec3 expected = spline.PositionAtDistance(c.local);
        EXPECT_NEAR(glm::length(p.position - expected), 0, 1e-3);
        EXPECT_NEAR(glm::dot(p.rotation * glm::vec3(0, 0, 1), spline.TangentAtDistance(c.local)), 1, 1e-4);
    }
}

TEST(RoadBuilder, ParabolaRisesTwentyFiveAboveTheStraightLineAtItsMiddle) {
    const glm::vec3 start{1, 10, 430};
    const glm::vec3 end{1, -10, 470};
    struct Case {
        float t;
        glm::vec3 expected;
    } cases[] = {
        {0, start},
        {0.5f, {1, 25, 450}},
        {1, end},
        {1.2f, {1, -10 - 4 * 25 * 1.2f * 0.2f, 470}}, // x and z stop at the end; the arc goes on falling
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        glm::vec3 p = MathParabola::Parabola(start, end, 25, c.t);
        EXPECT_NEAR(glm::length(p - c.expected), 0, 1e-4);
    }
}

TEST(RoadBuilder, TheRunnerFliesOnTheParabolaAndLandsWhereTheClockIs) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    InfiniteRun &road = *scene.road;
    const hr::Spline &first = road.ListSplines[0];
    const glm::vec3 start = first.ControlPoint(first.ControlPointCount() - 2).position;
    const glm::vec3 end = road.ListSplines[1].ControlPoint(0).position;

    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return road.isJumping; }, 60 * 15));
    EXPECT_EQ(road.CurrSpline, &road.ListSplines[1]);
    EXPECT_FALSE(scene.runner->IsPlaying());
    EXPECT_GT(road.currPosition, 430);
    hr::Node &runner = scene.runner->node();
    // The take-off: from the ramp's top point (one physics step into the flight).
    EXPECT_LT(glm::length(runner.Position() - start), 3.0f);

    float nearestMiddle = 1, yAtMiddle = 0;
    int frames = 0;
    while (road.isJumping && frames < 120) {
        scene.run.Step();
        ++frames;
        const glm::vec3 p = runner.Position();
        const float t = (p.z - start.z) / (end.z - start.z);
        if (!road.isJumping || t >= 1)
            continue; // landed, or the last frame of the flight past its end
        SCOPED_TRACE(t);
        EXPECT_NEAR(p.y, MathParabola::Parabola(start, end, 25, t).y, 1e-2);
        EXPECT_NEAR(p.x, start.x, 1e-4);
        if (std::abs(t - 0.5f) < nearestMiddle) {
            nearestMiddle = std::abs(t - 0.5f);
            yAtMiddle = p.y;
        }
    }
    // A second of flight at 60 frames a second; at its middle the arc is 25 above the line.
    EXPECT_NEAR(frames, 61, 2);
    EXPECT_LT(nearestMiddle, 1.0f / 60);
    EXPECT_NEAR(yAtMiddle, 25 + (start.y + end.y) / 2, 0.2f);
    // The landing: on the second segment at the clock's distance along its straight start.
    EXPECT_EQ(scene.runner->GetSpline(), &road.ListSplines[1]);
    EXPECT_TRUE(scene.runner->IsPlaying());
    const float o = road.currPosition - road.ListSplineSettings[1].StartDistance;
    EXPECT_NEAR(scene.runner->Position(), o, 1e-3);
    EXPECT_NEAR(glm::length(runner.Position() - (end + glm::vec3(0, 0, o))), 0, 1e-2);
    // From there runner and clock move on together.
    scene.StepFixed(25);
    EXPECT_NEAR(scene.runner->Position() + road.ListSplineSettings[1].StartDistance, road.currPosition, 1e-2);
}

TEST(RoadBuilder, TheFlightIsShorterAtAHigherTempo) {
    struct Case {
        int speedStep;
        const char *timer;
    } cases[] = {{0, "animationTimer 1"}, {2, "animationTimer 0.71428"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speedStep);
        RoadScene scene;
        ASSERT_TRUE(scene.Build(TenTwentySixty()));
        scene.road->currSpeedStep = c.speedStep;
        hr::LogCapture log;
        scene.Play();
        ASSERT_TRUE(scene.StepUntil([&] { return scene.road->isJumping; }, 60 * 15));
        EXPECT_TRUE(log.Contains(c.timer));
    }
}

TEST(RoadBuilder, SetRoadPicksTheMaterialByRoadId) {
    RoadScene scene;
    const auto &materials = scene.registry->roadMaterials;
    ASSERT_EQ(materials.size(), 6u);
    for (const auto &m : materials)
        EXPECT_NE(m, nullptr);
    struct Case {
        int roadId;
        bool cgRecord;
        size_t material;
    } cases[] = {{0, false, 0}, {1, false, 0}, {3, false, 2}, {5, false, 4},
                 {9, false, 5}, {2, true, 5},  {-4, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roadId);
        GSetting::IsActiveCgRecord = c.cgRecord;
        scene.road->SetRoad(c.roadId);
        EXPECT_EQ(scene.road->RoadMaterial, materials[c.material]);
    }
    GSetting::IsActiveCgRecord = false;

    // Without any material the road has none, and says so.
    scene.registry->roadMaterials.clear();
    hr::LogCapture log;
    scene.road->SetRoad(2);
    EXPECT_EQ(scene.road->RoadMaterial, nullptr);
    EXPECT_TRUE(log.Contains("no road materials", hr::LogLevel::Error));
}

TEST(RoadBuilder, TheRoadSectionsAreDrawnWithTheRoadMaterial) {
    RoadScene scene;
    scene.road->SetRoad(3);
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    const auto materialOf = [](const InfiniteRun::RoadSection &r) {
        return r.generator->GetComponent<hr::MeshRenderer>()->sharedMaterial();
    };
    for (const InfiniteRun::RoadSection &r : scene.road->roadSections)
        EXPECT_EQ(materialOf(r), scene.registry->roadMaterials[2]);
    // A road chosen afterwards reaches the built road too.
    scene.road->SetRoad(5);
    for (const InfiniteRun::RoadSection &r : scene.road->roadSections)
        EXPECT_EQ(materialOf(r), scene.registry->roadMaterials[4]);
}
