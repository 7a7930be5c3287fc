/*
 * Reads a Standard MIDI File from memory into tracks of events and, on request, merges the tracks
 * into one timeline. Load copies the bytes, loadStream checks the header and walks the chunks, and
 * ReadTrack decodes each track chunk into events taken from NewEvent. The file owns the event
 * blocks and the bytes, while tracks hold pointers and event parameters hold views into them.
 * CombineTracks reuses the same event objects and rewrites their sampleTime, so from then on a
 * track's own deltas are found only in deltaTime.
 */
#include "songs/content/BinaryContentFile.h"

#include "platform/engine/Check.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using ChannelKind = BinaryContentHelper::MidiChannelEvent;
using MetaKind = BinaryContentHelper::MidiMetaEvent;

constexpr size_t kHeaderFieldBytes = 6; // format, track count, division
constexpr size_t kChunkHeadBytes = 8;   // four-letter id and 32-bit length

// Numbers in the file are stored high byte first: 0x01 0xE0 reads as 480. Neither reader checks
// the range, so the caller must have made sure the bytes exist.
uint16_t ReadU16(std::span<const uint8_t> d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }
// Each byte is widened to unsigned 32 bits before the shift; a top byte of 0x80 or more would
// otherwise be shifted into the sign bit of an int.
uint32_t ReadU32(std::span<const uint8_t> d, size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | uint32_t{d[at + 3]};
}

bool HasId(std::span<const uint8_t> d, size_t at, const char *id) { return std::memcmp(d.data() + at, id, 4) == 0; }

// A chunk id made of printable ASCII: some other kind of chunk, which readers are to skip. Anything
// else where a chunk should start is damage.
bool IsOtherChunkId(std::span<const uint8_t> d, size_t at) {
    for (size_t i = 0; i < 4; ++i)
        if (d[at + i] < 0x20 || d[at + i] > 0x7E)
            return false;
    return true;
}

// Used for error messages; bytes outside printable ASCII show as '?', so a damaged id cannot
// garble the log line.
std::string IdText(std::span<const uint8_t> d, size_t at) {
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
        uint8_t c = d[at + i];
        out += (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string_view TextOf(std::span<const uint8_t> bytes) {
    return std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// Keeps each program once, in the order of first appearance.
void AddProgram(std::vector<uint8_t> &list, uint8_t program) {
    if (std::find(list.begin(), list.end(), program) == list.end())
        list.push_back(program);
}

hr::Error LoadError(const std::string &cause) {
    return hr::MakeError("BinaryContentFile: Midi Failed to Load!: {}", cause);
}

} // namespace

hr::Result<BinaryContentFile> BinaryContentFile::Load(std::span<const uint8_t> bytes) {
    BinaryContentFile file;
    // The file keeps its bytes: the events' texts and byte arrays are views into them.
    file.bytes_.assign(bytes.begin(), bytes.end());
    // Parses the stored copy and not the caller's span, because the views placed in the events
    // would dangle once the caller released its buffer.
    if (hr::Status s = file.loadStream(file.bytes_); !s)
        return LoadError(s.ErrorMessage());
    return file;
}

// Each byte gives seven bits, high group first, and a set top bit means another byte follows. 0x81
// 0x48 gives 1 * 128 + 72 = 200 with numOfBytes 2. On an error numOfBytes stays 0.
hr::Result<uint32_t> BinaryContentFile::ReadDeltaTime(std::span<const uint8_t> data, size_t currentIndex,
                                                      size_t &numOfBytes) {
    uint32_t value = 0;
    numOfBytes = 0;
    // Four bytes are the limit, so the largest value is 0x0FFFFFFF and the shifts cannot overflow
    // 32 bits. A fourth byte that still asks for more is an error.
    for (size_t i = 0; i < 4; ++i) {
        if (currentIndex + i >= data.size())
            return hr::MakeError("variable-length number runs past the end of the data");
        uint8_t b = data[currentIndex + i];
        value = (value << 7) | (b & 0x7F);
        if (b < 0x80) {
            numOfBytes = i + 1;
            return value;
        }
    }
    return hr::MakeError("Invalid Var Int");
}

hr::Status BinaryContentFile::loadStream(std::span<const uint8_t> bytes) {
    combinedTrack.reset();
    if (bytes.size() < 4 || !HasId(bytes, 0, "MThd"))
        return hr::MakeError("Not a valid midi file!");
    if (bytes.size() < 8 + kHeaderFieldBytes)
        return hr::MakeError("Not a valid midi file! (the header is cut off after {} bytes)", bytes.size());
    const uint32_t headerLength = ReadU32(bytes, 4);
    const int16_t format = static_cast<int16_t>(ReadU16(bytes, 8));
    // Read as signed, so 0xFFFF becomes -1 and is handled as an unknown count below.
    const int16_t trackCount = static_cast<int16_t>(ReadU16(bytes, 10));
    const uint16_t division = ReadU16(bytes, 12);
    // The skip over a longer header is capped at the bytes left, so pos never passes the end and
    // the later bytes.size() - pos cannot wrap. A stated header length below 6 is treated as 6.
    size_t pos = 8 + kHeaderFieldBytes;
    // A longer header carries fields this reader does not know; the tracks start after them.
    if (headerLength > kHeaderFieldBytes)
        pos += std::min<size_t>(headerLength - kHeaderFieldBytes, bytes.size() - pos);

    mheader.setMidiFormat(format);
    // The low 15 bits are the tick count and the top bit picks the time format: 0x01E0 means 480
    // ticks per beat.
    mheader.deltaTicksPerQuarterNote = division & 0x7FFF;
    mheader.TimeFormat = (division & 0x8000) ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                             : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;
    // The test is on the masked value, so a division of 0x8000 is refused just as 0 is.
    if (mheader.deltaTicksPerQuarterNote == 0)
        return hr::MakeError("division of 0 ticks per quarter note (header value 0x{:04X})", division);

    // A negative count says nothing about the tracks; read the ones that are there.
    const bool countKnown = trackCount >= 0;
    size_t trackIndex = 0;
    // Only track chunks count toward trackCount; other chunks move pos but not trackIndex. Once
    // the stated number is read, bytes that follow are ignored.
    while (!countKnown || trackIndex < static_cast<size_t>(trackCount)) {
        if (bytes.size() - pos < kChunkHeadBytes) {
            if (!countKnown)
                break;
            return hr::MakeError("Invalid track! (track {} of {}: the file ends at byte {})", trackIndex + 1,
                                 trackCount, bytes.size());
        }
        const uint32_t chunkLength = ReadU32(bytes, pos + 4);
        // A chunk length that reaches past the file is cut to what is there, so the last track of
        // a shortened file is still read up to its end. ReadTrack fails only if the cut falls
        // inside an event.
        const size_t available = std::min<size_t>(chunkLength, bytes.size() - pos - kChunkHeadBytes);
        if (!HasId(bytes, pos, "MTrk")) {
            if (IsOtherChunkId(bytes, pos)) {
                pos += kChunkHeadBytes + available;
                continue;
            }
            // With an unknown count, bytes that are no chunk simply end the list of tracks; with a
            // known count a track is still owed, so they are an error.
            if (!countKnown)
                break;
            return hr::MakeError("Invalid track! (track {} at byte {} has the id '{}')", trackIndex + 1, pos,
                                 IdText(bytes, pos));
        }
        const size_t dataStart = pos + kChunkHeadBytes;
        // dataStart goes along so that error messages can give positions within the whole file.
        if (hr::Status s = ReadTrack(bytes.subspan(dataStart, available), dataStart, trackIndex); !s)
            return s;
        pos = dataStart + available;
        ++trackIndex;
    }
    return {};
}

// Decodes one chunk's events until its data is used up. The track is added only at the end, so
// after an error no partial track appears in tracks, although events already taken from NewEvent
// stay in their blocks.
hr::Status BinaryContentFile::ReadTrack(std::span<const uint8_t> data, size_t fileOffset, size_t trackIndex) {
    BinaryContentTrack track;
    // Kept in 64 bits so that deltaTimeFromStart stays exact where the 32-bit sums in
    // CombineTracks would wrap.
    uint64_t ticks = 0;
    uint8_t runningStatus = 0; // 0: no channel message yet
    size_t pos = 0;
    const size_t trackNumber = trackIndex + 1;

    auto cutOff = [&](size_t at, const char *what) {
        return hr::MakeError("{} runs past the end of the track data (track {} at byte {})", what, trackNumber,
                             fileOffset + at);
    };

    while (pos < data.size()) {
        const size_t eventStart = pos;
        size_t deltaBytes = 0;
        hr::Result<uint32_t> delta = ReadDeltaTime(data, pos, deltaBytes);
        if (!delta)
            return hr::MakeError("{} (delta time of track {} at byte {})", delta.ErrorMessage(), trackNumber,
                                 fileOffset + pos);
        pos += deltaBytes;
        // A delta time must be followed by an event, so data that stops right after one counts as
        // cut off.
        if (pos >= data.size())
            return cutOff(eventStart, "an event");

        // The reference and the pointer stored later stay valid, because NewEvent does not move
        // events it has handed out.
        BinaryContentEvent &e = NewEvent();
        e.sampleTime = *delta;
        e.deltaTime = *delta;
        ticks += *delta;
        e.deltaTimeFromStart = ticks;

        uint8_t status = data[pos];
        if (status >= 0x80) {
            ++pos;
        } else {
            // A byte below 0x80 is already the first data byte of a message that repeats the last
            // channel status, so pos stays on it. In 90 3C 40 00 3E 40 the second event starts at
            // 3E and reuses 0x90.
            if (runningStatus == 0)
                return hr::MakeError("missing status byte: a data byte with no status before it (track {} at byte {})",
                                     trackNumber, fileOffset + pos);
            status = runningStatus;
        }

        if (status < 0xF0) {
            // Only channel messages set the running status. Meta and system events leave it alone,
            // so a channel message after them may still omit its status byte.
            runningStatus = status;
            const uint8_t kind = status & 0xF0;
            const uint8_t ch = GetChannel(status);
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. A wrong size here would put every later event of the track out of step.
            const size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (data.size() - pos < dataBytes)
                return cutOff(eventStart, "a channel message");
            const uint8_t d1 = data[pos];
            const uint8_t d2 = dataBytes == 2 ? data[pos + 1] : 0;
            pos += dataBytes;
            e.channel = ch;
            e.parameter1 = d1;
            e.Parameters[0] = int32_t{ch};
            switch (kind) {
            case 0x80:
            case 0x90:
                // By MIDI convention a note-on with velocity 0 ends the note, so it is filed as
                // Note_Off.
                e.midiChannelEvent = (kind == 0x90 && d2 != 0) ? ChannelKind::Note_On : ChannelKind::Note_Off;
                if (kind == 0x90)
                    ++track.notesPlayed;
                e.parameter2 = d2;
                e.Parameters[1] = int32_t{d1};
                e.Parameters[2] = int32_t{d2};
                break;
            case 0xA0:
                // The note and pressure are found only in parameter1 and parameter2; of the slots,
                // just the channel in slot 0 is filled.
                e.midiChannelEvent = ChannelKind::Note_Aftertouch;
                e.parameter2 = d2;
                break;
            case 0xB0:
                e.midiChannelEvent = ChannelKind::Controller;
                e.parameter2 = d2;
                e.Parameters[1] = int32_t{d1};
                e.Parameters[2] = int32_t{d2};
                break;
            case 0xC0:
                e.midiChannelEvent = ChannelKind::Program_Change;
                e.Parameters[1] = int32_t{d1};
                // Channel 9, counted from 0, is the General MIDI percussion channel, so its
                // programs are listed apart.
                AddProgram(ch == 9 ? track.drumPrograms : track.programs, d1);
                break;
            case 0xD0:
                e.midiChannelEvent = ChannelKind::Channel_Aftertouch;
                break;
            default: // 0xE0
                e.midiChannelEvent = ChannelKind::Pitch_Bend;
                e.parameter2 = d2;
                // The two data bytes form a 14-bit value with its centre at 8192, scaled to -1 up
                // to just below 1. d1 = 0 with d2 = 64 gives 8192 and so 0.0; both at 0 give -1.0.
                e.Parameters[1] = (d2 * 128.0 + d1 - 8192.0) / 8192.0;
                break;
            }
        } else if (status == 0xFF) {
            if (pos >= data.size())
                return cutOff(eventStart, "a meta event");
            const uint8_t type = data[pos];
            size_t lengthBytes = 0;
            hr::Result<uint32_t> length = ReadDeltaTime(data, pos + 1, lengthBytes);
            if (!length)
                return hr::MakeError("{} (meta event length of track {} at byte {})", length.ErrorMessage(),
                                     trackNumber, fileOffset + pos + 1);
            const size_t bodyStart = pos + 1 + lengthBytes;
            // Comparing against the bytes left avoids adding an untested length to an offset.
            // bodyStart lies within the data because ReadDeltaTime succeeded.
            if (data.size() - bodyStart < *length)
                return cutOff(eventStart, "a meta event");
            const std::span<const uint8_t> body = data.subspan(bodyStart, *length);
            const int32_t lengthValue = static_cast<int32_t>(*length); // below the file's size
            // The byte field stops at 255: a text of 300 bytes has 255 here but 300 in its length
            // slot.
            const uint8_t lengthByte = static_cast<uint8_t>(std::min<uint32_t>(*length, 255));
            // Moved on before the switch, so each kind, known or not, continues right behind its
            // body whatever it reads of it.
            pos = bodyStart + *length;
            switch (type) {
            case 0x00:
                e.midiMetaEvent = MetaKind::Sequence_Number;
                break;
            case 0x01:
            case 0x02:
            case 0x03:
                e.midiMetaEvent = type == 0x01   ? MetaKind::Text_Event
                                  : type == 0x02 ? MetaKind::Copyright_Notice
                                                 : MetaKind::Sequence_Or_Track_Name;
                e.parameter1 = lengthByte;
                e.Parameters[0] = lengthValue;
                e.Parameters[1] = TextOf(body);
                // The track keeps its own string, unlike the event's view. If several names occur,
                // the last one stays.
                if (type == 0x03)
                    track.trackName = std::string(TextOf(body));
                break;
            case 0x04:
            case 0x05:
            case 0x06:
            case 0x07:
                e.midiMetaEvent = type == 0x04   ? MetaKind::Instrument_Name
                                  : type == 0x05 ? MetaKind::Lyric_Text
                                  : type == 0x06 ? MetaKind::Marker_Text
                                                 : MetaKind::Cue_Point;
                // These four texts sit in slot 0 with no length, whereas the kinds 0x01 to 0x03
                // have the length in slot 0 and the text in slot 1.
                e.Parameters[0] = TextOf(body);
                if (type == 0x05)
                    track.lyricText = std::string(TextOf(body));
                if (type == 0x06)
                    track.markerText = std::string(TextOf(body));
                break;
            case 0x20:
                e.midiMetaEvent = MetaKind::Midi_Channel_Prefix_Assignment;
                e.parameter1 = lengthByte;
                e.Parameters[0] = lengthValue;
                if (!body.empty())
                    e.Parameters[1] = int32_t{body[0]};
                break;
            case 0x2F:
                // Does not end the reading; the loop goes on until the chunk's data is used up.
                e.midiMetaEvent = MetaKind::End_of_Track;
                break;
            case 0x51: {
                if (body.size() < 3)
                    return hr::MakeError("tempo event of {} bytes; it needs 3 (track {} at byte {})", body.size(),
                                         trackNumber, fileOffset + eventStart);
                // The three bytes are high byte first: 07 A1 20 gives 500000 microseconds per
                // quarter note, which is 120 beats per minute. Further bytes in the body are
                // ignored. The value is only stored in the event; MPQN and BPM are not touched
                // here.
                const int32_t tempo = (body[0] << 16) | (body[1] << 8) | body[2];
                if (tempo == 0)
                    return hr::MakeError("tempo of 0 microseconds per quarter note (track {} at byte {})", trackNumber,
                                         fileOffset + eventStart);
                e.midiMetaEvent = MetaKind::Tempo;
                e.Parameters[0] = tempo;
                e.Parameters[4] = lengthValue;
                break;
            }
            case 0x54:
            case 0x58:
            case 0x59:
                e.midiMetaEvent = type == 0x54   ? MetaKind::Smpte_Offset
                                  : type == 0x58 ? MetaKind::Time_Signature
                                                 : MetaKind::Key_Signature;
                // At most four bytes are kept, one per slot, so the fifth byte of an SMPTE offset
                // is dropped. Slots without a byte stay empty.
                for (size_t i = 0; i < 4 && i < body.size(); ++i)
                    e.Parameters[i] = int32_t{body[i]};
                break;
            case 0x7F:
                e.midiMetaEvent = MetaKind::Sequencer_Specific_Event;
                e.Parameters[0] = body;
                e.Parameters[4] = lengthValue;
                break;
            default:
                break; // skipped by its length; both kinds stay None
            }
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive (F0) and its continuation or escape (F7): a length, then the bytes.
            size_t lengthBytes = 0;
            hr::Result<uint32_t> length = ReadDeltaTime(data, pos, lengthBytes);
            if (!length)
                return hr::MakeError("{} (system-exclusive length of track {} at byte {})", length.ErrorMessage(),
                                     trackNumber, fileOffset + pos);
            if (data.size() - pos - lengthBytes < *length)
                return cutOff(eventStart, "a system-exclusive event");
            // The content is skipped, but the event stays in the track with both kinds None.
            pos += lengthBytes + *length;
        } else {
            // Other system messages have no place in a file; step over them to the next 0xF7.
            const uint8_t *end = std::find(data.data() + pos, data.data() + data.size(), uint8_t{0xF7});
            // With no 0xF7 left there is no telling where the next event starts, so the track is
            // refused.
            if (end == data.data() + data.size())
                return cutOff(eventStart, "a system message");
            pos = static_cast<size_t>(end - data.data()) + 1;
        }

        track.totalTime += e.sampleTime;
        // Skipped and unknown events are stored as well: their delta times are part of the
        // timeline, and without them later events would move forward once deltas are summed.
        track.midiEvents.push_back(&e);
    }
    tracks.push_back(std::move(track));
    return {};
}

// Hands out events from fixed arrays of at least 32, doubling up to 256. Growing eventBlocks_
// moves only the owning pointers and not the arrays, which keeps the event pointers held by the
// tracks valid.
BinaryContentEvent &BinaryContentFile::NewEvent() {
    if (blockUsed_ == blockSize_) {
        blockSize_ = std::clamp<size_t>(blockSize_ * 2, 32, 256);
        eventBlocks_.push_back(std::make_unique<BinaryContentEvent[]>(blockSize_));
        blockUsed_ = 0;
    }
    return eventBlocks_.back()[blockUsed_++];
}

// Both kinds must match, so a search for a channel kind passes None as the meta kind. Passing None
// for both finds system and unknown events. Taken from the separate tracks, the result runs track
// by track and not in order of time.
std::vector<BinaryContentEvent *> BinaryContentFile::getAllMidiEventsofType(ChannelKind eventChannelType,
                                                                            MetaKind eventMetaType,
                                                                            bool isRequireOriginal) const {
    std::vector<BinaryContentEvent *> out;
    auto collect = [&](const BinaryContentTrack &track) {
        for (BinaryContentEvent *e : track.midiEvents)
            if (e->midiChannelEvent == eventChannelType && e->midiMetaEvent == eventMetaType)
                out.push_back(e);
    };
    // Asking for the originals changes the order of the result, not the objects: after a merge
    // their sampleTime still holds the combined delta.
    if (combinedTrack && !isRequireOriginal) {
        collect(*combinedTrack);
    } else {
        for (const BinaryContentTrack &track : tracks)
            collect(track);
    }
    return out;
}

void BinaryContentFile::CombineTracks() {
    // With fewer than two tracks nothing is merged and combinedTrack stays empty.
    if (tracks.size() < 2 || combined_)
        return;
    // The merge must not run twice over the same events: a second run would take the combined
    // deltas for track deltas and add them up wrongly.
    combined_ = true;

    BinaryContentTrack combined;
    size_t eventCount = 0;
    uint32_t notes = 0;
    for (const BinaryContentTrack &track : tracks) {
        for (uint8_t p : track.programs)
            AddProgram(combined.programs, p);
        for (uint8_t p : track.drumPrograms)
            AddProgram(combined.drumPrograms, p);
        notes += track.notesPlayed;
        eventCount += track.midiEvents.size();
    }

    // File every event under its absolute tick. Each track is already in tick order, so merging
    // the tracks one by one keeps earlier tracks first within a tick, and file order within a
    // track. A stable sort does the same job where merging would not be linear: many tracks, or a
    // track whose 32-bit tick sum wraps around (out of order).
    bool inOrder = true;
    // sampleTime serves for a while as the absolute tick. Track deltas 0, 480 and 240, 240 become
    // 0, 480 and 240, 480, which merge to 0, 240, 480, 480 and end as the deltas 0, 240, 240, 0.
    for (const BinaryContentTrack &track : tracks) {
        uint32_t absolute = 0;
        for (BinaryContentEvent *e : track.midiEvents) {
            const uint32_t next = absolute + e->sampleTime;
            // An unsigned sum smaller than before means it wrapped. std::merge needs sorted input,
            // so one such case sends all tracks to the sort.
            inOrder = inOrder && next >= absolute;
            absolute = next;
            e->sampleTime = absolute;
        }
    }
    auto byTick = [](const BinaryContentEvent *a, const BinaryContentEvent *b) {
        return a->sampleTime < b->sampleTime;
    };
    combined.midiEvents.reserve(eventCount);
    constexpr size_t kMostTracksToMerge = 8;
    if (inOrder && tracks.size() <= kMostTracksToMerge) {
        std::vector<BinaryContentEvent *> scratch;
        // Both buffers have room for all the events, so the rounds of merging and swapping do not
        // allocate again.
        scratch.reserve(eventCount);
        for (const BinaryContentTrack &track : tracks) {
            scratch.clear();
            // On equal ticks std::merge takes from its first range, so what is already combined
            // must come first to keep earlier tracks ahead.
            std::merge(combined.midiEvents.begin(), combined.midiEvents.end(), track.midiEvents.begin(),
                       track.midiEvents.end(), std::back_inserter(scratch), byTick);
            combined.midiEvents.swap(scratch);
        }
    } else {
        // Appending in track order is what lets the stable sort give the same order within a tick
        // as merging does.
        for (const BinaryContentTrack &track : tracks)
            combined.midiEvents.insert(combined.midiEvents.end(), track.midiEvents.begin(), track.midiEvents.end());
        std::stable_sort(combined.midiEvents.begin(), combined.midiEvents.end(), byTick);
    }
    // Turns the absolute ticks back into distances from the previous combined event. The distances
    // add up to the last event's tick, which becomes totalTime.
    uint32_t previous = 0;
    for (BinaryContentEvent *e : combined.midiEvents) {
        const uint32_t absolute = e->sampleTime;
        e->sampleTime = absolute - previous;
        combined.totalTime += e->sampleTime;
        previous = absolute;
    }
    combined.notesPlayed = notes;
    combinedTrack = std::move(combined);
}

// Merges on first use. The result is null for a file with fewer than two tracks, so callers must
// then use tracks directly.
const BinaryContentTrack *BinaryContentFile::CombinedTrack() {
    if (!combinedTrack)
        CombineTracks();
    return combinedTrack ? &*combinedTrack : nullptr;
}

void BinaryContentFile::SetMicroSecondsPerQuarterNote(uint32_t value) {
    // Zero is refused because the value is the divisor below; the former tempo then stays in
    // force.
    HR_CHECK_VOID(value > 0, "BinaryContentFile::SetMicroSecondsPerQuarterNote: a tempo of 0 is refused");
    MPQN = value;
    // Whole-number division drops the fraction: 500000 gives 120, and 700000 gives 85 rather than
    // 85.7.
    BPM = 60000000u / value;
}
