#pragma once
// The songs of the catalogue after the first, composed from a style each: their own tempo, key,
// groove and note density, so that every song feels different on the road. A score is made the
// same way every time from its style (a fixed seed), so the build makes the same files each time.
//
// Each follows the shape the run expects of a song: an intro of two gentle rows, a gate at each
// section, two lone break notes where the road jumps between its three segments (no play note
// within 0.75 s of one), one mystery box note per segment, Normal decoys and Advanced extra balls
// in the choruses, and lanes 0 to 2 that follow the tune.

#include "platform/engine/Result.h"
#include "tools/songtools/SongScore.h"

#include <cstdint>
#include <span>
#include <string_view>

class CatalogueSong {
public:
    struct Style {
        std::string_view stem; // the catalogue Path without ".mp3"
        std::string_view title;
        double bpm;
        int key;            // semitones above C
        bool minor;         // natural minor instead of major
        int density;        // 1 a row every other beat in the verses, 2 every beat, 3 also between the beats
        bool fourOnTheFloor; // kick on every beat in the verses too
        uint32_t seed;       // of the tune
        int progression[4];  // scale degrees (0 = I) of the four chords a phrase cycles through
    };

    // Every song the catalogue lists after the first one.
    [[nodiscard]] static std::span<const Style> Styles();
    // The style of a stem, or nullptr.
    [[nodiscard]] static const Style *Find(std::string_view stem);
    // The score of a style.
    [[nodiscard]] static hr::Result<SongScore> Compose(const Style &style);
};
