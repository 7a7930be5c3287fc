/*
 * Builds small scenes in code, collects them into a RenderFrame and checks what a back end would
 * receive: ordered cameras with their renderers, fog, sky and canvases. Collect reads the scene as
 * it is at the moment of the call, so a test that changes a component collects again before
 * looking. A query with a real screen size also writes that size into the cameras. The frame
 * refers to cameras, renderers and canvases by pointer, so it must not be used after the engine
 * has gone.
 */
#include "platform/render/RenderWorld.h"

#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// Turns the list into node names in the same order, so a failed comparison prints something
// readable in place of addresses.
std::vector<std::string> Names(const std::vector<Renderer *> &renderers) {
    std::vector<std::string> names;
    for (const Renderer *r : renderers)
        names.push_back(r->node().Name());
    return names;
}

TEST(RenderWorld, CamerasByDepthRenderersBySortingOrder) {
    HeadlessRunner run;
    Engine &engine = run.engine();
    Node *ui = engine.CreateNode("UICamera");
    Camera *uiCamera = ui->AddComponent<Camera>();
    // This camera is created first but has the greater depth, so its place at the end of the frame
    // can't come from creation order.
    uiCamera->depth = 5;
    Camera *mainCamera = engine.CreateNode("MainCamera")->AddComponent<Camera>();
    engine.CreateNode("OffCamera")->AddComponent<Camera>()->SetEnabled(false);

    // Shadow has order -1 and Score 2; Road, Trail, Late and Kept keep the default between them.
    // These four tie, so their sequence shows the tree order. The inactive Die must not appear at
    // all.
    Node *road = engine.CreateNode("Road");
    road->AddComponent<MeshRenderer>();
    Node *ball = engine.CreateNode("Ball");
    ball->AddChild(std::make_unique<Node>("Trail"))->AddComponent<TrailRenderer>();
    ball->AddChild(std::make_unique<Node>("Shadow"))->AddComponent<SpriteRenderer>()->sortingOrder = -1;
    ball->AddChild(std::make_unique<Node>("Score"))->AddComponent<TextMesh>()->sortingOrder = 2;
    Node *hidden = ball->AddChild(std::make_unique<Node>("Die"));
    hidden->AddComponent<ParticleSystem>();
    hidden->SetActive(false);
    Node *kept = engine.CreateNode("Kept");
    kept->AddComponent<ParticleSystem>();
    // Kept is created before Late yet is expected after it, because kept nodes are visited once
    // the scene's own are done.
    engine.KeepAcrossScenes(kept);
    engine.CreateNode("Late")->AddComponent<MeshRenderer>();

    RenderFrame frame = RenderWorld::Collect(engine, RenderQuery{.screenPixels = {1080, 2340}});
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].camera, mainCamera);
    EXPECT_EQ(frame.cameras[1].camera, uiCamera);
    // Collect stores the query's size in the camera, which had not been given one here.
    EXPECT_EQ(mainCamera->PixelSize(), glm::vec2(1080, 2340));
    EXPECT_EQ(frame.screenPixels, glm::vec2(1080, 2340));
    // Lowest order first; ties in tree order, the kept set after the scene.
    EXPECT_EQ(Names(frame.cameras[0].renderers),
              (std::vector<std::string>{"Shadow", "Road", "Trail", "Late", "Kept", "Score"}));
    EXPECT_EQ(frame.cameras[0].renderers[2]->Kind(), RendererKind::Trail);
    EXPECT_TRUE(frame.canvases.empty());

    // A query with no size (a minimised window) leaves the cameras as they were.
    frame = RenderWorld::Collect(engine, RenderQuery{.screenPixels = {0, 0}});
    EXPECT_EQ(mainCamera->PixelSize(), glm::vec2(1080, 2340));
}

TEST(RenderWorld, SceneSettingsGiveFogAndSky) {
    HeadlessRunner run;
    Engine &engine = run.engine();
    Camera *camera = engine.CreateNode("Camera")->AddComponent<Camera>();
    RenderFrame frame = RenderWorld::Collect(engine);
    EXPECT_FALSE(frame.fog.enabled); // no settings: the defaults
    EXPECT_EQ(frame.skybox, nullptr);

    // The scene has no settings yet, so this first call creates them; the reference is then used
    // to change what the next Collect reads.
    RenderSettings &settings = RenderSettings::Current();
    EXPECT_EQ(&RenderSettings::Current(), &settings); // made once, then found
    settings.fog.enabled = true;
    settings.fog.endDistance = 300;
    auto sky = std::make_shared<Material>("Skybox/6 Sided");
    auto front = std::make_shared<Texture>("1_front", 1, 1, std::vector<uint8_t>(4, 9));
    sky->SetTexture("_FrontTex", front);
    settings.skybox = sky;

    // The earlier frame is a snapshot and does not follow the settings, so it has to be collected
    // anew.
    frame = RenderWorld::Collect(engine);
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_EQ(frame.fog.endDistance, 300);
    EXPECT_EQ(frame.skybox, sky);
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].skybox, sky);
    // Collect looks up the material's face textures by name, so _FrontTex lands in the Front slot;
    // a face without a texture stays null.
    EXPECT_EQ(frame.cameras[0].skyFaces[static_cast<int>(SkyboxFace::Front)], front);
    EXPECT_EQ(frame.cameras[0].skyFaces[static_cast<int>(SkyboxFace::Down)], nullptr);

    // A camera's own sky wins over the scene's.
    auto own = std::make_shared<Material>("Skybox/6 Sided");
    camera->node().AddComponent<Skybox>()->material = own;
    frame = RenderWorld::Collect(engine);
    EXPECT_EQ(frame.cameras[0].skybox, own);
    // The camera's sky replaces the scene's just in that camera's entry; the frame's own field
    // still holds the scene's.
    EXPECT_EQ(frame.skybox, sky);
}

TEST(RenderWorld, HandsCanvasesOverToTheUiHook) {
    HeadlessRunner run;
    Node *canvas = run.engine().CreateNode("Canvas");
    // The hook's list holds plain Component pointers that are handed on as they are, so a Camera
    // serves as well as a canvas.
    Component *marker = canvas->AddComponent<Camera>();
    int calls = 0;
    RenderQuery query;
    // The lambda captures locals by reference, which is fine because Collect calls it before they
    // go out of scope.
    query.collectCanvases = [&](Engine &engine, std::vector<Component *> &out) {
        ++calls;
        EXPECT_EQ(&engine, &run.engine());
        out.push_back(marker);
    };
    RenderFrame frame = RenderWorld::Collect(run.engine(), query);
    // The hook runs once for the whole frame, not once per camera.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(frame.canvases.size(), 1u);
    EXPECT_EQ(frame.canvases[0], marker);
}

} // namespace
} // namespace hr
