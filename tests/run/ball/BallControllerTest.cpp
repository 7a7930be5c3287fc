/*
 * Drives the ball into road items placed by hand and checks what each contact does to score,
 * combo, gold, boxes, colour and run state. The fixture first loads the game, readies the road and
 * taps play. Its helpers then hang an item under the road's obstacle parent, give it its road
 * point and run its set-up, and a few steps produce the contact. Some cases write global settings
 * or reload the scene inside one test, so the order of set, place, step and restore matters. The
 * last test checks a table of rotation axes and needs no scene.
 */
#include "run/ball/BallController.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "progression/EndGame.h"
#include "run/GameController.h"
#include "run/ball/BallExplore.h"
#include "run/ball/BallLook.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/RotateObject.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "run/road/InfiniteRun.h"
#include "tests/run/RunFixture.h"

#include "platform/services/RecordingAnalyticsSink.h"

#include <functional>

namespace hr::test {
namespace {

glm::vec4 Own() { return GSetting::Colors[0]; }
glm::vec4 Other() { return GSetting::Colors[2]; }

class BallContacts : public RunFixture {
public:
    // The scene loaded, the road ready and the run started by a tap.
    void StartRun() {
        // Needs to come first: the ball's colour and the start tap both act on a loaded scene with
        // a built road.
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
        // The road starts the ball in a random colour of the four: the cases give it the first.
        ball().SetColor(Own());
        TapPlay();
        // Waits until the run is live, so an item placed afterwards meets a ball that is already
        // playing.
        ASSERT_TRUE(StepUntil([&] { return game().isPlaying; }, 5));
    }
    Node *Item(const char *name, const char *tag) {
        Node *item = runner.engine().CreateNode(name, road().obstascleParent);
        item->SetTag(tag);
        return item;
    }
    Node *Trigger(Node *parent, const char *name, const char *tag, glm::vec3 size = glm::vec3(2.0f)) {
        Node *n = runner.engine().CreateNode(name, parent);
        n->SetTag(tag);
        n->AddComponent<BoxCollider>()->size = size;
        return n;
    }
    // The root is shifted against the trigger's own offset so that the two cancel at the ball. A
    // colour gate's root goes 4 behind the ball, and its trigger, 4 ahead of the root, lands on
    // it. A white gate's root goes ahead instead: at a speed of 40 that is 0.05 x 40 = 2 units. A
    // white gate ignores `troll`.
    Node *Gate(bool troll, bool white) {
        Node *gate = Item(white ? "7-whitegate" : "7-colorgate", white ? "WhiteGate" : "ColorGate");
        gate->AddComponent<BoxCollider>()->size = {14, 6, 1};
        runner.engine().CreateNode("Body", gate);
        // The gate's trigger sits off its root (4 ahead; a white gate's behind by 0.05 x speed):
        // the root goes where that trigger meets the ball.
        CSplinePoint p = PointAhead(white ? 0.05f * road().RunnerSpeed() : -4.0f, 0, Other());
        if (white) {
            auto *w = gate->AddComponent<WhiteGate>();
            // The road point is assigned before Init here and in the other helpers, so the set-up
            // runs on a filled point.
            w->point = p;
            w->Init();
        } else {
            auto *g = gate->AddComponent<ColorGate>();
            g->point = p;
            g->Init(troll, road().currPosition);
        }
        return gate;
    }
    // The ball stays in the centre lane, so the argument decides the outcome: 1 puts the ball's
    // own colour in front of it, while 0 moves that colour to a side lane and leaves a different
    // one in the centre.
    Node *Trap(int lineOfOwnColor) {
        Node *trap = Item("7-colorball", "ColorTrap");
        runner.engine().CreateNode("Body", trap);
        auto *t = trap->AddComponent<ColorBallTrap>();
        // Lane 1 (the centre, where the ball is) carries the zone colour when line is 1.
        t->point = PointAhead(0, lineOfOwnColor, Own());
        t->Init();
        t->SetLineColor(lineOfOwnColor);
        return trap;
    }
    Node *Gold() {
        Node *item = Item("7-golditem", "GoldItem");
        auto *g = item->AddComponent<GoldItem>();
        Trigger(item, "Coin", "Gold");
        g->customTrans = PointAhead(0, 1, Own());
        g->Init();
        return item;
    }
    Node *Box() {
        Node *item = Item("7-mistery", "MisteryBox");
        Node *box = Trigger(item, "Box", "Mistery");
        box->SetLocalPosition({0, 1, 0});
        auto *m = item->AddComponent<MisteryBox>();
        m->customTrans = PointAhead(0, 2, Own());
        m->Init();
        return item;
    }
    // The item sits 3.5 to the side, out of the ball's way, so a change in combo can come only
    // from the tracker and not from touching the road ball itself.
    Node *Tracker(bool fake) {
        // The road ball on the far lane; the ball passes only its miss tracker.
        Node *item = PlaceStaticBall(Own(), fake, 3.5f);
        Node *tracker = Trigger(item, "Tracker", "MissStaticTracker", {14, 4, 1});
        // Sets the world position, which overrides the sideways offset the tracker would inherit
        // from its parent.
        tracker->SetPosition(ball().node().Position());
        return item;
    }
};

// One row of the contact table. The numbers are the totals expected after the contact, not
// changes. `place` is a function because the road it needs exists only once the run has started.
struct ContactCase {
    const char *name;
    std::function<void(BallContacts &)> place;
    int score, combo, gold, boxes;
    bool playing;                     // right after the contact
    // Held as a function so that the palette is read when the case runs, not when the table is
    // built.
    std::function<glm::vec4()> color; // the ball's colour after it
    bool bounced;
};

class BallContactTable : public BallContacts, public ::testing::WithParamInterface<ContactCase> {};

// The combo starts at 3, which separates three results: a matching ball raises it to 4 and scores
// 4, the miss tracker of a real ball drops it to 0, and the other contacts leave it at 3.
TEST_P(BallContactTable, ContactEffects) {
    const ContactCase &c = GetParam();
    StartRun();
    game().combo = 3; // a running combo, to see what resets it
    game().comboMax = 3;
    c.place(*this);
    runner.Step(2);
    EXPECT_EQ(game().GetScore(), c.score);
    EXPECT_EQ(game().combo, c.combo);
    EXPECT_EQ(game().GetGold(), c.gold);
    EXPECT_EQ(game().GetMistery(), c.boxes);
    EXPECT_EQ(game().isPlaying, c.playing);
    EXPECT_EQ(ball().currColor, c.color());
    // Only the gate rows expect a bounce, seen as the ball standing higher than blockJumpMin after
    // the two steps.
    EXPECT_EQ(ball().node().LocalPosition().y > BallController::blockJumpMin, c.bounced);
}

// Passing true to PlaceStaticBall gives a ball of the wrong colour, which ends the run. Row names
// become part of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    BallController, BallContactTable,
    ::testing::Values(
        ContactCase{"SameColourBall", [](BallContacts &t) { t.PlaceStaticBall(Own(), false); }, 4, 4, 0, 0, true, Own,
                    false},
        ContactCase{"OtherColourBall", [](BallContacts &t) { t.PlaceStaticBall(Own(), true); }, 0, 3, 0, 0, false, Own,
                    false},
        ContactCase{"TrapBallOfOwnColour", [](BallContacts &t) { t.Trap(1); }, 4, 4, 0, 0, true, Own, false},
        ContactCase{"TrapBallOfOtherColour", [](BallContacts &t) { t.Trap(0); }, 0, 3, 0, 0, false, Own, false},
        ContactCase{"ColourGate", [](BallContacts &t) { t.Gate(false, false); }, 0, 3, 0, 0, true, Other, true},
        ContactCase{"TrollGate", [](BallContacts &t) { t.Gate(true, false); }, 0, 3, 0, 0, true, Other, true},
        ContactCase{"WhiteGate", [](BallContacts &t) { t.Gate(false, true); }, 0, 3, 0, 0, true, Own, true},
        ContactCase{"Gold", [](BallContacts &t) { t.Gold(); }, 0, 3, 1, 0, true, Own, false},
        ContactCase{"MysteryBox", [](BallContacts &t) { t.Box(); }, 0, 3, 0, 1, true, Own, false},
        ContactCase{"MissTrackerOfRealBall", [](BallContacts &t) { t.Tracker(false); }, 0, 0, 0, 0, true, Own, false},
        ContactCase{"MissTrackerOfFakeBall", [](BallContacts &t) { t.Tracker(true); }, 0, 3, 0, 0, true, Own, false}),
    [](const ::testing::TestParamInfo<ContactCase> &info) { return std::string(info.param.name); });

TEST_F(BallContacts, CollectedBallIsHiddenMarkedAndBursts) {
    StartRun();
    Node *item = PlaceStaticBall(Own(), false);
    runner.Step(2);
    auto *sb = item->GetComponent<StaticBall>();
    EXPECT_TRUE(sb->isEarn);
    EXPECT_FALSE(sb->ball->ActiveSelf());
    // Stops the test here on a wrong count, because the next lines index the first element.
    ASSERT_EQ(road().allBallExplores.size(), 1u);
    EXPECT_EQ(road().allBallExplores[0]->node().Name(), "7-explore");
    // Gradient keys hold three components, so the alpha of the palette colour is dropped before
    // comparing.
    EXPECT_EQ(road().allBallExplores[0]->gradient.colorKeys()[0].color, glm::vec3(Own()));
}

TEST_F(BallContacts, WrongColourEndsTheRunOnceAndNoContactCountsAfterDeath) {
    StartRun();
    // Two wrong balls side by side: both touch the ball in the same physics step.
    PlaceStaticBall(Own(), true, -0.3f);
    PlaceStaticBall(Own(), true, 0.3f);
    runner.Step(2);
    EXPECT_FALSE(game().isPlaying);
    // The disabled collider shows that the ball is out of play, as the later matching ball relies
    // on.
    EXPECT_FALSE(ball().collider->enabled());
    int fails = 0;
    for (const auto &e : services->analytics().Events())
        fails += e.name == "song_fail";
    EXPECT_EQ(fails, 1) << "one death, one failure event";
    // A same-colour ball after the death does not count.
    PlaceStaticBall(Own(), false);
    // Long enough for a delayed end-of-run decision to arrive, and for a second one to show up if
    // the double contact had caused it.
    runner.StepSeconds(1.5);
    EXPECT_EQ(game().GetScore(), 0);
    EXPECT_EQ(EndGame::Instance->initCalls, 1) << "one decision: the results, once";
}

TEST_F(BallContacts, AnEarnedBallVibratesOnlyWhileTheVibrationSwitchIsOn) {
    StartRun();
    SetRemote(RemoteKey::ActiveVibrateEarn, 1);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        PlayerData::Instance->SetVibrate(on);
        // Counted after the switch is set and before the ball is placed, so each pass measures
        // only its own contact. Both passes share one run.
        const size_t before = services->device().Vibrations().size();
        PlaceStaticBall(Own(), false);
        runner.Step(2);
        EXPECT_EQ(services->device().Vibrations().size(), before + (on ? 1 : 0));
    }
}

// Each pass turns on exactly one of the two protections, which proves that either is enough alone.
TEST_F(BallContacts, GodModeAndInvulnerabilityIgnoreWrongColour) {
    for (bool god : {true, false}) {
        SCOPED_TRACE(god ? "god mode" : "invulnerable");
        StartRun();
        GSetting::IsGodMode = god;
        ball().isUndead = !god;
        Node *item = PlaceStaticBall(Own(), true);
        runner.Step(2);
        EXPECT_TRUE(game().isPlaying);
        EXPECT_TRUE(item->GetComponent<StaticBall>()->ball->ActiveSelf()) << "the touched ball stays";
        // The god mode flag is global and would outlive this test, so it is cleared before the
        // scene goes.
        GSetting::IsGodMode = false;
        ball().isUndead = false;
        item->Destroy();
        for (Node *root : runner.engine().CurrentScene().Roots())
            root->Destroy();
        // Lets the engine process the destroyed roots, so the next pass loads its scene into an
        // empty one.
        runner.Step();
    }
}

TEST_F(BallContacts, EndGateFadesToResultsOnlyWithEndlessOff) {
    // Ending on false also leaves the global endless switch in its off state for the tests that
    // follow.
    for (bool endlessOff : {true, false}) {
        SCOPED_TRACE(endlessOff ? "endless off" : "endless on");
        GSetting::IsDisableEndlessMode = endlessOff;
        StartRun();
        // The check uses the difference from this count, so results shown in an earlier pass do
        // not matter.
        int before = EndGame::Instance->initCalls;
        game().gateEndGame->SetActive(true);
        // The gate is moved onto the ball instead of running the whole song to reach it.
        game().gateEndGame->SetPosition(ball().node().Position());
        runner.StepSeconds(1.2);
        EXPECT_EQ(game().isShowEndGame, endlessOff);
        EXPECT_EQ(EndGame::Instance->initCalls - before, endlessOff ? 1 : 0);
        for (Node *root : runner.engine().CurrentScene().Roots())
            root->Destroy();
        runner.Step();
    }
}

TEST_F(BallContacts, FlatSpriteModeComparesColourIndices) {
    StartRun();
    // Set before the balls are placed, so that their set-up already sees flat mode. Both balls
    // stand 3.5 to the side, and the comparison is called directly without any contact.
    SetRemote(RemoteKey::ActiveBall3DFake, 1);
    Node *same = PlaceStaticBall(Own(), false, 3.5f);
    Node *other = PlaceStaticBall(Own(), true, 3.5f);
    Node *sameBall = same->GetComponent<StaticBall>()->ball;
    EXPECT_FALSE(sameBall->Child(0)->ActiveSelf()) << "flat mode shows the sprite";
    EXPECT_TRUE(ball().IsSameColor(*sameBall));
    EXPECT_FALSE(ball().IsSameColor(*other->GetComponent<StaticBall>()->ball));
}

// The returned vector is not the axis of the same name: X gives z, Y gives x and Z gives y. LEFT
// is the negative of RIGHT throughout, and X is the one row where RIGHT is negative.
TEST(RotateObjectAxis, FollowsTheAxisTable) {
    struct Case {
        AxisType axis;
        RotateType dir;
        glm::vec3 expected;
    } cases[] = {{AxisType::X, RotateType::RIGHT, {0, 0, -1}}, {AxisType::X, RotateType::LEFT, {0, 0, 1}},
                 {AxisType::Y, RotateType::RIGHT, {1, 0, 0}},  {AxisType::Y, RotateType::LEFT, {-1, 0, 0}},
                 {AxisType::Z, RotateType::RIGHT, {0, 1, 0}},  {AxisType::Z, RotateType::LEFT, {0, -1, 0}}};
    for (const Case &c : cases)
        EXPECT_EQ(RotateObject::Axis(c.axis, c.dir), c.expected);
}

} // namespace
} // namespace hr::test
