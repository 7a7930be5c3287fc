#pragma once
// Writes Standard MIDI Files: the content of the songs we make, and the fixtures of the tests.
// Events are given at absolute ticks in any order; each track is written in time order, and at
// one tick note-offs come first, then meta and other events, then note-ons, each group in the
// order given. So a note that ends where the next note of its number starts closes before the new
// one opens. Every track ends with its End-of-Track event at its last tick.

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

class MidiWriter {
public:
    class Track {
    public:
        Track &Tempo(uint32_t tick, uint32_t microsecondsPerQuarter);
        // numerator / 2^denominatorPower, e.g. 4/4 is (4, 2).
        Track &TimeSignature(uint32_t tick, uint8_t numerator, uint8_t denominatorPower);
        Track &Name(uint32_t tick, std::string_view text);
        Track &Meta(uint32_t tick, uint8_t type, std::span<const uint8_t> body);
        // A note-on at `tick` and its note-off (a note-off message, velocity 64) lengthTicks later;
        // a note of length 0 has its note-off right after its note-on.
        Track &Note(uint32_t tick, uint32_t lengthTicks, uint8_t channel, uint8_t note, uint8_t velocity);
        Track &NoteOn(uint32_t tick, uint8_t channel, uint8_t note, uint8_t velocity);
        Track &NoteOff(uint32_t tick, uint8_t channel, uint8_t note);
        Track &ProgramChange(uint32_t tick, uint8_t channel, uint8_t program);
        // A system-exclusive message: F0, its length, then `body` (which ends in F7).
        Track &SysEx(uint32_t tick, std::span<const uint8_t> body);

    private:
        friend class MidiWriter;
        enum class Order : uint8_t { NoteOff = 0, Other = 1, NoteOn = 2 };
        struct Event {
            uint32_t tick;
            Order order;
            uint32_t sequence;
            std::vector<uint8_t> bytes; // status byte first
        };
        Track &Add(uint32_t tick, Order order, std::vector<uint8_t> bytes);
        std::vector<Event> events_;
    };

    // format: 0 (one track), 1 or 2. runningStatus: leave out repeated channel status bytes, as
    // most music programs do.
    explicit MidiWriter(uint16_t ticksPerQuarter, uint16_t format = 1, bool runningStatus = true);

    // The returned reference stays valid as long as the writer.
    Track &AddTrack();
    std::vector<uint8_t> Write() const;

    // Appends a variable-length number (at most four bytes, so values below 2^28).
    static void AppendVarLen(std::vector<uint8_t> &out, uint32_t value);

private:
    uint16_t ticksPerQuarter_;
    uint16_t format_;
    bool runningStatus_;
    std::deque<Track> tracks_;
};
