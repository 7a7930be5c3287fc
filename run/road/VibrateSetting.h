#pragma once
// A long-vibration window of the song (normal-track markers), in song seconds.

struct VibrateSetting {
    float startTime = 0;
    float endTime = 0;
};
