/*
 * Builds the demo scene without a window, runs it for 30 steps and checks the render data it
 * yields. The runner supplies the engine, clock and random source, and the services are installed
 * and attached before the scene is built on that engine. One collected frame then gives the fog,
 * the sky and the camera's renderers, which are tallied by kind, counting just those that hold
 * something to draw. The interface is checked separately, through the node tree.
 */
#include "platform/desktop/DemoScene.h"

#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/services/Files.h"
#include "platform/services/ServiceSet.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// The demo must show everything the renderer draws, from the packed art: a scene that silently
// lost its textures would still "render" in the window test.
TEST(DemoScene, HoldsEveryKindOfRenderDataWithItsArtLoaded) {
    // Locals are destroyed in reverse order, so the folder outlives the services that were given
    // its path, and the runner outlives the services that hold pointers to its clock and random
    // source.
    test::TempFolder data;
    HeadlessRunner run({.assetsFolder = Files::DefaultAssetsFolder()});
    ServiceSet services({.dataFolder = data.Path(),
                         .assetsFolder = Files::DefaultAssetsFolder(),
                         .clock = &run.clock(),
                         .random = &run.random(),
                         .memoryPreferences = true});
    services.Install();
    services.AttachTo(run.engine());
    DemoScene::Build(run.engine());
    run.Step(30); // the ball rolls, the trail grows, the sparks fly

    const RenderFrame frame = RenderWorld::Collect(run.engine());
    // Fatal on failure, because the checks below index cameras[0].
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_TRUE(frame.fog.enabled);
    for (const auto &face : frame.cameras[0].skyFaces)
        EXPECT_TRUE(face && face->Width() > 0) << "a sky face did not load";

    int texturedMeshes = 0, trails = 0, particles = 0, texts = 0, sprites = 0;
    bool road = false;
    for (const Renderer *r : frame.cameras[0].renderers) {
        switch (r->Kind()) {
        case RendererKind::Mesh: {
            // The cast is unchecked, so each case relies on Kind() matching the renderer's real
            // class.
            const Mesh *mesh = static_cast<const MeshRenderer *>(r)->GetMesh();
            ASSERT_TRUE(mesh && !mesh->Empty()) << r->node().Name();
            ASSERT_TRUE(r->sharedMaterial()) << r->node().Name();
            texturedMeshes += r->sharedMaterial()->mainTexture() ? 1 : 0;
            road = road || r->node().Name() == "Road";
            break;
        }
        case RendererKind::Trail:
            // A trail without positions adds 0, so having the component is not enough to reach the
            // expected count of 1.
            trails += static_cast<const TrailRenderer *>(r)->PositionCount() > 0 ? 1 : 0;
            break;
        case RendererKind::Particles:
            particles += static_cast<const ParticleSystem *>(r)->particleCount() > 0 ? 1 : 0;
            break;
        case RendererKind::Text:
            texts += static_cast<const TextMesh *>(r)->text.empty() ? 0 : 1;
            break;
        case RendererKind::Sprite:
            sprites += static_cast<const SpriteRenderer *>(r)->sprite ? 1 : 0;
            break;
        }
    }
    EXPECT_TRUE(road);
    EXPECT_GE(texturedMeshes, 16); // the road, the player's ball, 15 road balls, the gate
    EXPECT_EQ(trails, 1);
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(sprites, 2);

    // The interface: every image found its sprite in the atlas.
    Node *hud = run.engine().FindNode("HUD");
    ASSERT_NE(hud, nullptr);
    const auto images = hud->GetComponentsInChildren<Image>();
    // Without this minimum, an empty list would skip the loop below and pass.
    ASSERT_GE(images.size(), 8u);
    for (const Image *image : images)
        EXPECT_TRUE(image->sprite && image->sprite->texture) << image->node().Path();
    EXPECT_GE(hud->GetComponentsInChildren<Text>().size(), 5u);
}

} // namespace
} // namespace hr
