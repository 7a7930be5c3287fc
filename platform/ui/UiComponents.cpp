/*
 * Turns interface entries of a template into configured nodes and components. RegisterUiComponents
 * hands the registry one reader for the node's rectangle and one for each component type that has
 * properties; the registry keeps them by name. A reader typically passes the field's current value
 * as the fallback, so an absent key leaves the default from the component's header in force. Image
 * and Text share ReadGraphic for their common fields, and Text and GridLayout share ReadAlignment.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/PropertyReader.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiCamera.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <utility>

namespace hr {
namespace {

// Reads anchors and pivot first, then the size and position in one of two forms. The pivot has to
// be known before the offset form can be converted, because the anchored position depends on it.
void ReadRect(Node &node, PropertyReader &p) {
    RectTransform &rect = RectTransform::Of(node);
    glm::vec2 anchorMin = rect.AnchorMin();
    glm::vec2 anchorMax = rect.AnchorMax();
    // "anchors" only replaces the fallback for the two separate keys, so either of them can still
    // override it: "anchors" [0.5, 1] with "anchorMax" [1, 1] gives a minimum of (0.5, 1) and a
    // maximum of (1, 1).
    if (p.Has("anchors"))
        anchorMin = anchorMax = p.Vec2("anchors", anchorMin);
    rect.SetAnchors(p.Vec2("anchorMin", anchorMin), p.Vec2("anchorMax", anchorMax));
    const glm::vec2 pivot = p.Vec2("pivot", rect.Pivot());
    rect.SetPivot(pivot);
    // One offset key is enough to choose this form; the other then counts as (0, 0), which puts
    // that corner on its anchor.
    if (p.Has("offsetMin") || p.Has("offsetMax")) {
        if (p.Has("sizeDelta") || p.Has("anchoredPosition"))
            p.Fail("give 'offsetMin'/'offsetMax' or 'sizeDelta'/'anchoredPosition', not both");
        // The corners from the anchors, worked out here: the node has no parent yet.
        const glm::vec2 low = p.Vec2("offsetMin", {0.0f, 0.0f});
        const glm::vec2 high = p.Vec2("offsetMax", {0.0f, 0.0f});
        // Offsets [10, 10] and [-10, -10] give a size delta of (-20, -20), so the rectangle is 20
        // units smaller than its anchor area each way. With pivot (0.5, 0.5) the position is 10 -
        // 20 x 0.5 = 0 on both axes; with pivot (0, 0) it is (10, 10).
        rect.SetSizeDelta(high - low);
        rect.SetAnchoredPosition(low + (high - low) * pivot);
        return;
    }
    rect.SetSizeDelta(p.Vec2("sizeDelta", rect.SizeDelta()));
    // The fallback here is a fixed (0, 0), not the rectangle's current position as with the other
    // keys.
    rect.SetAnchoredPosition(p.Vec2("anchoredPosition", {0.0f, 0.0f}));
}

void ReadGraphic(Graphic &g, PropertyReader &p) {
    g.color = p.Color("color", g.color);
    g.raycastTarget = p.Bool("raycastTarget", g.raycastTarget);
}

// Reads the shared graphic fields, then the sprite, then how it is drawn. Without a "sprite" key
// the image keeps the sprite it has.
void ReadImage(Image &image, PropertyReader &p) {
    ReadGraphic(image, p);
    // The same two forms as a sprite renderer's: a texture's path, or a sprite of an atlas.
    if (const nlohmann::json *sprite = p.Raw("sprite")) {
        if (sprite->is_string()) {
            image.sprite = Resources::Load<Sprite>(sprite->get<std::string>());
        } else if (sprite->is_object()) {
            // The nested object gets a reader of its own, while problems are reported through the
            // outer one.
            PropertyReader ref(*sprite);
            const std::string atlasPath = ref.String("atlas");
            const std::string name = ref.String("name");
            // An absent key and an empty string are treated alike. The atlas is loaded only when
            // both names are there, and when that load yields nothing the image's sprite is left
            // untouched.
            if (atlasPath.empty() || name.empty())
                p.Fail(fmt::format("'sprite': a sprite of an atlas needs 'atlas' and 'name' ({})", sprite->dump()));
            else if (const std::shared_ptr<SpriteAtlas> atlas = Resources::Load<SpriteAtlas>(atlasPath))
                image.sprite = atlas->GetSprite(name);
        } else {
            p.Fail(fmt::format("'sprite' must be a path or {{\"atlas\", \"name\"}} ({})", sprite->dump()));
        }
    }
    // The fill settings below are read whatever the type is, so a template may set them on an
    // image that only becomes Filled later.
    image.type =
        p.Choice("imageType", image.type,
                 {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    image.fillMethod = p.Choice("fillMethod", image.fillMethod,
                                {{"Horizontal", FillMethod::Horizontal},
                                 {"Vertical", FillMethod::Vertical},
                                 {"Radial360", FillMethod::Radial360}});
    image.fillOrigin = p.Int("fillOrigin", image.fillOrigin);
    image.fillClockwise = p.Bool("fillClockwise", image.fillClockwise);
    image.fillAmount = p.Float("fillAmount", image.fillAmount);
    image.preserveAspect = p.Bool("preserveAspect", image.preserveAspect);
}

// The key is a parameter because the same nine names are used under "alignment" in Text and
// "childAlignment" in GridLayout.
Alignment ReadAlignment(PropertyReader &p, std::string_view key, Alignment fallback) {
    return p.Choice(key, fallback,
                    {{"UpperLeft", Alignment::UpperLeft},
                     {"UpperCenter", Alignment::UpperCenter},
                     {"UpperRight", Alignment::UpperRight},
                     {"MiddleLeft", Alignment::MiddleLeft},
                     {"MiddleCenter", Alignment::MiddleCenter},
                     {"MiddleRight", Alignment::MiddleRight},
                     {"LowerLeft", Alignment::LowerLeft},
                     {"LowerCenter", Alignment::LowerCenter},
                     {"LowerRight", Alignment::LowerRight}});
}

// Plain assignments are enough to change the drawn text: Text stores the inputs of its cached
// layout and compares against them instead of being told of a change.
void ReadText(Text &text, PropertyReader &p) {
    ReadGraphic(text, p);
    text.text = p.String("text", text.text);
    text.fontSize = p.Int("fontSize", text.fontSize);
    text.bestFit = p.Bool("bestFit", text.bestFit);
    text.bestFitMinSize = p.Int("bestFitMinSize", text.bestFitMinSize);
    text.bestFitMaxSize = p.Int("bestFitMaxSize", text.bestFitMaxSize);
    text.alignment = ReadAlignment(p, "alignment", text.alignment);
    text.lineSpacing = p.Float("lineSpacing", text.lineSpacing);
    text.wrap = p.Bool("wrap", text.wrap);
}

void ReadButton(Button &button, PropertyReader &p) {
    button.interactable = p.Bool("interactable", button.interactable);
    button.normalColor = p.Color("normalColor", button.normalColor);
    button.pressedColor = p.Color("pressedColor", button.pressedColor);
    button.disabledColor = p.Color("disabledColor", button.disabledColor);
}

// "content" and "viewport" are kept as path strings; no node is looked up while the template is
// being read.
void ReadScrollView(ScrollView &scroll, PropertyReader &p) {
    scroll.contentPath = p.String("content", scroll.contentPath);
    scroll.viewportPath = p.String("viewport", scroll.viewportPath);
    scroll.horizontal = p.Bool("horizontal", scroll.horizontal);
    scroll.vertical = p.Bool("vertical", scroll.vertical);
    scroll.movementType = p.Choice("movementType", scroll.movementType,
                                   {{"Elastic", ScrollMovement::Elastic}, {"Clamped", ScrollMovement::Clamped}});
    scroll.elasticity = p.Float("elasticity", scroll.elasticity);
    scroll.inertia = p.Bool("inertia", scroll.inertia);
    scroll.decelerationRate = p.Float("decelerationRate", scroll.decelerationRate);
}

void ReadGridLayout(GridLayout &grid, PropertyReader &p) {
    grid.cellSize = p.Vec2("cellSize", grid.cellSize);
    grid.spacing = p.Vec2("spacing", grid.spacing);
    // The vector's order is left, right, top, bottom: [10, 20, 30, 40] puts 10 on the left, 20 on
    // the right, 30 at the top and 40 at the bottom. The fallback must be packed in the same order
    // as the unpacking below.
    const glm::vec4 padding =
        p.Vec4("padding", {grid.paddingLeft, grid.paddingRight, grid.paddingTop, grid.paddingBottom});
    grid.paddingLeft = padding.x;
    grid.paddingRight = padding.y;
    grid.paddingTop = padding.z;
    grid.paddingBottom = padding.w;
    grid.columns = p.Int("columns", grid.columns);
    grid.childAlignment = ReadAlignment(p, "childAlignment", grid.childAlignment);
}

} // namespace

void RegisterUiComponents(BehaviourRegistry &registry) {
    // "rect" is a key of the node itself, not an entry among its components, so it is registered
    // as a node field. The names given here are the ones templates use; renaming one breaks the
    // templates that mention it.
    registry.RegisterNodeField("rect", ReadRect);
    registry.Register<Canvas>("Canvas", [](Canvas &c, PropertyReader &p) {
        c.sortOrder = p.Int("sortOrder", c.sortOrder);
        c.overrideSorting = p.Bool("overrideSorting", c.overrideSorting);
        c.renderMode = p.Choice("renderMode", c.renderMode,
                                {{"Overlay", CanvasRenderMode::Overlay}, {"Camera", CanvasRenderMode::Camera}});
    });
    registry.Register<Image>("Image", ReadImage);
    registry.Register<Text>("Text", ReadText);
    registry.Register<Button>("Button", ReadButton);
    registry.Register<FadeGroup>("FadeGroup", [](FadeGroup &g, PropertyReader &p) {
        g.alpha = p.Float("alpha", g.alpha);
        g.interactable = p.Bool("interactable", g.interactable);
        g.blocksRaycasts = p.Bool("blocksRaycasts", g.blocksRaycasts);
    });
    registry.Register<ScrollView>("ScrollView", ReadScrollView);
    registry.Register<GridLayout>("GridLayout", ReadGridLayout);
    // Registered without a reader, as these two types take no properties from a template.
    registry.Register<SafeArea>("SafeArea");
    registry.Register<UiCamera>("UiCamera");
    registry.Register<UiEventSystem>("UiEventSystem", [](UiEventSystem &e, PropertyReader &p) {
        e.dragThreshold = p.Float("dragThreshold", e.dragThreshold);
    });
}

} // namespace hr
