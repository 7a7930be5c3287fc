#pragma once
// A small synthesiser for the songs we make: drums, bass, lead, chord stabs and pads from
// oscillators and noise, mixed to stereo. Deterministic: the same score gives the same samples.

#include "tools/songtools/SongScore.h"

#include <vector>

struct StereoBuffer {
    int sampleRate = 44100;
    std::vector<float> left;
    std::vector<float> right;
    size_t Frames() const { return left.size(); }
};

class Synth {
public:
    // The whole song, lengthBeats long, peak-normalised below full scale.
    static StereoBuffer Render(const SongScore &score, int sampleRate = 44100);
};
