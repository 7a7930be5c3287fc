#pragma once
// One object of a content-team listing as a song.

#include <string>

struct PelInfo {
    std::string songName;
    std::string singer;
    std::string urlSong;     // the object's full address: the file store's prefix + its key
    std::string lastUpdated; // the object's last-modified text, as the service wrote it
};
