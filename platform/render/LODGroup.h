#pragma once
// LODGroup: levels of detail of one object, each a set of renderers (usually on children), chosen
// per camera by how tall the object looks on screen. Level 0 is the most detailed.
//
// Rules:
// - The object's screen-relative height is size x its largest world scale over the height the
//   camera sees at the object's distance (perspective: 2 x distance x tan(fov / 2); orthographic:
//   2 x orthographicSize); the distance is taken along the camera's forward axis to the node.
// - The first level whose screenRelativeTransitionHeight is not above that height is drawn; when
//   the object is smaller than every level's threshold it is not drawn at all.
// - ForceLOD(i) draws level i for every camera until ForceLOD(-1) gives the choice back.
// - Renderers of the group that are in no level, and all of them while the group is disabled,
//   are drawn as if there were no group.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace hr {

class Camera;
class Renderer;

struct LOD {
    float screenRelativeTransitionHeight = 0; // 0..1 of the screen's height
    std::vector<Ref<Renderer>> renderers;
};

// A level named by the paths of the nodes below the group that carry its renderers (templates).
struct LODByPath {
    float screenRelativeTransitionHeight = 0;
    std::vector<std::string> childPaths; // "" is the group's own node
};

class LODGroup : public Component {
public:
    float size = 1.0f; // the object's height in its local units

    // Levels from the most detailed down; thresholds should fall from level to level.
    void SetLODs(std::vector<LOD> levels) { levels_ = std::move(levels); }
    const std::vector<LOD> &GetLODs() const { return levels_; }
    // Levels by child path, resolved in Awake (when a template's whole tree exists) to every
    // renderer on those nodes; a missing child is logged with the template's name and skipped.
    void SetLODsByPath(std::vector<LODByPath> levels) { pending_ = std::move(levels); }
    int lodCount() const { return static_cast<int>(levels_.size()); }

    // Draws `index` for every camera; -1 chooses by size again. An index outside the levels is
    // refused (logged).
    void ForceLOD(int index);
    int ForcedLOD() const { return forced_; }

    // How tall the object looks to `camera`, as a fraction of the screen's height.
    float ScreenRelativeHeight(const Camera &camera) const;
    // The level drawn for `camera`: -1 when none is.
    int ActiveLevel(const Camera &camera) const;
    // Whether `renderer` is drawn for `camera` as far as this group decides (true for a renderer
    // it does not list).
    bool Shows(const Renderer &renderer, const Camera &camera) const;

    void Awake() override;

private:
    std::vector<LOD> levels_;
    std::vector<LODByPath> pending_;
    int forced_ = -1;
};

} // namespace hr
