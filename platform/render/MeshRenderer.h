#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its node with its materials (material i
// shades the whole mesh when there is one list of indices; the meshes here have one).

#include "platform/render/Renderer.h"

namespace hr {

struct Mesh;

class MeshRenderer : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Mesh; }
    // The mesh of the node's MeshFilter; null when there is no filter or it holds no mesh.
    const Mesh *GetMesh() const;
};

} // namespace hr
