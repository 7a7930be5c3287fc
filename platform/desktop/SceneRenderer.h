#pragma once
// SceneRenderer: draws one frame of render data (RenderWorld::Collect) with OpenGL: for each
// camera in order, its clear, the six-faced sky, the opaque renderers in draw order, then the
// blended ones from the farthest to the nearest within each sorting order.
//
// Materials: the shader name picks how a surface is drawn.
//   "Standard" (and any name it does not know, logged once)  lit; opaque, blended when the
//                          colour's alpha is below 1
//   "Unlit..."             unlit; "Unlit/Transparent" (or any name with "Transparent") blended
//   "Particles/Additive"   (or any name with "Additive") unlit, added to what is behind
//   "Particles/..."        unlit, blended
//   "Gate"                 unlit and blended with the texture's alpha alone, both faces: the run's
//                          gates show their colour with alpha 0
// The main texture ("_MainTex" with its scale and offset), "_Color" and "_EmissionColor" are
// read for every surface.
//
// Sky faces are laid out as the art tool draws them (tools/artmaker/SkyArt.h): front +Z with its
// picture's right along +X, back -Z (right -X), left -X (right +Z), right +X (right -Z), up +Y
// (right +X, top towards -Z), down -Y (right +X, top towards +Z).

#include "platform/engine/Result.h"
#include "platform/render/Fog.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>

namespace hr {

class FontLibrary;
class GlMeshes;
class GlProgram;
class GlStream;
class GlTextures;
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;
struct CameraView;
struct RenderFrame;

class SceneRenderer {
public:
    // How a material is drawn (see the table above).
    struct Look {
        enum class Blend : uint8_t { Opaque, Alpha, Additive };
        Blend blend = Blend::Opaque;
        bool lit = true;
        bool gate = false;
        bool cull = true;
    };

    // The programs compile here; the error carries the driver's log.
    [[nodiscard]] static Result<std::unique_ptr<SceneRenderer>> Create(FontLibrary &fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer &) = delete;
    SceneRenderer &operator=(const SceneRenderer &) = delete;

    // Draws every camera of `frame` into the bound framebuffer of `pixels`.
    void Draw(const RenderFrame &frame, glm::ivec2 pixels);
    // Frees the GPU copies of textures and meshes nothing holds any more.
    void Sweep();

    Look LookOf(const Material *material);

    // Shared with the canvas painter.
    GlProgram &SurfaceProgram() { return *surface_; }
    GlTextures &Textures() { return *textures_; }
    GlStream &Stream() { return *stream_; }
    FontLibrary &Fonts() { return fonts_; }
    // Sets the surface program's state for `material` (or the defaults) with `texture` in place
    // of its main texture when given; uses the program.
    void BindSurface(const Material *material, const Look &look, unsigned texture = 0);
    static void ApplyBlend(const Look &look, bool depthTest);

private:
    struct CameraState {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec2 pixels{1.0f};
        bool orthographic = false;
    };

    explicit SceneRenderer(FontLibrary &fonts);
    void DrawCamera(const CameraView &view, glm::ivec2 pixels);
    void DrawSky(const CameraView &view);
    void DrawRenderer(Renderer &renderer, const Look &look);
    void DrawMesh(MeshRenderer &renderer, const Look &look);
    void DrawSprite(SpriteRenderer &renderer, const Look &look);
    void DrawText(TextMesh &renderer, const Look &look);
    void DrawTrail(TrailRenderer &renderer, const Look &look);
    void DrawParticles(ParticleSystem &renderer, const Look &look);
    void SetFog(GlProgram &program, bool fade);
    void SetModel(const glm::mat4 &model);

    FontLibrary &fonts_;
    std::unique_ptr<GlProgram> surface_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<GlProgram> points_;
    std::unique_ptr<GlTextures> textures_;
    std::unique_ptr<GlMeshes> meshes_;
    std::unique_ptr<GlStream> stream_;
    std::unique_ptr<Material> defaultMaterial_;
    CameraState camera_;
    Fog fog_;
    std::set<std::string, std::less<>> unknownShaders_;
};

} // namespace hr
