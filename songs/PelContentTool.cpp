#include "songs/PelContentTool.h"

#include <utility>

void PelContentTool::InitKey(std::string_view key) { gameKey_ = std::string(key); }

void PelContentTool::InitSortingType(PelContentSortingType sort) { sortType_ = sort; }

void PelContentTool::LoadDataWithContentFiles(ContentCallback callback) {
    ++requestCount_;
    pending_.push_back(std::move(callback));
}

bool PelContentTool::AnswerRequest(const PelInfoWithContentResult &result) {
    if (pending_.empty())
        return false;
    ContentCallback callback = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (callback)
        callback(result);
    return true;
}

void PelContentTool::Reset() {
    gameKey_.clear();
    sortType_ = PelContentSortingType::SortByLastUpdate;
    pending_.clear();
    requestCount_ = 0;
}
