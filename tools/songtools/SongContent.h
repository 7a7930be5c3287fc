#pragma once
// The content file of a song we make: a format-1 Standard MIDI File with a tempo track and one
// track of play notes, 480 ticks per quarter note. Play notes are taps (60 ticks), so a list in
// note-off order keeps the order in which the score gives the notes of one beat.

#include "tools/songtools/SongScore.h"

#include <cstdint>
#include <vector>

class SongContent {
public:
    static constexpr uint16_t kTicksPerQuarter = 480;
    static constexpr uint32_t kPlayNoteTicks = 60;

    static std::vector<uint8_t> ToMidi(const SongScore &score);
};
