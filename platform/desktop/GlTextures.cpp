/*
 * Maps each live texture to an OpenGL copy and offers the samplers to bind beside it. Get returns
 * the cached name when the owner is still the same, and otherwise uploads a flipped copy with
 * mipmaps. Entries hold weak references, so Sweep has to run for expired copies to be freed.
 * Filtering and wrapping live in the samplers, so one copy serves surfaces and sprites alike.
 */
#include "platform/desktop/GlTextures.h"

#include "platform/render/Texture.h"

#include <epoxy/gl.h>
#include <vector>

namespace hr {
namespace {

// Expects width x height x 4 bytes and leaves the new texture bound on the active unit.
unsigned Upload(int width, int height, const uint8_t *rgbaTopDown) {
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    const size_t row = size_t(width) * 4;
    // Reverses the row order: with height 3, output row 0 is source row 2 and output row 2 is
    // source row 0.
    for (int y = 0; y < height; ++y)
        std::copy(rgbaTopDown + size_t(height - 1 - y) * row, rgbaTopDown + size_t(height - y) * row,
                  bottomUp.begin() + std::ptrdiff_t(size_t(y) * row));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

// A bound sampler overrides the texture's own parameters. The default minifying filter needs a
// full mipmap chain; without one the texture is incomplete and does not sample properly, hence the
// filter argument.
unsigned MakeSampler(GLint wrap, GLint minFilter = GL_LINEAR_MIPMAP_LINEAR) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

} // namespace

GlTextures::GlTextures() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
    repeat_ = MakeSampler(GL_REPEAT);
    clamp_ = MakeSampler(GL_CLAMP_TO_EDGE);
    flat_ = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
}

GlTextures::~GlTextures() {
    for (auto &[key, entry] : entries_)
        glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
    glDeleteSamplers(1, &repeat_);
    glDeleteSamplers(1, &clamp_);
    glDeleteSamplers(1, &flat_);
}

unsigned GlTextures::Get(const std::shared_ptr<Texture> &texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return white_;
    auto it = entries_.find(texture.get());
    // Neither owner ordering before the other means both share one control block. An entry that
    // fails the test is deleted here, so the emplace below finds its key free.
    if (it != entries_.end()) {
        // The same address may be a new texture once the old one is gone.
        if (!it->second.owner.owner_before(texture) && !texture.owner_before(it->second.owner) &&
            !it->second.owner.expired())
            return it->second.id;
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
    }
    const unsigned id = Upload(texture->Width(), texture->Height(), texture->Pixels().data());
    entries_.emplace(texture.get(), Entry{texture, id});
    return id;
}

void GlTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            // Erasing invalidates this iterator, so the loop goes on from the one returned.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace hr
