#include "songs/content/ContentNoteGenerator.h"

#include "platform/engine/Log.h"
#include "songs/content/BinaryContentFile.h"

#include <algorithm>
#include <cstring>

namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;

// The note lists need only the note messages, the first tempo and the division, so the usual path
// reads those straight from the bytes: no event objects, no copy of the file, and the tracks
// merged by their ticks through a heap of track heads. It checks the file exactly as the reader
// does; a file it would refuse, or one whose 32-bit tick sums wrap (the reader sorts those), goes
// to the reader, which then reports the error or builds the lists its own way.
struct NoteMessage {
    uint64_t fromStart; // ticks from the start of the message's own track
    uint32_t tick;      // the same as a 32-bit sum, the order of the combined track
    uint8_t note;
    bool on;
};

struct NoteScan {
    std::vector<NoteMessage> messages;
    std::vector<NoteMessage> scratch; // the merge's second buffer
    std::vector<size_t> trackEnds; // end of each track's messages in `messages`
    uint32_t firstTempo = 0;       // 0: the file has no tempo
    std::array<uint32_t, 256> onCount{}; // note-on messages per note number
    uint16_t ticksPerQuarter = 0;

    void Reset() {
        messages.clear();
        trackEnds.clear();
        firstTempo = 0;
        onCount.fill(0);
        ticksPerQuarter = 0;
    }
    // Gives back buffers grown by a very large file.
    void Trim() {
        constexpr size_t kMostKeptMessages = (4u << 20) / sizeof(NoteMessage);
        if (messages.capacity() > kMostKeptMessages)
            std::vector<NoteMessage>().swap(messages);
        if (scratch.capacity() > kMostKeptMessages)
            std::vector<NoteMessage>().swap(scratch);
    }
};

uint32_t ReadU32(const uint8_t *p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A variable-length number of up to four bytes; false past four bytes or the end of the data.
inline bool ReadVarLength(const uint8_t *data, size_t size, size_t &pos, uint32_t &value) {
    value = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (pos >= size)
            return false;
        const uint8_t b = data[pos++];
        value = (value << 7) | (b & 0x7F);
        if (b < 0x80)
            return true;
    }
    return false;
}

bool ScanTrack(const uint8_t *data, size_t size, NoteScan &scan) {
    uint64_t ticks = 0;
    uint32_t tick32 = 0;
    uint8_t runningStatus = 0;
    size_t pos = 0;
    while (pos < size) {
        uint32_t delta = 0;
        if (!ReadVarLength(data, size, pos, delta) || pos >= size)
            return false;
        const uint32_t next = tick32 + delta;
        if (next < tick32)
            return false;
        tick32 = next;
        ticks += delta;

        uint8_t status = data[pos];
        if (status >= 0x80) {
            ++pos;
        } else {
            if (runningStatus == 0)
                return false;
            status = runningStatus;
        }
        if (status < 0xF0) {
            runningStatus = status;
            const uint8_t kind = status & 0xF0;
            const size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (size - pos < dataBytes)
                return false;
            if (kind == 0x80 || kind == 0x90) {
                const uint8_t d1 = data[pos];
                const uint8_t d2 = data[pos + 1];
                const bool on = kind == 0x90 && d2 != 0;
                scan.onCount[d1] += on;
                scan.messages.push_back(NoteMessage{ticks, tick32, d1, on});
            }
            pos += dataBytes;
        } else if (status == 0xFF) {
            if (pos >= size)
                return false;
            const uint8_t type = data[pos];
            size_t bodyStart = pos + 1;
            uint32_t length = 0;
            if (!ReadVarLength(data, size, bodyStart, length) || size - bodyStart < length)
                return false;
            if (type == 0x51) {
                if (length < 3)
                    return false;
                const uint32_t tempo = (uint32_t{data[bodyStart]} << 16) | (uint32_t{data[bodyStart + 1]} << 8) |
                                       uint32_t{data[bodyStart + 2]};
                if (tempo == 0)
                    return false;
                if (scan.firstTempo == 0)
                    scan.firstTempo = tempo;
            }
            pos = bodyStart + length;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!ReadVarLength(data, size, pos, length) || size - pos < length)
                return false;
            pos += length;
        } else {
            const uint8_t *end = std::find(data + pos, data + size, uint8_t{0xF7});
            if (end == data + size)
                return false;
            pos = static_cast<size_t>(end - data) + 1;
        }
    }
    scan.trackEnds.push_back(scan.messages.size());
    return true;
}

// The chunk walk of the reader: the same header rules, the same skipped chunks.
bool ScanFile(std::span<const uint8_t> bytes, NoteScan &scan) {
    constexpr size_t kHeaderFieldBytes = 6;
    constexpr size_t kChunkHeadBytes = 8;
    const uint8_t *d = bytes.data();
    const size_t size = bytes.size();
    if (size < 8 + kHeaderFieldBytes || std::memcmp(d, "MThd", 4) != 0)
        return false;
    const uint32_t headerLength = ReadU32(d + 4);
    const int16_t trackCount = static_cast<int16_t>((d[10] << 8) | d[11]);
    const uint16_t division = static_cast<uint16_t>((d[12] << 8) | d[13]);
    size_t pos = 8 + kHeaderFieldBytes;
    if (headerLength > kHeaderFieldBytes)
        pos += std::min<size_t>(headerLength - kHeaderFieldBytes, size - pos);
    scan.ticksPerQuarter = division & 0x7FFF;
    if (scan.ticksPerQuarter == 0)
        return false;
    // Music programs write about one note message per three bytes at most.
    scan.messages.reserve(size / 3 + 16);

    const bool countKnown = trackCount >= 0;
    size_t trackIndex = 0;
    while (!countKnown || trackIndex < static_cast<size_t>(trackCount)) {
        if (size - pos < kChunkHeadBytes) {
            if (!countKnown)
                break;
            return false;
        }
        const uint32_t chunkLength = ReadU32(d + pos + 4);
        const size_t available = std::min<size_t>(chunkLength, size - pos - kChunkHeadBytes);
        if (std::memcmp(d + pos, "MTrk", 4) != 0) {
            bool printable = true;
            for (size_t i = 0; i < 4; ++i)
                printable = printable && d[pos + i] >= 0x20 && d[pos + i] <= 0x7E;
            if (printable) {
                pos += kChunkHeadBytes + available;
                continue;
            }
            if (!countKnown)
                break;
            return false;
        }
        const size_t dataStart = pos + kChunkHeadBytes;
        if (!ScanTrack(d + dataStart, available, scan))
            return false;
        pos = dataStart + available;
        ++trackIndex;
    }
    return !scan.trackEnds.empty();
}

// The combined order: by 32-bit tick, earlier tracks first within a tick, file order within a
// track. Each track is in order already, so neighbouring runs of tracks are merged in pairs until
// one run is left (a merge keeps the left run first on equal ticks, and the left run holds the
// earlier tracks). The merge picks by comparison, without branches, so interleaved tracks cost
// no mispredictions.
// Merges the neighbouring runs [a, b) and [b, end) into out, the left run first on equal ticks.
// It fills the front and the back at once: two independent chains of loads the processor overlaps.
void MergeTwo(const NoteMessage *a, const NoteMessage *b, const NoteMessage *end, NoteMessage *out) {
    const size_t total = static_cast<size_t>(end - a);
    const NoteMessage *const aBegin = a;
    const NoteMessage *const aEnd = b;
    const NoteMessage *const bBegin = b;
    const NoteMessage *const bEnd = end;
    // The back: the last of each run, the right one last on equal ticks.
    const NoteMessage *aBack = aEnd;
    const NoteMessage *bBack = bEnd;
    NoteMessage *outBack = out + total;
    NoteMessage *outFront = out;
    size_t front = total / 2;
    size_t back = total - front;
    while (front > 0 && back > 0 && a != aEnd && b != bEnd && aBack != aBegin && bBack != bBegin) {
        const bool takeB = b->tick < a->tick;
        *outFront++ = *(takeB ? b : a);
        b += takeB;
        a += !takeB;
        const bool takeABack = aBack[-1].tick > bBack[-1].tick;
        *--outBack = *(takeABack ? aBack - 1 : bBack - 1);
        aBack -= takeABack;
        bBack -= !takeABack;
        --front;
        --back;
    }
    for (; front > 0; --front) {
        const bool takeB = b != bEnd && (a == aEnd || b->tick < a->tick);
        *outFront++ = *(takeB ? b : a);
        b += takeB;
        a += !takeB;
    }
    for (; back > 0; --back) {
        const bool takeABack = aBack != aBegin && (bBack == bBegin || aBack[-1].tick > bBack[-1].tick);
        *--outBack = *(takeABack ? aBack - 1 : bBack - 1);
        aBack -= takeABack;
        bBack -= !takeABack;
    }
}

void MergeTracks(NoteScan &scan) {
    std::vector<size_t> runEnds = scan.trackEnds;
    if (runEnds.size() < 2)
        return;
    if (scan.scratch.size() < scan.messages.size())
        scan.scratch.resize(scan.messages.size());
    std::vector<NoteMessage> *from = &scan.messages;
    std::vector<NoteMessage> *to = &scan.scratch;
    while (runEnds.size() > 1) {
        std::vector<size_t> merged;
        merged.reserve(runEnds.size() / 2 + 1);
        size_t begin = 0;
        for (size_t r = 0; r < runEnds.size(); r += 2) {
            const NoteMessage *src = from->data();
            NoteMessage *out = to->data() + begin;
            if (r + 1 == runEnds.size()) {
                std::copy(src + begin, src + runEnds[r], out);
                merged.push_back(runEnds[r]);
                break;
            }
            MergeTwo(src + begin, src + runEnds[r], src + runEnds[r + 1], out);
            merged.push_back(runEnds[r + 1]);
            begin = runEnds[r + 1];
        }
        runEnds.swap(merged);
        std::swap(from, to);
    }
    if (from != &scan.messages) {
        const size_t count = scan.messages.size();
        scan.messages.swap(scan.scratch);
        scan.messages.resize(count);
    }
}

// The lists from a scan; false when a note-off has no open note-on (the reader's path reports it).
bool ListsOf(NoteScan &scan, ContentNoteGenerator::AllLists &lists) {
    const uint32_t mpqn = scan.firstTempo != 0 ? scan.firstTempo : 500000;
    const float secondsPerTick =
        (static_cast<float>(mpqn) / 1000000.0f) / static_cast<float>(scan.ticksPerQuarter);
    // The open note-ons of every note number, each number's stack in its own stretch of one
    // array, sized by the number's note-ons; lists sized by their bands' note-ons.
    std::array<size_t, 256> bottom{};
    std::array<size_t, 256> top{};
    std::array<size_t, std::tuple_size_v<ContentNoteGenerator::AllLists>> listSizes{};
    size_t total = 0;
    for (size_t n = 0; n < 256; ++n) {
        bottom[n] = top[n] = total;
        total += scan.onCount[n];
        listSizes[static_cast<size_t>(ContentNoteGenerator::GetSuitableDifficulty(static_cast<int>(n)))] +=
            scan.onCount[n];
    }
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i].reserve(listSizes[i]);
    std::vector<uint64_t> open(total);
    MergeTracks(scan);
    for (const NoteMessage &message : scan.messages) {
        const uint8_t n = message.note;
        if (message.on) {
            open[top[n]++] = message.fromStart;
            continue;
        }
        if (top[n] == bottom[n])
            return false;
        const uint64_t onTicks = open[--top[n]];
        std::vector<NoteData> &notes =
            lists[static_cast<size_t>(ContentNoteGenerator::GetSuitableDifficulty(message.note))];
        NoteData note;
        const uint64_t ticks = message.fromStart - onTicks;
        note.timeAppear = secondsPerTick * static_cast<float>(onTicks);
        note.duration = ticks > ContentNoteGenerator::kLongestTapTicks ? secondsPerTick * static_cast<float>(ticks) : 0.0f;
        note.type = note.duration > 0 ? NoteDataType::Multi : NoteDataType::Single;
        note.nodeID = message.note;
        note.stringIndex = message.note % 12;
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
    }
    return true;
}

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
    {
        // The scan's buffers stay with the thread between songs (up to a few megabytes), so
        // loading a song does not map and fault in fresh pages each time.
        thread_local NoteScan scan;
        scan.Reset();
        AllLists lists;
        const bool read = ScanFile(source, scan) && ListsOf(scan, lists);
        scan.Trim();
        if (read)
            return lists;
    }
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
