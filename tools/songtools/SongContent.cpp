/*
 * Turns a score into the bytes of a MIDI file: one track carries title, tempo and metre, the other
 * the play notes.
 */
#include "tools/songtools/SongContent.h"

#include "tools/songtools/MidiWriter.h"

#include <cmath>

std::vector<uint8_t> SongContent::ToMidi(const SongScore &score) {
    MidiWriter writer(kTicksPerQuarter);
    // MIDI tempo is microseconds per quarter note: 120 bpm gives 500000.
    const uint32_t mpqn = static_cast<uint32_t>(std::lround(60000000.0 / score.bpm));
    writer.AddTrack().Name(0, score.title).Tempo(0, mpqn).TimeSignature(0, static_cast<uint8_t>(score.beatsPerBar), 2);
    MidiWriter::Track &play = writer.AddTrack();
    play.Name(0, "play");
    for (const PlayNote &n : score.play) {
        const uint32_t tick = static_cast<uint32_t>(std::lround(n.beat * kTicksPerQuarter));
        play.Note(tick, kPlayNoteTicks, 0, n.note, 100);
    }
    return writer.Write();
}
