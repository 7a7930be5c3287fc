#pragma once
// The interface's part of the template format: RegisterUiComponents adds the "rect" node field
// and the interface components with their property readers to a registry. The program calls it
// once, next to RegisterGameBehaviours, before the first template is built:
//
//     RegisterUiComponents(engine.Behaviours());
//
// A node's rectangle ("rect"; every key optional):
//     "rect": { "anchors": [0.5, 1],                       both anchors at one point, or
//               "anchorMin": [0, 0], "anchorMax": [1, 1],
//               "pivot": [0.5, 0.5],
//               "sizeDelta": [200, 80], "anchoredPosition": [0, -40],   or instead
//               "offsetMin": [10, 10], "offsetMax": [-10, -10] }
// With a "rect" the node's x and y are the rectangle's (an anchored position of (0, 0) unless
// given); "transform" still gives z, the rotation and the scale.
// Components (every key optional; names as in the headers):
//     { "type": "Canvas", "sortOrder": 2, "overrideSorting": false, "renderMode": "Overlay" | "Camera" }
//     { "type": "Image", "color": [1, 1, 1, 1], "raycastTarget": true,
//       "sprite": { "atlas": "Atlases/UI", "name": "btn_bg_6" }   a sprite of an atlas, or
//       "sprite": "Textures/UI/avatar_holder",                    a whole texture as a sprite
//       "imageType": "Simple" | "Sliced" | "Filled", "fillMethod": "Horizontal" | "Vertical" | "Radial360",
//       "fillOrigin": 0, "fillClockwise": true, "fillAmount": 1, "preserveAspect": false }
//     { "type": "Text", "text": "OK", "color": [...], "raycastTarget": true, "fontSize": 40,
//       "bestFit": true, "bestFitMinSize": 10, "bestFitMaxSize": 50, "alignment": "MiddleCenter",
//       "lineSpacing": 1, "wrap": true }
//     { "type": "Button", "interactable": true, "normalColor": [...], "pressedColor": [...],
//       "disabledColor": [...] }
//     { "type": "FadeGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true }
//     { "type": "ScrollView", "content": "Viewport/Content", "viewport": "Viewport",
//       "horizontal": false, "vertical": true, "movementType": "Elastic" | "Clamped",
//       "elasticity": 0.1, "inertia": true, "decelerationRate": 0.135 }
//     { "type": "GridLayout", "cellSize": [200, 200], "spacing": [10, 10],
//       "padding": [left, right, top, bottom], "columns": 3, "childAlignment": "UpperCenter" }
//     { "type": "SafeArea" }, { "type": "UiEventSystem", "dragThreshold": 10 }
// Colours are [r, g, b] (opaque) or [r, g, b, a]; sprites and colours are written as for the
// render components (RenderComponents.h). A value of the wrong shape, or a name outside its list,
// is reported with the template and the
// node, and the default is kept. A sprite that cannot be loaded leaves the image without one
// (the resource cache logs it).

namespace hr {

class BehaviourRegistry;

void RegisterUiComponents(BehaviourRegistry &registry);

} // namespace hr
