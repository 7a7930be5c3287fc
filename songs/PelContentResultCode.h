#pragma once
// The outcome of a content-team listing. Stored nowhere, but the values are the service
// library's own: never renumber.

#include <cstdint>
#include <string_view>

enum class PelContentResultCode : int32_t {
    Success = 1,
    WrongKey = -1,
    DownloadFailed = -2,
    ServerDataEmpty = -3,
    Failed = -4, // never produced
};

// The member's name ("WrongKey"), the start of every result's info text.
constexpr std::string_view PelContentResultName(PelContentResultCode code) {
    switch (code) {
    case PelContentResultCode::Success:
        return "Success";
    case PelContentResultCode::WrongKey:
        return "WrongKey";
    case PelContentResultCode::DownloadFailed:
        return "DownloadFailed";
    case PelContentResultCode::ServerDataEmpty:
        return "ServerDataEmpty";
    case PelContentResultCode::Failed:
        return "Failed";
    }
    return "Failed";
}
