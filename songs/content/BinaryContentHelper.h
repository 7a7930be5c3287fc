#pragma once
// The kinds that the content reader gives to what it reads: the channel-message kind and the
// meta kind of an event, and the format and time format of a file's header. The values are part
// of the content library's contract (dumps and tests read them): never renumber.

#include <cstdint>

class BinaryContentHelper {
public:
    enum class MidiChannelEvent : uint8_t {
        None = 0,
        Note_On = 1,
        Note_Off = 2,
        Note_Aftertouch = 3,
        Controller = 4,
        Program_Change = 5,
        Channel_Aftertouch = 6,
        Pitch_Bend = 7,
        Unknown = 8,
    };

    enum class MidiMetaEvent : uint8_t {
        None = 0,
        Sequence_Number = 1,
        Text_Event = 2,
        Copyright_Notice = 3,
        Sequence_Or_Track_Name = 4,
        Instrument_Name = 5,
        Lyric_Text = 6,
        Marker_Text = 7,
        Cue_Point = 8,
        Midi_Channel_Prefix_Assignment = 9,
        End_of_Track = 10,
        Tempo = 11,
        Smpte_Offset = 12,
        Time_Signature = 13,
        Key_Signature = 14,
        Sequencer_Specific_Event = 15,
        Unknown = 16,
    };

    enum class MidiFormat : uint8_t { SingleTrack = 0, MultiTrack = 1, MultiSong = 2 };

    enum class MidiTimeFormat : uint8_t { TicksPerBeat = 0, FamesPerSecond = 1 };
};

static_assert(static_cast<int>(BinaryContentHelper::MidiMetaEvent::Unknown) == 16, "stored value changed");
static_assert(static_cast<int>(BinaryContentHelper::MidiChannelEvent::Unknown) == 8, "stored value changed");
