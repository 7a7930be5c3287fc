#pragma once
// The header of a content file as read.

#include "songs/content/BinaryContentHelper.h"

#include <cstdint>

class BinaryContentHeader {
public:
    // The low 15 bits of the division field. Note timing always takes it as ticks per quarter
    // note, whatever TimeFormat says.
    int32_t deltaTicksPerQuarterNote = 0;
    BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
    BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

    // Stores the header's format only when it is 0, 1 or 2; any other value keeps the format.
    void setMidiFormat(int value);
};
