#pragma once
// One song's result record in the profile (PlayerData::ListSongScore, stored as "SongScore").

#include <string>

struct SongScore {
    std::string Path;
    float Percent = 0; // best progress, as stored by the end-of-run screen
    int Star = 0;
    int BestScore = -1; // -1 while the song has never been finished

    SongScore() = default;
    SongScore(std::string level, float percent, int star, int bestScore)
        : Path(std::move(level)), Percent(percent), Star(star), BestScore(bestScore) {}
};
