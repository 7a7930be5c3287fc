// The level layout: note groups, the road points of a hand-made song, lane-count and colour
// zones, spawning within render distance, clearing.

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Node.h"
#include "run/ball/BallExplore.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "tests/run/road/RoadScene.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

namespace {

using OT = ObstascleType;

// Breaks at 10 s and 20 s. Segments: 0-430, 470-830, 870-1530. Lanes: three up to 11 s, four
// from 11 s to 18 s, three after. Colour gates at 4 s and 14 s.
struct HandMadeSong {
    std::vector<NoteData> easy = Notes({
        {2, {0}},
        {3, {3}},          // lane 3 of a three-lane zone
        {4, {0, 1, 2}},    // colour gate
        {5, {2, 4}},       // gold
        {6.5f, {1, 2}},    // nothing
        {7, {0, 1, 2, 4}}, // nothing
        {8, {0, 1, 2, 3}}, // troll gate
        {10, {4}},         // break
        {11, {1}},         // exactly where four lanes begin
        {12, {1}},
        {14, {0, 1, 2}},
        {16, {3}},
        {20, {4}}, // break
        {22, {2}},
        {26, {4, 2}}, // nothing (a third break note: nothing for the road either)
        {30, {1}},
    });
    std::vector<NoteData> normal = Notes({
        {2.5f, {3}},    // static decoy on lane 3 of a three-lane zone
        {3.5f, {1, 4}}, // moving decoy
        {13, {0, 1}},   // long vibration from 13 s
        {15, {0, 2}},   // to 15 s
        {24, {3, 4}},
    });
    std::vector<NoteData> advance = Notes({
        {5.5f, {4}},  // box in segment 1
        {10.5f, {4}}, // exactly at segment 2's start: no box
        {11, {0, 2}}, // four lanes
        {15.5f, {4}}, // box in segment 2, whose slot is empty
        {16.5f, {3}},
        {17, {2, 4}},
        {18, {0, 1}}, // three lanes
        {19, {0}},
        {25, {4}}, // box in segment 3
    });
};

struct ExpectedPoint {
    float time;
    OT type;
    int line;
    bool four;
    int zone;
};

const ExpectedPoint kHandMadeLayout[] = {
    {2, OT::THREE_BALL, 0, false, 0},          {2.5f, OT::STATIC_FAKE_BALL, 2, false, 0},
    {3, OT::THREE_BALL, 2, false, 0},          {3.5f, OT::MOVE_FAKE_BALL, 1, false, 0},
    {4, OT::COLOR_GATE, 0, false, 1},          {5, OT::GOLD, 2, false, 1},
    {5.5f, OT::MISTERY_BOX, 0, false, 1},      {8, OT::TROLL_GATE, 0, false, 1},
    {11, OT::THREE_BALL, 1, false, 1},         {12, OT::THREE_BALL, 1, true, 1},
    {14, OT::COLOR_GATE, 0, true, 2},          {16, OT::THREE_BALL, 3, true, 2},
    {16.5f, OT::STATIC_REAL_BALL, 3, true, 2}, {17, OT::MOVE_REAL_BALL, 2, true, 2},
    {19, OT::STATIC_REAL_BALL, 0, false, 2},   {22, OT::THREE_BALL, 2, false, 2},
    {24, OT::MOVE_FAKE_BALL, 2, false, 2},     {25, OT::MISTERY_BOX, 2, false, 2},
    {30, OT::THREE_BALL, 1, false, 2},
};

void BuildHandMade(RoadScene &scene) {
    HandMadeSong song;
    scene.gc->misteryBox = {true, false, true};
    ASSERT_TRUE(scene.Build(song.easy, song.normal, song.advance));
    ASSERT_TRUE(scene.road->IsRoadReady());
}

bool IsPermutationOfRunColours(const std::vector<glm::vec4> &colors) {
    std::vector<glm::vec4> run(GSetting::Colors.begin(), GSetting::Colors.end());
    if (colors.size() != run.size())
        return false;
    for (const glm::vec4 &c : colors) {
        auto it = std::find(run.begin(), run.end(), c);
        if (it == run.end())
            return false;
        run.erase(it);
    }
    return true;
}

hr::Node *Item(RoadScene &scene, const std::string &name) { return scene.road->obstascleParent->Find(name); }

} // namespace

TEST(LevelLayout, NoteGroupsAreWrittenAsTimeAndIndices) {
    RoadScene scene;
    InfiniteRun &road = *scene.road;
    road.dataNoteEasy = Notes({{12.5f, {0, 1, 2}}, {123.456789f, {3}}, {200, {4}}});
    // Grouping compares with the group's first note: 1e-6 of 1000 apart joins, 2e-3 apart not.
    road.dataNoteNormal = Notes({{1000, {0}}, {1000.0005f, {1}}, {1000.002f, {2}}});
    road.dataNoteAdvance = Notes({{7, {3}}});
    road.PrepareNoteData();
    EXPECT_EQ(road.dataTrapEasy, (std::vector<std::string>{"12.5|0|1|2", "123.4568|3", "200|4"}));
    EXPECT_EQ(road.dataTrapNormal, (std::vector<std::string>{"1000|0|1", "1000.002|2"}));
    EXPECT_EQ(road.dataTrapAdvance, (std::vector<std::string>{"7|3"}));
}

TEST(LevelLayout, AHandMadeSongGivesTheExpectedRoadPoints) {
    RoadScene scene;
    BuildHandMade(scene);
    const InfiniteRun &road = *scene.road;
    ASSERT_EQ(road.listObstasclePos.size(), std::size(kHandMadeLayout));
    for (size_t k = 0; k < road.listObstasclePos.size(); ++k) {
        const CSplinePoint &p = road.listObstasclePos[k];
        const ExpectedPoint &e = kHandMadeLayout[k];
        SCOPED_TRACE("road point " + std::to_string(k) + " at " + std::to_string(e.time) + " s");
        EXPECT_EQ(p.roadId, static_cast<int>(k));
        EXPECT_EQ(p.obstascleType, e.type);
        EXPECT_FLOAT_EQ(p.timeAppear, e.time);
        EXPECT_FLOAT_EQ(p.distance, e.time * 40 + 50);
        EXPECT_EQ(p.line, e.line);
        EXPECT_EQ(p.isFourBall, e.four);
        EXPECT_EQ(p.listColor, road.listSwitchColor[static_cast<size_t>(e.zone)].Colors);
        EXPECT_EQ(p.roadType, 0);
        EXPECT_FALSE(p.isRightSide);
    }
    // Lane counts: three from the start (the opposite of the first marker), then the markers.
    ASSERT_EQ(road.listSwitchLineNumber.size(), 3u);
    const float starts[] = {50, 490, 770};
    const int lanes[] = {3, 4, 3};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(road.listSwitchLineNumber[j].StartDistance, starts[j]);
        EXPECT_EQ(road.listSwitchLineNumber[j].LineNumber, lanes[j]);
    }
    // One long-vibration window.
    ASSERT_EQ(road.listVibrate.size(), 1u);
    EXPECT_FLOAT_EQ(road.listVibrate[0].startTime, 13);
    EXPECT_FLOAT_EQ(road.listVibrate[0].endTime, 15);
    // The end gate stands one and a half seconds of road behind the last point.
    const CSplinePoint pose = road.GetCSplinePoint(false, 1250 + 60, 0);
    EXPECT_TRUE(scene.endGate->ActiveSelf());
    EXPECT_NEAR(glm::length(scene.endGate->Position() - pose.position), 0, 1e-4);
    EXPECT_NEAR(glm::dot(scene.endGate->Forward(), pose.rotation * glm::vec3(0, 0, 1)), 1, 1e-5);
}

TEST(LevelLayout, ColourZonesBeginAtColourGatesAndNeverKeepTheBallsColour) {
    RoadScene scene;
    BuildHandMade(scene);
    const InfiniteRun &road = *scene.road;
    EXPECT_TRUE(IsPermutationOfRunColours(road.listStartColor));
    ASSERT_EQ(road.listSwitchColor.size(), 3u);
    const float begins[] = {0, 210, 610};
    for (size_t z = 0; z < 3; ++z) {
        SCOPED_TRACE("zone " + std::to_string(z));
        const SwitchColor &zone = road.listSwitchColor[z];
        EXPECT_FLOAT_EQ(zone.Distance, begins[z]);
        EXPECT_TRUE(IsPermutationOfRunColours(zone.Colors));
        if (z == 0) {
            EXPECT_EQ(zone.Colors, road.listStartColor);
        } else {
            const SwitchColor &before = road.listSwitchColor[z - 1];
            EXPECT_NE(zone.Colors[0], before.Colors[0]);
            EXPECT_EQ(zone.Colors[3], before.Colors[0]);
        }
    }
    // The ball starts the run in the first zone's colour.
    EXPECT_EQ(scene.ball->currColor, road.listStartColor[0]);
}

TEST(LevelLayout, TheReshuffleAtAGateDrawsEveryOrderOfTheOtherColours) {
    // Over many seeds the two colours after the new first one come in both orders, and the new
    // first colour is each of the three others at least once.
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RoadScene scene(seed);
        ASSERT_TRUE(scene.Build(Notes({{2, {0, 1, 2}}, {5, {0, 1, 2}}, {10, {4}}, {20, {4}}, {30, {0}}})));
        const auto &zones = scene.road->listSwitchColor;
        ASSERT_EQ(zones.size(), 3u);
        for (size_t z = 1; z < zones.size(); ++z) {
            std::vector<int> order;
            for (const glm::vec4 &c : zones[z].Colors) {
                auto it = std::find(zones[z - 1].Colors.begin(), zones[z - 1].Colors.end(), c);
                order.push_back(static_cast<int>(it - zones[z - 1].Colors.begin()));
            }
            EXPECT_EQ(order.back(), 0);
            orders.insert(order);
        }
    }
    // Positions 1, 2 and 3 of the previous zone, the first one put last: all six orders.
    EXPECT_EQ(orders.size(), 6u);
}

TEST(LevelLayout, WithWhiteGatesOnTheGateNotesMakeWhiteGatesAndNoZone) {
    RoadScene scene;
    scene.SetRemote(RemoteKey::ActiveWhiteGate, 1);
    ASSERT_TRUE(scene.Build(Notes({{4, {0, 1, 2}}, {10, {4}}, {20, {4}}, {30, {0}}})));
    ASSERT_EQ(scene.road->listObstasclePos.size(), 2u);
    EXPECT_EQ(scene.road->listObstasclePos[0].obstascleType, OT::WHITE_GATE);
    EXPECT_EQ(scene.road->listSwitchColor.size(), 1u);
}

TEST(LevelLayout, NotesSoundingDuringAJumpMakeNoRoadPoint) {
    RoadScene scene;
    hr::LogCapture log;
    // 9.7 s and 10.4 s lie in the jump around the break at 10 s; 9.5 s and 10.5 s are the
    // segments' ends and stay.
    ASSERT_TRUE(
        scene.Build(Notes({{9.5f, {0}}, {9.7f, {1}}, {10, {4}}, {10.4f, {2}}, {10.5f, {0}}, {20, {4}}, {30, {1}}})));
    std::vector<float> times;
    for (const CSplinePoint &p : scene.road->listObstasclePos)
        times.push_back(p.timeAppear);
    EXPECT_EQ(times, (std::vector<float>{9.5f, 10.5f, 30}));
    EXPECT_TRUE(log.Contains("2 road point(s) fall into a jump", hr::LogLevel::Warning));
}

TEST(LevelLayout, SpawningTakesTheItemsWithinRenderDistanceFromTheirPools) {
    RoadScene scene;
    BuildHandMade(scene);
    InfiniteRun &road = *scene.road;
    // At the start (50) everything before 350 is out: points 0 to 6.
    EXPECT_EQ(road.loadedObstascleId, 6);
    struct Spawned {
        const char *name;
        const char *tag;
        int id;
    } spawned[] = {{"0-colorball", "ColorTrap", 0}, {"1-staticball", "StaticBall", 1}, {"2-colorball", "ColorTrap", 2},
                   {"3-moveball", "MoveBall", 3},   {"4-colorgate", "ColorGate", 4},   {"5-golditem", "GoldItem", 5},
                   {"6-mistery", "MisteryBox", 6}};
    for (const Spawned &s : spawned) {
        SCOPED_TRACE(s.name);
        hr::Node *n = Item(scene, s.name);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->ActiveInHierarchy());
        EXPECT_EQ(n->Tag(), s.tag);
        EXPECT_EQ(n->Parent(), road.obstascleParent);
        EXPECT_EQ(n->LocalScale(), glm::vec3(1));
        const CSplinePoint &p = road.listObstasclePos[static_cast<size_t>(s.id)];
        const CSplinePoint pose = road.GetCSplinePoint(false, p.distance, 0);
        EXPECT_NEAR(glm::length(p.position - pose.position), 0, 1e-4);
        EXPECT_NEAR(glm::length(n->Position() - p.position), 0, 1e-4);
    }
    EXPECT_EQ(road.allColorTraps.size(), 2u);
    EXPECT_EQ(road.allStaticBallTraps.size(), 1u);
    EXPECT_EQ(road.allMoveBallTraps.size(), 1u);
    EXPECT_EQ(road.allColorGates.size(), 1u);
    EXPECT_EQ(road.allGoldItems.size(), 1u);
    EXPECT_EQ(road.allMisteryBoxs.size(), 1u);
    // Every item has its own copy of its posed road point, and its set-up ran on it.
    ColorBallTrap *trap = road.allColorTraps[1];
    EXPECT_EQ(trap->point.roadId, 2);
    EXPECT_EQ(trap->point.position, road.listObstasclePos[2].position);
    ASSERT_NE(trap->arrow, nullptr);
    EXPECT_FLOAT_EQ(trap->arrow->LocalPosition().x, 3.5f); // over the zone colour's ball, lane 2
    StaticBall *decoy = road.allStaticBallTraps[0];
    EXPECT_TRUE(decoy->isFakeBall);
    ASSERT_NE(decoy->ball, nullptr);
    EXPECT_FLOAT_EQ(decoy->ball->LocalPosition().x, 3.5f); // lane 2
    MoveBall *mover = road.allMoveBallTraps[0];
    EXPECT_TRUE(mover->isFakeBall);
    ASSERT_NE(mover->ball, nullptr);
    EXPECT_FLOAT_EQ(mover->ball->LocalPosition().x, 3.5f); // every moving ball starts from lane 2
    EXPECT_FALSE(road.allColorGates[0]->isTrollGate);
    GoldItem *gold = road.allGoldItems[0];
    EXPECT_EQ(gold->customTrans.roadId, 5);
    ASSERT_NE(gold->goldTrans, nullptr);
    EXPECT_FLOAT_EQ(gold->goldTrans->LocalPosition().x, 3.5f);
    EXPECT_EQ(road.allMisteryBoxs[0]->boxId, 0);
    EXPECT_FALSE(gold->arrow->ActiveSelf()); // not the tutorial

    // Nothing new at the same place; further on, the next points up to the new reach.
    road.LoadColorTrap();
    EXPECT_EQ(road.loadedObstascleId, 6);
    road.currPosition = 400;
    road.LoadColorTrap();
    EXPECT_EQ(road.loadedObstascleId, 11); // up to 690, below 700
    ASSERT_EQ(road.allColorGates.size(), 3u);
    // The troll gate learns how far the run clock is: (370 - 400) / 40 s of travel left.
    EXPECT_TRUE(road.allColorGates[1]->isTrollGate);
    EXPECT_NEAR(road.allColorGates[1]->changeColorTimer, (-0.75f - 0.5f) / 3, 1e-5);

    // A box whose slot was emptied after the layout is passed for good.
    scene.gc->misteryBox[2] = false;
    road.currPosition = 1000;
    road.LoadColorTrap();
    EXPECT_EQ(road.loadedObstascleId, 18);
    EXPECT_EQ(Item(scene, "17-mistery"), nullptr);
    scene.gc->misteryBox[2] = true;
    road.LoadColorTrap();
    EXPECT_EQ(Item(scene, "17-mistery"), nullptr);
    EXPECT_EQ(road.allMisteryBoxs.size(), 1u);
}

TEST(LevelLayout, ClearReturnsEveryItemToItsPool) {
    RoadScene scene;
    BuildHandMade(scene);
    InfiniteRun &road = *scene.road;
    road.currPosition = 1000;
    road.LoadColorTrap();
    road.CreateBallExplore(road.listObstasclePos[0], {1, 0, 0}, GSetting::Colors[1]);
    hr::Node *note = scene.run.engine().CreateNode("note", road.obstascleParent);
    road.allNotes.push_back(note);
    hr::Pool &pools = scene.run.engine().Pools();
    const int trapsWaiting = pools.WaitingCount(InfiniteRun::kColorTrapTemplate);
    const size_t traps = road.allColorTraps.size();
    ASSERT_GT(traps, 0u);

    road.Clear(false);
    for (size_t n : {road.allGoldItems.size(), road.allColorGates.size(), road.allWhiteGates.size(),
                     road.allColorTraps.size(), road.allStaticBallTraps.size(), road.allMoveBallTraps.size(),
                     road.allMisteryBoxs.size(), road.allBallExplores.size()})
        EXPECT_EQ(n, 0u);
    EXPECT_EQ(pools.WaitingCount(InfiniteRun::kColorTrapTemplate), trapsWaiting + static_cast<int>(traps));
    EXPECT_EQ(road.obstascleParent->ChildCount(), 1); // only the note
    ASSERT_EQ(road.allNotes.size(), 1u);
    road.Clear(true);
    EXPECT_TRUE(road.allNotes.empty());
    EXPECT_TRUE(note->IsDestroyQueued());
    // The road points and the cursor stay as they were.
    EXPECT_EQ(road.listObstasclePos.size(), std::size(kHandMadeLayout));
    EXPECT_EQ(road.loadedObstascleId, 18);
}

TEST(LevelLayout, TheTutorialShowsArrowsOnTheTargetsOfTheFirstSegment) {
    RoadScene scene;
    GSetting::IsFirstPlay = true;
    ASSERT_TRUE(scene.Build(Notes({{2, {0}}, {3, {1, 4}}, {10, {4}}, {12, {0}}, {20, {4}}, {30, {0}}}),
                            Notes({{4, {2}}}), Notes({{5, {1}}, {6, {2, 4}}})));
    InfiniteRun &road = *scene.road;
    road.currPosition = 400;
    road.LoadColorTrap();
    const auto shown = [](hr::Node *arrow) { return arrow && arrow->ActiveSelf(); };
    EXPECT_TRUE(shown(road.allColorTraps[0]->arrow));
    EXPECT_TRUE(shown(road.allGoldItems[0]->arrow));
    EXPECT_TRUE(shown(road.allStaticBallTraps[1]->arrow));
    EXPECT_TRUE(shown(road.allMoveBallTraps[0]->arrow));
    EXPECT_FALSE(shown(road.allStaticBallTraps[0]->arrow)); // a decoy
    EXPECT_FALSE(shown(road.allColorTraps[1]->arrow));      // on the second segment
    GSetting::IsFirstPlay = false;
}

TEST(LevelLayout, RoadBallsAndShadowsComeFromTheRegistrysTemplates) {
    RoadScene scene;
    hr::Node *body = scene.run.engine().CreateNode("Body");
    hr::Node *ball = scene.road->CreateBall(1, body);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Parent(), body);
    EXPECT_EQ(ball->Tag(), "ColorBall");
    EXPECT_EQ(ball->LocalPosition(), glm::vec3(0));
    EXPECT_NEAR(glm::length(ball->LocalRotation() * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 0, 1e-5);
    ASSERT_NE(ball->Child(0), nullptr);
    hr::Node *shadow = scene.road->CreateShadow(ball);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->Name(), "Shadow");
    EXPECT_EQ(shadow->Parent(), ball);
    EXPECT_NEAR(glm::length(shadow->LocalPosition() - glm::vec3(1.25f, -0.88f, 0)), 0, 1e-6);
    // Turned 90 degrees about x: forward points down.
    EXPECT_NEAR(glm::length(shadow->LocalRotation() * glm::vec3(0, 0, 1) - glm::vec3(0, -1, 0)), 0, 1e-5);
}
