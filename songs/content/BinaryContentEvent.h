#pragma once
// One event of a content track as the reader decoded it. The file that read it owns it; tracks
// (the combined track too) hold borrowed pointers.

#include "songs/content/BinaryContentHelper.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

// One value slot of an event: empty, a small integer, a double (pitch bend), a text (UTF-8) or
// bytes. Texts and bytes are views into the bytes that the file keeps: they are valid as long as
// the file that read the event, like the event itself.
using ContentParameter = std::variant<std::monostate, int32_t, double, std::string_view, std::span<const uint8_t>>;

struct BinaryContentEvent {
    // Ticks since the previous event of the track; once the tracks are combined, since the
    // previous event of the combined track.
    uint32_t sampleTime = 0;
    // The delta time as read; never changed afterwards.
    uint32_t deltaTime = 0;
    // Ticks from the start of the event's own track to this event (this event's delta included).
    // Note timing reads this field.
    uint64_t deltaTimeFromStart = 0;
    BinaryContentHelper::MidiMetaEvent midiMetaEvent = BinaryContentHelper::MidiMetaEvent::None;
    BinaryContentHelper::MidiChannelEvent midiChannelEvent = BinaryContentHelper::MidiChannelEvent::None;
    // Five slots, filled by kind: channel messages put the channel in slot 0 and their data
    // bytes after it; text metas their length and text; a tempo its microseconds per quarter note
    // in slot 0 and its length in slot 4.
    std::array<ContentParameter, 5> Parameters;
    uint8_t parameter1 = 0;
    uint8_t parameter2 = 0;
    uint8_t channel = 0;

    // True for everything that is not a meta event (system events included).
    bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }
};
