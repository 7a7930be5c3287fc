#pragma once
// The client of the content team's song service (content-team mode): it lists the objects of
// one folder of the service, turns each into a song (PelInfo), pairs every song's audio file
// with its content file, sorts the list and reports one result with a code.
//
// Rules:
// - Each call lists afresh and calls back exactly once; several may run at once.
// - The folder is the game key (InitKey) decoded with the content-tool key; the key, the folder
//   and every address that carries the folder never reach a log line or a result's info text.
// - A listed object whose file name (the part of its key after the last "/") is not a plain file
//   name is dropped with a log line: that name becomes the song's file names on the disk.
// - The service's base address, the file store's prefix and the content-tool key are build
//   settings (assets/Config/contenttool.json; HUEROLL_CONTENT_TOOL_* cache values).

#include "songs/PelContentResultCode.h"
#include "songs/PelContentSortingType.h"
#include "songs/PelInfoResult.h"
#include "songs/PelInfoWithContentResult.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
struct HttpResponse;
}

class PelContentTool {
public:
    using ResultCallback = std::function<void(const PelInfoResult &)>;
    using ContentCallback = std::function<void(const PelInfoWithContentResult &)>;

    static constexpr std::string_view kListingPath = "/api/objects?folder=";
    // The listing request: stall limit, retries and initial wait of the downloader.
    static constexpr int kListingStallLimit = 30;
    static constexpr int kListingRetries = 3;

    PelContentTool() = delete;

    // The listing address prefix; set to the service's base address + kListingPath before a
    // listing when empty or without "http".
    static inline std::string serverURl;
    // The file store's prefix, put before every listed key.
    static inline std::string linkPrefix;
    static inline PelContentSortingType sortType = PelContentSortingType::SortByLastUpdate;
    static inline bool isEncrypt = true; // not consulted

    // The encrypted game key (a build setting; never logged).
    static void InitKey(std::string_view key);
    static void InitSortingType(PelContentSortingType sort);
    // Lists the folder and calls `callback` once.
    static void LoadData(ResultCallback callback);
    // Lists through LoadData and calls `callback` once with the songs that have a content file.
    static void LoadDataWithContentFiles(ContentCallback callback);

    // The listing answer (or none when every attempt failed) as a result, sorted by sortType.
    // `folder` is blanked out of error texts.
    [[nodiscard]] static PelInfoResult ReadAnswer(const hr::HttpResponse *request, std::string_view folder);
    // The songs of `result` paired with their content files (Success only; else no list).
    [[nodiscard]] static PelInfoWithContentResult PairContentFiles(const PelInfoResult &result);
    // The song of one listed object: its address, last update, name and singer; none (logged)
    // when the key's file name is not a plain file name.
    [[nodiscard]] static std::optional<PelInfo> ToPelInfo(std::string_view key, std::string_view lastModified);
    // The file name a listed key gives on the disk (the part after its last "/"); none when that
    // is not a plain file name (hr::Files::IsPlainFileName).
    [[nodiscard]] static std::optional<std::string> SongFileName(std::string_view key);

    // The content-tool key that decodes the game key: the build's own unless a fixture set
    // another (empty text: the build's again).
    static void UseToolKey(std::string_view key);

    // --- for the callers' tests
    [[nodiscard]] static bool HasKey() { return !gameKey.empty(); }
    [[nodiscard]] static PelContentSortingType SortType() { return sortType; }
    // LoadDataWithContentFiles calls so far.
    [[nodiscard]] static int RequestCount() { return requestCount_; }
    // While held, LoadDataWithContentFiles lists nothing and keeps its callback until
    // AnswerRequest answers it (oldest first; false when none is waiting).
    static void HoldRequests(bool hold) { holdRequests_ = hold; }
    [[nodiscard]] static int PendingCount() { return static_cast<int>(pending_.size()); }
    static bool AnswerRequest(const PelInfoWithContentResult &result);
    // Forgets the key, the addresses, the order, the held requests and the tool key.
    static void Reset();

private:
    static inline std::string gameKey;
    static inline std::string toolKey_; // empty: the build's
    static inline bool holdRequests_ = false;
    static inline std::vector<ContentCallback> pending_;
    static inline int requestCount_ = 0;
};
