#pragma once
// A clip the interface-sound player knows, by name.

#include <cstdint>

struct AudioPlayerData {
    int32_t id = 0;    // the clip's sound id; 0 = none
    float time = 0;    // the clip's length in seconds; 0 = not known
    bool flag = false; // the clip may be played
};
