#pragma once
// Sound files made in the test: a sine tone written by libsndfile in the format asked for.

#include "platform/engine/Result.h"

#include <sndfile.h>
#include <string>

namespace hr::test {

struct SineDef {
    int format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; // libsndfile major | minor format
    double seconds = 2.0;
    int sampleRate = 44100;
    int channels = 1;
    double frequency = 440.0;
    float amplitude = 0.5f;
};

[[nodiscard]] Status WriteSine(const std::string &path, const SineDef &def);

} // namespace hr::test
