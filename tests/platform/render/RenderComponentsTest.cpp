/*
 * Writes small assets into a temporary folder, instantiates JSON templates from it and checks that
 * the components hold the values, resources and node links the text asked for. Files are written
 * before Instantiate, which reads the template and loads what it names. Resources are compared by
 * pointer with what Resources::Load returns for the same path, which shows that components share
 * cached objects and don't load their own. The last test feeds in bad values and checks both the
 * logged errors and the defaults left behind.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/render/AssetFixture.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// An engine on a temporary assets folder with the render components registered and a resource
// cache installed.
struct Fixture {
    // The order of these members matters. They are built top to bottom, and run takes its folder
    // from assets.Path(), so assets must come first. They are destroyed in reverse: the resource
    // scope ends first, then the engine, and the folder outlives both.
    test::AssetFolder assets;
    HeadlessRunner run{HeadlessOptions{.assetsFolder = assets.Path()}};
    Resources::Scope resources;
    Fixture() = default;
};

TEST(RenderComponents, TemplateWithACameraAndAMeshRenderer) {
    Fixture f;
    // Paths to resources leave out the extension: this file is loaded as Textures/Ball/ball_0.
    f.assets.WritePng("Textures/Ball/ball_0.png", 4, 4);
    f.assets.WriteText("Materials/Ball.json", R"({"mainTexture": "Textures/Ball/ball_0", "color": [1, 0, 0]})");
    f.assets.WriteText("Prefabs/Stage.json", R"({
      "name": "Stage",
      "children": [
        { "name": "Main Camera", "transform": {"position": [0, 11, -23], "rotation": [15, 0, 0]},
          "components": [ { "type": "Camera", "fieldOfView": 65, "farClipPlane": 500, "depth": 1,
                            "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0] } ] },
        { "name": "Ball", "transform": {"position": [0, 1, 0]},
          "components": [ { "type": "MeshFilter", "mesh": {"shape": "sphere", "radius": 0.5} },
                          { "type": "MeshRenderer", "material": "Materials/Ball", "sortingOrder": 3 } ] }
      ]})");
    Node *stage = f.run.engine().Instantiate("Prefabs/Stage");
    // Instantiate returns null on failure as far as this test is concerned, so it stops here
    // before the lookups below dereference the result.
    ASSERT_TRUE(stage);

    Camera *camera = stage->Find("Main Camera")->GetComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->fieldOfView, 65.0f);
    EXPECT_EQ(camera->farClipPlane, 500.0f);
    EXPECT_EQ(camera->depth, 1.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    // The template gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(camera->backgroundColor, glm::vec4(0, 0, 0, 1));

    Node *ball = stage->Find("Ball");
    MeshRenderer *renderer = ball->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    // The template puts the mesh on the MeshFilter, and the renderer reads it from that component
    // on the same node.
    ASSERT_TRUE(renderer->GetMesh());
    EXPECT_GT(renderer->GetMesh()->TriangleCount(), 0);
    EXPECT_EQ(renderer->sortingOrder, 3);
    ASSERT_TRUE(renderer->sharedMaterial());
    // Equal pointers, not equal contents: loading the path again gives the very object the
    // template's renderer received.
    EXPECT_EQ(renderer->sharedMaterial(), Resources::Load<Material>("Materials/Ball"));
    // The material file names its texture by path, and that path also resolves to the shared
    // cached texture.
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), Resources::Load<Texture>("Textures/Ball/ball_0"));

    // What the back end would draw: the camera sees the ball in front of it.
    RenderFrame frame = RenderWorld::Collect(f.run.engine());
    // An ASSERT, because the lines below index into the list and an empty one would be read out of
    // bounds.
    ASSERT_EQ(frame.cameras.size(), 1u);
    ASSERT_EQ(frame.cameras[0].renderers.size(), 1u);
    EXPECT_EQ(frame.cameras[0].renderers[0], renderer);
    // The z of a screen point is positive in front of the camera. The ball is 23 units further
    // along +Z and 10 lower, so it stays in front despite the 15 degree tilt.
    EXPECT_GT(camera->WorldToScreenPoint(ball->Position()).z, 0.0f);

    // A second copy shares the material: the same resource, not a new one.
    Node *again = f.run.engine().Instantiate("Prefabs/Stage");
    EXPECT_EQ(again->Find("Ball")->GetComponent<MeshRenderer>()->sharedMaterial(), renderer->sharedMaterial());
}

// One template holds the remaining component types, so that a single Instantiate has to parse them
// together and link those that refer to other nodes or files.
TEST(RenderComponents, EffectsTextAndLevelsOfDetail) {
    Fixture f;
    f.assets.WritePng("Textures/BallSprite/ball_0_0_f.png", 100, 100);
    f.assets.WritePng("Atlases/UI.png", 64, 64);
    // The atlas is a picture and a JSON file under the same path; the JSON names rectangles within
    // the picture, and a sprite is looked up by that name.
    f.assets.WriteText("Atlases/UI.json", R"({"sprites": [{"name": "shadow", "rect": [0, 0, 32, 32]}]})");
    f.assets.WriteText("Animators/Box.json", R"({"defaultState": "closed",
                                                 "states": [{"name": "closed", "length": 0}, {"name": "box_open"}]})");
    f.assets.WriteText("Prefabs/Ball.json", R"({
      "name": "Ball",
      "components": [
        { "type": "LODGroup", "size": 1.5,
          "levels": [ {"height": 0.5, "renderers": ["Body/LOD0"]}, {"height": 0.1, "renderers": ["Body/LOD1"]} ] },
        { "type": "TrailRenderer", "time": 0.4, "startWidth": 0.8, "endWidth": 0,
          "colorGradient": {"colorKeys": [{"color": [1, 0, 0], "time": 0}],
                            "alphaKeys": [{"alpha": 0.04, "time": 0}, {"alpha": 0.8, "time": 0.25}, {"alpha": 0, "time": 1}]} },
        { "type": "Animator", "controller": "Animators/Box", "speed": 2 } ],
      "children": [
        { "name": "Body", "children": [
          { "name": "LOD0", "components": [ {"type": "MeshRenderer"} ] },
          { "name": "LOD1", "components": [ {"type": "MeshRenderer"} ] } ] },
        { "name": "BallSprite", "components": [ {"type": "SpriteRenderer", "sprite": "Textures/BallSprite/ball_0_0_f",
                                                 "color": [1, 1, 1, 0.5], "flipX": true} ] },
        { "name": "Shadow", "components": [ {"type": "SpriteRenderer", "sprite": {"atlas": "Atlases/UI", "name": "shadow"},
                                             "drawMode": "Sliced", "size": [2, 1]} ] },
        { "name": "Score", "components": [ {"type": "TextMesh", "text": "+1", "fontSize": 20, "color": [1, 1, 0, 1]} ] },
        { "name": "Die", "components": [ {"type": "ParticleSystem", "duration": 1, "loop": false, "startLifetime": 0.5,
                                          "rateOverTime": 0, "bursts": [{"time": 0, "count": 12}], "randomSeed": 9,
                                          "colorOverLifetime": {"alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}} ] }
      ]})");
    Node *ball = f.run.engine().Instantiate("Prefabs/Ball");
    ASSERT_TRUE(ball);

    LODGroup *group = ball->GetComponent<LODGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->size, 1.5f);
    ASSERT_EQ(group->lodCount(), 2); // resolved in Awake, with the children in place
    ASSERT_EQ(group->GetLODs()[1].renderers.size(), 1u);
    // The template gives the path Body/LOD1, relative to the group's own node. The LODGroup stands
    // before the children in the text, so the path can be resolved only once they have been built.
    EXPECT_EQ(group->GetLODs()[1].renderers[0].Get(), ball->Find("Body/LOD1")->GetComponent<MeshRenderer>());
    EXPECT_EQ(group->GetLODs()[0].screenRelativeTransitionHeight, 0.5f);

    TrailRenderer *trail = ball->GetComponent<TrailRenderer>();
    EXPECT_EQ(trail->time, 0.4f);
    // 0.25 is exactly the time of the middle alpha key, so the result is that key's 0.8 with no
    // blending.
    EXPECT_FLOAT_EQ(trail->ColorAt(0.25f).a, 0.8f);
    // With a single colour key at time 0, its red holds along the rest of the trail too.
    EXPECT_EQ(glm::vec3(trail->ColorAt(0.5f)), glm::vec3(1, 0, 0));

    Animator *animator = ball->GetComponent<Animator>();
    ASSERT_TRUE(animator->controller);
    // No step has run yet, so the controller's default state is already current straight after
    // Instantiate.
    EXPECT_EQ(animator->CurrentState(), "closed");
    EXPECT_EQ(animator->speed, 2.0f);

    auto *sprite = ball->Find("BallSprite")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sprite->sprite);
    // A sprite written as a bare path uses the texture at that path, again the cached one. Written
    // as an object, like the shadow below, it picks a named entry from an atlas.
    EXPECT_EQ(sprite->sprite->texture, Resources::Load<Texture>("Textures/BallSprite/ball_0_0_f"));
    EXPECT_EQ(sprite->color.a, 0.5f);
    EXPECT_TRUE(sprite->flipX);
    auto *shadow = ball->Find("Shadow")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(shadow->sprite);
    EXPECT_EQ(shadow->sprite->name, "shadow");
    // In Sliced mode the size from the template is what gets drawn, whatever the 32 x 32 pixels of
    // the atlas entry would measure.
    EXPECT_EQ(shadow->DrawnSize(), glm::vec2(2, 1));

    auto *score = ball->Find("Score")->GetComponent<TextMesh>();
    EXPECT_EQ(score->text, "+1");
    EXPECT_EQ(score->LineHeight(), 2.0f);

    auto *die = ball->Find("Die")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(die->main.loop);
    // The template never mentions the automatic seed: giving a randomSeed is what turns it off.
    EXPECT_FALSE(die->useAutoRandomSeed);
    // Likewise the colour block has no enabled key; its presence switches the module on.
    EXPECT_TRUE(die->colorOverLifetime.enabled);
    die->Play();
    f.run.Step();
    // The burst at time 0 fires in the first step. The rate is 0, so the count is exactly the
    // burst's 12.
    EXPECT_EQ(die->particleCount(), 12);
}

TEST(RenderComponents, SceneSettingsAndBadValues) {
    Fixture f;
    f.assets.WritePng("Textures/SkyBox/1_front.png", 1, 1);
    f.assets.WriteText("Materials/Sky.json",
                       R"({"shader": "Skybox/6 Sided", "textures": {"_FrontTex": "Textures/SkyBox/1_front"}})");
    f.assets.WriteText("Prefabs/Settings.json", R"({
      "name": "RenderSettings",
      "components": [ { "type": "RenderSettings", "skybox": "Materials/Sky",
                        "fog": {"enabled": true, "mode": "Linear", "endDistance": 300, "color": [0.2, 0.3, 0.4]} } ]})");
    // Each value is wrong in its own way: an unknown name, text for a number, an unknown shape, a
    // number for a path, a list entry of the wrong type and a negative seed.
    f.assets.WriteText("Prefabs/Bad.json", R"({
      "name": "Bad",
      "components": [ { "type": "Camera", "clearFlags": "Sky", "fieldOfView": "wide" },
                      { "type": "MeshFilter", "mesh": {"shape": "torus"} },
                      { "type": "MeshRenderer", "material": 7 },
                      { "type": "ParticleSystem", "bursts": [{"count": 3}, 5], "randomSeed": -1 } ]})");
    Node *settingsNode = f.run.engine().Instantiate("Prefabs/Settings");
    ASSERT_TRUE(settingsNode);
    // Called after Instantiate on purpose: Current makes a settings component when the scene has
    // none, and the check below would then compare against the wrong one.
    RenderSettings &settings = RenderSettings::Current();
    EXPECT_EQ(&settings, settingsNode->GetComponent<RenderSettings>()); // a root of the scene: found
    EXPECT_TRUE(settings.fog.enabled);
    EXPECT_EQ(settings.fog.endDistance, 300.0f);
    EXPECT_EQ(settings.fog.color, glm::vec4(0.2f, 0.3f, 0.4f, 1));
    ASSERT_TRUE(settings.skybox);
    EXPECT_EQ(settings.skybox->GetTexture("_FrontTex"), Resources::Load<Texture>("Textures/SkyBox/1_front"));

    // Starts after the good template has loaded, so the messages found below come from the bad
    // one.
    LogCapture log;
    Node *bad = f.run.engine().Instantiate("Prefabs/Bad");
    // Bad values don't make Instantiate fail; the node is still built with its components.
    ASSERT_TRUE(bad);
    // Each problem is told with the template; the rest keeps its defaults.
    for (const char *problem :
         {"'clearFlags' must be one of Skybox, SolidColor, Depth, Nothing", "'fieldOfView' should be a number",
          "'shape' must be sphere, box or quad ('torus')", "'material' must be a material path (7)",
          "'bursts'[1] must be an object (5)", "'randomSeed' must not be negative (-1)"}) {
        // Names the message being looked for, since a failure inside the loop would otherwise not
        // tell which one is missing.
        SCOPED_TRACE(problem);
        EXPECT_TRUE(log.Contains(problem, LogLevel::Error));
    }
    EXPECT_TRUE(log.Contains("template 'Prefabs/Bad'", LogLevel::Error));
    // A rejected value leaves the field as the component's constructor set it, here 60 degrees.
    EXPECT_EQ(bad->GetComponent<Camera>()->fieldOfView, 60.0f);
    EXPECT_EQ(bad->GetComponent<Camera>()->clearFlags, CameraClearFlags::Skybox);
    EXPECT_EQ(bad->GetComponent<MeshFilter>()->mesh, nullptr);
    // Entries are judged one by one: {"count": 3} is kept even without a time, and the 5 beside it
    // is dropped.
    EXPECT_EQ(bad->GetComponent<ParticleSystem>()->emission.bursts.size(), 1u);
    // The refused seed of -1 must not count as a given one, so the automatic seed stays on, unlike
    // in the template with randomSeed 9.
    EXPECT_TRUE(bad->GetComponent<ParticleSystem>()->useAutoRandomSeed);
}

} // namespace
} // namespace hr
