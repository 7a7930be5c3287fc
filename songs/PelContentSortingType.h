#pragma once
// The order of a content-team listing.

#include <cstdint>

enum class PelContentSortingType : int32_t {
    SortByName = 0,       // song name, ascending
    SortByLastUpdate = 1, // last-modified text, descending (newest first for year-first stamps)
};
