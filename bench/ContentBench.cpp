// From the encrypted bytes of a song's content file to the three note lists of a run: as the
// song loader does it (one decryption and one read per list), and in one pass. Goal: under 5 ms
// for a 5-minute song of 3,000 notes.

#include "songs/content/BinaryContentFile.h"
#include "songs/content/ContentNoteGenerator.h"
#include "songs/content/CryptoHelper.h"
#include "songs/content/NoteGeneration.h"
#include "tools/songtools/MidiWriter.h"

#include <benchmark/benchmark.h>

namespace {

const ContentKey kBenchKey{"BenchContentPassword22", {1, 2, 3, 4, 5, 6, 7, 8}};

// 5 minutes at 120 beats per minute: 600 beats, 3,000 notes spread over the three bands of a run,
// with a tempo change halfway and running status, as music programs write them.
hr::Bytes SyntheticSong() {
    MidiWriter writer(480);
    writer.AddTrack().Name(0, "bench").Tempo(0, 500000).TimeSignature(0, 4, 2).Tempo(480 * 300, 400000);
    MidiWriter::Track &play = writer.AddTrack();
    const uint8_t bands[3] = {72, 84, 96};
    for (int i = 0; i < 3000; ++i) {
        const uint32_t tick = static_cast<uint32_t>(i) * 96; // a fifth of a beat apart
        play.Note(tick, i % 4 == 0 ? 240 : 60, 0, static_cast<uint8_t>(bands[i % 3] + (i / 3) % 5), 100);
    }
    return CryptoHelper::EnCryptContentFile(writer.Write(), kBenchKey).Value();
}

void BM_EncryptedContentToThreeNoteLists(benchmark::State &state) {
    const hr::Bytes bin = SyntheticSong();
    size_t notes = 0;
    for (auto _ : state) {
        notes = 0;
        for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced}) {
            hr::Status s = NoteGeneration::LoadFileContent(
                bin, kBenchKey, d, [&](std::vector<NoteData> list) { notes += list.size(); }, nullptr);
            if (!s)
                state.SkipWithError(s.ErrorMessage().c_str());
        }
        benchmark::DoNotOptimize(notes);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["bytes"] = static_cast<double>(bin.size());
}
BENCHMARK(BM_EncryptedContentToThreeNoteLists)->Unit(benchmark::kMillisecond);

// The same three lists from one decryption and one read.
void BM_EncryptedContentToRunNotesInOnePass(benchmark::State &state) {
    const hr::Bytes bin = SyntheticSong();
    for (auto _ : state) {
        hr::Result<NoteGeneration::RunNotes> notes = NoteGeneration::LoadRunNotes(bin, kBenchKey);
        if (!notes)
            state.SkipWithError(notes.ErrorMessage().c_str());
        benchmark::DoNotOptimize(notes);
    }
}
BENCHMARK(BM_EncryptedContentToRunNotesInOnePass)->Unit(benchmark::kMillisecond);

void BM_DecryptContentOnly(benchmark::State &state) {
    const hr::Bytes bin = SyntheticSong();
    for (auto _ : state)
        benchmark::DoNotOptimize(CryptoHelper::DeCryptContentFile(bin, kBenchKey));
}
BENCHMARK(BM_DecryptContentOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadPlainContent(benchmark::State &state) {
    const hr::Bytes midi = CryptoHelper::DeCryptContentFile(SyntheticSong(), kBenchKey).Value();
    for (auto _ : state)
        benchmark::DoNotOptimize(BinaryContentFile::Load(midi));
}
BENCHMARK(BM_ReadPlainContent)->Unit(benchmark::kMicrosecond);

void BM_GenerateOneListFromPlainContent(benchmark::State &state) {
    const hr::Bytes midi = CryptoHelper::DeCryptContentFile(SyntheticSong(), kBenchKey).Value();
    for (auto _ : state) {
        ContentNoteGenerator generator;
        hr::Status s = generator.GenerateNotes(midi, Difficulty::Easy, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_GenerateOneListFromPlainContent)->Unit(benchmark::kMicrosecond);

// A file shaped like the ones music programs export: a conductor track with a tempo map (a
// change every bar) and time signatures, then sixteen instrument tracks with names, programs,
// chords and runs of notes in running status, and a few system-exclusive messages. About five
// minutes at 120 beats per minute.
hr::Bytes RealShapedMidi() {
    MidiWriter writer(480);
    MidiWriter::Track &conductor = writer.AddTrack();
    conductor.Name(0, "conductor").TimeSignature(0, 4, 2);
    constexpr uint32_t kBars = 150;
    constexpr uint32_t kBar = 480 * 4;
    for (uint32_t bar = 0; bar < kBars; ++bar) {
        conductor.Tempo(bar * kBar, 480000 + (bar % 7) * 5000);
        if (bar % 16 == 0)
            conductor.TimeSignature(bar * kBar, bar % 32 == 0 ? 4 : 3, 2);
    }
    const uint8_t bands[5] = {60, 72, 84, 96, 120};
    for (uint8_t t = 0; t < 16; ++t) {
        MidiWriter::Track &track = writer.AddTrack();
        const uint8_t channel = t % 16;
        track.Name(0, "instrument track").ProgramChange(0, channel, static_cast<uint8_t>(t * 7));
        const uint8_t sysex[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
        track.SysEx(0, sysex);
        const uint8_t low = bands[t % 5];
        // Sixteenth notes with a chord on every beat: notes overlap across the bands.
        for (uint32_t step = 0; step < kBars * 16; ++step) {
            const uint32_t tick = step * 120 + t; // the tracks a tick apart, as humanised parts are
            const uint8_t note = static_cast<uint8_t>(low + (step + t) % 5);
            track.Note(tick, step % 4 == 0 ? 240 : 60, channel, note, static_cast<uint8_t>(64 + step % 60));
            if (step % 4 == 0)
                track.Note(tick, 100, channel, static_cast<uint8_t>(low + (step + t + 2) % 5), 90);
        }
    }
    return writer.Write();
}

// From the plain bytes of a real-shaped file to the lists of every difficulty; the rate is in
// bytes of the file per second. A file the reader refuses fails the benchmark.
void BM_MidiToNoteLists(benchmark::State &state) {
    const hr::Bytes midi = RealShapedMidi();
    size_t notes = 0;
    for (auto _ : state) {
        hr::Result<ContentNoteGenerator::AllLists> lists = ContentNoteGenerator::GenerateAllLists(midi);
        if (!lists) {
            state.SkipWithError(lists.ErrorMessage().c_str());
            break;
        }
        notes = 0;
        for (const std::vector<NoteData> &list : *lists)
            notes += list.size();
        benchmark::DoNotOptimize(lists);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(midi.size()));
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["file_kB"] = static_cast<double>(midi.size()) / 1000.0;
}
BENCHMARK(BM_MidiToNoteLists)->Unit(benchmark::kMicrosecond);

} // namespace

