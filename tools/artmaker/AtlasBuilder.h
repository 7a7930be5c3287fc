#pragma once
// AtlasBuilder: packs named sprite pictures into one atlas picture and writes it with its sprite
// list, in the render data's atlas form (Resources "Atlases/UI": Atlases/UI.png + Atlases/UI.json).
// Sprites are packed in shelves, tallest first, with a clear gutter around each so that filtering
// never bleeds a neighbour in.

#include "platform/engine/Result.h"
#include "tools/artmaker/Image.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

class ArtWriter;

class AtlasBuilder {
public:
    // `border`: the frame of a sliced sprite in pixels (left, bottom, right, top); zero: simple.
    void Add(std::string name, Image picture, glm::vec4 border = glm::vec4(0.0f));
    int Count() const { return int(entries_.size()); }

    // Packs and writes; a name added twice is a mistake of the tool and fails.
    [[nodiscard]] hr::Status Write(ArtWriter &writer, std::string_view resourcePath) const;

private:
    struct Entry {
        std::string name;
        Image picture;
        glm::vec4 border;
    };
    std::vector<Entry> entries_;
};
