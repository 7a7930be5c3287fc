/*
 * Builds a Standard MIDI File in memory. The Track methods encode each message to bytes at once
 * and store it through Add with its absolute tick, order group and sequence number. Write then
 * sorts each track, turns the ticks into distances from the event before, and puts the header and
 * track chunks together. Write changes nothing in the writer, so it can be called again after more
 * events are added.
 */
#include "tools/songtools/MidiWriter.h"

#include <algorithm>

namespace {

// The file format stores its numbers with the highest byte first, so 6 becomes 00 00 00 06 on any
// machine.
void AppendU32(std::vector<uint8_t> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void AppendU16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

} // namespace

MidiWriter::MidiWriter(uint16_t ticksPerQuarter, uint16_t format, bool runningStatus)
    : ticksPerQuarter_(ticksPerQuarter), format_(format), runningStatus_(runningStatus) {}

// A deque does not move its elements when it grows at the end, which keeps earlier Track
// references valid; a vector would not.
MidiWriter::Track &MidiWriter::AddTrack() { return tracks_.emplace_back(); }

// Splits the value into groups of 7 bits, lowest first, then writes them highest first with the
// top bit set on all but the last. 200 gives the groups 0x48 and 0x01 and is written as 81 48. The
// loop body runs at least once, so 0 still gives one 00 byte.
void MidiWriter::AppendVarLen(std::vector<uint8_t> &out, uint32_t value) {
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && n < 4);
    while (n > 1)
        out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

MidiWriter::Track &MidiWriter::Track::Add(uint32_t tick, Order order, std::vector<uint8_t> bytes) {
    // The sequence is the number of events stored so far, which lets Write keep the order given
    // between events of equal tick and group.
    events_.push_back(Event{tick, order, static_cast<uint32_t>(events_.size()), std::move(bytes)});
    return *this;
}

MidiWriter::Track &MidiWriter::Track::Tempo(uint32_t tick, uint32_t mpqn) {
    // Only the low 24 bits are kept, highest byte first: 500000 is written as 07 A1 20.
    const uint8_t body[] = {static_cast<uint8_t>(mpqn >> 16), static_cast<uint8_t>(mpqn >> 8),
                            static_cast<uint8_t>(mpqn)};
    return Meta(tick, 0x51, body);
}

MidiWriter::Track &MidiWriter::Track::TimeSignature(uint32_t tick, uint8_t numerator, uint8_t denominatorPower) {
    const uint8_t body[] = {numerator, denominatorPower, 24, 8};
    return Meta(tick, 0x58, body);
}

MidiWriter::Track &MidiWriter::Track::Name(uint32_t tick, std::string_view text) {
    return Meta(tick, 0x03, std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

MidiWriter::Track &MidiWriter::Track::Meta(uint32_t tick, uint8_t type, std::span<const uint8_t> body) {
    std::vector<uint8_t> bytes = {0xFF, type};
    AppendVarLen(bytes, static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return Add(tick, Order::Other, std::move(bytes));
}

MidiWriter::Track &MidiWriter::Track::Note(uint32_t tick, uint32_t lengthTicks, uint8_t channel, uint8_t note,
                                           uint8_t velocity) {
    NoteOn(tick, channel, note, velocity);
    // Both events share the NoteOn group here, so the sequence number alone keeps the note-off
    // behind its note-on.
    if (lengthTicks == 0) // a note of no length closes right after it opens, not before
        return Add(tick, Order::NoteOn, {static_cast<uint8_t>(0x80 | (channel & 0x0F)), note, 64});
    return NoteOff(tick + lengthTicks, channel, note);
}

MidiWriter::Track &MidiWriter::Track::NoteOn(uint32_t tick, uint8_t channel, uint8_t note, uint8_t velocity) {
    return Add(tick, Order::NoteOn, {static_cast<uint8_t>(0x90 | (channel & 0x0F)), note, velocity});
}

MidiWriter::Track &MidiWriter::Track::NoteOff(uint32_t tick, uint8_t channel, uint8_t note) {
    return Add(tick, Order::NoteOff, {static_cast<uint8_t>(0x80 | (channel & 0x0F)), note, 64});
}

MidiWriter::Track &MidiWriter::Track::ProgramChange(uint32_t tick, uint8_t channel, uint8_t program) {
    // Being in the Other group, a program change at the tick of a note is written before that note
    // starts.
    return Add(tick, Order::Other, {static_cast<uint8_t>(0xC0 | (channel & 0x0F)), program});
}

MidiWriter::Track &MidiWriter::Track::SysEx(uint32_t tick, std::span<const uint8_t> body) {
    std::vector<uint8_t> bytes = {0xF0};
    // The length counts the body alone, without the F0 in front of it.
    AppendVarLen(bytes, static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return Add(tick, Order::Other, std::move(bytes));
}

std::vector<uint8_t> MidiWriter::Write() const {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    // The byte length of the three 16-bit fields that follow.
    AppendU32(out, 6);
    AppendU16(out, format_);
    AppendU16(out, static_cast<uint16_t>(tracks_.size()));
    AppendU16(out, ticksPerQuarter_);
    for (const Track &track : tracks_) {
        // Sorts pointers, so the stored events keep their places and their bytes are not copied.
        std::vector<const Track::Event *> order;
        for (const Track::Event &e : track.events_)
            order.push_back(&e);
        // No two events of a track share a sequence number, so the order is fully determined even
        // though std::sort is not stable.
        std::sort(order.begin(), order.end(), [](const Track::Event *a, const Track::Event *b) {
            if (a->tick != b->tick)
                return a->tick < b->tick;
            if (a->order != b->order)
                return a->order < b->order;
            return a->sequence < b->sequence;
        });
        std::vector<uint8_t> body;
        uint32_t now = 0;
        // 0 matches no channel status, so the first channel message of each track is written with
        // its status byte.
        uint8_t status = 0;
        for (const Track::Event *e : order) {
            // Cannot wrap below zero, because the events are in tick order by now.
            AppendVarLen(body, e->tick - now);
            now = e->tick;
            const bool channelMessage = e->bytes[0] < 0xF0;
            // After 90 3C 64, a second note-on on the same channel is written as just 40 64. A
            // note-off has a different status byte, so it is written in full, as is the next
            // note-on.
            const bool skipStatus = runningStatus_ && channelMessage && e->bytes[0] == status;
            body.insert(body.end(), e->bytes.begin() + (skipStatus ? 1 : 0), e->bytes.end());
            // Meta and system-exclusive events end running status for strict readers.
            status = channelMessage ? e->bytes[0] : 0;
        }
        // A distance of 0 and the End-of-Track event; a track without events holds just these four
        // bytes.
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The length stands before the data, which is why the body is built in its own buffer
        // first.
        AppendU32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}
