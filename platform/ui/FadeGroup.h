#pragma once
// FadeGroup: one alpha, and two switches, over a whole subtree of the interface.
//
// Rules:
// - The alpha multiplies the colour alpha of every image and text below it as drawn
//   (Graphic::ShownColor); nested groups multiply. Their own colours are not changed.
// - interactable false makes every button below it refuse clicks (the touch still lands on it,
//   so nothing behind it is pressed either).
// - blocksRaycasts false makes the subtree invisible to touches: they pass through to what lies
//   behind. Alpha alone never does: a fully transparent group still takes touches.
// - Only groups that are enabled on active nodes count.

#include "platform/engine/Component.h"

namespace hr {

class FadeGroup : public Component {
public:
    float alpha = 1.0f; // 0 to 1; values outside are clamped where used
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of the groups at and above `node`.
    static float AlphaAt(const Node &node);
    // False when a group at or above `node` is not interactable.
    static bool InteractableAt(const Node &node);
    // False when a group at or above `node` lets touches through.
    static bool BlocksRaycastsAt(const Node &node);
};

} // namespace hr
