/*
 * Streams short-lived vertices and indices through one vertex array and draws them immediately.
 * The constructor records the attribute layout once; Draw and DrawPoints then call Fill to write
 * the data, issue the draw call and unbind. Each Fill writes from the start of the buffers, so
 * data lasts only until the next one. The caller sets up the program, textures and blending
 * beforehand.
 */
#include "platform/desktop/GlStream.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

namespace hr {

GlStream::GlStream() {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // The four fields are interleaved, so each pointer shares this stride and differs in offset.
    // Locations 0 to 3 match the layout in the shaders.
    const GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(StreamVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void *>(offsetof(StreamVertex, color)));
    glBindVertexArray(0);
}

GlStream::~GlStream() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Leaves the vertex array bound for the caller's draw call. That binding also brings back the
// index buffer, which is why only the vertex buffer is bound here.
void GlStream::Fill(std::span<const StreamVertex> vertices, std::span<const uint32_t> indices) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (vertices.size() > vertexCapacity_) {
        // Doubling keeps reallocations rare: with room for 100, a request for 120 gives 200 and
        // one for 500 gives 500. The buffer keeps its name, so the recorded attribute pointers
        // stay valid.
        vertexCapacity_ = std::max(vertices.size(), vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_ * sizeof(StreamVertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size_bytes()), vertices.data());
    if (!indices.empty()) {
        if (indices.size() > indexCapacity_) {
            indexCapacity_ = std::max(indices.size(), indexCapacity_ * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity_ * sizeof(uint32_t)), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size_bytes()), indices.data());
    }
}

void GlStream::Draw(std::span<const StreamVertex> vertices, std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.empty())
        return;
    Fill(vertices, indices);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GlStream::DrawPoints(std::span<const StreamVertex> vertices) {
    if (vertices.empty())
        return;
    // Empty indices leave the index buffer untouched, as glDrawArrays does not read it.
    Fill(vertices, {});
    glDrawArrays(GL_POINTS, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
}

} // namespace hr
