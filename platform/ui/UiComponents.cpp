#include "platform/ui/UiComponents.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/PropertyReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

#include <utility>

namespace hr {
namespace {

void ReadRect(Node &node, PropertyReader &p) {
    RectTransform &rect = RectTransform::Of(node);
    if (p.Bool("stretch", false))
        rect.StretchToParent();
    if (p.Has("anchors")) {
        rect.SetAnchors(p.Vec2("anchors", rect.AnchorMin()));
    } else if (p.Has("anchorMin") || p.Has("anchorMax")) {
        rect.SetAnchors(p.Vec2("anchorMin", rect.AnchorMin()), p.Vec2("anchorMax", rect.AnchorMax()));
    }
    if (p.Has("pivot"))
        rect.SetPivot(p.Vec2("pivot", rect.Pivot()));
    if (p.Has("size"))
        rect.SetSizeDelta(p.Vec2("size", rect.SizeDelta()));
    if (p.Has("position"))
        rect.SetAnchoredPosition(p.Vec2("position", {0.0f, 0.0f}));
}

void ReadGraphic(Graphic &g, PropertyReader &p) {
    g.color = p.Color("color", g.color);
    g.raycastTarget = p.Bool("raycastTarget", g.raycastTarget);
}

constexpr std::pair<const char *, ImageType> kImageTypes[] = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
constexpr std::pair<const char *, FillMethod> kFillMethods[] = {
    {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
constexpr std::pair<const char *, Alignment> kAlignments[] = {
    {"UpperLeft", Alignment::UpperLeft},       {"UpperCenter", Alignment::UpperCenter},
    {"UpperRight", Alignment::UpperRight},     {"MiddleLeft", Alignment::MiddleLeft},
    {"MiddleCenter", Alignment::MiddleCenter}, {"MiddleRight", Alignment::MiddleRight},
    {"LowerLeft", Alignment::LowerLeft},       {"LowerCenter", Alignment::LowerCenter},
    {"LowerRight", Alignment::LowerRight}};
constexpr std::pair<const char *, CanvasRenderMode> kRenderModes[] = {{"Overlay", CanvasRenderMode::Overlay},
                                                                      {"Camera", CanvasRenderMode::Camera}};

} // namespace

void RegisterUiComponents(BehaviourRegistry &registry) {
    registry.RegisterNodeField("rect", ReadRect);
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image", [](Image &c, PropertyReader &p) {
        ReadGraphic(c, p);
        c.spriteName = p.String("sprite", c.spriteName);
        c.type = p.Choice("imageType", kImageTypes, c.type);
        c.fillMethod = p.Choice("fillMethod", kFillMethods, c.fillMethod);
        c.fillOrigin = p.Int("fillOrigin", c.fillOrigin);
        c.fillAmount = p.Float("fillAmount", c.fillAmount);
        c.fillClockwise = p.Bool("fillClockwise", c.fillClockwise);
        c.preserveAspect = p.Bool("preserveAspect", c.preserveAspect);
    });
    registry.Register<Text>("Text", [](Text &c, PropertyReader &p) {
        ReadGraphic(c, p);
        c.text = p.String("text", c.text);
        c.fontSize = p.Int("fontSize", c.fontSize);
        c.bestFit = p.Bool("bestFit", c.bestFit);
        c.bestFitMinSize = p.Int("minSize", c.bestFitMinSize);
        c.bestFitMaxSize = p.Int("maxSize", c.bestFitMaxSize);
        c.alignment = p.Choice("alignment", kAlignments, c.alignment);
        c.lineSpacing = p.Float("lineSpacing", c.lineSpacing);
        c.wrap = p.Bool("wrap", c.wrap);
    });
    registry.Register<Button>("Button", [](Button &c, PropertyReader &p) {
        c.interactable = p.Bool("interactable", c.interactable);
        c.normalColor = p.Color("normalColor", c.normalColor);
        c.pressedColor = p.Color("pressedColor", c.pressedColor);
        c.disabledColor = p.Color("disabledColor", c.disabledColor);
    });
    registry.Register<Canvas>("Canvas", [](Canvas &c, PropertyReader &p) {
        c.sortOrder = p.Int("sortOrder", c.sortOrder);
        c.overrideSorting = p.Bool("overrideSorting", c.overrideSorting);
        c.renderMode = p.Choice("renderMode", kRenderModes, c.renderMode);
    });
    registry.Register<FadeGroup>("FadeGroup", [](FadeGroup &c, PropertyReader &p) {
        c.alpha = p.Float("alpha", c.alpha);
        c.interactable = p.Bool("interactable", c.interactable);
        c.blocksRaycasts = p.Bool("blocksRaycasts", c.blocksRaycasts);
    });
    registry.Register<UiEventSystem>("UiEventSystem", [](UiEventSystem &c, PropertyReader &p) {
        c.dragThreshold = p.Float("dragThreshold", c.dragThreshold);
    });
    registry.Register<SafeArea>("SafeArea");
}

} // namespace hr
