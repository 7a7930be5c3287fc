#pragma once
// A listed song paired with its content file.

#include "songs/PelInfo.h"

#include <string>

struct PelInfoWithContent : PelInfo {
    std::string urlContent; // the content file's full address
};
