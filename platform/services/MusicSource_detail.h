#pragma once
// Shared by the music sources of this folder only.

#include "platform/engine/Log.h"
#include "platform/services/MusicSource.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace hr::music_detail {

// The setting after a request: clamped to [0, max]; a request that is not a number keeps the
// current setting (and says so), since a NaN would spread into every later position.
inline float ClampSetting(float requested, float current, float max, std::string_view what) {
    if (std::isnan(requested)) {
        Log::Warning("MusicSource::Set{}: {} is not a number; keeping {}", what, requested, current);
        return current;
    }
    return std::clamp(requested, 0.0f, max);
}

} // namespace hr::music_detail
