#pragma once
// GlTextures: the OpenGL copies of the render data's textures, uploaded on first use and freed
// once nothing holds the texture any more. Rows are uploaded bottom first, so texture coordinate
// V runs up the picture as the render data has it (Texture.h stores rows from the top).

#include <memory>
#include <unordered_map>

namespace hr {

class Texture;

class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures &) = delete;
    GlTextures &operator=(const GlTextures &) = delete;

    // The texture's name; White() for null or an empty texture.
    unsigned Get(const std::shared_ptr<Texture> &texture);
    // A 1 x 1 white texture: what an untextured surface samples.
    unsigned White() const { return white_; }
    // Samplers: repeat (surfaces) or clamp to the edge (sky faces, sprites, pictures).
    unsigned RepeatSampler() const { return repeat_; }
    unsigned ClampSampler() const { return clamp_; }
    // Clamped and without mipmaps: textures that have none (the glyph pages).
    unsigned FlatSampler() const { return flat_; }
    // Frees the copies of textures that nothing else holds.
    void Sweep();
    int Count() const { return int(entries_.size()); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        unsigned id = 0;
    };
    std::unordered_map<const Texture *, Entry> entries_;
    unsigned white_ = 0;
    unsigned repeat_ = 0;
    unsigned clamp_ = 0;
    unsigned flat_ = 0;
};

} // namespace hr
