#pragma once
// RenderWorld: what the back end draws this frame, gathered in one pass over the scenes. The
// desktop back end calls Collect from its RenderBackend::Render; tests call it to see what would
// be drawn.
//
// Rules:
// - Only enabled components on nodes active in the hierarchy count, in the current scene first,
//   then in the set kept across scenes, each depth first in tree order.
// - Cameras come in drawing order: lowest depth first, equal depths in tree order. Each camera
//   gets the screen size of the query and its own list of renderers: level-of-detail groups
//   choose per camera.
// - Renderers come in drawing order: lowest sortingOrder first, equal orders in tree order.
// - The pointers are borrowed: valid until the engine runs game code again (the next frame).
// - The UI layer draws its canvases itself: it hands a collector in the query, and the frame
//   keeps what it found in canvases, in the order the collector gave them.

#include "platform/render/Fog.h"
#include "platform/render/Skybox.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace hr {

class Camera;
class Component;
class Engine;
class Material;
class Renderer;

struct CameraView {
    Camera *camera = nullptr;
    std::vector<Renderer *> renderers;
    // The camera's own Skybox material, else the scene's; null: none.
    std::shared_ptr<Material> skybox;
    Skybox::Faces skyFaces;
};

struct RenderFrame {
    glm::vec2 screenPixels{0.0f};
    std::vector<CameraView> cameras;
    Fog fog;
    std::shared_ptr<Material> skybox; // the scene's
    std::vector<Component *> canvases;
};

struct RenderQuery {
    glm::vec2 screenPixels{1080.0f, 1920.0f};
    // Adds the canvases to draw, in order (the UI layer's hook); may be empty.
    std::function<void(Engine &, std::vector<Component *> &)> collectCanvases = nullptr;
};

class RenderWorld {
public:
    // Sets the query's screen size on every camera it returns.
    [[nodiscard]] static RenderFrame Collect(Engine &engine, const RenderQuery &query = {});
};

} // namespace hr
