/*
 * Composes a complete song score from a style's tempo, key, progression, density and seed. A
 * Composer works on one score in a fixed order: first the lead tune, then the band, then the play
 * notes, whose lanes are read back from the lead notes already in the score. Sorting the play
 * notes and adding claps comes last. Every section has a fixed place in bars, so songs differ in
 * sound and note density but share one layout. Chance comes only from a seeded generator, which
 * makes the result repeatable.
 */
#include "tools/songtools/CatalogueSong.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// Content bands of a run, as in the first song: Easy lanes 72-74 (+75 in a troll gate), marker
// 76; Normal lanes 84-86, marker 88; Advanced lanes 96-98, marker 100.
constexpr uint8_t kEasyLane = 72, kEasyMarker = 76;
// Each band is a base note plus a lane from 0 to 2, so Normal lane 2 is 86. The marker shares the
// beat of a lane note or stands alone.
constexpr uint8_t kNormalLane = 84, kNormalMarker = 88;
constexpr uint8_t kAdvancedLane = 96, kAdvancedMarker = 100;

// Bars of every catalogue song (0-based), by section.
struct Section {
    int firstBar;
    int bars;
    [[nodiscard]] double FirstBeat() const { return firstBar * 4.0; }
    [[nodiscard]] double EndBeat() const { return (firstBar + bars) * 4.0; }
    // The end bar is excluded, so a bar on a border belongs to the later section only: bar 8 is
    // chorus, not build-up.
    [[nodiscard]] bool Holds(int bar) const { return bar >= firstBar && bar < firstBar + bars; }
};
// The sections must join without gaps, each starting where the one before ends: 0+2, 2+4, 6+2,
// 8+8, 16+4, 20+8, 28+1. The total must equal kBars.
constexpr Section kIntro{0, 2}, kVerse{2, 4}, kPre{6, 2}, kChorus{8, 8}, kBridge{16, 4}, kChorus2{20, 8}, kEnd{28, 1};
constexpr int kBars = 29;
// The road jumps where each chorus starts; no play note lies nearer than two beats (0.75 s at
// up to 160 beats per minute).
constexpr double kBreakBeats[2] = {kChorus.firstBar * 4.0, kChorus2.firstBar * 4.0};

// Semitones above the tonic for each of the seven scale steps.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// The four numbers that close each entry are the progression, as scale degrees counted from 0 for
// the tonic. Changing a seed changes that song's tune, and with it the lanes of its play notes.
constexpr std::array<CatalogueSong::Style, 5> kStyles = {{
    {"morning_run", "Morning Run", 100, 2, false, 1, false, 11, {0, 4, 5, 3}},
    {"city_lights", "City Lights", 124, 9, true, 2, true, 23, {0, 5, 2, 6}},
    {"ocean_drive", "Ocean Drive", 108, 7, false, 2, false, 37, {0, 3, 1, 4}},
    {"neon_nights", "Neon Nights", 140, 4, true, 3, true, 41, {0, 3, 6, 4}},
    {"starfall", "Starfall", 150, 5, false, 3, true, 53, {5, 3, 0, 4}},
}};

// A small fixed generator, so a style always gives the same tune on every machine.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Gives 0 to n-1; n must be above zero. The upper bits are used because the low bits of such a
    // generator repeat after short cycles. Each call moves the state on, so adding or removing one
    // anywhere changes every later choice in the tune.
    int Below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state_;
};

// Builds one score and is then spent, because Compose moves the score out. It keeps a reference to
// the style, which must outlive it.
class Composer {
public:
    explicit Composer(const CatalogueSong::Style &style)
        : style_(style), scale_(style.minor ? kMinor : kMajor), dice_(style.seed) {}

    SongScore Compose() {
        score_.title = std::string(style_.title);
        score_.bpm = style_.bpm;
        score_.beatsPerBar = 4;
        // 29 bars give 116 beats, and with the two extra the length is 118.
        score_.lengthBeats = kBars * 4.0 + 2.0; // the last chord rings on
        AddTune();
        AddBand();
        AddPlayNotes();
        // AddPlayNotes writes a chorus in several passes, so its beats are out of order. The
        // stable sort keeps notes of one beat in the order they were added, a lane before its
        // marker.
        std::stable_sort(score_.play.begin(), score_.play.end(),
                         [](const PlayNote &a, const PlayNote &b) { return a.beat < b.beat; });
        // Play notes between the beats get a clap, so every item on the road has a sound to meet.
        double lastClap = -1;
        // Sorting has put equal beats side by side, so comparing with the last clap is enough to
        // give a gate or a marked note a single clap. The exact comparisons hold because play
        // beats are multiples of 0.5, which a double stores exactly.
        for (const PlayNote &n : score_.play)
            if (n.beat != std::floor(n.beat) && n.beat != lastClap) {
                score_.music.push_back({n.beat, 0.25, 0, 0.8f, Voice::Clap});
                lastClap = n.beat;
            }
        return std::move(score_);
    }

private:
    // The chord (a scale degree) of a bar: the progression, two bars a chord in the bridge.
    [[nodiscard]] int DegreeOf(int bar) const {
        // The song has to end on the tonic. Without this case bar 28 would take the first chord of
        // the progression, which in "starfall" is degree 5.
        if (bar == kEnd.firstBar)
            return 0;
        // Bridge bars 16 to 19 give steps 2, 2, 3, 3, the second half of the progression at half
        // speed.
        const int step = kBridge.Holds(bar) ? (bar - kBridge.firstBar) / 2 + 2 : bar % 4;
        return style_.progression[step % 4];
    }
    // A scale step (0 = the tonic of the tune's octave) as a note number.
    [[nodiscard]] int PitchOfStep(int step) const {
        // Higher keys drop an octave, which keeps the tonic between 56 and 67 for keys 0 to 11.
        const int tonic = style_.key <= 7 ? 60 + style_.key : 48 + style_.key;
        // Each seven steps add an octave: step 9 in major is 12 + 4 = 16 semitones above the
        // tonic. Steps must not be negative, or the remainder would index outside the scale.
        return tonic + 12 * (step / 7) + scale_[static_cast<size_t>(step % 7)];
    }
    // Stacks every other scale step into a triad, carrying into the next octave where needed:
    // degree 5 takes steps 5, 7 and 9, in major 9, 12 and 16 semitones above the base.
    [[nodiscard]] std::vector<int> ChordTones(int degree) const {
        const int base = style_.key < 7 ? 60 + style_.key : 48 + style_.key;
        std::vector<int> tones;
        for (int k = 0; k < 3; ++k) {
            const int d = degree + 2 * k;
            tones.push_back(base + 12 * (d / 7) + scale_[static_cast<size_t>(d % 7)]);
        }
        return tones;
    }
    // Folds the root into the octave 36 to 47: key 9 in minor at degree 5 gives 36 + 9 + 8 = 53,
    // which becomes 41.
    [[nodiscard]] int BassRoot(int degree) const {
        int root = 36 + style_.key + scale_[static_cast<size_t>(degree % 7)];
        return root > 47 ? root - 12 : root;
    }
    // Compares modulo 7, so a chord tone counts in whatever octave it lies.
    [[nodiscard]] bool IsChordStep(int step, int degree) const {
        const int s = step % 7;
        return s == degree % 7 || s == (degree + 2) % 7 || s == (degree + 4) % 7;
    }

    void AddTune() {
        // Each pattern must add up to four beats, or the bar's notes would run into the next bar
        // or stop short.
        static constexpr std::array<std::initializer_list<double>, 7> kRhythms = {{
            {1, 1, 1, 1},
            {0.5, 0.5, 1, 1, 1},
            {1, 0.5, 0.5, 1, 1},
            {1.5, 0.5, 1, 1},
            {0.5, 0.5, 0.5, 0.5, 1, 1},
            {2, 1, 1},
            {1, 1, 2},
        }};
        // Carried from bar to bar, so the melody moves on from its last note instead of starting
        // afresh. Step 6 lies just below the upper tonic, step 7.
        int step = 6;
        for (int bar = kVerse.firstBar; bar < kEnd.firstBar; ++bar) {
            const bool chorus = kChorus.Holds(bar) || kChorus2.Holds(bar);
            const bool bridge = kBridge.Holds(bar);
            // Choruses sit two steps higher than the rest, 4 to 12 against 2 to 10.
            const int low = chorus ? 4 : 2, high = chorus ? 12 : 10;
            const int degree = DegreeOf(bar);
            // Every fourth bar closes a phrase. Its rhythm fills only 3.5 beats, which leaves half
            // a beat to breathe, and draws nothing from the dice.
            const bool phraseEnd = bar % 4 == 3;
            std::vector<double> rhythm;
            if (phraseEnd)
                rhythm = {1, 1, 1.5};
            else if (bridge)
                rhythm = {2, 2};
            else
                rhythm = kRhythms[static_cast<size_t>(dice_.Below(static_cast<int>(kRhythms.size())))];
            double beat = bar * 4.0;
            for (double length : rhythm) {
                const bool strong = std::fmod(beat, 2.0) == 0.0;
                if (strong) {
                    // The nearest chord tone, up or down as the dice say.
                    const int dir = dice_.Below(2) == 0 ? 1 : -1;
                    // Tries the current step first, then moves outward to three steps away. At
                    // step 6 with degree 0, whose steps are 0, 2 and 4 in any octave, 6 fails and
                    // 7 fits, one step up. If nothing fits, the old step is played again.
                    for (int offset : {0, dir, -dir, 2 * dir, -2 * dir, 3 * dir, -3 * dir})
                        if (int s = step + offset; s >= low && s <= high && IsChordStep(s, degree)) {
                            step = s;
                            break;
                        }
                } else {
                    // Single steps are listed twice, so they come up twice as often as skips. The
                    // clamp holds the tune in its range.
                    static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2};
                    step = std::clamp(step + kMoves[dice_.Below(6)], low, high);
                }
                // Sounding for nine tenths of the length separates repeated notes. TuneAt adds 0.1
                // beat to bridge that gap, so the two values belong together.
                score_.music.push_back(
                    {beat, length * 0.9, PitchOfStep(step), chorus ? 0.95f : 0.8f, Voice::Lead});
                beat += length;
            }
        }
        // The last note: the tonic, held.
        score_.music.push_back({kEnd.FirstBeat(), 4, PitchOfStep(7), 0.9f, Voice::Lead});
    }

    void AddBand() {
        auto add = [&](double beat, double len, int pitch, float vel, Voice v) {
            score_.music.push_back({beat, len, pitch, vel, v});
        };
        for (int bar = 0; bar < kBars; ++bar) {
            const double b0 = bar * 4.0;
            const int degree = DegreeOf(bar);
            const bool chorus = kChorus.Holds(bar) || kChorus2.Holds(bar);
            // The final bar is one held hit of kick, crash, bass and pad. The continue keeps the
            // regular pattern out of it.
            if (bar == kEnd.firstBar) {
                add(b0, 4, 0, 1.0f, Voice::Kick);
                add(b0, 4, 0, 0.9f, Voice::Crash);
                add(b0, 4, BassRoot(degree), 0.9f, Voice::Bass);
                for (int p : ChordTones(degree))
                    add(b0, 4, p, 0.6f, Voice::Pad);
                continue;
            }
            for (int beat = 0; beat < 4; ++beat) {
                const bool kick = chorus || style_.fourOnTheFloor || kPre.Holds(bar) || beat % 2 == 0;
                if (kick)
                    add(b0 + beat, 0.5, 0, 1.0f, Voice::Kick);
                // The second and fourth beats, except in the opening bar.
                if (beat % 2 == 1 && bar > 0)
                    add(b0 + beat, 0.5, 0, 0.85f, Voice::Snare);
                add(b0 + beat, 0.25, 0, 0.5f, Voice::ClosedHat);
                if (chorus || style_.fourOnTheFloor)
                    add(b0 + beat + 0.5, 0.5, 0, 0.45f, Voice::OpenHat);
                else
                    add(b0 + beat + 0.5, 0.25, 0, 0.35f, Voice::ClosedHat);
            }
            // Snare fill in bars 7 and 19, the last before each chorus: seven sixteenths from the
            // third beat, rising in velocity from 0.4 to 0.82.
            if (bar == kPre.firstBar + 1 || bar == kBridge.firstBar + kBridge.bars - 1)
                for (int i = 0; i < 7; ++i)
                    add(b0 + 2 + i * 0.25, 0.25, 0, 0.4f + 0.07f * i, Voice::Snare);
            if (bar == kVerse.firstBar || bar == kChorus.firstBar || bar == kBridge.firstBar ||
                bar == kChorus2.firstBar)
                add(b0, 4, 0, 0.8f, Voice::Crash);
            // Bass: eighths on the root in the brighter songs, quarters with octaves in the minor ones.
            if (style_.minor)
                for (int i = 0; i < 4; ++i)
                    add(b0 + i, 0.9, BassRoot(degree) + (i % 2 == 1 ? 12 : 0), 0.9f, Voice::Bass);
            else
                for (int i = 0; i < 8; ++i)
                    add(b0 + i * 0.5, 0.45, BassRoot(degree) + ((chorus && i % 2 == 1) ? 12 : 0),
                        i % 2 == 0 ? 0.9f : 0.7f, Voice::Bass);
            // Off-beat chords start with the second bar, so the first has drums and bass alone.
            if (bar > 0)
                for (int i = 0; i < 4; ++i)
                    for (int p : ChordTones(degree))
                        add(b0 + i + 0.5, 0.3, p, 0.45f, Voice::Chord);
            if (chorus || kPre.Holds(bar) || kBridge.Holds(bar))
                for (int p : ChordTones(degree))
                    add(b0, 4, p + 12, 0.3f, Voice::Pad);
        }
    }

    // The lead's scale step sounding at a beat, or -1 in a rest.
    [[nodiscard]] int TuneAt(double beat) const {
        // The value returned is a note number, as LaneAt needs. The loop runs on after a match, so
        // the later note wins where the added 0.1 makes two overlap: a half-beat note reaches
        // 0.55, past the start of the next.
        int pitch = -1;
        for (const ScoreNote &n : score_.music)
            if (n.voice == Voice::Lead && n.beat <= beat + 1e-9 && beat < n.beat + n.lengthBeats + 0.1)
                pitch = n.pitch;
        return pitch;
    }
    // Lanes follow the tune: the low third of its range left, the high third right.
    [[nodiscard]] int LaneAt(double beat) {
        // Steps below 6 go left, 6 to 8 to the middle, 9 and up right. In a rest the lane of the
        // previous call is kept, so the result can depend on the order of calls.
        const int pitch = TuneAt(beat);
        if (pitch >= 0)
            lane_ = pitch < PitchOfStep(6) ? 0 : pitch < PitchOfStep(9) ? 1 : 2;
        return lane_;
    }
    // Lanes 0, 1 and 2 add up to 3, so two different lanes leave the third: 0 and 2 give 1. If
    // both are the same, turn picks one of the other two: from lane 1, an even turn gives 2 and an
    // odd one 0.
    static int FreeLane(int before, int after, int turn) {
        if (before != after)
            return 3 - before - after;
        return (before + 1 + turn % 2) % 3;
    }

    // Notes of one call share a beat but are stored as separate play notes.
    void Add(double beat, std::initializer_list<uint8_t> notes) {
        for (uint8_t n : notes)
            score_.play.push_back({beat, n});
    }
    void Row(double beat) { Add(beat, {static_cast<uint8_t>(kEasyLane + LaneAt(beat))}); }
    void Gold(double beat) { Add(beat, {static_cast<uint8_t>(kEasyLane + LaneAt(beat)), kEasyMarker}); }
    void Gate(double beat) { Add(beat, {kEasyLane, kEasyLane + 1, kEasyLane + 2}); }
    void TrollGate(double beat) { Add(beat, {kEasyLane, kEasyLane + 1, kEasyLane + 2, kEasyLane + 3}); }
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
    // Looks half a beat to each side and takes a lane that neither neighbour uses, so the decoy
    // stays off the tune's own path.
    void DecoyBetween(double beat, int turn) {
        const int before = LaneAt(beat - 0.5), after = LaneAt(beat + 0.5);
        Decoy(beat, FreeLane(before, after, turn), false);
    }

    // Rows of a calm stretch from `from` to `last` (both included): every other beat at density
    // 1, every beat above; gold on the second beat of every other bar.
    void Rows(double from, double last) {
        // The verse begins at beat 8, so the gold beats there are 13 and 21. Gold is tested first
        // and appears at every density. The small tolerance keeps the last beat in.
        for (double b = from; b <= last + 1e-9; ++b) {
            if (std::fmod(b, 8.0) == 5.0)
                Gold(b);
            else if (style_.density > 1 || std::fmod(b - from, 2.0) == 0.0)
                Row(b);
        }
    }

    // Lays the gate and the rows on whole beats first, then fills the half beats between them. The
    // first chorus spans beats 32 to 64, with its gate at 34, rows from 35 to 63, the troll gate
    // in place of the row at 48 and the lone marker at 55.5.
    void Chorus(const Section &s, double gateBeat, double trollBeat, double boxBeat) {
        Gate(gateBeat);
        for (double b = gateBeat + 1; b < s.EndBeat(); ++b)
            if (b == trollBeat)
                TrollGate(b);
            else
                Row(b);
        for (int i = 0; i < s.bars; ++i) {
            const double b0 = s.FirstBeat() + i * 4.0;
            // In the first bar 32.5 is not past the gate at 34, so both of its decoys are left out
            // and the stretch around the jump stays clear.
            if (b0 + 0.5 > gateBeat)
                for (double offset : {0.5, 2.5})
                    DecoyBetween(b0 + offset, i);
            // Bar 0 is skipped here too. After it even bars get gold, bars 3 and 7 a moving decoy
            // in the lane of the row before, and bars 1 and 5 an extra in the lane of the row
            // after, moving only in bar 5.
            if (b0 + 1.5 > gateBeat + 1) {
                if (i % 2 == 0)
                    Gold(b0 + 1.5);
                else if (i % 4 == 3)
                    Decoy(b0 + 1.5, LaneAt(b0 + 1), true);
                else
                    Extra(b0 + 1.5, LaneAt(b0 + 2), i == 5);
            }
            // The busiest songs put a row between the last two beats of every other bar too.
            if (style_.density >= 3 && i % 2 == 0 && b0 + 3.5 < s.EndBeat() - 1)
                Row(b0 + 3.5);
        }
        Add(boxBeat, {kAdvancedMarker});
    }

    // Goes through the song from front to back, because LaneAt remembers its last lane.
    void AddPlayNotes() {
        // Intro: two rows in the middle lane to start gently.
        lane_ = 1;
        // The tune starts only at beat 8, so these rows name their lane directly.
        Add(4, {kEasyLane + 1});
        Add(6, {kEasyLane + 1});
        // Verse.
        Gate(kVerse.FirstBeat());
        Rows(kVerse.FirstBeat() + 1, kVerse.EndBeat() - 1);
        Add(kVerse.FirstBeat() + 2.5, {kAdvancedMarker});
        // Build-up: a row on every beat, the last one two beats before the jump.
        for (double b = kPre.FirstBeat(); b <= kBreakBeats[0] - 2; ++b)
            Row(b);
        // Half-beat rows at 24.5, 26.5 and 28.5; the bound keeps them out of the two beats before
        // the jump.
        if (style_.density >= 3)
            for (double b = kPre.FirstBeat() + 0.5; b < kBreakBeats[0] - 2; b += 2)
                Row(b);
        // A marker without a lane note stands on the jump itself. The last row is at beat 30 and
        // the next gate at 34, two beats to either side.
        Add(kBreakBeats[0], {kEasyMarker});
        Chorus(kChorus, kBreakBeats[0] + 2, kChorus.FirstBeat() + 16, kChorus.FirstBeat() + 23.5);
        // Bridge.
        Gate(kBridge.FirstBeat());
        Rows(kBridge.FirstBeat() + 1, kBreakBeats[1] - 2);
        // Decoys at 68.5, 70.5, 72.5 and 74.5, between the rows of the bridge.
        if (style_.density >= 2)
            for (double b = kBridge.FirstBeat() + 4.5; b < kBreakBeats[1] - 4; b += 2)
                DecoyBetween(b, static_cast<int>(b));
        Add(kBreakBeats[1], {kEasyMarker});
        Chorus(kChorus2, kBreakBeats[1] + 2, kChorus2.FirstBeat() + 16, kChorus2.FirstBeat() + 23.5);
        // The last chord.
        Gate(kEnd.FirstBeat());
        Row(kEnd.FirstBeat() + 2);
    }

    const CatalogueSong::Style &style_;
    const std::array<int, 7> &scale_;
    Dice dice_;
    SongScore score_;
    // The lane last returned by LaneAt, starting in the middle.
    int lane_ = 1;
};

} // namespace

// The span points at a table that lives as long as the program, so callers may keep it.
std::span<const CatalogueSong::Style> CatalogueSong::Styles() { return kStyles; }

// The stem must match exactly; an unknown one gives null, which the caller has to test.
const CatalogueSong::Style *CatalogueSong::Find(std::string_view stem) {
    for (const Style &s : kStyles)
        if (s.stem == stem)
            return &s;
    return nullptr;
}

hr::Result<SongScore> CatalogueSong::Compose(const Style &style) {
    if (style.bpm <= 0 || style.bpm > 160)
        return hr::MakeError("CatalogueSong: '{}' has a tempo of {} beats per minute; 1 to 160 keep the breaks clear",
                             style.stem, style.bpm);
    if (style.density < 1 || style.density > 3)
        return hr::MakeError("CatalogueSong: '{}' has note density {}; 1 to 3 are known", style.stem, style.density);
    return Composer(style).Compose();
}
