#pragma once
// What the run makes of a song's content, for the tests of the songs we make: the three note
// lists, note groups as the level layout forms them, and break notes as the road builder finds
// them.

#include "songs/content/ContentNoteGenerator.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace road_content {

inline std::vector<NoteData> ListOf(const std::vector<uint8_t> &midi, Difficulty difficulty) {
    std::vector<NoteData> out;
    ContentNoteGenerator generator;
    hr::Status s = generator.GenerateNotes(
        midi, difficulty, nullptr, [&](std::vector<NoteData> notes) { out = std::move(notes); }, nullptr);
    EXPECT_TRUE(s) << s.ErrorMessage();
    return out;
}

// The run's approximate equality of two times.
inline bool Approximately(float a, float b) {
    const float larger = std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) < std::max(1e-6f * larger, 8 * 1.4e-45f);
}

// Note groups as the level layout forms them: consecutive notes at the group's first time.
inline std::vector<std::pair<float, std::vector<int>>> Groups(const std::vector<NoteData> &notes) {
    std::vector<std::pair<float, std::vector<int>>> groups;
    for (const NoteData &n : notes) {
        if (groups.empty() || !Approximately(n.timeAppear, groups.back().first))
            groups.push_back({n.timeAppear, {}});
        groups.back().second.push_back(n.stringIndex);
    }
    return groups;
}

// Break notes as the road builder finds them in the Easy list.
inline std::vector<float> Breaks(const std::vector<NoteData> &easy) {
    std::vector<float> breaks;
    for (size_t i = 1; i < easy.size(); ++i)
        if (easy[i].stringIndex == 4 && !Approximately(easy[i].timeAppear, easy[i - 1].timeAppear))
            breaks.push_back(easy[i].timeAppear);
    return breaks;
}

inline bool IsLane(int index) { return index >= 0 && index <= 2; }

struct Lists {
    std::vector<NoteData> easy, normal, advanced;
};

inline Lists ListsOf(const std::vector<uint8_t> &midi) {
    return {ListOf(midi, Difficulty::Easy), ListOf(midi, Difficulty::Normal), ListOf(midi, Difficulty::Advanced)};
}

} // namespace road_content
