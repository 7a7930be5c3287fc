// SceneRenderer: the sky and the renderers made of streamed geometry (sprites, 3-D text, trails,
// particles).

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlStream.h"
#include "platform/desktop/GlTextures.h"
#include "platform/desktop/GlyphLayout.h"
#include "platform/desktop/QuadBuilder.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/engine/Node.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <map>

namespace hr {
namespace {

// One face of a cube with half-width 1: forward reaches the middle of the face, right and up run
// from there to its edges.
struct FaceBasis {
    glm::vec3 forward, right, up;
};
// In SkyboxFace order: front, back, left, right, up, down (see SceneRenderer.h).
constexpr std::array<FaceBasis, Skybox::kFaceCount> kSkyFaces = {{
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
}};

// The largest of the node's world scales (a particle or a glyph keeps its shape).
float LargestScale(const Node &node) {
    // Mirrored nodes have negative scales, hence the absolute values: (-2, 1, 1) gives 2, not 1.
    const glm::vec3 s = glm::abs(node.LossyScale());
    return std::max({s.x, s.y, s.z});
}

// The size in pixels of one world unit at `node`'s distance from a camera.
float PixelsPerUnitAt(const glm::mat4 &view, const glm::mat4 &projection, float viewportHeight, bool orthographic,
                      glm::vec3 world) {
    // The view matrix is taken to have z growing forwards. The floor of 0.05 keeps a point at or
    // behind the camera from dividing by zero or turning the size negative. Projection [1][1] maps
    // a unit to clip space, whose height of 2 covers the viewport, hence the half: with [1][1] =
    // 1, 1000 pixels and depth 10, a unit is 50 pixels tall. An orthographic size does not depend
    // on depth, so 1 is used.
    const float depth = orthographic ? 1.0f : std::max(0.05f, (view * glm::vec4(world, 1.0f)).z);
    return projection[1][1] * viewportHeight * 0.5f / depth;
}

} // namespace

void SceneRenderer::DrawSky(const CameraView &view) {
    sky_->Use();
    sky_->Set("uView", camera_.view);
    sky_->Set("uProjection", camera_.projection);
    sky_->Set("uTexture", 0);
    // The sky neither tests nor writes depth, so everything drawn after it covers it, however near
    // its small cube lies.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // Clamping stops filtering at a face's border from mixing in texels of the opposite border,
    // which would show as seams.
    glBindSampler(0, textures_->ClampSampler());
    for (size_t face = 0; face < kSkyFaces.size(); ++face) {
        const std::shared_ptr<Texture> &texture = view.skyFaces[face];
        if (!texture)
            continue; // a face that did not load shows the camera's background colour
        const FaceBasis &b = kSkyFaces[face];
        // Lower left, lower right, upper right, upper left, matching the uvs below. The front face
        // runs from (-1, -1, 1) to (1, 1, 1). Culling is off, so the winding does not matter.
        const glm::vec3 corners[4] = {b.forward - b.right - b.up, b.forward + b.right - b.up,
                                      b.forward + b.right + b.up, b.forward - b.right + b.up};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        StreamVertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = StreamVertex{corners[i], glm::vec3(0.0f), uvs[i], glm::vec4(1.0f)};
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        glBindTexture(GL_TEXTURE_2D, textures_->Get(texture));
        stream_->Draw(vertices, indices);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSprite(SpriteRenderer &renderer, const Look &look) {
    const std::shared_ptr<Sprite> &sprite = renderer.sprite;
    if (!sprite || !sprite->texture)
        return;
    const glm::vec2 size = renderer.DrawnSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const glm::vec2 pivot = sprite->pivot;
    // Places the pivot at the origin: size (4, 2) with pivot (0.5, 0) gives (-2, 0, 2, 2).
    const glm::vec4 rect(-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y);
    const glm::vec4 uv = sprite->UvRect();
    QuadBuilder quads;
    if (renderer.drawMode == SpriteDrawMode::Sliced && sprite->IsSliced() && sprite->pixelsPerUnit > 0) {
        const glm::vec2 texSize(float(sprite->texture->Width()), float(sprite->texture->Height()));
        // The border is in texture pixels and is needed in two units: 16 pixels of a 64-pixel
        // texture at 100 pixels per unit are 0.25 in texture coordinates and 0.16 in world units.
        const glm::vec4 uvBorder = sprite->border / glm::vec4(texSize, texSize);
        quads.AddSliced(rect, sprite->border / sprite->pixelsPerUnit, uv, uvBorder, renderer.color);
    } else {
        quads.AddQuad(rect, uv, renderer.color);
    }
    // A flip mirrors about the pivot, which is the node's origin here.
    for (StreamVertex &v : quads.vertices) {
        // The uvs stay with their vertices, so the picture mirrors too. One flip reverses the
        // winding, which is harmless because DrawCamera turns culling off for sprites.
        if (renderer.flipX)
            v.position.x = -v.position.x;
        if (renderer.flipY)
            v.position.y = -v.position.y;
    }
    // The sprite's own texture takes the place of the material's, while the material still
    // supplies colour, emission and tiling.
    BindSurface(renderer.sharedMaterial().get(), look, textures_->Get(sprite->texture));
    // Comes after BindSurface, which binds the repeating sampler.
    glBindSampler(0, textures_->ClampSampler());
    SetModel(renderer.node().LocalToWorldMatrix());
    ApplyBlend(look, true);
    stream_->Draw(quads.vertices, quads.indices);
}

void SceneRenderer::DrawText(TextMesh &renderer, const Look &look) {
    if (renderer.text.empty() || renderer.LineHeight() <= 0)
        return;
    const Node &node = renderer.node();
    // Rasterise near the size the text shows at, so it stays sharp without wasting the atlas.
    const float lineWorld = renderer.LineHeight() * LargestScale(node);
    const float linePixels = lineWorld * PixelsPerUnitAt(camera_.view, camera_.projection, camera_.pixels.y,
                                                         camera_.orthographic, node.Position());
    // The clamp bounds what is asked of the font atlas and changes sharpness, not size, because
    // the unit below scales the layout back to the text's line height. A 117-pixel line asks for
    // 100, and a 234-pixel line would ask for 200 but gets 128.
    const float emPixels = std::clamp(linePixels / 1.17f, 8.0f, 128.0f);
    const GlyphLines lines = GlyphLayout::Layout(fonts_, renderer.text, emPixels);
    if (lines.glyphs.empty() || lines.lineHeight <= 0)
        return;
    // World units per layout pixel, before the node's scale (the model matrix applies it).
    const float unit = renderer.LineHeight() / lines.lineHeight;
    const glm::vec2 box = lines.Size();
    // Glyphs may lie on different atlas textures and a draw binds one, so quads are gathered per
    // texture.
    std::map<unsigned, QuadBuilder> pages;
    for (const PlacedGlyph &g : lines.glyphs) {
        const float lineShift = -lines.lineWidths[size_t(g.line)] * 0.5f; // each line centred
        const float x0 = (g.topLeft.x + lineShift) * unit;
        // Shifts the block up by half its height to centre it on the node: in a block 40 high, a
        // glyph top at 0 moves to 20. Layout y grows upwards, so the bottom edge is found by
        // subtracting the glyph's height.
        const float y1 = (g.topLeft.y + box.y * 0.5f) * unit;
        const glm::vec4 rect(x0, y1 - g.glyph.size.y * unit, x0 + g.glyph.size.x * unit, y1);
        // The second and fourth uv values swap places because AddQuad takes the lower edge first,
        // and here that edge uses uv.w.
        pages[g.glyph.texture].AddQuad(rect, glm::vec4(g.glyph.uv.x, g.glyph.uv.w, g.glyph.uv.z, g.glyph.uv.y),
                                       renderer.color);
    }
    for (auto &[texture, quads] : pages) {
        BindSurface(renderer.sharedMaterial().get(), look, texture);
        glBindSampler(0, textures_->FlatSampler());
        // These replace what BindSurface has just set, so they must follow it on every page.
        // Colour comes from the vertices alone, and the plain uv transform keeps a material's
        // tiling from moving the glyphs off their atlas cells.
        surface_->Set("uAlphaTexture", 1);
        surface_->Set("uColor", glm::vec4(1.0f));
        surface_->Set("uUvTransform", glm::vec4(1, 1, 0, 0));
        surface_->Set("uLit", 0);
        SetModel(node.LocalToWorldMatrix());
        ApplyBlend(look, true);
        stream_->Draw(quads.vertices, quads.indices);
    }
}

void SceneRenderer::DrawTrail(TrailRenderer &renderer, const Look &look) {
    const auto &points = renderer.Points();
    if (points.empty() || renderer.time <= 0)
        return;
    // From the node (along 0) back through the points, newest first.
    struct Sample {
        glm::vec3 position;
        float along;
    };
    std::vector<Sample> samples;
    // The trail starts at the node itself, so it stays attached even when the newest point lags
    // behind.
    samples.push_back({renderer.node().Position(), 0.0f});
    // Read backwards because the newest points are at the end. Age becomes a fraction of the
    // trail's life: 0.5 s of 2 s is 0.25, and anything older than the whole life is held at 1.
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        samples.push_back({it->position, std::clamp(it->ageSeconds / renderer.time, 0.0f, 1.0f)});
    if (samples.size() < 2)
        return;
    std::vector<StreamVertex> vertices;
    std::vector<uint32_t> indices;
    glm::vec3 lastSide(1, 0, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The direction at a sample runs between its two neighbours, which smooths bends; at the
        // ends the sample stands in for the missing neighbour.
        const glm::vec3 ahead = samples[std::min(i + 1, samples.size() - 1)].position;
        const glm::vec3 behind = samples[i == 0 ? 0 : i - 1].position;
        const glm::vec3 tangent = ahead - behind;
        const glm::vec3 toCamera = camera_.position - samples[i].position;
        // Perpendicular to both the trail and the line of sight, so the ribbon turns its flat side
        // to the camera. Repeated positions can give a zero vector here, which the fallback below
        // also covers.
        glm::vec3 side = glm::cross(tangent, toCamera);
        const float length = glm::length(side);
        side = length > 1e-6f ? side / length : lastSide; // a point straight towards the camera keeps the last side
        lastSide = side;
        const float half = renderer.WidthAt(samples[i].along) * 0.5f;
        const glm::vec4 color = renderer.ColorAt(samples[i].along);
        // Sample i owns vertices 2i and 2i + 1, one on each edge; the indices below count on this
        // pairing.
        vertices.push_back({samples[i].position + side * half, glm::vec3(0, 1, 0), {samples[i].along, 0}, color});
        vertices.push_back({samples[i].position - side * half, glm::vec3(0, 1, 0), {samples[i].along, 1}, color});
        if (i > 0) {
            // Joins this pair to the previous one: i = 1 gives a = 0 and the triangles 0, 1, 3 and
            // 0, 3, 2.
            const auto a = uint32_t(2 * (i - 1));
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    BindSurface(renderer.sharedMaterial().get(), look);
    glBindSampler(0, textures_->ClampSampler());
    // The samples are already in world space, so the node's matrix would move them a second time.
    SetModel(glm::mat4(1.0f));
    ApplyBlend(look, true);
    stream_->Draw(vertices, indices);
}

void SceneRenderer::DrawParticles(ParticleSystem &renderer, const Look &look) {
    const auto &particles = renderer.Particles();
    if (particles.empty())
        return;
    const Material *material = renderer.sharedMaterial().get();
    // The model matrix moves the particles' centres but cannot scale a size carried in the normal,
    // so the scale is multiplied in here: size 0.2 under scale (1, 3, 2) becomes 0.6.
    const float scale = LargestScale(renderer.node());
    std::vector<StreamVertex> vertices;
    vertices.reserve(particles.size());
    for (const Particle &p : particles)
        vertices.push_back({p.position, glm::vec3(p.size * scale, 0, 0), glm::vec2(0.0f), p.color});
    points_->Use();
    // DrawCamera gives its matrices to the surface program only, so the points program gets them
    // here for each system.
    points_->Set("uModel", renderer.node().LocalToWorldMatrix());
    points_->Set("uView", camera_.view);
    points_->Set("uProjection", camera_.projection);
    points_->Set("uViewportHeight", camera_.pixels.y);
    points_->Set("uOrthographic", camera_.orthographic ? 1 : 0);
    const bool textured = material && material->mainTexture();
    glActiveTexture(GL_TEXTURE0);
    // A plain white texture stands in when there is none, so the sampler has something valid
    // bound.
    glBindTexture(GL_TEXTURE_2D, textured ? textures_->Get(material->mainTexture()) : textures_->White());
    glBindSampler(0, textures_->ClampSampler());
    points_->Set("uTexture", 0);
    points_->Set("uHasTexture", textured ? 1 : 0);
    points_->Set("uColor", material ? material->color() : glm::vec4(1.0f));
    SetFog(*points_, look.blend == Look::Blend::Additive);
    // Without this GL ignores the size written by the vertex shader and uses the fixed
    // glPointSize.
    glEnable(GL_PROGRAM_POINT_SIZE);
    ApplyBlend(look, true);
    stream_->DrawPoints(vertices);
}

} // namespace hr
