#pragma once
// One track of a content file, or the combined track that merges all of them in time order.

#include "songs/content/BinaryContentEvent.h"

#include <cstdint>
#include <string>
#include <vector>

struct BinaryContentTrack {
    // Note-on messages read, those of velocity 0 included.
    uint32_t notesPlayed = 0;
    // Sum of the events' sampleTime.
    uint64_t totalTime = 0;
    // Distinct program numbers in order of first appearance, each list starting with program 0;
    // program changes on channel 9 (drums) go to drumPrograms.
    std::vector<uint8_t> programs = {0};
    std::vector<uint8_t> drumPrograms = {0};
    // In file order (the combined track: in time order). Borrowed from the file that read them.
    std::vector<BinaryContentEvent *> midiEvents;
    // The last track-name, lyric and marker texts of the track.
    std::string trackName;
    std::string lyricText;
    std::string markerText;
};
