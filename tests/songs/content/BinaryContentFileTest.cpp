/*
 * Builds MIDI files byte by byte with the `smf` helpers, loads them, and checks either the tracks
 * and events that come out or the cause given for a refusal. A load turns each track chunk into a
 * list of event pointers, with ticks counted from the track's start, plus summaries such as notes
 * played, programs and the last lyric. Combining merges the tracks into one tick-ordered list that
 * shares those event objects and writes the distance from the previous combined event into
 * `sampleTime`. `CombinedTrack` does this on first request, and the lookups then read the combined
 * list unless told otherwise, so their order can change.
 */
#include "songs/content/BinaryContentFile.h"

#include "platform/engine/Log.h"
#include "tests/songs/content/SmfBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using smf::Bytes;
using smf::Cat;
using smf::kEndOfTrack;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

// For files that must load. A failure is recorded with its message, but the test goes on, because
// EXPECT does not stop it and an ASSERT cannot be used in a function that returns a value.
BinaryContentFile LoadOk(const Bytes &bytes) {
    hr::Result<BinaryContentFile> file = BinaryContentFile::Load(bytes);
    EXPECT_TRUE(file) << file.ErrorMessage();
    // Taking the value of a failed result is avoided by handing back a minimal file with one track
    // that holds just an end of track. Callers can then index `tracks[0]` and its first event,
    // though later indexes may still be out of range.
    if (!file)
        return BinaryContentFile::Load(smf::File({kEndOfTrack})).Value();
    return std::move(file).Value();
}

// `std::get` throws when the slot holds another type, so each use also checks that the reader
// stored an int32_t there.
int32_t IntAt(const BinaryContentEvent &e, size_t slot) { return std::get<int32_t>(e.Parameters[slot]); }
// Copies the view into a string, so the result does not depend on the file staying alive.
std::string TextAt(const BinaryContentEvent &e, size_t slot) {
    return std::string(std::get<std::string_view>(e.Parameters[slot]));
}

} // namespace

// The division's top bit selects the time format and is cleared before the ticks are stored:
// 0x81E0 is 0x8000 plus 0x01E0, which leaves 480. An unknown format number does not refuse the
// file.
TEST(BinaryContentFile, HeaderFieldsAsRead) {
    struct Case {
        const char *name;
        uint16_t format, division;
        BinaryContentHelper::MidiFormat midiFormat;
        BinaryContentHelper::MidiTimeFormat timeFormat;
        int32_t ticks;
    } cases[] = {
        {"format 0", 0, 96, BinaryContentHelper::MidiFormat::SingleTrack,
         BinaryContentHelper::MidiTimeFormat::TicksPerBeat, 96},
        {"format 1", 1, 480, BinaryContentHelper::MidiFormat::MultiTrack,
         BinaryContentHelper::MidiTimeFormat::TicksPerBeat, 480},
        {"format 2", 2, 480, BinaryContentHelper::MidiFormat::MultiSong,
         BinaryContentHelper::MidiTimeFormat::TicksPerBeat, 480},
        {"format 5 keeps the initial format", 5, 480, BinaryContentHelper::MidiFormat::SingleTrack,
         BinaryContentHelper::MidiTimeFormat::TicksPerBeat, 480},
        {"top bit of the division", 1, 0x81E0, BinaryContentHelper::MidiFormat::MultiTrack,
         BinaryContentHelper::MidiTimeFormat::FamesPerSecond, 480},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryContentFile file = LoadOk(smf::File({kEndOfTrack}, c.format, c.division));
        EXPECT_EQ(file.MidiHeader().MidiFormat, c.midiFormat);
        EXPECT_EQ(file.MidiHeader().TimeFormat, c.timeFormat);
        EXPECT_EQ(file.MidiHeader().deltaTicksPerQuarterNote, c.ticks);
        // No case has a tempo event, so these are the starting values, and they agree: 60,000,000
        // / 500,000 = 120.
        EXPECT_EQ(file.BPM, 120u);
        EXPECT_EQ(file.MPQN, 500000u);
    }
}

TEST(BinaryContentFile, RunningStatusVelocityZeroAndProgramLists) {
    // The deltas add up to ticks 0, 0x10, 0x20, 0x20 and 0x30; the remaining events have delta 0,
    // so the track ends at 0x30.
    Bytes body = {
        0x00, 0x91, 0x3C, 0x64, // note-on, channel 1
        0x10, 0x3E, 0x64,       // running status: another note-on
        0x10, 0x3C, 0x00,       // running status, velocity 0: a note-off that still counts as played
        0x00, 0xC5, 0x07,       // program change, channel 5
        0x10, 0x08,             // running status: one data byte per program change
        0x00, 0xC9, 0x05,       // channel 9 goes to the drum programs
        0x00, 0xC9, 0x05,       // listed once
        0x00, 0xC2, 0x07,       // 7 is already listed
        0x00, 0xFF, 0x2F, 0x00,
    };
    BinaryContentFile file = LoadOk(smf::File({body}));
    ASSERT_EQ(file.tracks.size(), 1u);
    const BinaryContentTrack &t = file.tracks[0];
    ASSERT_EQ(t.midiEvents.size(), 9u);
    // Two note-ons with a velocity, plus the velocity-0 one that is stored as a note-off.
    EXPECT_EQ(t.notesPlayed, 3u);
    // Program 0 heads both lists although no message selects it; the others follow in the order
    // they first appear, whichever channel asked for them.
    EXPECT_EQ(t.programs, (std::vector<uint8_t>{0, 7, 8}));
    EXPECT_EQ(t.drumPrograms, (std::vector<uint8_t>{0, 5}));

    const BinaryContentEvent &on2 = *t.midiEvents[1];
    EXPECT_EQ(on2.midiChannelEvent, Channel::Note_On);
    EXPECT_EQ(on2.channel, 1);
    EXPECT_EQ(on2.parameter1, 0x3E);
    EXPECT_EQ(on2.parameter2, 0x64);
    // For a note, slot 0 is the channel and slots 1 and 2 repeat the two data bytes held in
    // `parameter1` and `parameter2`.
    EXPECT_EQ(IntAt(on2, 0), 1);
    EXPECT_EQ(IntAt(on2, 1), 0x3E);
    EXPECT_EQ(IntAt(on2, 2), 0x64);
    EXPECT_EQ(on2.deltaTimeFromStart, 0x10u);

    const BinaryContentEvent &off = *t.midiEvents[2];
    EXPECT_EQ(off.midiChannelEvent, Channel::Note_Off);
    EXPECT_EQ(off.parameter1, 0x3C);
    EXPECT_EQ(off.deltaTimeFromStart, 0x20u);
    EXPECT_TRUE(off.isChannelEvent());

    // Index 4 is the program change that came without a status byte. Had the reader taken two data
    // bytes for it, the next delta time would have been swallowed and the rest of the track
    // misread.
    const BinaryContentEvent &program = *t.midiEvents[4];
    EXPECT_EQ(program.midiChannelEvent, Channel::Program_Change);
    EXPECT_EQ(program.channel, 5);
    EXPECT_EQ(program.parameter1, 8);
    EXPECT_EQ(IntAt(program, 1), 8);
    EXPECT_EQ(t.totalTime, 0x30u);
}

// The high half of the status byte picks the kind and the low half the channel, which is 2
// throughout. Program change and channel aftertouch carry one data byte, so their `parameter2`
// stays 0.
TEST(BinaryContentFile, ChannelMessageKinds) {
    struct Case {
        const char *name;
        Bytes message;
        Channel kind;
        uint8_t p1, p2;
    } cases[] = {
        {"note-off", {0x82, 0x40, 0x20}, Channel::Note_Off, 0x40, 0x20},
        {"note-on", {0x92, 0x40, 0x20}, Channel::Note_On, 0x40, 0x20},
        {"note aftertouch", {0xA2, 0x40, 0x20}, Channel::Note_Aftertouch, 0x40, 0x20},
        {"controller", {0xB2, 0x07, 0x64}, Channel::Controller, 0x07, 0x64},
        {"program change", {0xC2, 0x11}, Channel::Program_Change, 0x11, 0},
        {"channel aftertouch", {0xD2, 0x33}, Channel::Channel_Aftertouch, 0x33, 0},
        {"pitch bend", {0xE2, 0x00, 0x60}, Channel::Pitch_Bend, 0x00, 0x60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The end of track after the message would be misread if too many or too few data bytes
        // were taken.
        BinaryContentFile file = LoadOk(smf::File({Cat({{0x00}, c.message, kEndOfTrack})}));
        const BinaryContentEvent &e = *file.tracks[0].midiEvents[0];
        EXPECT_EQ(e.midiChannelEvent, c.kind);
        EXPECT_EQ(e.midiMetaEvent, Meta::None);
        EXPECT_EQ(e.channel, 2);
        EXPECT_EQ(e.parameter1, c.p1);
        EXPECT_EQ(e.parameter2, c.p2);
        EXPECT_EQ(IntAt(e, 0), 2);
    }
}

// The two 7-bit halves form a 14-bit number, centred on 8192 and divided by 8192. For 0x00, 0x60
// that is 96 * 128 = 12288, and (12288 - 8192) / 8192 = 0.5. The top value stays just below 1,
// because 16383 - 8192 is 8191.
TEST(BinaryContentFile, PitchBendValue) {
    struct Case {
        uint8_t lsb, msb;
        double bend;
    } cases[] = {{0x00, 0x40, 0.0}, {0x00, 0x00, -1.0}, {0x7F, 0x7F, 8191.0 / 8192.0}, {0x00, 0x60, 0.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bend);
        BinaryContentFile file = LoadOk(smf::File({Cat({{0x00, 0xE0, c.lsb, c.msb}, kEndOfTrack})}));
        EXPECT_DOUBLE_EQ(std::get<double>(file.tracks[0].midiEvents[0]->Parameters[1]), c.bend);
    }
}

// Every row is stepped over by its own length byte, including a type the reader has no kind for,
// so an unlisted event is kept with kind None and does not refuse the file.
TEST(BinaryContentFile, EveryMetaKind) {
    struct Case {
        const char *name;
        Bytes event; // after the delta time
        Meta kind;
    } cases[] = {
        {"sequence number", {0xFF, 0x00, 0x02, 0x00, 0x07}, Meta::Sequence_Number},
        {"text", {0xFF, 0x01, 0x02, 'h', 'i'}, Meta::Text_Event},
        {"copyright", {0xFF, 0x02, 0x02, 'h', 'i'}, Meta::Copyright_Notice},
        {"track name", {0xFF, 0x03, 0x02, 'h', 'i'}, Meta::Sequence_Or_Track_Name},
        {"instrument", {0xFF, 0x04, 0x02, 'h', 'i'}, Meta::Instrument_Name},
        {"lyric", {0xFF, 0x05, 0x02, 'h', 'i'}, Meta::Lyric_Text},
        {"marker", {0xFF, 0x06, 0x02, 'h', 'i'}, Meta::Marker_Text},
        {"cue point", {0xFF, 0x07, 0x02, 'h', 'i'}, Meta::Cue_Point},
        {"channel prefix", {0xFF, 0x20, 0x01, 0x05}, Meta::Midi_Channel_Prefix_Assignment},
        {"end of track", {0xFF, 0x2F, 0x00}, Meta::End_of_Track},
        {"tempo", {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, Meta::Tempo},
        {"SMPTE offset", {0xFF, 0x54, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05}, Meta::Smpte_Offset},
        {"time signature", {0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08}, Meta::Time_Signature},
        {"key signature", {0xFF, 0x59, 0x02, 0xFD, 0x01}, Meta::Key_Signature},
        {"sequencer specific", {0xFF, 0x7F, 0x03, 0x00, 0x00, 0x41}, Meta::Sequencer_Specific_Event},
        {"unlisted type", {0xFF, 0x21, 0x01, 0x00}, Meta::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A note-on after the meta event proves the reader stepped over exactly its bytes.
        BinaryContentFile file = LoadOk(smf::File({Cat({{0x00}, c.event, {0x05, 0x90, 0x48, 0x40}, kEndOfTrack})}));
        const BinaryContentTrack &t = file.tracks[0];
        ASSERT_EQ(t.midiEvents.size(), 3u);
        const BinaryContentEvent &e = *t.midiEvents[0];
        EXPECT_EQ(e.midiMetaEvent, c.kind);
        EXPECT_EQ(e.midiChannelEvent, Channel::None);
        // The unlisted type has neither a channel kind nor a meta kind, yet counts as a channel
        // event here. `isChannelEvent` thus says that no meta kind was set; check
        // `midiChannelEvent` as well before treating an event as a channel message.
        EXPECT_EQ(e.isChannelEvent(), c.kind == Meta::None);
        EXPECT_EQ(t.midiEvents[1]->midiChannelEvent, Channel::Note_On);
        EXPECT_EQ(t.midiEvents[1]->parameter1, 0x48);
        EXPECT_EQ(t.midiEvents[1]->deltaTimeFromStart, 5u);
    }
}

// Which slot holds what depends on the kind: the plain text event has its length in slot 0 and its
// text in slot 1, while the instrument name has its text in slot 0.
TEST(BinaryContentFile, MetaPayloads) {
    Bytes body = Cat({
        {0x00, 0xFF, 0x03, 0x05, 'F', 'i', 'r', 's', 't'},
        {0x00, 0xFF, 0x01, 0x04, 'n', 'o', 't', 'e'},
        {0x00, 0xFF, 0x03, 0x06, 'S', 'e', 'c', 'o', 'n', 'd'}, // replaces the first name
        {0x00, 0xFF, 0x05, 0x03, 'l', 'a', '!'},
        {0x00, 0xFF, 0x06, 0x06, 'V', 'e', 'r', 's', 'e', 0x31},
        {0x00, 0xFF, 0x04, 0x05, 'P', 'i', 'a', 'n', 'o'},
        {0x00, 0xFF, 0x20, 0x01, 0x09},
        {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
        {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08},
        {0x00, 0xFF, 0x54, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05},
        {0x00, 0xFF, 0x7F, 0x03, 0x00, 0x00, 0x41},
        {0x00, 0xFF, 0x05, 0x06, 0xC3, 0xA9, 't', 0xC3, 0xA9, '!'}, // UTF-8 text
        kEndOfTrack,
    });
    BinaryContentFile file = LoadOk(smf::File({body}));
    const BinaryContentTrack &t = file.tracks[0];
    ASSERT_EQ(t.midiEvents.size(), 13u);
    EXPECT_EQ(t.trackName, "Second");
    // The later lyric has replaced `la!`, as with the track name, and its UTF-8 bytes are kept
    // unchanged.
    EXPECT_EQ(t.lyricText, "\xC3\xA9t\xC3\xA9!");
    EXPECT_EQ(t.markerText, "Verse1");

    // `LoadOk` was given a temporary, gone by now, so the text views read below must point into
    // bytes that the loaded file keeps itself.
    const BinaryContentEvent &text = *t.midiEvents[1];
    EXPECT_EQ(text.parameter1, 4);
    EXPECT_EQ(IntAt(text, 0), 4);
    EXPECT_EQ(TextAt(text, 1), "note");
    EXPECT_EQ(TextAt(*t.midiEvents[5], 0), "Piano");

    const BinaryContentEvent &prefix = *t.midiEvents[6];
    // For a meta event `parameter1` is the payload length, here 1; the channel, 9, is in slot 1.
    EXPECT_EQ(prefix.parameter1, 1);
    EXPECT_EQ(IntAt(prefix, 1), 9);

    const BinaryContentEvent &tempo = *t.midiEvents[7];
    // Three bytes, highest first: 0x07A120 is 500000 microseconds per quarter note. Slot 4 keeps
    // the payload length.
    EXPECT_EQ(IntAt(tempo, 0), 500000);
    EXPECT_EQ(IntAt(tempo, 4), 3);

    const BinaryContentEvent &signature = *t.midiEvents[8];
    // The payload bytes go into slots 0 to 3 as they stand: 6, 3, 24 and 8.
    EXPECT_EQ(IntAt(signature, 0), 6);
    EXPECT_EQ(IntAt(signature, 3), 8);

    // At most four value slots from a longer SMPTE offset.
    const BinaryContentEvent &smpte = *t.midiEvents[9];
    EXPECT_EQ(IntAt(smpte, 3), 4);
    // The fifth payload byte is dropped and does not spill into slot 4, which other kinds use for
    // the length.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(smpte.Parameters[4]));

    const BinaryContentEvent &sequencer = *t.midiEvents[10];
    // The payload is a span with its own size, so its two leading zero bytes do not end it early.
    const auto bytes = std::get<std::span<const uint8_t>>(sequencer.Parameters[0]);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0x00, 0x00, 0x41}));
    EXPECT_EQ(IntAt(sequencer, 4), 3);
}

TEST(BinaryContentFile, MetaLengthsAreVariableLengthNumbers) {
    // 0x81 has the continue bit set and gives 1, then 1 * 128 + 0x48 (72) = 200. A reader that
    // took the length as a single byte would stop too early and read lyric letters as events.
    const std::string lyric(200, 'x'); // 200 = 0x81 0x48 as a variable-length number
    Bytes body = {0x00, 0xFF, 0x05, 0x81, 0x48};
    body.insert(body.end(), lyric.begin(), lyric.end());
    body = Cat({body, {0x00, 0xFF, 0x01, 0x00}, {0x00, 0x90, 0x48, 0x40}, kEndOfTrack});
    BinaryContentFile file = LoadOk(smf::File({body}));
    const BinaryContentTrack &t = file.tracks[0];
    ASSERT_EQ(t.midiEvents.size(), 4u);
    EXPECT_EQ(t.lyricText, lyric);
    EXPECT_EQ(TextAt(*t.midiEvents[1], 1), ""); // an empty text is fine too
    // The note-on is found right after the empty text, so a length of 0 takes no payload bytes.
    EXPECT_EQ(t.midiEvents[2]->midiChannelEvent, Channel::Note_On);
}

// Each packet becomes one event with neither kind set. The length has to be what ends a packet:
// the second and fourth contain no 0xF7, so a search for that byte would run into the events
// behind them.
TEST(BinaryContentFile, SystemExclusiveEventsAreReadByTheirLength) {
    Bytes body = Cat({
        {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, // a whole message
        {0x00, 0xF0, 0x03, 0x43, 0x12, 0x00},             // a message in two packets...
        {0x10, 0xF7, 0x02, 0x43, 0xF7},                   // ...its continuation
        {0x00, 0xF7, 0x02, 0xF3, 0x01},                   // an escape: bytes sent as they are, no 0xF7
        {0x00, 0x90, 0x48, 0x40},
        kEndOfTrack,
    });
    BinaryContentFile file = LoadOk(smf::File({body}));
    const BinaryContentTrack &t = file.tracks[0];
    // Four packets, the note-on and the end of track.
    ASSERT_EQ(t.midiEvents.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t.midiEvents[i]->midiChannelEvent, Channel::None);
        EXPECT_EQ(t.midiEvents[i]->midiMetaEvent, Meta::None);
    }
    EXPECT_EQ(t.midiEvents[4]->midiChannelEvent, Channel::Note_On);
    // The note's own delta is 0; its tick comes from the continuation packet, so time spent in
    // system-exclusive events still counts.
    EXPECT_EQ(t.midiEvents[4]->deltaTimeFromStart, 0x10u);
}

// The 0x90 from the first event stays in force across the 0xFF and 0xF0 events. In the fourth
// event 0x48 is therefore a note number and not a status, and its velocity of 0 makes it a
// note-off.
TEST(BinaryContentFile, RunningStatusCarriesAcrossMetaAndSystemExclusive) {
    Bytes body = Cat({
        {0x00, 0x90, 0x48, 0x40},
        {0x00, 0xFF, 0x01, 0x01, 'a'},
        {0x00, 0xF0, 0x01, 0xF7},
        {0x10, 0x48, 0x00}, // still a note message of channel 0
        kEndOfTrack,
    });
    BinaryContentFile file = LoadOk(smf::File({body}));
    EXPECT_EQ(file.tracks[0].midiEvents[3]->midiChannelEvent, Channel::Note_Off);
    EXPECT_EQ(file.tracks[0].midiEvents[3]->parameter1, 0x48);
}

// 0x83 0x60 is 3 * 128 + 96 = 480 ticks.
TEST(BinaryContentFile, TempoChangesAreAllRead) {
    Bytes body = Cat({
        {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},       // 500000
        {0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, // 1000000 at tick 480
        kEndOfTrack,
    });
    BinaryContentFile file = LoadOk(smf::File({body, Cat({{0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}, kEndOfTrack})}));
    // A meta kind is looked up by pairing it with `Channel::None`. Nothing has been combined yet,
    // so the result runs track by track: the second track's tempo at tick 0 comes last, after the
    // one at tick 480.
    std::vector<BinaryContentEvent *> tempos = file.getAllMidiEventsofType(Channel::None, Meta::Tempo, false);
    ASSERT_EQ(tempos.size(), 3u);
    EXPECT_EQ(IntAt(*tempos[0], 0), 500000);
    EXPECT_EQ(IntAt(*tempos[1], 0), 1000000);
    EXPECT_EQ(tempos[1]->deltaTimeFromStart, 480u);
    EXPECT_EQ(IntAt(*tempos[2], 0), 600000);
}

// The chunk's length ends a track, not the end-of-track event, so a note behind that event is
// still stored.
TEST(BinaryContentFile, ParsingGoesOnPastEndOfTrack) {
    BinaryContentFile file = LoadOk(smf::File({Cat({kEndOfTrack, {0x00, 0x90, 0x48, 0x40}})}));
    ASSERT_EQ(file.tracks[0].midiEvents.size(), 2u);
    EXPECT_EQ(file.tracks[0].midiEvents[1]->midiChannelEvent, Channel::Note_On);
}

TEST(BinaryContentFile, FormatZeroIsOneTrackWithNoCombinedTrack) {
    BinaryContentFile file =
        LoadOk(smf::File({Cat({{0x00, 0x90, 0x48, 0x40, 0x10, 0x80, 0x48, 0x40}, kEndOfTrack})}, 0));
    ASSERT_EQ(file.tracks.size(), 1u);
    // For format 0 this call does nothing, and asking for the combined track gives null. Code that
    // wants all events must check for null and then read `tracks[0]`.
    file.CombineTracks();
    EXPECT_FALSE(file.combinedTrack.has_value());
    EXPECT_EQ(file.CombinedTrack(), nullptr);
}

// The track count is a signed 16-bit number: 0xFFFF is -1 and 0x8000 is -32768. A negative count
// means reading tracks until something else follows, whereas a positive count is a promise, and
// missing tracks refuse the file.
TEST(BinaryContentFile, LenientLayoutsOfValidFiles) {
    const Bytes note = Cat({{0x00, 0x90, 0x48, 0x40}, kEndOfTrack});
    struct Case {
        const char *name;
        Bytes bytes;
        size_t tracks;
    } cases[] = {
        {"header longer than six bytes", Cat({smf::Header(1, 1, 480, 10, {0xAA, 0xBB, 0xCC, 0xDD}), smf::Track(note)}),
         1},
        {"another kind of chunk between tracks",
         Cat({smf::Header(1, 2, 480), smf::Track(note), smf::Chunk("XFIH", {1, 2, 3}), smf::Track(note)}), 2},
        {"negative track count reads the tracks present",
         Cat({smf::Header(1, 0xFFFF, 480), smf::Track(note), smf::Track(note)}), 2},
        {"negative track count stops at trailing bytes",
         Cat({smf::Header(1, 0x8000, 480), smf::Track(note), Bytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}}),
         1},
        {"zero tracks", smf::Header(1, 0, 480), 0},
        {"bytes after the last track", Cat({smf::File({note}), Bytes{0x00, 0x00}}), 1},
        {"track chunk longer than the file is read to the end",
         Cat({smf::Header(1, 1, 480), smf::Chunk("MTrk", note, 0xFFFFFFF0)}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryContentFile file = LoadOk(c.bytes);
        // Also covers the file with zero tracks, which loads and for which the loop below does
        // nothing.
        ASSERT_EQ(file.tracks.size(), c.tracks);
        for (const BinaryContentTrack &t : file.tracks) {
            // No zero padding becomes events: exactly the note and the end of track.
            ASSERT_EQ(t.midiEvents.size(), 2u);
            EXPECT_EQ(t.midiEvents[0]->midiChannelEvent, Channel::Note_On);
        }
    }
}

// Each file breaks one rule, and the whole load fails; no partly read file is returned.
TEST(BinaryContentFile, HostileFilesAreRefusedWithTheirCause) {
    // One complete event with its delta time, put in front of some faulty bytes so that the error
    // arises in the middle of a track.
    const Bytes note = {0x00, 0x90, 0x48, 0x40};
    // Lengths are checked against the bytes that remain: 0x8F 0xFF 0xFF 0x7F announces 33,554,431
    // bytes where one follows. A division of 0x8000 is refused like 0, because nothing is left
    // once the top bit is cleared.
    struct Case {
        const char *name;
        Bytes bytes;
        // Part of the message, enough to tell which check refused the file; without it a case
        // could pass for an unrelated reason.
        const char *cause;
    } cases[] = {
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, "Not a valid midi file!"},
        {"empty", Bytes{}, "Not a valid midi file!"},
        {"header cut off", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "Not a valid midi file!"},
        {"track id is not MTrk",
         Cat({smf::Header(1, 1, 480), smf::Chunk(std::string_view("\x01\x02\x03\x04", 4), note)}), "Invalid track!"},
        {"fewer tracks than counted", Cat({smf::Header(1, 3, 480), smf::Track(Cat({note, kEndOfTrack}))}),
         "Invalid track!"},
        {"huge track count", Cat({smf::Header(1, 0x7FFF, 480), smf::Track(Cat({note, kEndOfTrack}))}),
         "Invalid track!"},
        {"huge header length skips the tracks", Cat({smf::Header(1, 1, 480, 0xFFFFFFFF), smf::Track(note)}),
         "Invalid track!"},
        {"delta time of five bytes", smf::File({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x48, 0x40}}), "Invalid Var Int"},
        {"meta length of five bytes", smf::File({{0x00, 0xFF, 0x01, 0x81, 0x81, 0x81, 0x81, 0x01}}), "Invalid Var Int"},
        {"delta time cut off", smf::File({Cat({note, {0x81}})}), "runs past the end"},
        {"delta time with no event", smf::File({Cat({note, {0x00}})}), "runs past the end"},
        {"missing status byte", smf::File({{0x00, 0x48, 0x40}}), "missing status byte"},
        {"running status after only meta events", smf::File({Cat({kEndOfTrack, {0x00, 0x48, 0x40}})}),
         "missing status byte"},
        {"tempo of 0", smf::File({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}}), "tempo of 0"},
        {"tempo too short", smf::File({{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}}), "tempo event of 2 bytes"},
        {"division of 0", smf::File({kEndOfTrack}, 1, 0), "division of 0"},
        {"division of 0 with the top bit", smf::File({kEndOfTrack}, 1, 0x8000), "division of 0"},
        {"note cut off", smf::File({{0x00, 0x90, 0x48}}), "runs past the end"},
        {"program change cut off", smf::File({{0x00, 0xC0}}), "runs past the end"},
        {"meta type cut off", smf::File({{0x00, 0xFF}}), "runs past the end"},
        {"negative meta length (huge)", smf::File({{0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'a'}}),
         "runs past the end"},
        {"system-exclusive length past the end", smf::File({{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0xF7}}),
         "runs past the end"},
        {"system message with no end", smf::File({{0x00, 0xF3, 0x01, 0x02}}), "runs past the end"},
        {"truncated chunk cuts an event", Cat({smf::Header(1, 1, 480), smf::Chunk("MTrk", {0x00, 0x90, 0x48}, 100)}),
         "runs past the end"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Calls `Load` directly, since `LoadOk` would report the expected failure as a test error.
        hr::Result<BinaryContentFile> file = BinaryContentFile::Load(c.bytes);
        ASSERT_FALSE(file);
        // The same lead-in comes with every cause, so both parts are searched for separately.
        EXPECT_NE(file.ErrorMessage().find("Midi Failed to Load!"), std::string::npos) << file.ErrorMessage();
        EXPECT_NE(file.ErrorMessage().find(c.cause), std::string::npos) << file.ErrorMessage();
    }
}

// Events at the same tick keep the order of their tracks, and events of one track keep their own
// order. A note-off and a program change at one tick therefore cannot change places.
TEST(BinaryContentFile, CombineTracksOrdersByTickEarlierTrackFirst) {
    Bytes first = Cat({
        {0x00, 0xC0, 0x03},       // tick 0
        {0x60, 0x90, 0x3C, 0x40}, // tick 96
        {0x60, 0x80, 0x3C, 0x40}, // tick 192
        kEndOfTrack,              // tick 192
    });
    Bytes second = Cat({
        {0x60, 0x91, 0x40, 0x40}, // tick 96, same tick as the first track's note-on
        {0x30, 0x81, 0x40, 0x40}, // tick 144
        {0x00, 0xC1, 0x04},       // tick 144
        kEndOfTrack,              // tick 144
    });
    BinaryContentFile file = LoadOk(smf::File({first, second}));
    // Runs before anything is combined, so it must find the note-on of each track by going through
    // the separate tracks.
    ASSERT_EQ(file.getAllMidiEventsofType(Channel::Note_On, Meta::None, false).size(), 2u);

    // No `CombineTracks` call comes first: asking for the combined track builds it.
    const BinaryContentTrack *combined = file.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->midiEvents.size(), 8u);
    const BinaryContentEvent *expected[] = {
        file.tracks[0].midiEvents[0], file.tracks[0].midiEvents[1], file.tracks[1].midiEvents[0],
        file.tracks[1].midiEvents[1], file.tracks[1].midiEvents[2], file.tracks[1].midiEvents[3],
        file.tracks[0].midiEvents[2], file.tracks[0].midiEvents[3],
    };
    // The merged ticks are 0, 96, 96, 144, 144, 144, 192 and 192; each entry is the step from the
    // tick before it.
    const uint32_t differences[] = {0, 96, 0, 48, 0, 0, 48, 0};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(combined->midiEvents[i], expected[i]); // the same objects, shared
        // `sampleTime` sits in the shared event, so the same number is also seen through `tracks`,
        // where it is not a step within that track.
        EXPECT_EQ(combined->midiEvents[i]->sampleTime, differences[i]);
    }
    // The original delta times and track times are untouched.
    EXPECT_EQ(file.tracks[0].midiEvents[2]->deltaTime, 0x60u);
    EXPECT_EQ(file.tracks[0].midiEvents[2]->deltaTimeFromStart, 192u);
    // The end of the longer track (192 against 144), not the sum of both.
    EXPECT_EQ(combined->totalTime, 192u);
    EXPECT_EQ(combined->notesPlayed, 2u);
    EXPECT_EQ(combined->programs, (std::vector<uint8_t>{0, 3, 4}));

    // Once combined, the lookups read the combined track unless the original is asked for.
    EXPECT_EQ(file.getAllMidiEventsofType(Channel::Program_Change, Meta::None, false)[0], expected[0]);
    // In the combined order the second track's note-off at tick 144 comes first. Asking for the
    // original tracks finds the first track's note-off, although its tick is 192.
    EXPECT_EQ(file.getAllMidiEventsofType(Channel::Note_Off, Meta::None, false)[0], expected[3]);
    EXPECT_EQ(file.getAllMidiEventsofType(Channel::Note_Off, Meta::None, true)[0], expected[6]);

    // A second combination would read the combined differences as deltas: it changes nothing.
    file.CombineTracks();
    // Still 192 - 144; a repeated pass must not overwrite it.
    EXPECT_EQ(file.CombinedTrack()->midiEvents[6]->sampleTime, 48u);
}

TEST(BinaryContentFile, TempoSetterKeepsBpmInStep) {
    BinaryContentFile file = LoadOk(smf::File({kEndOfTrack}));
    // 60,000,000 / 600,000 = 100, so BPM has to change together with the tempo.
    file.SetMicroSecondsPerQuarterNote(600000);
    EXPECT_EQ(file.MicroSecondsPerQuarterNote(), 600000u);
    EXPECT_EQ(file.BPM, 100u);
    hr::LogCapture log;
    file.SetMicroSecondsPerQuarterNote(0); // refused: no division by zero
    // The refused call leaves the earlier tempo's BPM in place.
    EXPECT_EQ(file.BPM, 100u);
    EXPECT_TRUE(log.Contains("a tempo of 0 is refused", hr::LogLevel::Error));
}

// Each byte gives seven bits, highest first, and a set top bit means that another byte follows.
// 0xC0 0x00 is 0x40 * 128 = 0x2000; four bytes hold at most 28 bits, 0x0FFFFFFF.
TEST(BinaryContentFile, ReadDeltaTime) {
    struct Case {
        Bytes bytes;
        uint32_t value;
        size_t length;
    } cases[] = {
        {{0x00}, 0, 1},
        {{0x7F}, 127, 1},
        {{0x81, 0x00}, 128, 2},
        {{0xC0, 0x00}, 0x2000, 2},
        {{0xFF, 0xFF, 0x7F}, 0x1FFFFF, 3},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        size_t n = 0;
        hr::Result<uint32_t> v = BinaryContentFile::ReadDeltaTime(c.bytes, 0, n);
        ASSERT_TRUE(v) << v.ErrorMessage();
        EXPECT_EQ(*v, c.value);
        // The third argument returns the number of bytes used, which a caller needs to find where
        // the event begins.
        EXPECT_EQ(n, c.length);
    }
    size_t n = 0;
    // The fourth byte still asks for another, so the number is refused as too long and not as cut
    // off.
    EXPECT_EQ(BinaryContentFile::ReadDeltaTime(Bytes{0x80, 0x80, 0x80, 0x80}, 0, n).ErrorMessage(), "Invalid Var Int");
    // The channel is the low four bits of the status byte.
    EXPECT_EQ(BinaryContentFile::GetChannel(0x9E), 0x0E);
}

// Past eight tracks, and when a track's 32-bit tick sum wraps around, the tracks are combined by a
// stable sort instead of merging: the order rules are the same.
TEST(BinaryContentFile, CombineManyTracksKeepsTheOrderRules) {
    std::vector<Bytes> bodies;
    // The bodies have no end of track, so twelve tracks of two notes give exactly 24 events.
    for (uint8_t i = 0; i < 12; ++i)
        // Track i: a note-on at tick 12 - i, then one at tick 20 (shared by every track).
        bodies.push_back(Cat({{static_cast<uint8_t>(12 - i), 0x90, static_cast<uint8_t>(40 + i), 0x40},
                              {static_cast<uint8_t>(8 + i), 0x90, static_cast<uint8_t>(60 + i), 0x40}}));
    Bytes bytes = smf::Header(1, 12, 480);
    for (const Bytes &b : bodies)
        bytes = Cat({bytes, smf::Track(b)});
    BinaryContentFile file = LoadOk(bytes);
    const BinaryContentTrack *combined = file.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->midiEvents.size(), 24u);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Tick 1 belongs to track 11 and tick 12 to track 0, so position i holds the note 40 + (11
        // - i).
        EXPECT_EQ(combined->midiEvents[i]->parameter1, 40 + 11 - i); // ticks 1 to 12: the last track first
        // All twelve events share tick 20, so just the track order can decide; a sort that is not
        // stable could mix them.
        EXPECT_EQ(combined->midiEvents[12 + i]->parameter1, 60 + i); // tick 20: in track order
    }

    // Two tracks, the first one's 32-bit tick sum wrapping past 2^32 at its 17th event: the
    // combined order follows the wrapped ticks (no crash, every event once), while the track keeps
    // the full 64-bit time from its start for note timing.
    Bytes wrapping;
    // Each delta is the largest one possible, 2^28 - 1. Sixteen of them make 2^32 - 16, which
    // still fits in 32 bits; the seventeenth wraps to 2^28 - 17, slightly below the tick of the
    // first event.
    for (uint8_t k = 0; k < 17; ++k)
        wrapping = Cat({wrapping, {0xFF, 0xFF, 0xFF, 0x7F, 0x90, static_cast<uint8_t>(0x30 + k), 0x40}});
    wrapping = Cat({wrapping, kEndOfTrack});
    BinaryContentFile wrapped = LoadOk(smf::File({wrapping, Cat({{0x10, 0x90, 0x50, 0x40}, kEndOfTrack})}));
    const std::vector<BinaryContentEvent *> &first = wrapped.tracks[0].midiEvents;
    const std::vector<BinaryContentEvent *> &second = wrapped.tracks[1].midiEvents;
    // `17ull` makes the product 64 bits wide; in 32 bits the expected value would wrap as well.
    EXPECT_EQ(first[16]->deltaTimeFromStart, 17ull * 0x0FFFFFFF);
    // The second track is at tick 16, then come the wrapped event and the end of track that shares
    // its tick, and after them the sixteen events that did not wrap.
    std::vector<BinaryContentEvent *> expected = {second[0], second[1], first[16], first[17]};
    expected.insert(expected.end(), first.begin(), first.begin() + 16);
    const BinaryContentTrack *order = wrapped.CombinedTrack();
    ASSERT_NE(order, nullptr);
    // Compares pointers, so each event must appear once, as the very object its track holds.
    EXPECT_EQ(order->midiEvents, expected);
}
