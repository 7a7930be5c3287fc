#pragma once
// Orders listed songs by song name, compared as text, ascending.

#include "songs/PelInfo.h"

struct PelContentSortingByName {
    bool operator()(const PelInfo &a, const PelInfo &b) const { return a.songName < b.songName; }
};
