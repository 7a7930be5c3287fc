#pragma once
// The result of one listing: a code, its info text ("WrongKey", "DownloadFailed: <why>", ...)
// and the songs in the listing's order.

#include "songs/PelContentResultCode.h"
#include "songs/PelInfo.h"

#include <string>
#include <vector>

struct PelInfoResult {
    PelContentResultCode resultCode = PelContentResultCode::WrongKey;
    std::string info = "WrongKey";
    std::vector<PelInfo> linkData;
};
