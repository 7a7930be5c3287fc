// libFuzzer harness of the content reader and the note generator: any bytes must give either a
// file or a "Midi Failed to Load!" error, never a crash, a hang or a huge allocation.

#include "platform/engine/Log.h"
#include "songs/content/BinaryContentFile.h"
#include "songs/content/ContentNoteGenerator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    hr::Result<BinaryContentFile> file = BinaryContentFile::Load(bytes);
    if (file) {
        // Walk everything the reader made, so a broken pointer or view shows up here.
        size_t events = 0;
        for (const BinaryContentTrack &t : file->tracks)
            for (const BinaryContentEvent *e : t.midiEvents) {
                events += e->isChannelEvent() ? 1 : 0;
                for (const ContentParameter &p : e->Parameters)
                    if (const auto *text = std::get_if<std::string_view>(&p))
                        events += text->empty() ? 0 : static_cast<uint8_t>(text->back()) & 1;
            }
        if (const BinaryContentTrack *combined = file->CombinedTrack())
            for (const BinaryContentEvent *e : combined->midiEvents)
                events += e->sampleTime & 1;
        (void)file->getAllMidiEventsofType(BinaryContentHelper::MidiChannelEvent::None,
                                           BinaryContentHelper::MidiMetaEvent::Tempo, true);
        if (events == SIZE_MAX)
            std::abort();
    } else if (file.ErrorMessage().find("Midi Failed to Load!") == std::string::npos) {
        std::abort(); // every reader failure carries the load error
    }
    hr::Result<ContentNoteGenerator::AllLists> lists = ContentNoteGenerator::GenerateAllLists(bytes);
    if (!file && lists)
        std::abort(); // the note lists' own reading refuses every file the reader refuses
    if (lists)
        for (const std::vector<NoteData> &list : *lists)
            for (const NoteData &n : list)
                if (n.duration < 0 || n.stringIndex != n.nodeID % 12)
                    std::abort();
    return 0;
}
