/*
 * Turns the bytes of a MIDI file into an ordered JSON object with three parts, header, tracks and
 * notes. The bytes are read twice: the loaded file gives the header and the event counts, while
 * the note lists come from a note generator that is handed the raw bytes for each difficulty. The
 * first error from either ends the work, and no partial report is returned.
 */
#include "tools/songtools/ContentReport.h"

#include "songs/content/BinaryContentFile.h"
#include "songs/content/ContentNoteGenerator.h"

#include <fmt/format.h>
#include <string>

namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;

const char *FormatName(BinaryContentHelper::MidiFormat f) {
    switch (f) {
    case BinaryContentHelper::MidiFormat::SingleTrack:
        return "SingleTrack";
    case BinaryContentHelper::MidiFormat::MultiTrack:
        return "MultiTrack";
    case BinaryContentHelper::MidiFormat::MultiSong:
        return "MultiSong";
    }
    // A format value that no case names falls through to here.
    return "?";
}

// Each event lands in exactly one of meta, noteOn, noteOff, controller, programChange,
// otherChannel and other, so these seven add up to events. The tempo count is a subset of meta and
// must not be added again.
nlohmann::ordered_json TrackCounts(size_t index, const BinaryContentTrack &t) {
    size_t noteOn = 0, noteOff = 0, controller = 0, program = 0, otherChannel = 0, tempo = 0, meta = 0, system = 0;
    for (const BinaryContentEvent *e : t.midiEvents) {
        if (e->midiMetaEvent == MetaKind::Tempo)
            ++tempo;
        // The meta kind is tested before the channel kind, so a meta event is not taken for an
        // "other" one.
        if (e->midiMetaEvent != MetaKind::None)
            ++meta;
        else if (e->midiChannelEvent == ChannelKind::Note_On)
            ++noteOn;
        else if (e->midiChannelEvent == ChannelKind::Note_Off)
            ++noteOff;
        else if (e->midiChannelEvent == ChannelKind::Controller)
            ++controller;
        else if (e->midiChannelEvent == ChannelKind::Program_Change)
            ++program;
        else if (e->midiChannelEvent == ChannelKind::None)
            ++system; // system-exclusive, system messages and meta events of unlisted types
        else
            ++otherChannel;
    }
    return {{"index", index},
            {"name", t.trackName},
            {"events", t.midiEvents.size()},
            {"notesPlayed", t.notesPlayed},
            {"noteOn", noteOn},
            {"noteOff", noteOff},
            {"controller", controller},
            {"programChange", program},
            {"otherChannel", otherChannel},
            {"meta", meta},
            {"tempo", tempo},
            {"other", system},
            {"ticks", t.totalTime}};
}

// The float's shortest decimal form, so the report reads 3 and not 3.000000238418579.
double Shortest(float value) { return std::stod(fmt::format("{}", value)); }

} // namespace

hr::Result<nlohmann::ordered_json> ContentReport::Describe(std::span<const uint8_t> midi) {
    hr::Result<BinaryContentFile> file = BinaryContentFile::Load(midi);
    if (!file)
        return file.GetError();
    const BinaryContentHeader &h = file->MidiHeader();
    std::vector<BinaryContentEvent *> tempos = file->getAllMidiEventsofType(ChannelKind::None, MetaKind::Tempo, true);
    // The first tempo event in the list sets the reported tempo; a file with none falls back to
    // the reader's own MPQN. The bpm below is a whole-number division that drops the fraction:
    // 500000 gives 120, 700000 gives 85.
    const uint32_t mpqn =
        tempos.empty() ? file->MPQN : static_cast<uint32_t>(std::get<int32_t>(tempos[0]->Parameters[0]));

    nlohmann::ordered_json report;
    report["header"] = {
        {"format", FormatName(h.MidiFormat)},
        {"tracks", file->tracks.size()},
        {"ticksPerQuarterNote", h.deltaTicksPerQuarterNote},
        {"timeFormat",
         h.TimeFormat == BinaryContentHelper::MidiTimeFormat::TicksPerBeat ? "TicksPerBeat" : "FamesPerSecond"},
        {"microsecondsPerQuarterNote", mpqn},
        {"bpm", 60000000u / mpqn},
        {"tempoChanges", tempos.size()},
    };
    nlohmann::ordered_json tracks = nlohmann::ordered_json::array();
    for (size_t i = 0; i < file->tracks.size(); ++i)
        tracks.push_back(TrackCounts(i, file->tracks[i]));
    report["tracks"] = std::move(tracks);

    nlohmann::ordered_json notes;
    const std::pair<const char *, Difficulty> lists[] = {
        {"Easy", Difficulty::Easy}, {"Normal", Difficulty::Normal}, {"Advanced", Difficulty::Advanced}};
    for (const auto &[name, difficulty] : lists) {
        // Made an array explicitly, so a difficulty without notes reads [] and not null.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // A new generator for each difficulty, so nothing held in one carries over to the next.
        ContentNoteGenerator generator;
        hr::Status s = generator.GenerateNotes(
            midi, difficulty, nullptr,
            [&](std::vector<NoteData> generated) {
                for (const NoteData &n : generated)
                    list.push_back(
                        {{"time", Shortest(n.timeAppear)}, {"note", n.nodeID}, {"duration", Shortest(n.duration)}});
            },
            nullptr);
        if (!s)
            return s.GetError();
        // The callback appends to the list by reference, so the list may be moved only after
        // GenerateNotes has returned.
        notes[name] = std::move(list);
    }
    report["notes"] = std::move(notes);
    return report;
}
