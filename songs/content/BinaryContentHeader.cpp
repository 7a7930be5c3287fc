/*
 * Range-checks a raw format number before it becomes an enum value.
 */
#include "songs/content/BinaryContentHeader.h"

void BinaryContentHeader::setMidiFormat(int value) {
    if (value >= 0 && value <= 2)
        MidiFormat = static_cast<BinaryContentHelper::MidiFormat>(value);
}
