#pragma once
// The benchmarks' song: five minutes with 3,000 notes spread over the three tracks, seeded so
// every run measures the same road.

#include "songs/content/NoteData.h"

#include <vector>

struct FiveMinuteSong {
    std::vector<NoteData> easy, normal, advance;

    // A note group every 0.115 s from 0.5 s (lone notes, pairs with a gold note, rows of three),
    // breaks at 100 s and 200 s, the last note a little before 300 s.
    static FiveMinuteSong Make();
    // The time of the last note, seconds.
    [[nodiscard]] float LengthSeconds() const;
};
