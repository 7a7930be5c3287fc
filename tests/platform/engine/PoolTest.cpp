/*
 * Checks how the engine's pool hands out template copies and takes them back, using a temporary
 * assets folder and a headless engine stepped by hand. The component on the template adds to a
 * shared table on its lifecycle calls, so a test can tell reuse from creation: an awake count that
 * stays at 3 after a spawn means a prewarmed copy was used. The table is reached through a static
 * pointer, so only one fixture may be alive at a time.
 */
#include "platform/engine/Pool.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/platform/engine/AssetFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::TempFolder;
using hr::test::WriteAsset;

namespace {

// Counts its calls in a table shared by all copies, and keeps a routine running while spawned.
struct Counts {
    int awake = 0, enable = 0, disable = 0, destroy = 0, ticks = 0;
    glm::vec3 positionAtEnable{0.0f};
};

class Item : public Component {
public:
    // Static because items are registered by type name and built by the engine, which leaves a
    // test no place to pass a table in. It must point at a table before the first item wakes, as
    // the callbacks use it without a null check.
    static Counts *counts;

private:
    void Awake() override { ++counts->awake; }
    void OnEnable() override {
        ++counts->enable;
        counts->positionAtEnable = node().Position();
        // Started again on each enable, since a recycle ends the running routine. It runs to its
        // first wait at once, so the first tick is counted in the next frame.
        StartRoutine(Tick());
    }
    void OnDisable() override { ++counts->disable; }
    void OnDestroy() override { ++counts->destroy; }
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++counts->ticks;
        }
    }
};
Counts *Item::counts = nullptr;

// Declared first, so the link outlives the engine, whose teardown still calls the items.
struct CountsLink {
    Counts counts;
    CountsLink() { Item::counts = &counts; }
    ~CountsLink() { Item::counts = nullptr; }
};

// Member order matters: the folder is made before the engine that reads from it and is removed
// after it, and the pool reference needs the engine to exist.
struct Fixture {
    CountsLink link;
    Counts &counts = link.counts;
    TempFolder assets;
    HeadlessRunner run{HeadlessOptions{.assetsFolder = assets.Path()}};
    Pool &pool = run.engine().Pools();
    Fixture() {
        run.engine().Behaviours().Register<Item>("Item");
        WriteAsset(assets, "Prefabs/Gold.json", R"({"name": "Gold", "components": [{"type": "Item"}]})");
        WriteAsset(assets, "Scenes/Next.json", R"({"name": "Next"})");
    }
};

} // namespace

TEST(Pool, PrewarmedCopiesAreReusedAtTheirNewPose) {
    Fixture f;
    f.pool.Prewarm("Prefabs/Gold", 3);
    EXPECT_EQ(f.pool.CreatedCount("Prefabs/Gold"), 3);
    EXPECT_EQ(f.pool.WaitingCount("Prefabs/Gold"), 3);
    EXPECT_EQ(f.counts.awake, 3);
    EXPECT_EQ(f.run.engine().CurrentScene().RootCount(), 0); // waiting copies are out of the scene

    Node *road = f.run.engine().CreateNode("Road");
    road->SetPosition({0, 0, 100});
    LogCapture log;
    Node *gold = f.pool.Spawn("Prefabs/Gold", {1, 2, 150}, QuatFromEuler({0, 90, 0}), road);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Parent(), road);
    EXPECT_EQ(gold->Position(), glm::vec3(1, 2, 150));
    // The pose given to Spawn is in world space: 150 less the road's 100 leaves a local z of 50.
    EXPECT_EQ(gold->LocalPosition(), glm::vec3(1, 2, 50));
    EXPECT_EQ(f.counts.positionAtEnable, glm::vec3(1, 2, 150)); // the pose was set before OnEnable
    EXPECT_TRUE(gold->ActiveInHierarchy());
    EXPECT_EQ(f.pool.WaitingCount("Prefabs/Gold"), 2);
    EXPECT_EQ(f.counts.awake, 3); // reused, not made
    EXPECT_TRUE(log.Lines().empty());

    f.run.Step(3);
    EXPECT_EQ(f.counts.ticks, 3);
    f.pool.Recycle(gold);
    EXPECT_FALSE(gold->ActiveInHierarchy());
    EXPECT_EQ(road->ChildCount(), 0);
    EXPECT_EQ(f.pool.WaitingCount("Prefabs/Gold"), 3);
    f.run.Step(3);
    EXPECT_EQ(f.counts.ticks, 3); // its routine ended with the recycle
}

TEST(Pool, AnEmptyPoolGrowsAndSaysSo) {
    Fixture f;
    f.pool.Prewarm("Prefabs/Gold", 1);
    LogCapture log;
    Node *a = f.pool.Spawn("Prefabs/Gold", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Node *b = f.pool.Spawn("Prefabs/Gold", {0, 0, 1}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(f.pool.CreatedCount("Prefabs/Gold"), 2);
    EXPECT_TRUE(log.Contains("Pool::Spawn: pool 'Prefabs/Gold' was empty; grew to 2 copies"));
    // A template that cannot be loaded gives null rather than an empty node.
    EXPECT_EQ(f.pool.Spawn("Prefabs/Missing", {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST(Pool, RecycleRefusesWhatItCannotTakeBack) {
    Fixture f;
    Node *gold = f.pool.Spawn("Prefabs/Gold", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Node *plain = f.run.engine().CreateNode("Plain");
    LogCapture log;
    f.pool.Recycle(plain);
    EXPECT_TRUE(log.Contains("'Plain' is not the root of a template copy", LogLevel::Error));
    f.pool.Recycle(gold);
    f.pool.Recycle(gold);
    EXPECT_TRUE(log.Contains("'Gold' is already waiting in the pool", LogLevel::Error));
    // The second recycle must not add the node again, or two later spawns could receive the same
    // copy.
    EXPECT_EQ(f.pool.WaitingCount("Prefabs/Gold"), 1);
    Node *again = f.pool.Spawn("Prefabs/Gold", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    again->Destroy();
    // Destroy waits for the end of the frame, so the pointer is still valid here; no step may come
    // between the two calls.
    f.pool.Recycle(again);
    EXPECT_TRUE(log.Contains("'Gold' is being destroyed", LogLevel::Error));
}

TEST(Pool, ASceneChangeDestroysTheWaitingCopies) {
    Fixture f;
    f.pool.Prewarm("Prefabs/Gold", 2);
    f.run.engine().LoadScene("Next");
    // LoadScene only requests the change; it takes place at the end of this step.
    f.run.Step();
    EXPECT_EQ(f.counts.destroy, 2);
    EXPECT_EQ(f.pool.WaitingCount("Prefabs/Gold"), 0);
    EXPECT_EQ(f.pool.CreatedCount("Prefabs/Gold"), 0);
}
