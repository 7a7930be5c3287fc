/*
 * Writes a sine tone to a sound file, with rate, channels, format, pitch and loudness taken from
 * the definition, and returns an error if libsndfile cannot open, fill or close it.
 */
#include "tests/platform/services/SoundFixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace hr::test {

Status WriteSine(const std::string &path, const SineDef &def) {
    SF_INFO info{};
    info.samplerate = def.sampleRate;
    info.channels = def.channels;
    info.format = def.format;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return MakeError("WriteSine: '{}': {}", path, sf_strerror(nullptr));
    const auto frames = static_cast<sf_count_t>(std::llround(def.seconds * def.sampleRate));
    // Samples are interleaved: with two channels, frame 3 fills slots 6 and 7 with the same value.
    std::vector<float> samples(static_cast<size_t>(frames * def.channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        float v = def.amplitude * float(std::sin(2.0 * std::numbers::pi * def.frequency * double(i) / def.sampleRate));
        for (int c = 0; c < def.channels; ++c)
            samples[static_cast<size_t>(i * def.channels + c)] = v;
    }
    sf_count_t written = sf_writef_float(file, samples.data(), frames);
    // Closed before the checks, so the handle is released on failure too and a failed close is
    // reported.
    int closed = sf_close(file);
    if (written != frames || closed != 0)
        return MakeError("WriteSine: '{}': wrote {} of {} frames", path, static_cast<long long>(written),
                         static_cast<long long>(frames));
    return {};
}

} // namespace hr::test
