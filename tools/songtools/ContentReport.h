#pragma once
// The report of a content file that `hueroll-song notes` prints: the header as read, the event
// counts of each track by kind, and the note list of each difficulty of a run (Easy, Normal,
// Advanced) with times and durations in seconds.

#include "platform/engine/Result.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>

class ContentReport {
public:
    // midi: a decrypted Standard MIDI File. Fails with the reader's or the generator's error.
    [[nodiscard]] static hr::Result<nlohmann::ordered_json> Describe(std::span<const uint8_t> midi);
};
