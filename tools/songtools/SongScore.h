#pragma once
// A song of our own making, as the song tools hold it: the music that the synthesiser plays and
// the play notes that become the song's content file. Times are in beats of the song's one tempo.

#include <cstdint>
#include <string>
#include <vector>

enum class Voice : uint8_t { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Bass, Lead, Chord, Pad };

struct ScoreNote {
    double beat = 0;
    double lengthBeats = 0;
    int pitch = 60;        // MIDI note number (drums ignore it)
    float velocity = 1.0f; // 0 to 1
    Voice voice = Voice::Lead;
};

// One note of the content file: a note number in the band of its difficulty, at a beat.
struct PlayNote {
    double beat = 0;
    uint8_t note = 72;
};

struct SongScore {
    std::string title;
    double bpm = 120;
    int beatsPerBar = 4;
    double lengthBeats = 0; // the audio's length, its last sound's tail included
    std::vector<ScoreNote> music;
    std::vector<PlayNote> play; // in content order: notes of one beat keep this order

    double SecondsAt(double beat) const { return beat * 60.0 / bpm; }
    double LengthSeconds() const { return SecondsAt(lengthBeats); }
};
