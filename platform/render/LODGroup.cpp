/*
 * Decides per camera whether a renderer is drawn, from how much of the view's height its group
 * fills. Awake turns child paths into renderer lists, ActiveLevel compares the relative height
 * with each level's threshold, and Shows checks a renderer against the chosen level. The choice is
 * worked out on each call, so two cameras can see different levels at once.
 */
#include "platform/render/LODGroup.h"

#include "platform/engine/Check.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace hr {

// An index of -1 ends the forcing and returns the choice to the height test.
void LODGroup::ForceLOD(int index) {
    HR_CHECK_VOID(index >= -1 && index < lodCount(), "LODGroup::ForceLOD: level {} of '{}' is out of range ({} levels)",
                  index, node().Path(), lodCount());
    forced_ = index;
}

void LODGroup::Awake() {
    if (pending_.empty())
        return;
    std::vector<LOD> levels;
    for (const LODByPath &byPath : pending_) {
        LOD level{byPath.screenRelativeTransitionHeight, {}};
        for (const std::string &path : byPath.childPaths)
            if (Node *holder = BindNode(path))
                for (Renderer *r : holder->GetComponents<Renderer>())
                    level.renderers.emplace_back(r);
        // A level is added even when its paths yielded no renderers, so the level numbers still
        // match the pending list.
        levels.push_back(std::move(level));
    }
    pending_.clear();
    SetLODs(std::move(levels));
}

float LODGroup::ScreenRelativeHeight(const Camera &camera) const {
    const glm::vec3 scale = glm::abs(node().LossyScale());
    const float height = size * std::max({scale.x, scale.y, scale.z});
    float seen;
    if (camera.orthographic) {
        seen = 2.0f * std::fabs(camera.orthographicSize);
    } else {
        const Node &eye = camera.node();
        // This is depth along the camera's forward axis, not straight-line distance, so turning
        // the camera changes it.
        const float distance = (glm::conjugate(eye.Rotation()) * (node().Position() - eye.Position())).z;
        seen = 2.0f * std::fabs(distance) * std::fabs(std::tan(glm::radians(camera.fieldOfView) * 0.5f));
    }
    // Written as a negation so that NaN lands here too, not just zero.
    if (!(seen > 0))
        return height > 0 ? 1e30f : 0.0f; // at the eye: as large as it gets
    // A size of 2 at depth 10 with a 60 degree view gives 2 / 11.55, about 0.17.
    return height / seen;
}

int LODGroup::ActiveLevel(const Camera &camera) const {
    if (forced_ >= 0 && forced_ < lodCount())
        return forced_;
    const float height = ScreenRelativeHeight(camera);
    // The first threshold reached wins, so list order matters: with 0.6, 0.3 and 0.1, a height of
    // 0.4 picks level 1 and 0.05 picks none.
    for (int i = 0; i < lodCount(); ++i)
        if (height >= levels_[static_cast<size_t>(i)].screenRelativeTransitionHeight)
            return i;
    return -1;
}

bool LODGroup::Shows(const Renderer &renderer, const Camera &camera) const {
    if (!IsActiveAndEnabled())
        return true;
    int listedAt = -1;
    for (int i = 0; i < lodCount() && listedAt < 0; ++i)
        for (const Ref<Renderer> &r : levels_[static_cast<size_t>(i)].renderers)
            if (r.Get() == &renderer) {
                listedAt = i;
                break;
            }
    // A renderer that no level lists is not this group's to hide.
    if (listedAt < 0)
        return true;
    const int active = ActiveLevel(camera);
    if (active < 0)
        return false;
    // The active level is searched afresh because a renderer may be listed in several levels, and
    // listedAt holds only the first.
    for (const Ref<Renderer> &r : levels_[static_cast<size_t>(active)].renderers)
        if (r.Get() == &renderer)
            return true;
    return false;
}

} // namespace hr
