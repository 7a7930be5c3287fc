/*
 * Writes MIDI files with MidiWriter and checks them in two ways: a whole file is parsed by
 * BinaryContentFile and compared event by event, and the variable-length number encoder is checked
 * byte by byte. The first test also depends on the reader, so a failure there can come from either
 * side.
 */
#include "tools/songtools/MidiWriter.h"

#include "songs/content/BinaryContentFile.h"

#include <gtest/gtest.h>

namespace {

using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

} // namespace

// What the writer makes, the reader reads back, with and without running status.
TEST(MidiWriter, RoundTripsThroughTheReader) {
    for (bool runningStatus : {true, false}) {
        SCOPED_TRACE(runningStatus ? "running status" : "full status bytes");
        // 96 ticks make a quarter note, so the second tempo at tick 384 falls four quarters in.
        MidiWriter writer(96, 1, runningStatus);
        writer.AddTrack().Name(0, "conductor").Tempo(0, 400000).TimeSignature(0, 3, 2).Tempo(384, 600000);
        const uint8_t sysex[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
        writer.AddTrack()
            .SysEx(0, sysex)
            .ProgramChange(0, 9, 5)
            .Note(200, 100, 2, 60, 90)   // given out of order: written in time order
            .Note(0, 200, 2, 62, 80)     // ends where the next note starts: its note-off comes first
            .Note(20000, 10, 0, 64, 70); // a delta time of three bytes
        const std::vector<uint8_t> bytes = writer.Write();
        hr::Result<BinaryContentFile> file = BinaryContentFile::Load(bytes);
        ASSERT_TRUE(file) << file.ErrorMessage();
        ASSERT_EQ(file->tracks.size(), 2u);
        EXPECT_EQ(file->MidiHeader().deltaTicksPerQuarterNote, 96);
        EXPECT_EQ(file->tracks[0].trackName, "conductor");
        EXPECT_EQ(file->getAllMidiEventsofType(Channel::None, Meta::Tempo, true).size(), 2u);

        const BinaryContentTrack &t = file->tracks[1];
        ASSERT_EQ(t.midiEvents.size(), 9u); // sysex, program, 3 note pairs, end of track
        EXPECT_EQ(t.drumPrograms, (std::vector<uint8_t>{0, 5}));
        struct Expected {
            Channel kind;
            uint8_t note;
            uint64_t tick;
        } expected[] = {
            {Channel::Note_On, 62, 0},    {Channel::Note_Off, 62, 200},  {Channel::Note_On, 60, 200},
            {Channel::Note_Off, 60, 300}, {Channel::Note_On, 64, 20000}, {Channel::Note_Off, 64, 20010},
        };
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Skips the sysex and program change at tick 0. Note takes a start and a length: start
            // 200 and length 100 give an on at 200 and an off at 300. The last note-on follows
            // that off by 19700 ticks, more than the 16383 that two bytes can hold.
            const BinaryContentEvent &e = *t.midiEvents[i + 2];
            EXPECT_EQ(e.midiChannelEvent, expected[i].kind);
            EXPECT_EQ(e.parameter1, expected[i].note);
            EXPECT_EQ(e.deltaTimeFromStart, expected[i].tick);
        }
        EXPECT_EQ(t.midiEvents.back()->midiMetaEvent, Meta::End_of_Track);
        EXPECT_EQ(t.midiEvents.back()->deltaTimeFromStart, 20010u);
    }
}

// Each byte carries seven bits, highest group first, with the top bit set on all but the last
// byte. 0x80 is 1 * 128 + 0, hence 0x81 0x00. The cases sit on both sides of the points where a
// byte is added, and end at the largest four-byte value.
TEST(MidiWriter, VariableLengthNumbers) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<uint8_t> out;
        MidiWriter::AppendVarLen(out, c.value);
        EXPECT_EQ(out, c.bytes);
    }
}
