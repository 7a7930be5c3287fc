/*
 * Fetches the list of songs the content service holds for a game and hands it to a callback.
 * LoadData decodes the game key into a folder name and asks the downloader for that folder's
 * listing; ReadAnswer parses the reply, turns its keys into songs through ToPelInfo and sorts
 * them. LoadDataWithContentFiles adds PairContentFiles, which joins audio files to their content
 * files. The game key must be set before a load. Sort order and link prefix are class-wide, so the
 * values that apply are those in force when the answer arrives.
 */
#include "songs/PelContentTool.h"

#include "PelContentToolBuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Http.h"
#include "songs/ContentToolListElement.h"
#include "songs/PelContentSortingByDate.h"
#include "songs/PelContentSortingByName.h"
#include "songs/PelContentToolEncryption.h"
#include "songs/PelContentToolUtils.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

std::string_view BuildText(const char *bytes, size_t size) { return std::string_view(bytes, size); }

std::string_view BuildToolKey() {
    return BuildText(pel_content_tool_build_settings::kToolKey, sizeof(pel_content_tool_build_settings::kToolKey));
}

std::string_view BuildServiceAddress() {
    return BuildText(pel_content_tool_build_settings::kServiceAddress,
                     sizeof(pel_content_tool_build_settings::kServiceAddress));
}

std::string_view BuildLinkPrefix() {
    return BuildText(pel_content_tool_build_settings::kLinkPrefix,
                     sizeof(pel_content_tool_build_settings::kLinkPrefix));
}

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A file name without its extension (the part from its last "."); ".mp3" gives "".
std::string_view WithoutExtension(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

// The extension of a file name from its last ".", in lower case; empty without one.
std::string LowerExtension(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string() : Lower(fileName.substr(dot));
}

// The file name part of an address: after its last "/", without a query or fragment.
std::string_view AddressFileName(std::string_view address) {
    return hr::Files::LastPathPart(address.substr(0, address.find_first_of("?#")));
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match everywhere and never end.
void ReplaceAll(std::string &text, std::string_view what, std::string_view with) {
    if (what.empty())
        return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

PelInfoResult Failure(PelContentResultCode code, std::string info) {
    PelInfoResult result;
    result.resultCode = code;
    result.info = std::move(info);
    return result;
}

} // namespace

void PelContentTool::InitKey(std::string_view key) { gameKey = std::string(key); }

void PelContentTool::InitSortingType(PelContentSortingType sort) { sortType = sort; }

void PelContentTool::UseToolKey(std::string_view key) { toolKey_ = std::string(key); }

// Folders, query and fragment are cut off: "pop/moon.mp3?v=2" gives "moon.mp3". A name that is not
// plain gives no value, and ToPelInfo then drops the object.
std::optional<std::string> PelContentTool::SongFileName(std::string_view key) {
    std::string_view name = AddressFileName(key);
    if (!hr::Files::IsPlainFileName(name))
        return std::nullopt;
    return std::string(name);
}

// The file name is split at "-" and "_": the first piece is the song, the second the singer, and
// further pieces are ignored. "Moon Song - Some Band_v2.mp3" gives the song "Moon Song" and the
// singer "Some Band".
std::optional<PelInfo> PelContentTool::ToPelInfo(std::string_view key, std::string_view lastModified) {
    std::optional<std::string> fileName = SongFileName(key);
    if (!fileName) {
        hr::Log::Warning("PelContentTool: a listed object's file name '{}' is not a plain file name; dropped",
                         AddressFileName(key));
        return std::nullopt;
    }
    PelInfo info;
    info.urlSong = linkPrefix + std::string(key);
    info.lastUpdated = std::string(lastModified);
    std::vector<std::string_view> pieces;
    std::string_view rest = WithoutExtension(*fileName);
    while (!rest.empty()) {
        const size_t cut = rest.find_first_of("-_");
        std::string_view piece = rest.substr(0, cut);
        // Doubled separators leave empty pieces; skipping them makes "a--b" the same as "a-b".
        if (!piece.empty())
            pieces.push_back(piece);
        // Without this stop, cut + 1 would wrap round to 0, nothing would be removed and the loop
        // would never end.
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    // Only separators stand before the extension, as in "-_.mp3": the full file name becomes the
    // title.
    if (pieces.empty()) {
        info.songName = *fileName;
    } else {
        info.songName = std::string(TrimBlanks(pieces[0]));
        if (pieces.size() > 1)
            info.singer = std::string(TrimBlanks(pieces[1]));
    }
    return info;
}

PelInfoResult PelContentTool::ReadAnswer(const hr::HttpResponse *request, std::string_view folder) {
    if (!request)
        return Failure(PelContentResultCode::DownloadFailed, "DownloadFailed");
    if (!request->Ok()) {
        std::string why = request->error;
        // The error may quote the address, which ends in the decoded folder; the folder is masked
        // before the text reaches the caller.
        ReplaceAll(why, folder, "(folder)");
        return Failure(PelContentResultCode::DownloadFailed, "DownloadFailed: " + why);
    }
    hr::Result<ContentToolListElement> answer = ContentToolListElement::FromAnswer(request->body);
    if (!answer) {
        hr::Log::Warning("PelContentTool: the listing is not a JSON array of objects: {}", answer.ErrorMessage());
        return Failure(PelContentResultCode::ServerDataEmpty, "ServerDataEmpty");
    }
    PelInfoResult result = Failure(PelContentResultCode::Success, "Success");
    for (const ContentToolElement &element : answer->list)
        if (std::optional<PelInfo> info = ToPelInfo(element.Key, element.LastModified))
            result.linkData.push_back(std::move(*info));
    // Stable sorting keeps songs with equal names or time stamps in the service's order.
    if (sortType == PelContentSortingType::SortByName)
        std::stable_sort(result.linkData.begin(), result.linkData.end(), PelContentSortingByName{});
    else
        std::stable_sort(result.linkData.begin(), result.linkData.end(), PelContentSortingByDate{});
    return result;
}

void PelContentTool::LoadData(ResultCallback callback) {
    // Holds callback by reference, so it can serve only the early exits: the callback is moved
    // into the download request further down.
    auto done = [&callback](const PelInfoResult &result) {
        if (callback)
            callback(result);
    };
    PelInfoResult result;
    // An address without "http" counts as not set and is replaced by the built-in one.
    if (serverURl.empty() || serverURl.find("http") == std::string::npos)
        serverURl = std::string(BuildServiceAddress()) + std::string(kListingPath);
    if (linkPrefix.empty())
        linkPrefix = std::string(BuildLinkPrefix());
    if (gameKey.empty()) {
        done(result);
        return;
    }
    // Decrypt reports through its callback into this local flag, which is read right after the
    // call.
    bool decoded = true;
    std::string folder = PelContentToolEncryption::Decrypt(gameKey, toolKey_.empty() ? BuildToolKey() : toolKey_,
                                                           [&decoded](bool ok) { decoded = ok; });
    if (!decoded || folder.empty()) {
        hr::Log::Error("PelContentTool::LoadData: the game key does not decode with the content-tool key");
        done(result);
        return;
    }
    PelContentToolUtils *utils = PelContentToolUtils::Instance();
    if (!utils) {
        done(Failure(PelContentResultCode::DownloadFailed, "DownloadFailed: no downloader"));
        return;
    }
    // The answer may come after LoadData has returned, so the lambda owns the callback and its own
    // copy of the folder.
    utils->OnDownloadFile(
        serverURl + folder,
        [callback = std::move(callback), folder](const hr::HttpResponse *request) {
            if (callback)
                callback(ReadAnswer(request, folder));
        },
        [](float) {}, kListingStallLimit, kListingRetries, 0.0f);
}

// A content file matches when its name contains the song's name, ignoring case: "Moon.mp3" takes
// "moon_easy.bin". The first match in list order wins, and songs without one are left out.
PelInfoWithContentResult PelContentTool::PairContentFiles(const PelInfoResult &result) {
    PelInfoWithContentResult paired;
    paired.resultCode = result.resultCode;
    paired.info = result.info;
    if (result.resultCode != PelContentResultCode::Success)
        return paired;
    struct Content {
        std::string name; // lower case, without extension
        const PelInfo *info;
    };
    std::vector<const PelInfo *> audio;
    std::vector<Content> contents;
    for (const PelInfo &info : result.linkData) {
        const std::string_view fileName = AddressFileName(info.urlSong);
        const std::string ext = LowerExtension(fileName);
        if (ext == ".mp3")
            audio.push_back(&info);
        else if (ext == ".bin" || ext == ".encrypted")
            contents.push_back({Lower(WithoutExtension(fileName)), &info});
    }
    for (const PelInfo *song : audio) {
        const std::string name = Lower(WithoutExtension(AddressFileName(song->urlSong)));
        auto match = std::find_if(contents.begin(), contents.end(),
                                  [&name](const Content &c) { return c.name.find(name) != std::string::npos; });
        if (match == contents.end())
            continue;
        PelInfoWithContent pair;
        static_cast<PelInfo &>(pair) = *song;
        pair.urlContent = match->info->urlSong;
        paired.linkData.push_back(std::move(pair));
    }
    return paired;
}

void PelContentTool::LoadDataWithContentFiles(ContentCallback callback) {
    // While requests are held, the callback only joins the queue for AnswerRequest and nothing is
    // downloaded; the request is counted either way.
    ++requestCount_;
    if (holdRequests_) {
        pending_.push_back(std::move(callback));
        return;
    }
    LoadData([callback = std::move(callback)](const PelInfoResult &result) {
        if (callback)
            callback(PairContentFiles(result));
    });
}

bool PelContentTool::AnswerRequest(const PelInfoWithContentResult &result) {
    if (pending_.empty())
        return false;
    // Answers the oldest request. It leaves the queue before its callback runs, so a callback that
    // makes a new request cannot disturb this one.
    ContentCallback callback = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (callback)
        callback(result);
    return true;
}

// Waiting callbacks are dropped without being called. The emptied address and link prefix are
// filled in again by the next LoadData; the game key has to be set anew.
void PelContentTool::Reset() {
    gameKey.clear();
    toolKey_.clear();
    serverURl.clear();
    linkPrefix.clear();
    sortType = PelContentSortingType::SortByLastUpdate;
    holdRequests_ = false;
    pending_.clear();
    requestCount_ = 0;
}
