#pragma once
// Renderer: the base of every component that puts something on screen (meshes, sprites, 3-D
// text, trails, particles). It holds the materials and the draw order; RenderWorld lists the
// renderers of enabled components on active nodes for the back end.
//
// Shared and instance materials:
// - sharedMaterial() is the material as assigned, often one loaded by Resources and used by many
//   renderers; changing it changes all of them.
// - material() first replaces the slot by this renderer's own copy (once) and returns that, so
//   a change touches this renderer only. Textures are not copied: the copy shares them, so a
//   texture compares the same through both.

#include "platform/engine/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hr {

class Material;

enum class RendererKind : uint8_t { Mesh = 0, Sprite = 1, Text = 2, Trail = 3, Particles = 4 };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // What the back end draws for it; it then reads the concrete type.
    virtual RendererKind Kind() const = 0;

    // --- shared materials (slot 0 is the first material)
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>> &sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // --- instance materials
    // This renderer's own copy of its first material (a new default one when it had none).
    Material &material();
    // Every slot made this renderer's own copy.
    const std::vector<std::shared_ptr<Material>> &materials();

    // Draw order among renderers: lower first; equal orders keep the order of the tree.
    int sortingOrder = 0;

private:
    std::shared_ptr<Material> &OwnCopy(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_; // slot i is this renderer's own copy
};

} // namespace hr
