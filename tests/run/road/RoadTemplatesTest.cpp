// The road's templates carry what the road items and the ball look for: each item root a
// collider the collector meets, the contact triggers under their tags, and the children the
// items find by name.

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "tests/run/road/RoadScene.h"

#include <gtest/gtest.h>

// Loads each template into one scene and checks it as instantiated, with no frame stepped
// afterwards, so the parts must come from the template and not from later updates.
TEST(RoadTemplates, ItemTemplatesCarryTheirCollidersTaggedChildrenAndParts) {
    RoadScene scene;
    struct Child {
        // Relative to the item's root; a slash goes down a level, as in "Body/Arrow".
        const char *path;
        const char *tag; // a contact trigger: its tag, and a collider; null for a plain part
    };
    struct Case {
        std::string_view prefab;
        std::vector<Child> children;
    } cases[] = {
        {InfiniteRun::kGoldItemTemplate,
         {{"Coin", "Gold"}, {"Arrow", nullptr}, {"Explore", nullptr}, {"TimeAppear", nullptr}}},
        {InfiniteRun::kColorGateTemplate, {{"Body", nullptr}, {"TimeAppear", nullptr}}},
        {InfiniteRun::kWhiteGateTemplate, {{"Body", nullptr}, {"TimeAppear", nullptr}}},
        {InfiniteRun::kColorTrapTemplate, {{"Body", nullptr}, {"Body/Arrow", nullptr}, {"TimeAppear", nullptr}}},
        {InfiniteRun::kStaticBallTemplate,
         {{"MissStaticTracker", "MissStaticTracker"},
          {"Arrow", nullptr},
          {"Shadow", nullptr},
          {"TimeAppear", nullptr}}},
        {InfiniteRun::kMoveBallTemplate,
         {{"MissMoveTracker", "MissMoveTracker"}, {"Arrow", nullptr}, {"Shadow", nullptr}, {"TimeAppear", nullptr}}},
        {InfiniteRun::kMisteryBoxTemplate, {{"Box", "Mistery"}, {"Explore", nullptr}, {"TimeAppear", nullptr}}},
        {InfiniteRun::kBallExploreTemplate,
         {{"Explore", nullptr},
          {"Explore/Beam", nullptr},
          {"Explore/Dust", nullptr},
          {"Explore/InnerRing", nullptr},
          {"Explore/GrowRing", nullptr}}},
    };
    hr::Engine &engine = scene.run.engine();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.prefab));
        hr::Node *item = engine.Instantiate(c.prefab);
        // A missing template ends the whole test here, since the checks below use the node; the
        // templates after it in the table then go unchecked.
        ASSERT_NE(item, nullptr);
        EXPECT_NE(item->GetComponent<hr::Collider>(), nullptr) << "the collector could not meet it";

        for (const Child &child : c.children) {
            // Nested in the template's trace, so a failure names both the template and the child.
            SCOPED_TRACE(child.path);
            hr::Node *n = item->Find(child.path);
            ASSERT_NE(n, nullptr);
            // A tagged child must sit directly under the root: "Coin" passes, while a tag on
            // "Body/Arrow" would fail because its parent is "Body".
            if (child.tag) {
                EXPECT_EQ(n->Tag(), child.tag);
                EXPECT_NE(n->GetComponent<hr::Collider>(), nullptr);
                EXPECT_EQ(n->Parent(), item) << "the ball looks for the item on the trigger's parent";
            }
        }
    }
    // The gold's coin is child 0.
    hr::Node *gold = engine.Instantiate(InfiniteRun::kGoldItemTemplate);
    // The table finds "Coin" by its name, wherever it stands among its siblings; this check fixes
    // its position, so reordering the template's children fails here.
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Child(0)->Tag(), "Gold");
}

// Works on a fresh instance of the registry's ball template, not on `scene.ball`, which is a bare
// node carrying just the BallController.
TEST(RoadTemplates, TheBallTemplateHasItsModelSpriteAndOverlay) {
    RoadScene scene;
    hr::Node *ball = scene.run.engine().Instantiate(scene.registry->ballPrefab);
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball->GetComponent<hr::BoxCollider>(), nullptr);
    // Any first child will do, whatever its name; the two parts below are looked up by name, so
    // renaming either in the template fails the test.
    EXPECT_NE(ball->Child(0), nullptr);
    EXPECT_NE(ball->Find("BallSprite"), nullptr);
    EXPECT_NE(ball->Find("UVFake"), nullptr);
    // For the shadow it is enough that the template loads; nothing inside it is checked.
    EXPECT_NE(scene.run.engine().Instantiate(scene.registry->shadowPrefab), nullptr);
}
