/*
 * Feeds MIDI bytes to the note generator and checks the list it hands back for one difficulty.
 * Most tests build a small song with MidiWriter, run it through Generate, which gathers what the
 * callbacks and the returned status say, and pass the list to ExpectNotes. At 480 ticks and 500000
 * microseconds per quarter note, expected times are ticks divided by 960. The last test instead
 * takes all lists at once and compares them with lists built separately from the reader's combined
 * track, since the order of note-offs across tracks decides the order of each list.
 */
#include "songs/content/ContentNoteGenerator.h"

#include "platform/engine/Log.h"
#include "songs/content/BinaryContentFile.h"
#include "tests/songs/content/SmfBytes.h"
#include "tools/songtools/MidiWriter.h"

#include <gtest/gtest.h>

namespace {

using smf::Bytes;

struct Expected {
    float time;
    int note;
    float duration;
    NoteDataType type;
};

struct Generated {
    bool completed = false;
    bool progressed = false;
    std::vector<NoteData> notes;
    std::vector<std::string> errors;
    hr::Status status;
};

// The callbacks write to a local by reference, so this relies on GenerateNotes calling them before
// it returns.
Generated Generate(const Bytes &midi, Difficulty difficulty) {
    Generated g;
    ContentNoteGenerator generator;
    g.status = generator.GenerateNotes(
        midi, difficulty,
        [&](double progress, const std::vector<NoteData> &) {
            EXPECT_EQ(progress, 1.0);
            g.progressed = true;
        },
        [&](std::vector<NoteData> notes) {
            EXPECT_TRUE(g.progressed); // progress comes first
            g.completed = true;
            g.notes = std::move(notes);
        },
        [&](const std::string &message) { g.errors.push_back(message); });
    return g;
}

void ExpectNotes(const std::vector<NoteData> &notes, std::initializer_list<Expected> expected) {
    ASSERT_EQ(notes.size(), expected.size());
    size_t i = 0;
    for (const Expected &e : expected) {
        SCOPED_TRACE(testing::Message() << "note " << i);
        const NoteData &n = notes[i];
        EXPECT_FLOAT_EQ(n.timeAppear, e.time);
        EXPECT_EQ(n.nodeID, e.note);
        EXPECT_FLOAT_EQ(n.duration, e.duration);
        EXPECT_EQ(n.type, e.type);
        // The string index repeats every 12 numbers: 72 gives 0, 74 gives 2 and 110 gives 2 again.
        EXPECT_EQ(n.stringIndex, e.note % 12);
        EXPECT_EQ(n.noteOrder, static_cast<int>(i));
        EXPECT_FALSE(n.isSlash);
        EXPECT_FALSE(n.isShake);
        EXPECT_EQ(n.numberNoteID, 0);
        ++i;
    }
}

// 480 ticks per quarter note at 500000 microseconds per quarter: 1/960 s per tick.
Bytes TwoTrackSong(const std::function<void(MidiWriter::Track &)> &notes, uint32_t tempo = 500000) {
    MidiWriter writer(480);
    writer.AddTrack().Tempo(0, tempo);
    notes(writer.AddTrack());
    return writer.Write();
}

} // namespace

// A file spelled out byte by byte: one note in each of the three bands of a run.
TEST(ContentNoteGenerator, ListsOfEachDifficultyWithTheirTimes) {
    const Bytes midi = smf::Cat({
        {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x01, 0xE0},
        {0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x0B, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F,
         0x00},
        {0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x90, 0x48, 0x64, 0x83,
         0x60, 0x80, 0x48, 0x40, 0x00, 0x90, 0x54, 0x64, 0x81, 0x70, 0x80, 0x54, 0x40,
         0x00, 0x90, 0x60, 0x64, 0x3C, 0x80, 0x60, 0x40, 0x00, 0xFF, 0x2F, 0x00},
    });
    Generated easy = Generate(midi, Difficulty::Easy);
    ASSERT_TRUE(easy.status) << easy.status.ErrorMessage();
    ASSERT_TRUE(easy.completed);
    ExpectNotes(easy.notes, {{0.0f, 72, 0.5f, NoteDataType::Multi}});
    // This note and the Advanced one below have order 0, though both come later in the file than
    // the Easy one: each list is numbered on its own.
    ExpectNotes(Generate(midi, Difficulty::Normal).notes, {{0.5f, 84, 0.25f, NoteDataType::Multi}});
    ExpectNotes(Generate(midi, Difficulty::Advanced).notes, {{0.75f, 96, 0.0f, NoteDataType::Single}});
    ExpectNotes(Generate(midi, Difficulty::SuperEasy).notes, {});
}

// The cases sit on both sides of band edges: 59 is Easy and 60 SuperEasy, 88 Normal and 89 Easy,
// 102 Advanced and 103 Easy. Easy is also the answer for numbers far from the other bands, such as
// 0.
TEST(ContentNoteGenerator, BandsOfNoteNumbers) {
    struct Case {
        int note;
        Difficulty difficulty;
    } cases[] = {
        {0, Difficulty::Easy},        {59, Difficulty::Easy},       {60, Difficulty::SuperEasy},
        {64, Difficulty::SuperEasy},  {65, Difficulty::Easy},       {70, Difficulty::Easy},
        {72, Difficulty::Easy},       {74, Difficulty::Easy},       {76, Difficulty::Easy},
        {80, Difficulty::Easy},       {83, Difficulty::Easy},       {84, Difficulty::Normal},
        {86, Difficulty::Normal},     {88, Difficulty::Normal},     {89, Difficulty::Easy},
        {96, Difficulty::Advanced},   {100, Difficulty::Advanced},  {102, Difficulty::Advanced},
        {103, Difficulty::Easy},      {110, Difficulty::Easy},      {120, Difficulty::SuperHard},
        {122, Difficulty::SuperHard}, {124, Difficulty::SuperHard}, {125, Difficulty::Easy},
        {127, Difficulty::Easy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(c.note), c.difficulty);
    }
    // In a file: notes outside every band join the Easy list.
    Bytes midi = TwoTrackSong([](MidiWriter::Track &t) {
        // One note per quarter, 0.5 s apart, so the time in a list shows the note's place in the
        // file: 70 is the sixth and appears at 2.5 s. The 48-tick length makes them taps of
        // duration 0.
        uint32_t tick = 0;
        for (uint8_t n : {74, 86, 100, 60, 122, 70, 80, 110}) {
            t.Note(tick, 48, 0, n, 100);
            tick += 480;
        }
    });
    ExpectNotes(Generate(midi, Difficulty::Easy).notes, {{0.0f, 74, 0, NoteDataType::Single},
                                                         {2.5f, 70, 0, NoteDataType::Single},
                                                         {3.0f, 80, 0, NoteDataType::Single},
                                                         {3.5f, 110, 0, NoteDataType::Single}});
    ExpectNotes(Generate(midi, Difficulty::Normal).notes, {{0.5f, 86, 0, NoteDataType::Single}});
    ExpectNotes(Generate(midi, Difficulty::Advanced).notes, {{1.0f, 100, 0, NoteDataType::Single}});
    ExpectNotes(Generate(midi, Difficulty::SuperEasy).notes, {{1.5f, 60, 0, NoteDataType::Single}});
    ExpectNotes(Generate(midi, Difficulty::SuperHard).notes, {{2.0f, 122, 0, NoteDataType::Single}});
}

TEST(ContentNoteGenerator, NotesOf86TicksAreTaps) {
    Bytes midi = TwoTrackSong([](MidiWriter::Track &t) {
        // Note takes the tick, the length, the channel, the number and the velocity. A length of
        // 86 ticks still gives duration 0 and Single; at 87 the true length, about 0.091 s, is
        // kept and the type becomes Multi.
        t.Note(0, 86, 0, 72, 100);
        t.Note(960, 87, 0, 73, 100);
    });
    ExpectNotes(Generate(midi, Difficulty::Easy).notes,
                {{0.0f, 72, 0.0f, NoteDataType::Single}, {1.0f, 73, 87.0f / 960.0f, NoteDataType::Multi}});
}

TEST(ContentNoteGenerator, TimedAtTheFirstTempoOnly) {
    // No tempo at all: 500000 microseconds per quarter note.
    MidiWriter noTempo(480);
    noTempo.AddTrack().Name(0, "meta only");
    noTempo.AddTrack().Note(960, 240, 0, 72, 100);
    ExpectNotes(Generate(noTempo.Write(), Difficulty::Easy).notes, {{1.0f, 72, 0.25f, NoteDataType::Multi}});

    // 60 beats per minute at first, then faster halfway and again in the second track: later notes
    // keep the first tempo's timing.
    MidiWriter changes(480);
    // The first tempo makes a tick 1/480 s, so tick 1920 is 4.0 s. Had the change at tick 960
    // counted, it would be 2.0 + 0.5 = 2.5 s. The second track's tempo at tick 0 loses to the
    // first track's.
    changes.AddTrack().Tempo(0, 1000000).Tempo(960, 250000);
    changes.AddTrack().Tempo(0, 400000).Note(0, 480, 0, 72, 100).Note(1920, 480, 0, 73, 100);
    ExpectNotes(Generate(changes.Write(), Difficulty::Easy).notes,
                {{0.0f, 72, 1.0f, NoteDataType::Multi}, {4.0f, 73, 1.0f, NoteDataType::Multi}});
}

TEST(ContentNoteGenerator, OverlappingNotesOfOneNumberCloseLastOpenedFirst) {
    Bytes midi = TwoTrackSong([](MidiWriter::Track &t) {
        // The note-off at tick 192 closes the note opened at 96, giving 0.1 s from 0.1 s; the one
        // at 384 closes the note opened at 0, giving 0.4 s. First opened, first closed would give
        // 0.2 and 0.3 s instead. Start times in a list may thus run backwards.
        t.NoteOn(0, 0, 72, 100).NoteOn(96, 0, 72, 100).NoteOff(192, 0, 72).NoteOff(384, 0, 72);
    });
    ExpectNotes(Generate(midi, Difficulty::Easy).notes,
                {{0.1f, 72, 0.1f, NoteDataType::Multi}, {0.0f, 72, 0.4f, NoteDataType::Multi}});
}

TEST(ContentNoteGenerator, ListIsInNoteOffOrderAcrossTracksAndChannels) {
    MidiWriter writer(480);
    writer.AddTrack().Tempo(0, 500000).Note(0, 960, 0, 72, 100); // long, early
    // Note 74 opens on channel 1 and closes on channel 2: pairing goes by number alone.
    writer.AddTrack()
        .Note(240, 240, 3, 73, 100) // short, later: ends first
        .NoteOn(480, 1, 74, 100)
        .NoteOff(960, 2, 74);                     // closed on another channel
    writer.AddTrack().Note(480, 480, 0, 75, 100); // ends at the same tick as the others: later track
    // Note 73 ends at tick 480 and leads. The other three end at tick 960, and there the earlier
    // track goes first: 72, 74, 75.
    ExpectNotes(Generate(writer.Write(), Difficulty::Easy).notes, {{0.25f, 73, 0.25f, NoteDataType::Multi},
                                                                   {0.0f, 72, 1.0f, NoteDataType::Multi},
                                                                   {0.5f, 74, 0.5f, NoteDataType::Multi},
                                                                   {0.5f, 75, 0.5f, NoteDataType::Multi}});
}

TEST(ContentNoteGenerator, PairsNotesOfOtherBandsToo) {
    // A Normal note-on stays open across Easy notes; the pairing never mixes numbers.
    Bytes midi = TwoTrackSong([](MidiWriter::Track &t) {
        t.NoteOn(0, 0, 84, 100).Note(0, 48, 0, 72, 100).Note(480, 48, 0, 72, 100).NoteOff(960, 0, 84);
    });
    // Pairing has to cover the notes of both bands, whichever list is asked for: 84 spans both
    // taps of 72 and still gets its full 960 ticks, 1.0 s.
    ExpectNotes(Generate(midi, Difficulty::Normal).notes, {{0.0f, 84, 1.0f, NoteDataType::Multi}});
    ExpectNotes(Generate(midi, Difficulty::Easy).notes,
                {{0.0f, 72, 0, NoteDataType::Single}, {0.5f, 72, 0, NoteDataType::Single}});
}

TEST(ContentNoteGenerator, OnlyNormalNotesGiveAnEmptyEasyList) {
    Bytes midi = TwoTrackSong([](MidiWriter::Track &t) { t.Note(0, 240, 0, 86, 100); });
    Generated easy = Generate(midi, Difficulty::Easy);
    // A song with notes, but none for this difficulty, is a success that delivers an empty list;
    // content of no bytes, tested below, delivers none.
    ASSERT_TRUE(easy.status);
    EXPECT_TRUE(easy.completed);
    EXPECT_TRUE(easy.notes.empty());
}

TEST(ContentNoteGenerator, FormatZeroIsReadAsItsOneTrack) {
    MidiWriter writer(480, 0);
    writer.AddTrack().Tempo(0, 1000000).Note(480, 480, 0, 74, 100).Note(960, 48, 9, 85, 100);
    const Bytes midi = writer.Write();
    ExpectNotes(Generate(midi, Difficulty::Easy).notes, {{1.0f, 74, 1.0f, NoteDataType::Multi}});
    ExpectNotes(Generate(midi, Difficulty::Normal).notes, {{2.0f, 85, 0, NoteDataType::Single}});
}

TEST(ContentNoteGenerator, FailuresAreReturnedAndNoListIsGiven) {
    struct Case {
        const char *name;
        Bytes midi;
        const char *fragment;
    } cases[] = {
        {"note-off never switched on",
         TwoTrackSong([](MidiWriter::Track &t) { t.Note(0, 48, 0, 72, 100).NoteOff(480, 0, 73); }),
         "note-off of note 73 at tick 480 has no open note-on"},
        {"not a MIDI file", {'R', 'I', 'F', 'F'}, "Not a valid midi file!"},
        {"tempo of 0", smf::File({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}, smf::kEndOfTrack}), "tempo of 0"},
        {"no track", smf::Header(1, 0, 480), "the content has no track"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is delivered even where a good note precedes the bad note-off, as in the first
        // case. The failure comes back in the status, while the error callback stays silent.
        Generated g = Generate(c.midi, Difficulty::Easy);
        ASSERT_FALSE(g.status);
        EXPECT_NE(g.status.ErrorMessage().find(c.fragment), std::string::npos) << g.status.ErrorMessage();
        EXPECT_FALSE(g.progressed);
        EXPECT_FALSE(g.completed);
        EXPECT_TRUE(g.errors.empty());
    }
}

TEST(ContentNoteGenerator, EmptyContentIsReportedToTheErrorCallback) {
    // The capture must exist before the call to catch its warning. Here status reports success
    // though no list came, so a caller has to watch the error callback as well.
    hr::LogCapture log;
    Generated g = Generate({}, Difficulty::Easy);
    EXPECT_TRUE(g.status);
    EXPECT_FALSE(g.progressed);
    EXPECT_FALSE(g.completed);
    EXPECT_EQ(g.errors, std::vector<std::string>{"MIDI file is empty"});
    EXPECT_TRUE(
        log.Contains("Trying to parse note data from empty MIDI content, stopping progress...", hr::LogLevel::Warning));
}

namespace {

// The lists made the long way, from the reader's combined track: the order the generator's own
// reading of the bytes must give.
ContentNoteGenerator::AllLists ListsFromTheReader(const Bytes &midi) {
    hr::Result<BinaryContentFile> file = BinaryContentFile::Load(midi);
    EXPECT_TRUE(file) << file.ErrorMessage();
    ContentNoteGenerator::AllLists lists;
    if (!file)
        return lists;
    auto tempos = file->getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent::None,
                                               BinaryContentHelper::MidiMetaEvent::Tempo, false);
    const uint32_t mpqn = tempos.empty() ? 500000u : static_cast<uint32_t>(std::get<int32_t>(tempos[0]->Parameters[0]));
    // 400000 microseconds at 96 ticks per quarter gives 0.4 / 96, about 0.00417 s per tick. The
    // caller compares times exactly, so these float steps must round as the generator's do.
    const float secondsPerTick =
        (static_cast<float>(mpqn) / 1000000.0f) / static_cast<float>(file->MidiHeader().deltaTicksPerQuarterNote);
    const BinaryContentTrack *walk = file->CombinedTrack();
    if (!walk)
        walk = &file->tracks.front();
    // One stack of start ticks per note number, shared by all tracks and channels, so a note-off
    // takes the latest open start wherever it came from.
    std::array<std::vector<uint64_t>, 256> open;
    for (const BinaryContentEvent *e : walk->midiEvents) {
        if (e->midiMetaEvent != BinaryContentHelper::MidiMetaEvent::None)
            continue;
        if (e->midiChannelEvent == BinaryContentHelper::MidiChannelEvent::Note_On) {
            open[e->parameter1].push_back(e->deltaTimeFromStart);
        } else if (e->midiChannelEvent == BinaryContentHelper::MidiChannelEvent::Note_Off) {
            // back() needs an open start: input where a note-off comes without its note-on must
            // not be passed here.
            const uint64_t on = open[e->parameter1].back();
            open[e->parameter1].pop_back();
            auto &notes = lists[static_cast<size_t>(ContentNoteGenerator::GetSuitableDifficulty(e->parameter1))];
            NoteData n;
            const uint64_t ticks = e->deltaTimeFromStart - on;
            n.timeAppear = secondsPerTick * static_cast<float>(on);
            n.duration = ticks > ContentNoteGenerator::kLongestTapTicks ? secondsPerTick * static_cast<float>(ticks) : 0;
            n.nodeID = e->parameter1;
            n.noteOrder = static_cast<int32_t>(notes.size());
            notes.push_back(n);
        }
    }
    return lists;
}

} // namespace

// Many tracks a tick apart or on the same ticks, sharing note numbers (so a note-off may close a
// note-on of another track), with running status, tempo maps and system-exclusive messages.
TEST(ContentNoteGenerator, ManyTracksGiveTheOrderOfTheCombinedTrack) {
    for (const int trackCount : {1, 2, 3, 9, 17}) {
        for (const bool runningStatus : {true, false}) {
            SCOPED_TRACE(testing::Message() << trackCount << " tracks, running status " << runningStatus);
            MidiWriter writer(96, trackCount == 1 ? 0 : 1, runningStatus);
            for (int t = 0; t < trackCount; ++t) {
                MidiWriter::Track &track = writer.AddTrack();
                // Each track has its own tempo value, and only track 0's stands at tick 0. Taking
                // another one would shift the times.
                track.Tempo(static_cast<uint32_t>(t * 10), 400000 + static_cast<uint32_t>(t) * 1000);
                const uint8_t sysex[] = {0x7E, 0x01, 0xF7};
                track.SysEx(3, sysex);
                for (uint32_t i = 0; i < 60; ++i) {
                    // Offsets cycle through 0, 1 and 2: tracks 0, 3 and 6 start notes on the same
                    // ticks, track 1 one tick later.
                    const uint32_t tick = i * 24 + static_cast<uint32_t>((t * 7) % 3); // ties across tracks
                    // Numbers run from 60 to 125 and recur across tracks. With nine tracks, track
                    // 5 holds 70 from tick 26 to 76 and track 0 opens 70 at 48, so the note-off at
                    // 76 closes track 0's note, and the one at 148 closes track 5's.
                    const uint8_t note = static_cast<uint8_t>(60 + (i * 5 + static_cast<uint32_t>(t)) % 66);
                    // Lengths go 0, 50 and 100 ticks, so two notes in three are taps and the third
                    // is held.
                    track.Note(tick, (i % 3) * 50, static_cast<uint8_t>(t % 16), note, 90);
                }
            }
            const Bytes midi = writer.Write();
            hr::Result<ContentNoteGenerator::AllLists> lists = ContentNoteGenerator::GenerateAllLists(midi);
            ASSERT_TRUE(lists) << lists.ErrorMessage();
            const ContentNoteGenerator::AllLists expected = ListsFromTheReader(midi);
            for (size_t d = 0; d < expected.size(); ++d) {
                ASSERT_EQ((*lists)[d].size(), expected[d].size()) << "list " << d;
                for (size_t i = 0; i < expected[d].size(); ++i) {
                    const NoteData &got = (*lists)[d][i];
                    const NoteData &want = expected[d][i];
                    EXPECT_EQ(got.nodeID, want.nodeID) << "list " << d << " note " << i;
                    EXPECT_EQ(got.timeAppear, want.timeAppear) << "list " << d << " note " << i;
                    EXPECT_EQ(got.duration, want.duration) << "list " << d << " note " << i;
                    EXPECT_EQ(got.noteOrder, want.noteOrder);
                }
            }
        }
    }
}
