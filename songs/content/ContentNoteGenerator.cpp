#include "songs/content/ContentNoteGenerator.h"

#include "platform/engine/Log.h"
#include "songs/content/BinaryContentFile.h"

namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;

} // namespace

Difficulty ContentNoteGenerator::GetSuitableDifficulty(int note) {
    for (size_t i = 0; i < lowestNotes.size(); ++i)
        if (note >= lowestNotes[i] && note <= highestNotes[i])
            return static_cast<Difficulty>(i);
    return Difficulty::Easy;
}

hr::Result<ContentNoteGenerator::AllLists> ContentNoteGenerator::GenerateAllLists(std::span<const uint8_t> source) {
    if (source.empty())
        return hr::MakeError("MIDI file is empty");
    hr::Result<BinaryContentFile> loaded = BinaryContentFile::Load(source);
    if (!loaded)
        return loaded.GetError();
    BinaryContentFile &file = *loaded;

    // The first tempo in track order times the whole song; later changes are read and left alone.
    std::vector<BinaryContentEvent *> tempos = file.getAllMidiEventsofType(ChannelKind::None, MetaKind::Tempo, false);
    if (!tempos.empty())
        file.SetMicroSecondsPerQuarterNote(static_cast<uint32_t>(std::get<int32_t>(tempos.front()->Parameters[0])));
    const float secondsPerTick =
        (static_cast<float>(file.MPQN) / 1000000.0f) / static_cast<float>(file.mheader.deltaTicksPerQuarterNote);

    // A single-track (format 0) file has no combined track: its one track is already in order.
    const BinaryContentTrack *walk = file.CombinedTrack();
    if (!walk && file.tracks.size() == 1)
        walk = &file.tracks.front();
    if (!walk)
        return hr::MakeError("ContentNoteGenerator::GenerateNotes: the content has no track");

    // Open note-ons per note number (data bytes are not checked to be below 128, hence 256).
    std::array<std::vector<const BinaryContentEvent *>, 256> open;
    AllLists lists;
    for (const BinaryContentEvent *e : walk->midiEvents) {
        if (e->midiMetaEvent != MetaKind::None)
            continue;
        if (e->midiChannelEvent == ChannelKind::Note_On) {
            open[e->parameter1].push_back(e);
            continue;
        }
        if (e->midiChannelEvent != ChannelKind::Note_Off)
            continue;
        std::vector<const BinaryContentEvent *> &stack = open[e->parameter1];
        if (stack.empty())
            return hr::MakeError("ContentNoteGenerator::GenerateNotes: note-off of note {} at tick {} has no open "
                                 "note-on",
                                 e->parameter1, e->deltaTimeFromStart);
        const BinaryContentEvent *on = stack.back();
        stack.pop_back();
        std::vector<NoteData> &notes = lists[static_cast<size_t>(GetSuitableDifficulty(e->parameter1))];
        NoteData note;
        const uint64_t ticks = e->deltaTimeFromStart - on->deltaTimeFromStart;
        note.timeAppear = secondsPerTick * static_cast<float>(on->deltaTimeFromStart);
        note.duration = ticks > kLongestTapTicks ? secondsPerTick * static_cast<float>(ticks) : 0.0f;
        note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
        note.nodeID = e->parameter1;
        note.stringIndex = e->parameter1 % 12;
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
    }
    return lists;
}

hr::Status ContentNoteGenerator::GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty,
                                               const ProgressCallback &onProgress, const CompleteCallback &onComplete,
                                               const ErrorCallback &onError) {
    if (source.empty()) {
        hr::Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
        if (onError)
            onError("MIDI file is empty");
        return {};
    }
    hr::Result<AllLists> lists = GenerateAllLists(source);
    if (!lists)
        return lists.GetError();
    std::vector<NoteData> notes;
    if (difficulty < Difficulty::NUM_TYPE)
        notes = std::move((*lists)[static_cast<size_t>(difficulty)]);
    if (onProgress)
        onProgress(1.0, notes);
    if (onComplete)
        onComplete(std::move(notes));
    return {};
}
