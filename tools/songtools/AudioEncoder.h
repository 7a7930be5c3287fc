#pragma once
// Encodes a rendered song as compressed audio through libsndfile: MP3 when this libsndfile can
// write it, else Ogg Vorbis (with a warning that says so; libsndfile reads either by content,
// whatever the file name). The bytes go to the disk through hr::Files like every other write.

#include "platform/engine/Result.h"
#include "tools/songtools/Synth.h"

#include <cstdint>
#include <vector>

class AudioEncoder {
public:
    enum class Format : uint8_t { Mp3, OggVorbis };
    struct Encoded {
        Format format = Format::Mp3;
        std::vector<uint8_t> bytes;
    };

    [[nodiscard]] static hr::Result<Encoded> Encode(const StereoBuffer &audio);
};
