#pragma once
// A song record of the leaderboard's database (audio file, tempo, start, price); nothing in the
// game makes one yet.

#include <string>
#include <utility>

class Item {
public:
    std::string path;
    std::string name;
    float bmp = 0;       // beats per minute
    float startTime = 0; // seconds
    int diamonds = 0;
    std::string type;
    int version = 0;

    Item(std::string path, std::string name, float bmp, float startTime, int diamonds, std::string type, int version)
        : path(std::move(path)), name(std::move(name)), bmp(bmp), startTime(startTime), diamonds(diamonds),
          type(std::move(type)), version(version) {}

    void UpdateBPM(float newBmp, float newStartTime) {
        bmp = newBmp;
        startTime = newStartTime;
    }
};
