#pragma once
// Orders listed songs by last-modified text, compared as text, descending: newest first for
// time stamps written year first.

#include "songs/PelInfo.h"

struct PelContentSortingByDate {
    bool operator()(const PelInfo &a, const PelInfo &b) const { return a.lastUpdated > b.lastUpdated; }
};
