#pragma once
// "Sunny Roll", the song that ships inside the game: an original, cheerful 120-beats-per-minute
// piece in C major (I-vi-IV-V verses, I-V-vi-IV choruses), 36 bars and a ringing last chord.
//
// Its play notes follow what the run makes of them: Easy rows of balls on the beat with lanes
// that follow the tune, gold, colour gates at each section and two troll gates; two lone break
// notes (bar 13 and bar 25) where the road jumps between its three segments; Normal decoys and
// Advanced extra balls between the beats of the choruses; one mystery box note per segment. No
// play note lies within 0.75 s of a break, and every lane is 0 to 2 (the road keeps three lanes).

#include "platform/engine/Result.h"
#include "tools/songtools/SongScore.h"

class FirstSong {
public:
    static constexpr double kBreakBeats[2] = {48, 96}; // 24 s and 48 s
    // The score, or an error when a melody line does not fill its bars (a slip in the score).
    [[nodiscard]] static hr::Result<SongScore> Compose();
};
