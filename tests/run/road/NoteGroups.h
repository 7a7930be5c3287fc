#pragma once
// Note lists written as groups of notes that sound together, for the road's tests and benchmark:
// Notes({{10, {4}}, {12.5f, {0, 1, 2}}}) is a break note at 10 s and three lane notes at 12.5 s.

#include "songs/content/NoteData.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct NoteGroup {
    float time;
    std::vector<int> indices;
};

// Appends one note per string index at `time`, in order.
inline void AddGroup(std::vector<NoteData> &track, float time, const std::vector<int> &indices) {
    for (int index : indices) {
        NoteData n;
        n.timeAppear = time;
        n.stringIndex = index;
        n.nodeID = 72 + index;
        n.noteOrder = static_cast<int32_t>(track.size());
        track.push_back(n);
    }
}

inline std::vector<NoteData> Notes(std::initializer_list<NoteGroup> groups) {
    std::vector<NoteData> notes;
    for (const NoteGroup &g : groups)
        AddGroup(notes, g.time, g.indices);
    return notes;
}
