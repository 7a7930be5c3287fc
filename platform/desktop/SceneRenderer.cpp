/*
 * Turns a RenderFrame into OpenGL calls. Draw goes through the cameras; DrawCamera clears, draws
 * the sky and splits the renderers into an opaque and a blended list, and DrawRenderer passes each
 * one to the method for its kind. LookOf reads the shader name to decide how a surface is drawn,
 * then BindSurface and ApplyBlend turn that decision into uniforms and GL state. The drawing
 * methods read camera_ and fog_, which are refilled per camera and per frame, so they rely on
 * being reached through Draw.
 */
#include "platform/desktop/SceneRenderer.h"

#include "platform/desktop/GlMeshes.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlShaders.h"
#include "platform/desktop/GlStream.h"
#include "platform/desktop/GlTextures.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>
#include <vector>

namespace hr {
namespace {

// Towards the light, in the world: from above, a little to the right and behind the camera of a
// run (which looks along +Z), so the faces the player sees are lit.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// GLSL wants #version ahead of everything else, so a body passed here must not carry its own.
std::string WithHeader(const char *body) { return std::string("#version 330 core\n") + glsl::kFog + body; }

} // namespace

// The font library is held by reference and must outlive the renderer.
SceneRenderer::SceneRenderer(FontLibrary &fonts) : fonts_(fonts) {}
// Defined here, where the GL classes are complete: the header only forward-declares them, and
// unique_ptr cannot delete an incomplete type.
SceneRenderer::~SceneRenderer() = default;

// Needs a current GL context. The three programs are built into locals and moved in only once all
// have succeeded, so the first failure returns its error and the half-made renderer is destroyed.
Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create(FontLibrary &fonts) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer(fonts));
    auto surface = GlProgram::Build("surface", glsl::kSurfaceVertex, WithHeader(glsl::kSurfaceFragment));
    if (!surface)
        return surface.GetError();
    auto sky = GlProgram::Build("sky", glsl::kSkyVertex, glsl::kSkyFragment);
    if (!sky)
        return sky.GetError();
    auto points = GlProgram::Build("points", glsl::kPointsVertex, WithHeader(glsl::kPointsFragment));
    if (!points)
        return points.GetError();
    r->surface_ = std::move(*surface);
    r->sky_ = std::move(*sky);
    r->points_ = std::move(*points);
    r->textures_ = std::make_unique<GlTextures>();
    r->meshes_ = std::make_unique<GlMeshes>();
    r->stream_ = std::make_unique<GlStream>();
    r->defaultMaterial_ = std::make_unique<Material>("Standard");
    return r;
}

void SceneRenderer::Sweep() {
    textures_->Sweep();
    meshes_->Sweep();
}

// The order of the tests matters because names overlap: "Particles/Additive" must meet the
// Additive test before the Particles one, and "Unlit/Transparent" must meet Transparent before
// Unlit, or it would come out opaque. A null material gets the default look, opaque and lit,
// without a warning.
SceneRenderer::Look SceneRenderer::LookOf(const Material *material) {
    Look look;
    if (!material)
        return look;
    const std::string &shader = material->shader();
    if (shader == "Gate") {
        look.blend = Look::Blend::Alpha;
        look.lit = false;
        look.gate = true;
        look.cull = false;
    } else if (Contains(shader, "Additive")) {
        look.blend = Look::Blend::Additive;
        look.lit = false;
        look.cull = false;
    } else if (Contains(shader, "Particles") || Contains(shader, "Transparent")) {
        look.blend = Look::Blend::Alpha;
        look.lit = false;
        look.cull = false;
    } else if (Contains(shader, "Unlit")) {
        look.lit = false;
    } else if (shader != "Standard" && !Contains(shader, "Skybox") && unknownShaders_.insert(shader).second) {
        // The insert in the condition succeeds only the first time a name is seen, which keeps
        // this to one warning per name instead of one per draw.
        Log::Warning("SceneRenderer: shader '{}' of material '{}' is not one the desktop draws; drawing it as "
                     "Standard",
                     shader, material->name());
    }
    // Only a look still opaque is changed: "Standard" with alpha 0.5 becomes blended but stays lit
    // and culled, while alpha 0.9995 counts as opaque.
    if (look.blend == Look::Blend::Opaque && material->color().a < 0.999f)
        look.blend = Look::Blend::Alpha;
    return look;
}

// Sets depth test, blending, depth writing and culling outright each time, so it does not depend
// on what the previous draw left behind.
void SceneRenderer::ApplyBlend(const Look &look, bool depthTest) {
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    switch (look.blend) {
    case Look::Blend::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case Look::Blend::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage does not drop: 0.5 drawn over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces test depth but do not write it, so one cannot hide another drawn after
        // it.
        glDepthMask(GL_FALSE);
        break;
    case Look::Blend::Additive:
        glEnable(GL_BLEND);
        // The colour is added in proportion to its alpha; the factors 0 and 1 leave the target's
        // own alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
    if (look.cull) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW); // the world's front faces run clockwise on screen (Camera.h)
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void SceneRenderer::SetFog(GlProgram &program, bool fade) {
    // The enum's number goes to the shader as it is, with 0 taken for "no fog", so the enum and
    // the shader must agree on the numbering.
    const int mode = !fog_.enabled ? 0 : int(fog_.mode);
    program.Set("uFogMode", mode);
    program.Set("uFogColor", fog_.color);
    program.Set("uFogParams", glm::vec3(fog_.startDistance, fog_.endDistance, fog_.density));
    program.Set("uFogFade", fade ? 1 : 0);
}

void SceneRenderer::SetModel(const glm::mat4 &model) {
    surface_->Set("uModel", model);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the surface direction (1, -1, 0),
    // which becomes (2, -1, 0).
    surface_->Set("uNormalMatrix", glm::inverseTranspose(model));
}

// Resets every surface uniform except the camera's and the model's, so what a caller overrides
// afterwards, as DrawText does, lasts only until the next call. Overrides, the sampler included,
// must therefore come after this call.
void SceneRenderer::BindSurface(const Material *material, const Look &look, unsigned texture) {
    const Material &m = material ? *material : *defaultMaterial_;
    surface_->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : textures_->Get(m.mainTexture()));
    glBindSampler(0, textures_->RepeatSampler());
    surface_->Set("uTexture", 0);
    surface_->Set("uColor", m.color());
    surface_->Set("uEmission", glm::vec3(m.GetColor(Material::kEmissionColor, glm::vec4(0.0f))));
    surface_->Set("uLit", look.lit ? 1 : 0);
    surface_->Set("uGate", look.gate ? 1 : 0);
    surface_->Set("uAlphaTexture", 0);
    surface_->Set("uLightDirection", kLightDirection);
    const glm::vec2 scale = m.GetTextureScale(Material::kMainTex);
    const glm::vec2 offset = m.GetTextureOffset(Material::kMainTex);
    // Scale goes in xy and offset in zw; (1, 1, 0, 0) leaves the coordinates unchanged.
    surface_->Set("uUvTransform", glm::vec4(scale, offset));
    SetFog(*surface_, look.blend == Look::Blend::Additive);
}

void SceneRenderer::Draw(const RenderFrame &frame, glm::ivec2 pixels) {
    fog_ = frame.fog;
    glViewport(0, 0, pixels.x, pixels.y);
    if (frame.cameras.empty()) {
        // Nothing looks at the scene: the screen is black, as a phone's would be.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraView &view : frame.cameras)
        if (view.camera)
            DrawCamera(view, pixels);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawCamera(const CameraView &view, glm::ivec2 pixels) {
    const Camera &camera = *view.camera;
    camera_.view = camera.ViewMatrix();
    camera_.projection = camera.ProjectionMatrix();
    camera_.position = camera.node().Position();
    camera_.pixels = glm::vec2(pixels);
    camera_.orthographic = camera.orthographic;

    // glClear obeys the depth mask: with writing still off from a blended draw, the depth buffer
    // would keep its old contents.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
        const glm::vec4 c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // The colours drawn so far stay, so this camera's picture lies over the earlier cameras'
    // whatever their depths.
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    if (camera.clearFlags == CameraClearFlags::Skybox && view.skybox)
        DrawSky(view);

    // Set once per camera, as BindSurface leaves these two alone. The values belong to the
    // program, so they survive a switch to the points program and back.
    surface_->Use();
    surface_->Set("uView", camera_.view);
    surface_->Set("uProjection", camera_.projection);

    struct Item {
        Renderer *renderer;
        Look look;
        float distance;
    };
    std::vector<Item> opaque, blended;
    for (Renderer *r : view.renderers) {
        // This one look places the whole renderer in a list; DrawMesh works out the looks of any
        // further materials itself.
        Look look = LookOf(r->sharedMaterial().get());
        const RendererKind kind = r->Kind();
        if (kind != RendererKind::Mesh) {
            // Flat and point things have soft edges: they are always blended and seen from both sides.
            if (look.blend == Look::Blend::Opaque)
                look.blend = Look::Blend::Alpha;
            look.cull = false;
            // Without a material LookOf answers with a lit look, which does not suit flat things,
            // so the light is turned off here.
            if (!r->sharedMaterial())
                look.lit = false;
        }
        // Measured to the node's origin in a straight line, not along the view direction.
        const float distance = glm::length(r->node().Position() - camera_.position);
        (look.blend == Look::Blend::Opaque ? opaque : blended).push_back(Item{r, look, distance});
    }
    // Blended things: by sorting order, then from the farthest to the nearest.
    std::stable_sort(blended.begin(), blended.end(), [](const Item &a, const Item &b) {
        // Sorting order outweighs distance: (order 0, 5 away), (0, 9) and (1, 20) are drawn as 9,
        // 5, 20. Full ties keep the frame's order because the sort is stable.
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    // Opaque things go first to fill the depth buffer that the blended ones are then tested
    // against.
    for (const Item &item : opaque)
        DrawRenderer(*item.renderer, item.look);
    for (const Item &item : blended)
        DrawRenderer(*item.renderer, item.look);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The casts are unchecked, so Kind() must match the object's real class.
void SceneRenderer::DrawRenderer(Renderer &renderer, const Look &look) {
    switch (renderer.Kind()) {
    case RendererKind::Mesh:
        DrawMesh(static_cast<MeshRenderer &>(renderer), look);
        break;
    case RendererKind::Sprite:
        DrawSprite(static_cast<SpriteRenderer &>(renderer), look);
        break;
    case RendererKind::Text:
        DrawText(static_cast<TextMesh &>(renderer), look);
        break;
    case RendererKind::Trail:
        DrawTrail(static_cast<TrailRenderer &>(renderer), look);
        break;
    case RendererKind::Particles:
        DrawParticles(static_cast<ParticleSystem &>(renderer), look);
        break;
    }
}

void SceneRenderer::DrawMesh(MeshRenderer &renderer, const Look &look) {
    const MeshFilter *filter = renderer.node().GetComponent<MeshFilter>();
    if (!filter || !filter->mesh)
        return;
    const GlMeshes::Drawable drawable = meshes_->Get(filter->mesh);
    if (drawable.indexCount == 0)
        return;
    const auto &materials = renderer.sharedMaterials();
    // Each material draws the whole mesh again, and a mesh with no materials still gets one pass
    // with the default one.
    const size_t passes = std::max<size_t>(1, materials.size());
    for (size_t i = 0; i < passes; ++i) {
        const Material *material = i < materials.size() ? materials[i].get() : nullptr;
        const Look passLook = i == 0 ? look : LookOf(material);
        BindSurface(material, passLook);
        SetModel(renderer.node().LocalToWorldMatrix());
        ApplyBlend(passLook, true);
        // Vertices read this constant when the vertex array has no array enabled for attribute 3.
        // It is not stored in the vertex array, so it is set before the draw.
        glVertexAttrib4f(3, 1, 1, 1, 1);
        glBindVertexArray(drawable.vertexArray);
        glDrawElements(GL_TRIANGLES, drawable.indexCount, GL_UNSIGNED_INT, nullptr);
        // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
        glBindVertexArray(0);
    }
}

} // namespace hr
