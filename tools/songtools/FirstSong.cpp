#include "tools/songtools/FirstSong.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

namespace {

// Content bands of a run: Easy lanes 72-74 (+75 in a troll gate), marker 76; Normal lanes 84-86,
// marker 88; Advanced lanes 96-98, marker 100.
constexpr uint8_t kEasyLane = 72, kEasyMarker = 76;
constexpr uint8_t kNormalLane = 84, kNormalMarker = 88;
constexpr uint8_t kAdvancedLane = 96, kAdvancedMarker = 100;

enum class Chord : uint8_t { C, Am, F, G };

// Bars of the song (0-based), by section.
struct Section {
    int firstBar;
    int bars;
};
constexpr Section kIntro{0, 2}, kVerse{2, 8}, kPre{10, 2}, kChorus{12, 8}, kVerseB{20, 4}, kChorus2{24, 8},
    kOutro{32, 3}, kEnd{35, 1};
constexpr int kBars = 36;

const Chord kChords[kBars] = {
    Chord::C, Chord::C,                                                                 // intro
    Chord::C, Chord::Am, Chord::F,  Chord::G, Chord::C, Chord::Am, Chord::F,  Chord::G, // verse
    Chord::F, Chord::G,                                                                 // pre-chorus
    Chord::C, Chord::G,  Chord::Am, Chord::F, Chord::C, Chord::G,  Chord::Am, Chord::F, // chorus
    Chord::C, Chord::Am, Chord::F,  Chord::G,                                           // second verse
    Chord::C, Chord::G,  Chord::Am, Chord::F, Chord::C, Chord::G,  Chord::Am, Chord::F, // last chorus
    Chord::C, Chord::F,  Chord::G,                                                      // outro
    Chord::C,                                                                           // last chord
};

// Melody lines: "pitch/beats" tokens ("r" rests), "|" between bars.
constexpr std::string_view kVerseTune =
    "G4/0.5 C5/0.5 E5/1 D5/0.5 C5/0.5 E5/1 | A4/0.5 C5/0.5 E5/1 D5/0.5 C5/0.5 A4/1 |"
    "F4/0.5 A4/0.5 C5/1 D5/0.5 C5/0.5 A4/1 | G4/1 B4/1 D5/1.5 r/0.5 |"
    "G4/0.5 C5/0.5 E5/1 G5/0.5 E5/0.5 C5/1 | A4/0.5 C5/0.5 E5/1 A5/0.5 G5/0.5 E5/1 |"
    "F5/0.5 E5/0.5 D5/0.5 C5/0.5 D5/1 A4/1 | B4/0.5 C5/0.5 D5/1 G4/1.5 r/0.5";
constexpr std::string_view kPreTune =
    "A4/0.5 C5/0.5 F5/0.5 C5/0.5 A5/1 G5/1 | G4/0.5 A4/0.5 B4/0.5 C5/0.5 D5/0.5 E5/0.5 F5/0.5 G5/0.5";
constexpr std::string_view kChorusTune =
    "E5/1 E5/0.5 F5/0.5 G5/1 E5/1 | D5/1 D5/0.5 E5/0.5 D5/1 B4/1 | C5/1 C5/0.5 D5/0.5 E5/1 A4/1 |"
    "F4/0.5 A4/0.5 C5/0.5 F5/0.5 E5/1 D5/1 | E5/1 E5/0.5 F5/0.5 G5/1 C6/1 | B5/1 A5/0.5 G5/0.5 D5/1 G5/1 |"
    "A5/0.5 G5/0.5 E5/0.5 C5/0.5 E5/1 G5/1 | F5/0.5 E5/0.5 D5/0.5 F5/0.5 E5/1 r/1";
constexpr std::string_view kVerseBTune =
    "G4/0.5 C5/0.5 E5/1 G5/0.5 E5/0.5 C5/1 | A4/0.5 C5/0.5 E5/1 A5/0.5 G5/0.5 E5/1 |"
    "F5/0.5 E5/0.5 D5/0.5 C5/0.5 D5/1 A4/1 | G4/0.5 A4/0.5 B4/0.5 C5/0.5 D5/0.5 E5/0.5 F5/0.5 G5/0.5";
constexpr std::string_view kOutroTune = "E5/1 G5/1 C6/2 | A5/1 F5/1 C5/2 | B4/1 D5/1 G5/1 B5/1";
constexpr std::string_view kEndTune = "C6/4";

int PitchOf(std::string_view name) {
    static constexpr int kClass[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G; immutable
    int pc = kClass[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        ++pc, ++i;
    else if (i < name.size() && name[i] == 'b')
        --pc, ++i;
    return 12 * (name[i] - '0' + 1) + pc;
}

hr::Status AddTune(SongScore &score, std::string_view tune, int firstBar, float velocity) {
    std::string spaced;
    for (char c : tune)
        spaced += c == '|' ? std::string(" | ") : std::string(1, c);
    std::istringstream in{spaced};
    std::string token;
    double beat = firstBar * score.beatsPerBar;
    int bar = firstBar;
    while (in >> token) {
        if (token == "|") {
            ++bar;
            if (std::abs(beat - bar * score.beatsPerBar) > 1e-9)
                return hr::MakeError("FirstSong: the tune of bar {} does not fill its bar", bar);
            continue;
        }
        size_t slash = token.find('/');
        double length = std::stod(token.substr(slash + 1));
        std::string_view name = std::string_view(token).substr(0, slash);
        if (name != "r")
            score.music.push_back({beat, length, PitchOf(name), velocity, Voice::Lead});
        beat += length;
    }
    if (std::abs(beat - (bar + 1) * score.beatsPerBar) > 1e-9)
        return hr::MakeError("FirstSong: the tune of bar {} does not fill its bar", bar + 1);
    return {};
}

// Chord tones (a close voicing around middle C) and the bass root.
std::vector<int> ChordTones(Chord c) {
    switch (c) {
    case Chord::C:
        return {60, 64, 67};
    case Chord::Am:
        return {57, 60, 64};
    case Chord::F:
        return {57, 60, 65};
    case Chord::G:
        return {55, 59, 62};
    }
    return {};
}

int BassRoot(Chord c) {
    switch (c) {
    case Chord::C:
        return 36;
    case Chord::Am:
        return 45;
    case Chord::F:
        return 41;
    case Chord::G:
        return 43;
    }
    return 36;
}

bool In(const Section &s, int bar) { return bar >= s.firstBar && bar < s.firstBar + s.bars; }

void AddMusic(SongScore &score) {
    auto add = [&](double beat, double len, int pitch, float vel, Voice v) {
        score.music.push_back({beat, len, pitch, vel, v});
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        const Chord chord = kChords[bar];
        const bool chorus = In(kChorus, bar) || In(kChorus2, bar);
        const bool verse = In(kVerse, bar) || In(kVerseB, bar) || In(kOutro, bar);

        if (bar == kEnd.firstBar) {
            add(b0, 4, 0, 1.0f, Voice::Kick);
            add(b0, 4, 0, 0.9f, Voice::Crash);
            add(b0, 4, BassRoot(chord), 0.9f, Voice::Bass);
            for (int p : ChordTones(chord))
                add(b0, 4, p, 0.6f, Voice::Pad);
            continue;
        }

        // Drums: four on the floor in the choruses and the build, kick on 1 and 3 elsewhere.
        for (int beat = 0; beat < 4; ++beat) {
            const bool kick = chorus || In(kPre, bar) || In(kIntro, bar) || beat % 2 == 0;
            if (kick)
                add(b0 + beat, 0.5, 0, 1.0f, Voice::Kick);
            if (beat % 2 == 1 && (bar > 0))
                add(b0 + beat, 0.5, 0, 0.85f, Voice::Snare);
            add(b0 + beat, 0.25, 0, 0.5f, Voice::ClosedHat);
            if (chorus)
                add(b0 + beat + 0.5, 0.5, 0, 0.45f, Voice::OpenHat);
            else
                add(b0 + beat + 0.5, 0.25, 0, 0.35f, Voice::ClosedHat);
        }
        if (verse && bar % 2 == 1)
            add(b0 + 2.5, 0.5, 0, 0.7f, Voice::Kick);
        // A snare roll into each jump, with a breath before the crash where the road jumps.
        if (bar == kPre.firstBar + 1 || bar == kVerseB.firstBar + 3)
            for (int i = 0; i < 7; ++i)
                add(b0 + 2 + i * 0.25, 0.25, 0, 0.4f + 0.07f * i, Voice::Snare);
        // Crashes where a section starts (and where the road jumps).
        if (bar == kVerse.firstBar || bar == kChorus.firstBar || bar == kVerseB.firstBar || bar == kChorus2.firstBar ||
            bar == kOutro.firstBar)
            add(b0, 4, 0, 0.8f, Voice::Crash);

        // Bass: eighths on the root, octave jumps in the choruses.
        for (int i = 0; i < 8; ++i) {
            int pitch = BassRoot(chord) + ((chorus && i % 2 == 1) ? 12 : 0);
            add(b0 + i * 0.5, 0.45, pitch, i % 2 == 0 ? 0.9f : 0.7f, Voice::Bass);
        }

        // Chords: off-beat stabs everywhere, a held pad under the choruses.
        if (!In(kIntro, bar) || bar == 1)
            for (int i = 0; i < 4; ++i)
                for (int p : ChordTones(chord))
                    add(b0 + i + 0.5, 0.3, p, 0.45f, Voice::Chord);
        if (chorus || In(kPre, bar))
            for (int p : ChordTones(chord))
                add(b0, 4, p + 12, 0.3f, Voice::Pad);
    }
}

// The lead note sounding at a beat, or -1 in a rest.
int TuneAt(const SongScore &score, double beat) {
    int pitch = -1;
    for (const ScoreNote &n : score.music)
        if (n.voice == Voice::Lead && n.beat <= beat + 1e-9 && beat < n.beat + n.lengthBeats - 1e-9)
            pitch = n.pitch;
    return pitch;
}

// Lanes follow the tune: low notes left, high notes right.
int LaneOf(int pitch, int previous) {
    if (pitch < 0)
        return previous;
    return pitch <= 71 ? 0 : pitch <= 76 ? 1 : 2;
}

// A lane that neither neighbouring row uses; when both use the same one, `turn` picks one of the
// other two so that decoys do not all sit on one side.
int FreeLane(int before, int after, int turn) {
    if (before != after)
        return 3 - before - after;
    return (before + 1 + turn % 2) % 3;
}

class PlayWriter {
public:
    explicit PlayWriter(SongScore &score) : score_(score) {}
    void Row(double beat, int lane) { Add(beat, {static_cast<uint8_t>(kEasyLane + lane)}); }
    void Gold(double beat, int lane) { Add(beat, {static_cast<uint8_t>(kEasyLane + lane), kEasyMarker}); }
    void Gate(double beat) { Add(beat, {kEasyLane, kEasyLane + 1, kEasyLane + 2}); }
    void TrollGate(double beat) { Add(beat, {kEasyLane, kEasyLane + 1, kEasyLane + 2, kEasyLane + 3}); }
    void Break(double beat) { Add(beat, {kEasyMarker}); }
    void Decoy(double beat, int lane, bool moving) {
        if (moving)
            Add(beat, {static_cast<uint8_t>(kNormalLane + lane), kNormalMarker});
        else
            Add(beat, {static_cast<uint8_t>(kNormalLane + lane)});
    }
    void Extra(double beat, int lane, bool moving) {
        if (moving)
            Add(beat, {static_cast<uint8_t>(kAdvancedLane + lane), kAdvancedMarker});
        else
            Add(beat, {static_cast<uint8_t>(kAdvancedLane + lane)});
    }
    void MysteryBox(double beat) { Add(beat, {kAdvancedMarker}); }

private:
    void Add(double beat, std::initializer_list<uint8_t> notes) {
        for (uint8_t n : notes)
            score_.play.push_back({beat, n});
    }
    SongScore &score_;
};

void AddPlayNotes(SongScore &score) {
    PlayWriter play(score);
    int lane = 1;
    auto row = [&](double beat) {
        lane = LaneOf(TuneAt(score, beat), lane);
        play.Row(beat, lane);
    };
    auto laneAt = [&](double beat) { return LaneOf(TuneAt(score, beat), lane); };

    // Intro: two rows in the middle lane to start gently (the first run of a new player).
    play.Row(4, 1);
    play.Row(6, 1);

    // Verse: a row on beats 1 and 3, gold on beat 2 of every other bar.
    play.Gate(8);
    for (int bar = kVerse.firstBar; bar < kVerse.firstBar + kVerse.bars; ++bar) {
        const double b0 = bar * 4.0;
        if (b0 != 8)
            row(b0);
        if (bar % 2 == 1)
            play.Gold(b0 + 1, laneAt(b0 + 1));
        row(b0 + 2);
    }
    play.MysteryBox(24.5);

    // Build-up: a row on every beat, the last one a whole second before the jump.
    for (double b = 40; b <= 46; ++b)
        row(b);
    play.Break(FirstSong::kBreakBeats[0]);

    auto chorus = [&](const Section &s, double gateBeat, double trollBeat, double boxBeat) {
        const double start = s.firstBar * 4.0;
        const double end = start + s.bars * 4.0;
        play.Gate(gateBeat);
        for (double b = gateBeat + 1; b < end; ++b)
            if (b == trollBeat)
                play.TrollGate(b);
            else
                row(b);
        for (int i = 0; i < s.bars; ++i) {
            const double b0 = start + i * 4.0;
            if (b0 + 0.5 > gateBeat) {
                // Decoys between the rows, in the lane neither neighbour row uses.
                for (double offset : {0.5, 2.5})
                    play.Decoy(b0 + offset, FreeLane(laneAt(b0 + offset - 0.5), laneAt(b0 + offset + 0.5), i), false);
            }
            // Between beats 2 and 3, where the tune always moves: gold, an extra ball or a moving decoy.
            if (b0 + 1.5 > gateBeat + 1) {
                if (i % 2 == 0)
                    play.Gold(b0 + 1.5, laneAt(b0 + 1.5));
                else if (i % 4 == 3)
                    play.Decoy(b0 + 1.5, laneAt(b0 + 1), true);
                else
                    play.Extra(b0 + 1.5, laneAt(b0 + 2), i == 5);
            }
        }
        play.MysteryBox(boxBeat);
    };
    chorus(kChorus, 50, 64, 71.5);

    // Second verse: a row on every beat.
    play.Gate(80);
    for (double b = 81; b <= 94; ++b)
        row(b);
    for (double b : {84.5, 86.5, 88.5, 90.5})
        play.Decoy(b, FreeLane(laneAt(b - 0.5), laneAt(b + 0.5), static_cast<int>(b)), false);
    play.Break(FirstSong::kBreakBeats[1]);

    chorus(kChorus2, 98, 112, 119.5);

    // Outro, and the last chord.
    play.Gate(128);
    for (double b = 129; b <= 139; ++b)
        row(b);
    row(140);
}

} // namespace

hr::Result<SongScore> FirstSong::Compose() {
    SongScore score;
    score.title = "Sunny Roll";
    score.bpm = 120;
    score.beatsPerBar = 4;
    score.lengthBeats = kBars * 4.0 + 3.0; // the last chord rings for a bar and a half more
    struct Line {
        std::string_view tune;
        Section section;
        float velocity;
    } lines[] = {
        {kVerseTune, kVerse, 0.8f},   {kPreTune, kPre, 0.85f},       {kChorusTune, kChorus, 0.95f},
        {kVerseBTune, kVerseB, 0.8f}, {kChorusTune, kChorus2, 1.0f}, {kOutroTune, kOutro, 0.85f},
        {kEndTune, kEnd, 0.9f},
    };
    for (const Line &l : lines)
        if (hr::Status s = AddTune(score, l.tune, l.section.firstBar, l.velocity); !s)
            return s.GetError();
    AddMusic(score);
    AddPlayNotes(score);
    std::stable_sort(score.play.begin(), score.play.end(),
                     [](const PlayNote &a, const PlayNote &b) { return a.beat < b.beat; });
    // Play notes between the beats get a clap, so every item on the road has a sound to meet.
    double lastClap = -1;
    for (const PlayNote &n : score.play)
        if (n.beat != std::floor(n.beat) && n.beat != lastClap) {
            score.music.push_back({n.beat, 0.25, 0, 0.8f, Voice::Clap});
            lastClap = n.beat;
        }
    return score;
}
