#pragma once
// The result of one listing with every song paired with its content file; the list is empty
// unless the code is Success.

#include "songs/PelContentResultCode.h"
#include "songs/PelInfoWithContent.h"

#include <string>
#include <vector>

struct PelInfoWithContentResult {
    PelContentResultCode resultCode = PelContentResultCode::WrongKey;
    std::string info = "WrongKey";
    std::vector<PelInfoWithContent> linkData;
};
