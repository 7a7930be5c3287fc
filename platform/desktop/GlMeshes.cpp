/*
 * Caches one vertex array per mesh, keyed by the mesh's address. Get compares the stored owner and
 * version with the mesh, frees a stale copy, checks the indices and uploads; a match returns the
 * stored name and count. Entries hold weak references, so the cache keeps no mesh alive, and Sweep
 * has to be called to release expired ones. The context must be current for all of this,
 * destruction included.
 */
#include "platform/desktop/GlMeshes.h"

#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace hr {

GlMeshes::~GlMeshes() {
    for (auto &[key, entry] : entries_)
        Free(entry);
}

GlMeshes::Version GlMeshes::VersionOf(const Mesh &mesh) {
    return Version{mesh.positions.data(), mesh.indices.data(), mesh.positions.size(), mesh.indices.size()};
}

// OpenGL ignores zero names, so an entry that was never uploaded can be freed too. The reset also
// clears owner and version, which Get therefore sets afterwards.
void GlMeshes::Free(Entry &entry) {
    glDeleteBuffers(4, entry.buffers);
    glDeleteVertexArrays(1, &entry.vertexArray);
    entry = Entry{};
}

void GlMeshes::Upload(const Mesh &mesh, Entry &entry) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(4, entry.buffers);
    glBindVertexArray(entry.vertexArray);
    // The slot is both buffer index and shader location. The pointer call records the buffer bound
    // at that moment, so the bind comes first.
    auto attribute = [&](int slot, const void *data, size_t bytes, int components) {
        glBindBuffer(GL_ARRAY_BUFFER, entry.buffers[slot]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(GLuint(slot));
        glVertexAttribPointer(GLuint(slot), components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    const size_t n = mesh.positions.size();
    attribute(0, mesh.positions.data(), n * sizeof(glm::vec3), 3);
    // A mesh with a short normal or uv array still draws: the missing values read as zero.
    std::vector<glm::vec3> normals = mesh.normals;
    normals.resize(n, glm::vec3(0, 1, 0));
    std::vector<glm::vec2> uvs = mesh.uvs;
    uvs.resize(n, glm::vec2(0.0f));
    attribute(1, normals.data(), n * sizeof(glm::vec3), 3);
    attribute(2, uvs.data(), n * sizeof(glm::vec2), 2);
    glDisableVertexAttribArray(3); // the colour is the constant the renderer sets
    // The vertex array remembers this binding, so it must be made before the unbind below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    entry.indexCount = int(mesh.indices.size());
}

GlMeshes::Drawable GlMeshes::Get(const std::shared_ptr<Mesh> &mesh) {
    if (!mesh || mesh->Empty() || mesh->positions.empty())
        return {};
    Entry &entry = entries_[mesh.get()];
    // A new mesh can reuse an old address, so ownership is compared too. A fresh entry has an
    // empty owner and fails this test.
    const bool sameOwner = !entry.owner.expired() && !entry.owner.owner_before(mesh) && !mesh.owner_before(entry.owner);
    if (!sameOwner || entry.version != VersionOf(*mesh)) {
        if (entry.vertexArray)
            Free(entry);
        // Stored before the index check, so a refused mesh matches next time, finds vertex array 0
        // and returns empty without logging again.
        entry.owner = mesh;
        entry.version = VersionOf(*mesh);
        // The driver would read past the arrays: such a mesh is logged (once per change) and
        // drawn as nothing.
        const uint32_t largest = *std::max_element(mesh->indices.begin(), mesh->indices.end());
        // With 4 vertices the largest index allowed is 3.
        if (largest >= mesh->positions.size() || mesh->indices.size() % 3 != 0) {
            Log::Error("GlMeshes: a mesh of {} vertices has {} indices, the largest {}; it is not drawn",
                       mesh->positions.size(), mesh->indices.size(), largest);
            return {};
        }
        Upload(*mesh, entry);
    }
    if (!entry.vertexArray)
        return {};
    return Drawable{entry.vertexArray, entry.indexCount};
}

void GlMeshes::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace hr
