#pragma once
// The client of the content team's song service (content-team mode): lists the uploaded songs
// with their content files and reports one result with a code.
//
// What exists yet: the calls the launch makes, and the list request held until someone answers
// it (AnswerRequest), so the launch's handling of each result can be driven. The listing itself
// comes with the content-team source.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class PelContentResultCode : int32_t {
    Success = 1,
    WrongKey = -1,
    DownloadFailed = -2,
    ServerDataEmpty = -3,
    Failed = -4,
};

enum class PelContentSortingType : int32_t { SortByName = 0, SortByLastUpdate = 1 };

// One listed song with its content file.
struct PelInfoWithContent {
    std::string songName;
    std::string singer;
    std::string urlSong; // the audio file's full address
    std::string lastUpdated;
    std::string urlContent;
};

struct PelInfoWithContentResult {
    PelContentResultCode resultCode = PelContentResultCode::WrongKey;
    std::string info = "WrongKey";
    std::vector<PelInfoWithContent> linkData;
};

class PelContentTool {
public:
    using ContentCallback = std::function<void(const PelInfoWithContentResult &)>;

    PelContentTool() = delete;

    // The encrypted game key (a build setting; never logged).
    static void InitKey(std::string_view key);
    static void InitSortingType(PelContentSortingType sort);
    // Lists the songs and calls `callback` once with the result.
    static void LoadDataWithContentFiles(ContentCallback callback);

    // Requests made so far, and the ones not answered yet.
    [[nodiscard]] static int RequestCount() { return requestCount_; }
    [[nodiscard]] static int PendingCount() { return static_cast<int>(pending_.size()); }
    // Answers the oldest open request; false when none is open.
    static bool AnswerRequest(const PelInfoWithContentResult &result);
    [[nodiscard]] static bool HasKey() { return !gameKey_.empty(); }
    [[nodiscard]] static PelContentSortingType SortType() { return sortType_; }
    // Forgets the key, the order and every request (between tests).
    static void Reset();

private:
    static inline std::string gameKey_;
    static inline PelContentSortingType sortType_ = PelContentSortingType::SortByLastUpdate;
    static inline std::vector<ContentCallback> pending_;
    static inline int requestCount_ = 0;
};
