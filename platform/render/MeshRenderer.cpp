/*
 * Borrows the mesh from the node's MeshFilter at each call, without sharing its ownership.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Node.h"
#include "platform/render/MeshFilter.h"

namespace hr {

const Mesh *MeshRenderer::GetMesh() const {
    const MeshFilter *filter = node().GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

} // namespace hr
