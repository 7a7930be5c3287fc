// A check of whole layouts: random songs from seeded generators, and the first song. Every road
// point must stand on the road, and the level must be one the player can finish: at every point
// the ball (which takes each gate's colour) has the colour of the point's zone, and every ball
// trap shows that colour on a lane the road has.

#include "core/GSetting.h"
#include "platform/services/Files.h"
#include "songs/content/NoteGeneration.h"
#include "tests/run/road/RoadScene.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using OT = ObstascleType;

struct SongNotes {
    std::vector<NoteData> easy, normal, advance;
};

// A song of 40 to 200 s on a quarter-second grid, each slot holding at most one group of one
// track, every lane 0 to 3 used; some notes fall near the breaks, into the jumps.
SongNotes RandomSong(uint64_t seed) {
    hr::Random random(seed);
    SongNotes song;
    const float length = std::round(random.Range(40.0f, 200.0f));
    const float t1 = random.Range(0.2f * length, 0.4f * length);
    const float t2 = random.Range(t1 + 3.0f, 0.7f * length);
    bool firstDone = false, secondDone = false;
    for (int slot = 3; slot < static_cast<int>(length * 4); ++slot) {
        const float t = static_cast<float>(slot) / 4;
        if (!firstDone && t > t1) {
            AddGroup(song.easy, t1, {4});
            firstDone = true;
        }
        if (!secondDone && t > t2) {
            AddGroup(song.easy, t2, {4});
            secondDone = true;
        }
        const float r = random.Value();
        const int lane = random.Range(0, 4);
        if (r < 0.30f)
            AddGroup(song.easy, t, {lane});
        else if (r < 0.36f)
            AddGroup(song.easy, t, {lane, 4});
        else if (r < 0.40f)
            AddGroup(song.easy, t, {0, 1, 2});
        else if (r < 0.42f)
            AddGroup(song.easy, t, {0, 1, 2, 3});
        else if (r < 0.43f)
            AddGroup(song.easy, t, {1, 2});
        else if (r < 0.52f)
            AddGroup(song.normal, t, {lane});
        else if (r < 0.56f)
            AddGroup(song.normal, t, {lane, 4});
        else if (r < 0.57f)
            AddGroup(song.normal, t, {0, lane < 2 ? 1 : 2});
        else if (r < 0.65f)
            AddGroup(song.advance, t, {lane});
        else if (r < 0.68f)
            AddGroup(song.advance, t, {lane, 4});
        else if (r < 0.69f)
            AddGroup(song.advance, t, {4});
        else if (r < 0.705f)
            AddGroup(song.advance, t, {0, lane < 2 ? 1 : 2});
    }
    AddGroup(song.easy, length, {1});
    return song;
}

// The colour of each lane of a trap: lane `line` has the zone colour, the others the other
// colours in lane order.
std::array<glm::vec4, 4> TrapLanes(const CSplinePoint &p) {
    std::array<int, 4> order{0, 1, 2, 3};
    if (p.line >= 0 && p.line <= 3) {
        std::rotate(order.begin(), order.begin() + p.line, order.begin() + p.line + 1);
    }
    std::array<glm::vec4, 4> lanes{};
    for (size_t k = 0; k < 4; ++k)
        lanes[static_cast<size_t>(order[k])] = p.listColor[k];
    return lanes;
}

int SegmentOf(const InfiniteRun &road, float distance) {
    int found = -1;
    for (size_t j = 0; j < road.ListSplineSettings.size(); ++j)
        if (road.ListSplineSettings[j].StartDistance <= distance && distance <= road.ListSplineSettings[j].EndDistance)
            found = static_cast<int>(j);
    return found;
}

void CheckLayout(const InfiniteRun &road) {
    ASSERT_TRUE(road.IsRoadReady());
    ASSERT_FALSE(road.listObstasclePos.empty());
    glm::vec4 ball = road.listStartColor.at(0);
    for (const CSplinePoint &p : road.listObstasclePos) {
        SCOPED_TRACE("road point " + std::to_string(p.roadId) + " at " + std::to_string(p.timeAppear) + " s, kind " +
                     std::to_string(static_cast<int>(p.obstascleType)));
        // On the road: inside a segment, on a stretch that has road surface.
        const int j = SegmentOf(road, p.distance);
        ASSERT_GE(j, 0);
        const float local = p.distance - road.ListSplineSettings[static_cast<size_t>(j)].StartDistance;
        const bool meshed = std::any_of(road.roadSections.begin(), road.roadSections.end(), [&](const auto &r) {
            return r.segment == j && r.fromDistance - 1e-3f <= local && local <= r.toDistance + 1e-3f;
        });
        EXPECT_TRUE(meshed) << "local distance " << local << " on segment " << j + 1;
        const CSplinePoint pose = road.GetCSplinePoint(false, p.distance, 0);
        const hr::Spline &spline = road.ListSplines[static_cast<size_t>(j)];
        EXPECT_NEAR(spline.Nearest(pose.position).distance, local, 0.5f);
        // On a lane the road has there.
        const bool onLane = p.obstascleType != OT::MISTERY_BOX;
        if (onLane) {
            EXPECT_LT(p.line, p.isFourBall ? 4 : 3);
        }
        // The ball takes a gate's first colour; everywhere it has its zone's colour.
        if (p.obstascleType == OT::COLOR_GATE || p.obstascleType == OT::TROLL_GATE)
            ball = p.listColor.at(0);
        ASSERT_EQ(p.listColor.size(), 4u);
        EXPECT_EQ(p.listColor[0], ball);
        if (p.obstascleType == OT::THREE_BALL) {
            const std::array<glm::vec4, 4> lanes = TrapLanes(p);
            const int visible = p.isFourBall ? 4 : 3;
            EXPECT_NE(std::find(lanes.begin(), lanes.begin() + visible, ball), lanes.begin() + visible)
                << "no visible ball of the trap has the ball's colour";
        }
    }
}

} // namespace

TEST(LayoutCheck, RandomSongsStandOnTheRoadAndCanBeFinished) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("song " + std::to_string(seed));
        SongNotes song = RandomSong(seed);
        RoadScene scene(seed);
        scene.gc->misteryBox = {true, true, true};
        ASSERT_TRUE(scene.Build(song.easy, song.normal, song.advance));
        CheckLayout(*scene.road);
        if (::testing::Test::HasFailure())
            break; // one song's report is enough to read
    }
}

TEST(LayoutCheck, TheFirstSongStandsOnTheRoadAndCanBeFinished) {
    hr::Files files(hr::Files::DefaultAssetsFolder(), hr::Files::DefaultAssetsFolder());
    hr::Result<std::vector<uint8_t>> bin = files.ReadBytes(files.AssetPath("Songs/hueroll_first.bin"));
    ASSERT_TRUE(bin) << bin.ErrorMessage();
    hr::Result<NoteGeneration::RunNotes> notes = NoteGeneration::LoadRunNotes(*bin);
    ASSERT_TRUE(notes) << notes.ErrorMessage();
    RoadScene scene;
    scene.gc->misteryBox = {true, true, true};
    ASSERT_TRUE(scene.Build(notes->easy, notes->normal, notes->advance));
    CheckLayout(*scene.road);
    EXPECT_TRUE(scene.ui->notices.empty());
    // The song puts one box in each segment.
    EXPECT_EQ(std::count_if(scene.road->listObstasclePos.begin(), scene.road->listObstasclePos.end(),
                            [](const CSplinePoint &p) { return p.obstascleType == OT::MISTERY_BOX; }),
              3);
}
