/*
 * Works out what the enabled groups on a node and its ancestors add up to: alphas multiply, and a
 * switch holds only if it is on in each group. Nothing is cached, so a query walks to the root;
 * with no group the answers are 1 and true.
 */
#include "platform/ui/FadeGroup.h"

#include "platform/engine/Node.h"

#include <algorithm>

namespace hr {
namespace {

template <class Visit> void ForEachGroup(const Node &node, Visit visit) {
    for (const Node *n = &node; n; n = n->Parent())
        for (const FadeGroup *group : n->GetComponents<FadeGroup>())
            if (group->IsActiveAndEnabled())
                visit(*group);
}

} // namespace

float FadeGroup::AlphaAt(const Node &node) {
    float alpha = 1.0f;
    // Clamped before multiplying: alphas 2 and 0.5 give 0.5, not 1.
    ForEachGroup(node, [&](const FadeGroup &g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return alpha;
}

bool FadeGroup::InteractableAt(const Node &node) {
    bool interactable = true;
    ForEachGroup(node, [&](const FadeGroup &g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool FadeGroup::BlocksRaycastsAt(const Node &node) {
    bool blocks = true;
    ForEachGroup(node, [&](const FadeGroup &g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

} // namespace hr
