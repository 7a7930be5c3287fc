/*
 * Turns the canvases of the running scenes into GL draws, straight in screen pixels. Collect
 * gathers the canvases that form a layer of their own and sorts them; Draw expects that list, sets
 * the frame's uniforms and paints each one. Paint walks a node tree with a clip box that shrinks
 * on the way down, and hands images and texts to methods that build quads in the node's local
 * space. Submit then sets the state for one texture and draws, so the order of the calls is the
 * order of covering.
 */
#include "platform/desktop/CanvasPainter.h"

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlStream.h"
#include "platform/desktop/GlTextures.h"
#include "platform/desktop/GlyphLayout.h"
#include "platform/desktop/QuadBuilder.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace hr {
namespace {

// Sliced borders are sprite pixels at this many per canvas unit times 1/100 of the sprite's own
// pixelsPerUnit: a sprite of 100 pixels per unit keeps one pixel per canvas unit.
constexpr float kReferencePixelsPerUnit = 100.0f;

const SceneRenderer::Look kInterfaceLook{SceneRenderer::Look::Blend::Alpha, false, false, false};

// Walks depth first, so a parent canvas comes before those nested in it. A nested canvas that
// doesn't override sorting is left out here, because Paint reaches it as part of the canvas above;
// listing it too would draw it twice.
void CollectFrom(const Node &node, std::vector<Component *> &out) {
    if (!node.ActiveInHierarchy())
        return;
    if (Canvas *canvas = node.GetComponent<Canvas>())
        if (canvas->IsActiveAndEnabled() && (canvas->IsRoot() || canvas->overrideSorting))
            out.push_back(canvas);
    for (int i = 0; i < node.ChildCount(); ++i)
        if (const Node *child = node.Child(i))
            CollectFrom(*child, out);
}

// The screen-pixel bounds of a rectangle.
glm::vec4 ScreenBounds(const RectTransform &rect) {
    // Starts inside out, so that the first corner sets all four sides. World units are taken as
    // screen pixels, which matches the projection Draw sets.
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    for (const glm::vec3 &c : rect.WorldCorners())
        b = glm::vec4(std::min(b.x, c.x), std::min(b.y, c.y), std::max(b.z, c.x), std::max(b.w, c.y));
    return b;
}

// Boxes that don't overlap give an inverted result, which Paint takes as empty: (0, 0, 100, 100)
// with (200, 0, 300, 100) becomes (200, 0, 100, 100), where z is below x.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

} // namespace

void CanvasPainter::Collect(Engine &engine, std::vector<Component *> &out) {
    for (Scene *scene : {&engine.CurrentScene(), &engine.KeptScene()})
        for (const Node *root : scene->Roots())
            if (root)
                CollectFrom(*root, out);
    // The sort must be stable, or canvases of equal order would lose their scene order. The casts
    // hold because CollectFrom puts nothing but Canvas pointers in the list.
    std::stable_sort(out.begin(), out.end(), [](const Component *a, const Component *b) {
        return static_cast<const Canvas *>(a)->SortingOrder() < static_cast<const Canvas *>(b)->SortingOrder();
    });
}

void CanvasPainter::Draw(const std::vector<Component *> &canvases, glm::ivec2 pixels) {
    pixels_ = glm::vec2(pixels);
    GlProgram &program = scene_.SurfaceProgram();
    program.Use();
    program.Set("uView", glm::mat4(1.0f));
    // The interface's z is not a depth: everything in front of the screen is drawn.
    program.Set("uProjection", glm::ortho(0.0f, pixels_.x, 0.0f, pixels_.y, -1e6f, 1e6f));
    // Each layer starts from the whole screen, so a nested canvas that sorts itself is not cut by
    // a scroll view above it in the tree.
    const Clip screen(0, 0, pixels_.x, pixels_.y);
    for (Component *c : canvases)
        Paint(c->node(), screen, true);
    // Puts back the state the quads changed. A scissor box or a closed depth mask left behind
    // would also limit the next glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void CanvasPainter::Paint(const Node &node, Clip clip, bool isLayerRoot) {
    if (!node.ActiveInHierarchy())
        return;
    // The layer root is exempt from this test: it may be such a canvas itself and would otherwise
    // skip its own drawing.
    if (!isLayerRoot)
        if (const Canvas *nested = node.GetComponent<Canvas>();
            nested && nested->IsActiveAndEnabled() && nested->overrideSorting)
            return; // drawn in its own place of the order
    // Clips can only shrink further down, so the whole subtree can be dropped.
    if (clip.z <= clip.x || clip.w <= clip.y)
        return; // clipped away entirely
    // The node's own graphics use the clip from above, not the inner one worked out below: a
    // viewport cuts its children but not its own picture.
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component *c = node.ComponentAt(i);
        if (!c || !c->IsActiveAndEnabled())
            continue;
        if (const auto *image = dynamic_cast<const Image *>(c))
            PaintImage(*image, clip);
        else if (const auto *text = dynamic_cast<const Text *>(c))
            PaintText(*text, clip);
    }
    // A scroll view's viewport clips what lies below it (the viewport is the scroll view's own
    // rectangle when it names none, else a node below it).
    const size_t viewportsBefore = viewports_.size();
    if (const ScrollView *scroll = node.GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled())
        if (const RectTransform *view = scroll->ViewRect())
            viewports_.push_back(&view->node());
    // The viewport may lie several levels below its scroll view, so every node is looked up in the
    // list. A turned viewport clips to its upright bounding box, since a scissor box can't be
    // turned.
    Clip inner = clip;
    if (std::find(viewports_.begin(), viewports_.end(), &node) != viewports_.end())
        if (const RectTransform *rect = node.GetComponent<RectTransform>())
            inner = Intersect(inner, ScreenBounds(*rect));
    for (int i = 0; i < node.ChildCount(); ++i)
        if (const Node *child = node.Child(i))
            Paint(*child, inner, false);
    // Drops this node's entry after its children are done, so siblings painted later don't see it.
    viewports_.resize(viewportsBefore);
}

void CanvasPainter::PaintImage(const Image &image, Clip clip) {
    const glm::vec4 color = image.ShownColor();
    if (color.a <= 0.001f)
        return;
    const RectTransform &rt = image.Rect();
    const UiRect r = rt.LocalRect();
    glm::vec4 rect(r.min.x, r.min.y, r.max.x, r.max.y);
    // A sprite without a texture counts as no sprite: the rectangle is then filled with the white
    // texture in the image's colour.
    const Sprite *sprite = image.sprite && image.sprite->texture ? image.sprite.get() : nullptr;
    glm::vec4 uv = sprite ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    QuadBuilder quads;
    switch (image.type) {
    case ImageType::Simple:
        if (sprite && image.preserveAspect && sprite->rect.height > 0 && r.Height() > 0) {
            // The sprite's shape, as large as fits, centred.
            const float aspect = sprite->rect.width / sprite->rect.height;
            // A 200 by 100 sprite in a 300 by 300 rectangle has aspect 2; the rectangle's 1 is not
            // above it, so the width stays 300 and the height becomes 150.
            glm::vec2 size = r.Size();
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            const glm::vec2 c = r.Center();
            rect = glm::vec4(c - size * 0.5f, c + size * 0.5f);
        }
        quads.AddQuad(rect, uv, color);
        break;
    case ImageType::Sliced:
        if (sprite && sprite->IsSliced() && sprite->pixelsPerUnit > 0) {
            const glm::vec2 texSize(float(sprite->texture->Width()), float(sprite->texture->Height()));
            // A border of 40 pixels at 200 pixels per unit becomes 20 canvas units. The
            // texture-side border passed below is instead a share of the whole texture, x and z by
            // its width, y and w by its height.
            const glm::vec4 border = sprite->border * (kReferencePixelsPerUnit / sprite->pixelsPerUnit);
            quads.AddSliced(rect, border, uv, sprite->border / glm::vec4(texSize, texSize), color);
        } else {
            quads.AddQuad(rect, uv, color);
        }
        break;
    case ImageType::Filled: {
        const float amount = image.ShownFillAmount();
        if (amount <= 0)
            return;
        if (image.fillMethod == FillMethod::Radial360) {
            // Origins 0 bottom, 1 right, 2 top, 3 left; clockwise turns the other way from the
            // angles' own sense.
            const float from = -90.0f + 90.0f * float(std::clamp(image.fillOrigin, 0, 3));
            quads.AddRadial(rect, uv, from, (image.fillClockwise ? -360.0f : 360.0f) * amount, color);
            break;
        }
        const bool horizontal = image.fillMethod == FillMethod::Horizontal;
        const bool fromEnd = image.fillOrigin == 1; // right, or top
        // Indices of the low and high edge in the (x0, y0, x1, y1) vectors, so one piece of code
        // cuts both directions.
        const int lo = horizontal ? 0 : 1, hi = horizontal ? 2 : 3;
        if (fromEnd) {
            // Position and texture are cut by the same share, so the picture is uncovered rather
            // than squeezed. From 0 to 100 with amount 0.25, filling from the end moves the low
            // edge to 75.
            rect[lo] = rect[hi] - (rect[hi] - rect[lo]) * amount;
            uv[lo] = uv[hi] - (uv[hi] - uv[lo]) * amount;
        } else {
            rect[hi] = rect[lo] + (rect[hi] - rect[lo]) * amount;
            uv[hi] = uv[lo] + (uv[hi] - uv[lo]) * amount;
        }
        quads.AddQuad(rect, uv, color);
        break;
    }
    }
    const unsigned texture = sprite ? scene_.Textures().Get(image.sprite->texture) : scene_.Textures().White();
    Submit(quads, texture, rt.node().LocalToWorldMatrix(), clip, false);
}

void CanvasPainter::PaintText(const Text &text, Clip clip) {
    const glm::vec4 color = text.ShownColor();
    if (color.a <= 0.001f || text.text.empty())
        return;
    const TextLayout &layout = text.Layout();
    if (layout.lines.empty() || layout.fontSize < 1)
        return;
    const glm::mat4 model = text.Rect().node().LocalToWorldMatrix();
    // Screen pixels per local unit: the glyphs are made at the size they show at.
    const float unitPixels = std::max(1e-3f, glm::length(glm::vec3(model[1])));
    const float pixelSize = std::max(1.0f, float(layout.fontSize) * unitPixels);
    FontLibrary &fonts = scene_.Fonts();
    const UiRect r = text.Rect().LocalRect();
    const glm::vec2 align = AlignmentFraction(text.alignment);
    // Top edge of the text block. With a height of 100, a layout of 60 and a fraction of 0.5, it
    // lies 80 above the bottom.
    const float top = r.min.y + (r.Height() - layout.height) * align.y + layout.height;
    // Glyphs may come from several textures; grouping them gives one draw for each texture instead
    // of one for each glyph.
    std::map<unsigned, QuadBuilder> pages;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const GlyphLines line = GlyphLayout::Layout(fonts, layout.lines[i], pixelSize);
        const float width = i < layout.lineWidths.size() ? layout.lineWidths[i] : 0.0f;
        const float left = r.min.x + (r.Width() - width) * align.x;
        const float lineTop = top - float(i) * layout.lineHeight;
        for (const PlacedGlyph &g : line.glyphs) {
            // Glyph measures are in pixels, while the model matrix scales local units, so they are
            // divided back first.
            const float x0 = left + g.topLeft.x / unitPixels;
            const float y1 = lineTop + g.topLeft.y / unitPixels;
            const glm::vec4 box(x0, y1 - g.glyph.size.y / unitPixels, x0 + g.glyph.size.x / unitPixels, y1);
            // The two v ends are swapped: the box's lower edge takes uv.w and its upper edge uv.y.
            pages[g.glyph.texture].AddQuad(box, glm::vec4(g.glyph.uv.x, g.glyph.uv.w, g.glyph.uv.z, g.glyph.uv.y),
                                           color);
        }
    }
    for (const auto &[texture, quads] : pages)
        Submit(quads, texture, model, clip, true);
}

void CanvasPainter::Submit(const QuadBuilder &quads, unsigned texture, const glm::mat4 &model, Clip clip,
                           bool alphaTexture) {
    if (quads.Empty())
        return;
    GlProgram &program = scene_.SurfaceProgram();
    scene_.BindSurface(nullptr, kInterfaceLook, texture);
    // A sampler bound to the unit overrides the texture's own filter and wrap settings.
    glBindSampler(0, alphaTexture ? scene_.Textures().FlatSampler() : scene_.Textures().ClampSampler());
    program.Set("uModel", model);
    program.Set("uNormalMatrix", glm::mat4(1.0f));
    program.Set("uFogMode", 0);
    program.Set("uAlphaTexture", alphaTexture ? 1 : 0);
    SceneRenderer::ApplyBlend(kInterfaceLook, false);
    const bool clipped = clip.x > 0 || clip.y > 0 || clip.z < pixels_.x || clip.w < pixels_.y;
    if (clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards to keep partly covered pixels: 10.4 to 50.2 gives a start of 10 and a
        // width of 41. glScissor rejects negative sizes, hence the max.
        const int x0 = int(std::floor(clip.x)), y0 = int(std::floor(clip.y));
        glScissor(x0, y0, std::max(0, int(std::ceil(clip.z)) - x0), std::max(0, int(std::ceil(clip.w)) - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    scene_.Stream().Draw(quads.vertices, quads.indices);
}

} // namespace hr
