#pragma once
// MeshFilter: the mesh a MeshRenderer on the same node draws. The mesh is shared: a road section
// built by the spline package or a procedural sphere can sit in many filters.

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace hr {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

} // namespace hr
