#pragma once
// One note of a run's note list, as the note generator makes it from the content file.

#include "songs/content/NoteDataType.h"

#include <cstdint>

struct NoteData {
    float timeAppear = 0;                     // seconds from the start of the song to the note-on
    int32_t nodeID = 0;                       // the MIDI note number
    float duration = 0;                       // seconds; 0 for a note of 86 ticks or less
    int32_t stringIndex = 0;                  // nodeID modulo 12: 0 to 3 are lanes, 4 is a marker
    int32_t noteOrder = 0;                    // position in its list, from 0 (the list is in note-off order)
    NoteDataType type = NoteDataType::Single; // Multi exactly when duration is above 0
    bool isSlash = false;
    bool isShake = false;
    int32_t numberNoteID = 0;
};
