#pragma once
// CanvasPainter: draws the interface over the scene: every canvas, from the lowest sorting order
// up (equal orders in scene order), and in each canvas its images and texts in tree order, a
// parent before its children, so later siblings cover earlier ones (the order touches are hit
// in). What is drawn is each graphic's ShownColor (its colour, a button's tint, the alpha of the
// fade groups above it). A scroll view's viewport clips everything below it.
//
// Images: Simple (optionally keeping the sprite's aspect), Sliced (the sprite's border keeps
// its size: border pixels x 100 / pixelsPerUnit canvas units), Filled (horizontal, vertical or
// radial over 360 degrees from the fill origin). Texts: the interface's own line breaks and sizes
// (Text::Layout, measured by DesktopTextMetrics), aligned in the rectangle, each line drawn with
// the fonts' glyphs.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace hr {

class Component;
class Engine;
class Image;
class Node;
class QuadBuilder;
class SceneRenderer;
class Text;

class CanvasPainter {
public:
    explicit CanvasPainter(SceneRenderer &scene) : scene_(scene) {}

    // The canvases to draw, for RenderQuery::collectCanvases: the root canvases and the nested
    // ones that sort themselves, of the current scene and then of the kept set, in drawing order.
    static void Collect(Engine &engine, std::vector<Component *> &out);
    // Draws `canvases` (as Collect gives them) over the bound framebuffer of `pixels`.
    void Draw(const std::vector<Component *> &canvases, glm::ivec2 pixels);

private:
    // A scissor box in screen pixels (x0, y0, x1, y1); covers the screen when nothing clips.
    using Clip = glm::vec4;

    void Paint(const Node &node, Clip clip, bool isLayerRoot);
    void PaintImage(const Image &image, Clip clip);
    void PaintText(const Text &text, Clip clip);
    void Submit(const QuadBuilder &quads, unsigned texture, const glm::mat4 &model, Clip clip, bool alphaTexture);

    SceneRenderer &scene_;
    glm::vec2 pixels_{1.0f};
    // The viewport nodes of the scroll views above the node being painted.
    std::vector<const Node *> viewports_;
};

} // namespace hr
