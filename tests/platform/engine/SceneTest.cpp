/*
 * Checks scene loading from JSON files: when the change happens, which nodes survive it and what a
 * failed load leaves behind. LoadScene only records a request, so a test calls it and then steps
 * one frame before looking at the result. Nodes passed to KeepAcrossScenes move to a separate kept
 * scene, which the change leaves alone. Probes write their lifecycle calls to the fixture's
 * journal, which shows the order in which the old scene was updated and taken down.
 */
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/platform/engine/AssetFiles.h"
#include "tests/platform/engine/Probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::Journal;
using hr::test::Probe;
using hr::test::TempFolder;
using hr::test::WriteAsset;
using ::testing::ElementsAre;

namespace {

// A scene controller with the class-wide Instance field of the game's classes.
class HomeController : public Component {
public:
    static HomeController *Instance;
    HomeController() {
        // The first controller built holds the field; a later one leaves it alone.
        if (!Instance)
            Instance = this;
    }
    ~HomeController() override {
        // Only the holder clears the field, so destroying a second controller does not drop the
        // pointer to the first.
        if (Instance == this)
            Instance = nullptr;
    }
};
HomeController *HomeController::Instance = nullptr;

struct Fixture {
    // Declared before the engine so that it is destroyed after it: a probe still alive at the end
    // of a test writes its last calls here during the engine's teardown.
    Journal j;
    TempFolder assets;
    HeadlessRunner run{HeadlessOptions{.assetsFolder = assets.Path()}};
    Fixture() {
        run.engine().Behaviours().Register<HomeController>("HomeController");
        WriteAsset(assets, "Scenes/1.Home.json", R"({"name": "1.Home", "children": [
            {"name": "Controller", "components": [{"type": "HomeController"}]},
            {"name": "Canvas", "children": [{"name": "btnPlay"}]}]})");
        WriteAsset(assets, "Scenes/2.Game.json", R"({"name": "2.Game", "children": [{"name": "Road"}]})");
    }
};

} // namespace

TEST(Scene, LoadSceneReplacesEveryRootButTheKeptOnesAtTheEndOfTheFrame) {
    Fixture f;
    Engine &e = f.run.engine();
    e.LoadScene("1.Home");
    EXPECT_EQ(e.CurrentSceneName(), "Untitled"); // not before the end of the frame
    f.run.Step();
    EXPECT_EQ(e.CurrentSceneName(), "1.Home");
    ASSERT_EQ(e.CurrentScene().RootCount(), 2);
    EXPECT_EQ(e.CurrentScene().Root(1)->Name(), "Canvas");
    EXPECT_EQ(e.FindNode("Canvas/btnPlay")->Path(), "Canvas/btnPlay");
    EXPECT_EQ(e.CurrentScene().Root(0)->TemplatePath(), "Scenes/1.Home");
    ASSERT_NE(HomeController::Instance, nullptr);

    Node *services = e.CreateNode("Services");
    services->AddComponent<Probe>(f.j, "Services");
    e.KeepAcrossScenes(services);
    Node *doomed = e.CreateNode("Doomed");
    doomed->AddComponent<Probe>(f.j, "Doomed");
    Ref<Node> canvas = e.FindNode("Canvas");
    // Gets the probes' first calls, such as Awake and Start, out of the way. With the journal
    // cleared next, the final list holds just the frame of the scene change.
    f.run.Step();
    f.j.clear();

    e.LoadScene("2.Game");
    // The old scene still gets its whole frame of updates before the change, which is why Doomed
    // updates once more ahead of its OnDisable.
    f.run.Step();
    EXPECT_EQ(e.CurrentSceneName(), "2.Game");
    EXPECT_EQ(HomeController::Instance, nullptr); // cleared with its scene
    // The Ref reads as empty once its node is destroyed, where a plain pointer would dangle.
    EXPECT_FALSE(canvas);
    EXPECT_EQ(e.FindNode("Road")->Name(), "Road");
    EXPECT_EQ(e.FindNode("Services"), services); // found in the kept set
    EXPECT_EQ(e.KeptScene().RootCount(), 1);
    // The kept node went on updating and was never disabled; the other one was destroyed.
    EXPECT_THAT(f.j, ElementsAre("Services.FixedUpdate", "Doomed.FixedUpdate", "Services.Update", "Doomed.Update",
                                 "Services.LateUpdate", "Doomed.LateUpdate", "Doomed.OnDisable", "Doomed.OnDestroy"));
}

TEST(Scene, AMissingSceneKeepsTheCurrentOne) {
    Fixture f;
    Engine &e = f.run.engine();
    e.LoadScene("1.Home");
    f.run.Step();
    LogCapture log;
    e.LoadScene("9.Nowhere");
    f.run.Step();
    EXPECT_EQ(e.CurrentSceneName(), "1.Home");
    EXPECT_NE(HomeController::Instance, nullptr);
    EXPECT_TRUE(log.Contains("scene '9.Nowhere' cannot be loaded; staying in '1.Home'", LogLevel::Error));
    // A name that would leave the assets folder is refused the same way.
    e.LoadScene("../1.Home");
    f.run.Step();
    EXPECT_EQ(e.CurrentSceneName(), "1.Home");
}

TEST(Scene, OnlyARootCanBeKept) {
    Fixture f;
    Engine &e = f.run.engine();
    Node *root = e.CreateNode("Root");
    Node *child = e.CreateNode("Child", root);
    LogCapture log;
    e.KeepAcrossScenes(child);
    // The refused child is not swapped for its root: nothing is kept.
    EXPECT_EQ(e.KeptScene().RootCount(), 0);
    EXPECT_TRUE(log.Contains("'Root/Child' is not a root node; keep its root instead", LogLevel::Error));
    e.KeepAcrossScenes(root);
    e.KeepAcrossScenes(root); // twice: once
    EXPECT_EQ(e.KeptScene().RootCount(), 1);
    // Keeping a root moves it out of the current scene, so it is counted in one scene only, and
    // its child goes with it without being deactivated.
    EXPECT_EQ(e.CurrentScene().RootCount(), 0);
    EXPECT_TRUE(child->ActiveInHierarchy());
}
