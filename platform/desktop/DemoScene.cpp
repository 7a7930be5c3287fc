/*
 * Builds a fixed sample scene entirely in code: sky and fog, a camera, a bending road, balls, a
 * gate with sparks, flat sprites and an interface layer. Build makes the road's spline first,
 * because the road mesh, the moving ball and the placed items all take their positions from it by
 * distance. The helpers above it create nodes with their materials, images or texts. After Build
 * returns, two small components move the scene in their Update: DemoRunner carries the player's
 * node along the spline and DemoSpin turns the ball hanging below it.
 */
#include "platform/desktop/DemoScene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace hr {
namespace {

// Sets the road mesh's width, the length of one texture repeat and the gate's width, so these stay
// matched.
constexpr float kRoadWidth = 11.5f;
// The sphere mesh is made with this radius and balls are lifted by it, so they rest on the
// surface; a change here moves both.
constexpr float kBallRadius = 0.7f;

// Turns its node about its local x axis, as a rolling ball does.
class DemoSpin final : public Component {
public:
    float degreesPerSecond = 360;
    void Update(float dt) override {
        // Multiplying on the right turns about the node's own axis rather than its parent's. At
        // 360 degrees per second a frame of 1/60 second adds 6 degrees.
        node().SetLocalRotation(node().LocalRotation() *
                                glm::angleAxis(glm::radians(degreesPerSecond * dt), glm::vec3(1, 0, 0)));
    }
};

// Moves its node along the road between two distances, over and over.
class DemoRunner final : public Component {
public:
    // Must be set before the first Update, which uses it without a check. Sharing the ownership
    // keeps the spline alive after Build's own pointer is gone.
    std::shared_ptr<Spline> road;
    float from = 20, to = 140, speed = 30; // road units, units per second
    void Update(float dt) override {
        // With the default values a lap covers 120 units in 4 seconds. The step past the end is
        // dropped: the next lap starts exactly at from.
        distance_ += speed * dt;
        if (distance_ > to) {
            distance_ = from;
            if (auto *trail = node().GetComponentInChildren<TrailRenderer>())
                trail->Clear(); // a jump back is not a streak
        }
        // The centre is raised along the road's own up direction, so the ball touches the surface
        // on slopes too.
        node().SetPosition(road->PositionAtDistance(distance_) + road->UpAtDistance(distance_) * kBallRadius);
        node().SetRotation(road->OrientationAtDistance(distance_));
    }

private:
    // Has its own start value: a different from takes effect when the first lap ends.
    float distance_ = 20;
};

// Makes a new material on each call, so a colour set on one object, such as the gate's emission,
// doesn't show on others.
std::shared_ptr<Material> Textured(std::string_view shader, std::string_view texture, glm::vec4 color = glm::vec4(1)) {
    auto material = std::make_shared<Material>(std::string(shader));
    material->SetMainTexture(Resources::Load<Texture>(texture));
    material->SetColor(color);
    return material;
}

// The mesh is shared between balls while the material is the ball's own. The road balls pass a
// null parent, as they are placed directly in the world.
Node *Ball(Engine &engine, Node *parent, const std::shared_ptr<Mesh> &sphere, int design, int colour) {
    Node *ball = engine.CreateNode(fmt::format("Ball_{}_{}", design, colour), parent);
    ball->AddComponent<MeshFilter>()->mesh = sphere;
    ball->AddComponent<MeshRenderer>()->SetSharedMaterial(
        Textured("Standard", fmt::format("Textures/Ball/ball_{}_{}", design, colour)));
    return ball;
}

// An interface node at an anchor point of its parent.
Node *Panel(Engine &engine, Node *parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Node *n = engine.CreateNode(std::move(name), parent);
    RectTransform &rect = RectTransform::Of(*n);
    rect.SetAnchors(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return n;
}

Image *AddImage(Node *node, const SpriteAtlas *atlas, std::string_view sprite, ImageType type = ImageType::Simple) {
    auto *image = node->AddComponent<Image>();
    // Without an atlas the image keeps no sprite, and CanvasPainter draws it as a plain coloured
    // rectangle, so the layout can still be seen.
    image->sprite = atlas ? atlas->GetSprite(sprite) : nullptr;
    image->type = type;
    return image;
}

Text *AddText(Node *node, std::string text, int fontSize, Alignment alignment) {
    auto *label = node->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    return label;
}

// The header of counters, a title in two scripts fitted to its box, a progress bar, a radial
// timer and a button: every way the interface draws.
void BuildInterface(Engine &engine) {
    const std::shared_ptr<SpriteAtlas> atlas = Resources::Load<SpriteAtlas>("Atlases/UI");
    Node *hud = engine.CreateNode("HUD");
    hud->AddComponent<Canvas>()->sortOrder = 1;

    Node *header = Panel(engine, hud, "Header", {0.5f, 1}, {0, -110}, {1000, 150});
    AddImage(header, atlas.get(), "popup_bg", ImageType::Sliced);
    const struct {
        const char *icon;
        const char *value;
    } counters[] = {{"icon_gold", "1 250"}, {"icon_live", "5"}, {"icon_diamond", "20"}};
    // The columns are centred at -330, 0 and 330, with the icon 80 to the left and the value 50 to
    // the right: the first pair lands at -410 and -280. The loop's 3 must follow the size of the
    // array.
    for (int i = 0; i < 3; ++i) {
        const float x = -330.0f + float(i) * 330.0f;
        AddImage(Panel(engine, header, "Icon", {0.5f, 0.5f}, {x - 80, 4}, {96, 96}), atlas.get(), counters[i].icon);
        AddText(Panel(engine, header, "Value", {0.5f, 0.5f}, {x + 50, 0}, {180, 90}), counters[i].value, 58,
                Alignment::MiddleLeft);
    }

    // The escapes write the middle dot and the Chinese half of the title, so the source doesn't
    // depend on the file's encoding.
    Text *title = AddText(Panel(engine, hud, "Title", {0.5f, 1}, {0, -280}, {900, 110}),
                          "Neon Highway \u00b7 \u9713\u8679\u516c\u8def", 90, Alignment::MiddleCenter);
    title->bestFit = true;
    title->bestFitMinSize = 30;
    title->bestFitMaxSize = 90;

    Node *bar = Panel(engine, hud, "Progress", {0.5f, 1}, {0, -370}, {800, 40});
    AddImage(bar, atlas.get(), "bar_bg", ImageType::Sliced);
    // A child of the bar, so it is painted after the bar and covers it. It is 10 units smaller
    // each way, which leaves the bar's edge visible around it.
    Node *fill = Panel(engine, bar, "Fill", {0.5f, 0.5f}, {0, 0}, {790, 30});
    Image *fillImage = AddImage(fill, atlas.get(), "bar_fill", ImageType::Filled);
    fillImage->fillAmount = 0.62f;

    Node *timer = Panel(engine, hud, "Timer", {0, 0}, {120, 300}, {140, 140});
    Image *ring = AddImage(timer, atlas.get(), "circle", ImageType::Filled);
    ring->fillMethod = FillMethod::Radial360;
    // PaintImage turns this share into a sweep of 252 degrees out of 360.
    ring->fillAmount = 0.7f;
    ring->color = glm::vec4(1.0f, 0.37f, 0.66f, 1);

    Node *button = Panel(engine, hud, "btnPlay", {0.5f, 0}, {0, 200}, {460, 150});
    AddImage(button, atlas.get(), "btn_green", ImageType::Sliced);
    // The label is a child of the button's node and so is drawn over the button's picture.
    AddText(Panel(engine, button, "Label", {0.5f, 0.5f}, {0, 6}, {420, 120}), "PLAY", 72, Alignment::MiddleCenter);
}

} // namespace

Node *DemoScene::Build(Engine &engine) {
    Node *settingsNode = engine.CreateNode("RenderSettings");
    auto *settings = settingsNode->AddComponent<RenderSettings>();
    settings->skybox = Resources::Load<Material>("Materials/SkyBox/Sky");
    settings->fog.enabled = true;
    // Linear fog grows evenly between the two distances: none up to 40 units, half at 170 and full
    // from 300 on.
    settings->fog.mode = FogMode::Linear;
    settings->fog.startDistance = 40;
    settings->fog.endDistance = 300;
    settings->fog.color = glm::vec4(0.42f, 0.18f, 0.5f, 1);

    Node *cameraNode = engine.CreateNode("Main Camera");
    auto *camera = cameraNode->AddComponent<Camera>();
    camera->fieldOfView = 65;
    camera->clearFlags = CameraClearFlags::Skybox;
    cameraNode->SetPosition(glm::vec3(0, 11, -23));
    cameraNode->SetEulerAngles(glm::vec3(15, 0, 0));

    // The road: a gentle climb with two bends, as a run's first stretch looks.
    auto road = std::make_shared<Spline>();
    // The control points keep x at 0 up to z 60, then swing to 6, back to -5 and out to 14, while
    // the height climbs from 0 to 10.
    for (glm::vec3 p : {glm::vec3(0, 0, -40), glm::vec3(0, 0, 0), glm::vec3(0, 0, 60), glm::vec3(6, 1.5f, 120),
                        glm::vec3(-5, 4, 190), glm::vec3(2, 7, 260), glm::vec3(12, 9, 330), glm::vec3(14, 10, 420)})
        road->AddControlPoint(SplineControlPoint{p});
    Node *roadNode = engine.CreateNode("Road");
    // Half a section per unit means a cross-section every 2 units. One unit of length adds 1 /
    // 11.5 to v, so the texture repeats after a stretch as long as the road is wide.
    SplineMesh extrusion{.width = kRoadWidth, .thickness = 0.01f, .sectionsPerUnit = 0.5f, .vPerUnit = 1 / kRoadWidth};
    float v = 0;
    roadNode->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(extrusion.Build(*road, 0, road->Length(), v));
    roadNode->AddComponent<MeshRenderer>()->SetSharedMaterial(Resources::Load<Material>("Materials/Road/Road_0"));

    const auto sphere = std::make_shared<Mesh>(Mesh::Sphere(kBallRadius, 32, 20));
    // Turns a distance along the road plus an offset in the road's own axes into a world position,
    // so items follow bends and slopes. It captures the local road pointer by reference and must
    // not outlive Build.
    auto onRoad = [&](float distance, float across, float height) {
        return road->PositionAtDistance(distance) +
               road->OrientationAtDistance(distance) * glm::vec3(across, height, 0);
    };

    // The player's ball, rolling with its trail and its label.
    Node *player = engine.CreateNode("BallController");
    auto *runner = player->AddComponent<DemoRunner>();
    runner->road = road;
    // The ball is a child of the moving node because DemoRunner overwrites that node's rotation
    // each frame; a spin on the same node would be lost.
    Node *body = Ball(engine, player, sphere, 0, 0);
    body->AddComponent<DemoSpin>()->degreesPerSecond = 540;
    // Hangs on the player and not on the ball, so it doesn't turn with the spin. DemoRunner finds
    // it among the children when it has to clear it.
    Node *trailNode = engine.CreateNode("Trail", player);
    auto *trail = trailNode->AddComponent<TrailRenderer>();
    trail->time = 0.35f;
    // Starts 1.12 units wide, a little narrower than the ball's 1.4. At 30 units per second, 0.35
    // seconds of trail is about 10.5 units long.
    trail->startWidth = kBallRadius * 1.6f;
    trail->endWidth = 0.05f;
    trail->SetSharedMaterial(Textured("Particles/Alpha Blended", "Textures/Effects/trail"));
    trail->colorGradient.SetKeys({{glm::vec3(0.55f, 0.07f, 0.98f), 0}, {glm::vec3(0.55f, 0.07f, 0.98f), 1}},
                                 {{0.04f, 0}, {0.8f, 0.25f}, {0, 1}});
    Node *label = engine.CreateNode("Score", player);
    label->SetLocalPosition(glm::vec3(0, 2.2f, 0));
    auto *text = label->AddComponent<TextMesh>();
    text->text = "+1";
    text->fontSize = 14;

    // Rows of road balls in the four colours, three lanes each.
    const float lanes[3] = {-3.5f, 0, 3.5f};
    for (int row = 0; row < 5; ++row)
        for (int lane = 0; lane < 3; ++lane) {
            // Rows stand at 70, 105, 140, 175 and 210 along the road.
            const float d = 70 + float(row) * 35;
            // Designs run from 0 to 11 and start again in the last row; colours shift by one per
            // row. Row 4, lane 2 gives design 14 % 12 = 2 and colour 6 % 4 = 2.
            Node *ball = Ball(engine, nullptr, sphere, (row * 3 + lane) % 12, (row + lane) % 4);
            ball->SetPosition(onRoad(d, lanes[lane], kBallRadius));
            // The quarter turn is on the right, so it happens about the ball's own y axis after
            // the road's orientation.
            ball->SetRotation(road->OrientationAtDistance(d) * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        }

    // A colour gate across the road, with sparks rising from it.
    const float gateAt = 52;
    Node *gate = engine.CreateNode("ColorGate");
    // The quad is 6 high and its centre is raised by 3, so its lower edge meets the road. Distance
    // 52 lies within the runner's 20 to 140, so the ball passes through on each lap.
    gate->SetPosition(onRoad(gateAt, 0, 3));
    gate->SetRotation(road->OrientationAtDistance(gateAt));
    gate->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Mesh::Quad(glm::vec2(kRoadWidth, 6)));
    auto gateMaterial = Textured("Gate", "Textures/Items/gate", glm::vec4(0.96f, 0.87f, 0.06f, 0));
    gateMaterial->SetColor(Material::kEmissionColor, glm::vec4(0.3f, 0.27f, 0.02f, 1));
    gate->AddComponent<MeshRenderer>()->SetSharedMaterial(gateMaterial);
    Node *sparksNode = engine.CreateNode("Sparks", gate);
    auto *sparks = sparksNode->AddComponent<ParticleSystem>();
    sparks->main.startLifetime = 1.2f;
    sparks->main.startSpeed = 3;
    sparks->main.startSize = 0.5f;
    sparks->main.startColor = glm::vec4(1, 0.9f, 0.3f, 1);
    // 40 sparks a second living 1.2 seconds make about 48 at a time; at speed 3 each one travels
    // about 3.6 units.
    sparks->emission.rateOverTime = 40;
    sparks->colorOverLifetime.enabled = true;
    sparks->colorOverLifetime.color.SetKeys({{glm::vec3(1), 0}, {glm::vec3(1, 0.6f, 0.2f), 1}}, {{1, 0}, {0, 1}});
    sparks->SetSharedMaterial(Textured("Particles/Additive", "Textures/Effects/spark"));
    sparks->Play();

    // A flat ball and a coin, as the flat look draws road items.
    auto sprite = [&](std::string_view name, std::string_view texture, float distance, float across) {
        Node *n = engine.CreateNode(std::string(name));
        n->SetPosition(onRoad(distance, across, 1.0f));
        n->SetRotation(road->OrientationAtDistance(distance));
        auto *r = n->AddComponent<SpriteRenderer>();
        // If the sprite can't be loaded, the node stays in the scene with an empty renderer.
        if (std::shared_ptr<Sprite> loaded = Resources::Load<Sprite>(texture)) {
            r->sprite = std::make_shared<Sprite>(*loaded); // its own copy: the loaded one is shared
            r->sprite->pixelsPerUnit = 80;
        }
    };
    // Both flat items stand at distance 38, before the gate, in the outer lanes and so beside the
    // ball's path.
    sprite("BallSprite", "Textures/BallSprite/ball_3_2_f", 38, -3.5f);
    sprite("Gold", "Textures/Items/gold", 38, 3.5f);

    BuildInterface(engine);
    // The caller gets the road's node alone; the other nodes were created through the engine and
    // have to be found there.
    return roadNode;
}

} // namespace hr
