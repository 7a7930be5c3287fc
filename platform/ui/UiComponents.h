#pragma once
// The interface components a template can name, with the JSON each reads. The game's
// RegisterGameBehaviours calls RegisterUiComponents on the engine's registry, so every template
// of the game can use them.
//
// The node field "rect" lays out the node's RectTransform (added when missing); every key is
// optional and they apply in this order:
//   "stretch": true      anchors at the parent's four corners, size difference 0 (as big as it)
//   "anchors": [x, y]    both anchors at one point | "anchorMin": [x, y], "anchorMax": [x, y]
//   "pivot": [x, y], "size": [w, h] (the size difference), "position": [x, y] (anchored position)
// Sizes and positions are design-canvas units. A template's nodes are built before their
// parents, so the anchored position is measured when the node meets its parent (RectTransform.h).
//
// Components (colours are [r, g, b] or [r, g, b, a]):
//   Image        "color", "raycastTarget", "sprite": "<atlas path>/<sprite name>" (kept as the
//                image's spriteName for the renderer to resolve), "imageType": "Simple" |
//                "Sliced" | "Filled", "fillMethod": "Horizontal" | "Vertical" | "Radial360", "fillOrigin",
//                "fillAmount", "fillClockwise", "preserveAspect"
//   Text         "text", "color", "raycastTarget", "fontSize", "bestFit", "minSize", "maxSize",
//                "alignment": "UpperLeft" ... "LowerRight", "lineSpacing", "wrap"
//   Button       "interactable", "normalColor", "pressedColor", "disabledColor"
//   Canvas       "sortOrder", "overrideSorting", "renderMode": "Overlay" | "Camera"
//   FadeGroup    "alpha", "interactable", "blocksRaycasts"
//   UiEventSystem "dragThreshold"
//   SafeArea, RectTransform: no properties (RectTransform is laid out by "rect").

namespace hr {

class BehaviourRegistry;

void RegisterUiComponents(BehaviourRegistry &registry);

} // namespace hr
