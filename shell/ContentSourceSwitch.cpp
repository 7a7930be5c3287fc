#include "shell/ContentSourceSwitch.h"

#include "ContentToolBuildSettings.h"
#include "core/GSetting.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "shell/UISupport.h"
#include "songs/PelContentTool.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <string>

ContentSourceSwitch *ContentSourceSwitch::Instance = nullptr;

namespace {

// The name a listed song's files take: the text after the last "/" of its address (a query or
// fragment is not part of a file's name).
std::string SongFileName(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    return std::string(hr::Files::LastPathPart(url));
}

void ShowHomeList() {
    if (HomeController *home = HomeController::Instance) {
        home->LoadSong(true);
        home->BtnHome_Click();
    }
}

} // namespace

ContentSourceSwitch::ContentSourceSwitch()
    : allowed(BuildAllowsSwitch()), self_(std::make_shared<ContentSourceSwitch *>(this)) {
    if (!Instance)
        Instance = this;
}

ContentSourceSwitch::~ContentSourceSwitch() {
    if (Instance == this)
        Instance = nullptr;
}

bool ContentSourceSwitch::BuildAllowsSwitch() { return content_tool_build_settings::kTapSwitch; }

void ContentSourceSwitch::InitContentTool() {
    if (GSetting::IsInitContentTool)
        return;
    PelContentTool::InitKey(
        std::string_view(content_tool_build_settings::kGameKey, sizeof(content_tool_build_settings::kGameKey)));
    PelContentTool::InitSortingType(PelContentSortingType::SortByLastUpdate);
    GSetting::IsInitContentTool = true;
}

std::vector<Song> ContentSourceSwitch::ToSongs(const PelInfoWithContentResult &result) {
    std::vector<Song> songs;
    int position = 0;
    for (const PelInfoWithContent &entry : result.linkData) {
        Song song;
        song.Level = position;
        song.Path = SongFileName(entry.urlSong);
        song.ContentPath = entry.urlSong;
        std::string name = song.Path;
        for (size_t at = name.find(".mp3"); at != std::string::npos; at = name.find(".mp3"))
            name.erase(at, 4);
        std::replace(name.begin(), name.end(), '_', ' ');
        song.Name = name;
        song.Theme = 3;
        song.PriceType = Currency::ADS;
        // Addresses may carry access tokens: only their file names reach the log.
        hr::Log::Info("Content Song {}:{},{},{},{},{}", position + 1, entry.songName, entry.singer, song.Path,
                      SongFileName(entry.urlContent), entry.lastUpdated);
        ++position;
        // The name becomes the song's file names in the data folder.
        if (!hr::Files::IsPlainFileName(song.Path)) {
            hr::Log::Warning("ContentSourceSwitch: content song {} has no plain file name ('{}'); skipped", position,
                             song.Path);
            continue;
        }
        songs.push_back(std::move(song));
    }
    return songs;
}

void ContentSourceSwitch::SwitchContentMode() {
    if (!allowed) {
        hr::Log::Info("ContentSourceSwitch: this build does not switch the song source");
        return;
    }
    if (GSetting::IsUseContentTool)
        SwitchBackToCatalogue();
    else
        LoadContent();
}

void ContentSourceSwitch::TapSwitch(int32_t &count) {
    if (count < kSwitchTaps - 1) {
        ++count;
        return;
    }
    count = 0;
    ContentSourceSwitch *contentSwitch = Instance;
    if (!contentSwitch) {
        hr::Log::Error("ContentSourceSwitch: no switch in this application");
        return;
    }
    if (!contentSwitch->allowed)
        return;
    contentSwitch->SwitchContentMode();
    if (HomeController::Instance)
        HomeController::Instance->BtnHome_Click();
}

void ContentSourceSwitch::TapCounter(int32_t &count) {
    if (count > 4) {
        count = 0;
        return;
    }
    hr::Log::Info("count: {}", count);
    ++count;
}

void ContentSourceSwitch::SwitchBackToCatalogue() {
    // A wait of content-team mode cannot be running here, but an old request's answer may still
    // come: it must not switch the mode back on.
    EndWait();
    ++request_;
    GSetting::ListSong.clear();
    GSetting::IsUseContentTool = false;
    // The catalogue's own loader reads "songconfig.csv" and falls back to the built-in catalogue
    // when the file is missing or a row does not read; the home list reloads through it.
    if (HomeController::Instance)
        ShowHomeList();
    else if (SongItemData::Instance)
        SongItemData::Instance->LoadData();
    else
        hr::Log::Error("ContentSourceSwitch: no song catalogue store; the song list stays empty");
}

void ContentSourceSwitch::LoadContent() {
    InitContentTool();
    waiting_ = true;
    timer_ = 0;
    UISupport::ShowOverlay();
    const uint64_t request = ++request_;
    std::weak_ptr<ContentSourceSwitch *> self = self_;
    PelContentTool::LoadDataWithContentFiles([self, request](const PelInfoWithContentResult &result) {
        if (const std::shared_ptr<ContentSourceSwitch *> alive = self.lock())
            (*alive)->OnContentLoaded(request, result);
    });
}

void ContentSourceSwitch::OnContentLoaded(uint64_t request, const PelInfoWithContentResult &result) {
    if (request != request_ || !waiting_) {
        hr::Log::Warning("ContentSourceSwitch: an answer to an old or timed-out content request is dropped");
        return;
    }
    EndWait();
    if (result.resultCode != PelContentResultCode::Success) {
        hr::Log::Error("Content Tool Load Song Have Error:{}", result.info);
        // The player learns of it now rather than when the time-out would have come.
        UISupport::ShowNoticeMessage(kTimeoutText);
        return;
    }
    hr::Log::Warning("Content Tool Load Success With Total Song:{}", result.linkData.size());
    GSetting::ListSong = ToSongs(result);
    GSetting::IsUseContentTool = true;
    ShowHomeList();
}

void ContentSourceSwitch::EndWait() {
    if (waiting_)
        UISupport::HideOverlay();
    waiting_ = false;
    timer_ = 0;
}

void ContentSourceSwitch::Update(float deltaTime) {
    if (!waiting_)
        return;
    timer_ += deltaTime;
    if (timer_ > kTimeoutSeconds) {
        EndWait();
        UISupport::ShowNoticeMessage(kTimeoutText);
    }
}
