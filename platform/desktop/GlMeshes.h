#pragma once
// GlMeshes: the OpenGL copies of the render data's meshes (one vertex array each), uploaded on
// first use, uploaded again when the mesh's arrays were replaced, and freed once nothing holds
// the mesh any more.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace hr {

struct Mesh;

class GlMeshes {
public:
    struct Drawable {
        unsigned vertexArray = 0;
        int indexCount = 0;
    };

    GlMeshes() = default;
    ~GlMeshes();
    GlMeshes(const GlMeshes &) = delete;
    GlMeshes &operator=(const GlMeshes &) = delete;

    // Null mesh or no triangles: a drawable with no indices.
    Drawable Get(const std::shared_ptr<Mesh> &mesh);
    void Sweep();
    int Count() const { return int(entries_.size()); }

private:
    // What tells a changed mesh apart: its arrays' addresses and sizes.
    struct Version {
        const void *positions = nullptr, *indices = nullptr;
        size_t vertexCount = 0, indexCount = 0;
        bool operator==(const Version &) const = default;
    };
    struct Entry {
        std::weak_ptr<Mesh> owner;
        Version version;
        unsigned vertexArray = 0;
        unsigned buffers[4] = {0, 0, 0, 0};
        int indexCount = 0;
    };
    static Version VersionOf(const Mesh &mesh);
    static void Upload(const Mesh &mesh, Entry &entry);
    static void Free(Entry &entry);

    std::unordered_map<const Mesh *, Entry> entries_;
};

} // namespace hr
