// The online catalogues: songs (from the remote value SongConfig or downloaded), shop rows and
// achievements, each refreshed once after launch in the background.

#include "core/AchievementData.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/ListText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Numbers.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "shop/InAppPurchaser.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/SongContainer.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Names of the downloads inside the data folder. Only the song file is kept there, since the shop
// and achievement routines call StoreAndRead with keep off.
constexpr std::string_view kSongOnlineFile = "songconfig_online.csv";
constexpr std::string_view kShopOnlineFile = "shopconfig_online.csv";
constexpr std::string_view kAchievementOnlineFile = "achievementconfig_online.csv";

// Reads a downloaded catalogue's rows as a cached catalogue is read; with `keep`, a catalogue
// that reads whole is also written to its file in the data folder (one that does not is never
// kept, and the last good one stays). Without it, a file left by an older run is removed.
template <class Row>
hr::Result<std::vector<Row>> StoreAndRead(const CatalogueFile<Row> &catalogue, std::string_view fileName,
                                          const std::string &body, bool keep) {
    hr::Files *files = hr::Services::Get().files;
    if (!files)
        return hr::MakeError("no files service is installed");
    const std::string path = files->DataPath(fileName);
    hr::Result<std::vector<Row>> rows = catalogue.ParseText(body, path);
    if (keep) {
        // Parsing comes before writing, so a body that fails to parse returns here while the last
        // good file is still untouched.
        if (!rows)
            return rows;
        // A failed write fails the whole call even though the rows were read, and the caller then
        // drops those rows.
        if (hr::Status written = files->WriteAtomic(path, body); !written)
            return written.GetError();
    } else if (files->Exists(path)) {
        // A file that cannot be removed only costs a warning; the rows, or their parse error,
        // still reach the caller.
        if (hr::Status deleted = files->Delete(path); !deleted)
            hr::Log::Warning("{}", deleted.ErrorMessage());
    }
    return rows;
}

// The address of a remote value that may have no entry (NewSongConfigPath has no built-in one).
std::string OptionalAddress(RemoteKey key) {
    // The entry is looked up before GetString is called, and a missing one gives an empty string,
    // which GetListSongOnline takes as nothing to download.
    const RemoteCfg *remote = RemoteCfg::instance;
    if (!remote || !remote->RemoteDict.contains(key))
        return {};
    return RemoteCfg::GetString(key);
}

void RebuildProducts() {
    if (InAppPurchaser *purchases = InAppPurchaser::instance)
        purchases->Init();
}

} // namespace

// Songs come either straight from the remote value, within this call, or through a routine that
// downloads them. With the content tool in use the song list is left alone, while shop rows and
// achievements are still refreshed. The shop and achievement online lists are emptied before their
// routines start, so they stay empty until a download has been read whole.
void FileDownloader::GetOnlineConfigFile() {
    ++onlineConfigRequests;
    if (!GSetting::IsUseContentTool) {
        if (RemoteCfg::GetBool(RemoteKey::ActiveJsonSongConfig)) {
            GetSongOnline();
        } else {
            // While this list is empty, MatchesStore finds no row for a song and accepts the files
            // on the device, so a pending or failed refresh does not force a new download.
            GSetting::ListSongOnline.clear();
            StartRoutine(GetListSongOnline());
        }
    }
    GSetting::ListShopItemOnline.clear();
    StartRoutine(GetListShopOnline());
    GSetting::ListAchievementOnline.clear();
    StartRoutine(GetListAchievementOnline());
}

// Rebuilds ListSong from the store's rows but keeps the version each song has on this device. If
// the store says 3 and the device has 2, the merged song carries 2. MatchesStore then sees 3
// against 2, PrepareData fetches the files, and StampOnlineVersion raises the song to 3.
// ListSongOnline must be filled first; when it is empty nothing changes.
void FileDownloader::MergeSongOnline() {
    const std::vector<Song> &online = GSetting::ListSongOnline;
    if (online.empty())
        return;
    // The version of each song's files on this device (the first row of a path speaks for it).
    std::map<std::string, int, std::less<>> local;
    for (const Song &song : GSetting::ListSong)
        local.emplace(song.Path, song.Version);
    std::vector<Song> merged;
    merged.reserve(online.size());
    for (const Song &row : online) {
        Song song = Song::CopyOf(row);
        auto here = local.find(song.Path);
        // A song the device did not list starts at 0, so it differs from a store row with any
        // other version.
        song.Version = here != local.end() ? here->second : 0;
        merged.push_back(std::move(song));
    }
    // Indices into the old list no longer hold after this, which is why GetListSongOnline finds
    // the selected song again by its path.
    GSetting::ListSong = std::move(merged);
    // Rows with Level -1 are passed over. FirstSong also decides in _DownloadData which song may
    // use the packed copy; if every row has -1, it keeps its old value.
    auto first =
        std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(), [](const Song &s) { return s.Level != -1; });
    if (first != GSetting::ListSong.end()) {
        GSetting::FirstSong = first->Path;
        if (PlayerData *profile = PlayerData::Instance) {
            const auto &unlocked = profile->UnlockedLevel;
            if (std::find(unlocked.begin(), unlocked.end(), GSetting::FirstSong) == unlocked.end())
                profile->UnlockLevel(GSetting::FirstSong);
        }
    }
    SongItemData::SaveData();
    SongItemData::InsertEventSongs();
}

// Decodes the remote value and merges it without waiting. If it does not decode, the online list
// is emptied and ListSong stays as it was.
void FileDownloader::GetSongOnline() {
    hr::Result<std::vector<Song>> rows = SongContainer::JsonDecode(RemoteCfg::GetString(RemoteKey::SongConfig));
    if (!rows) {
        hr::Log::Warning("Load List Song Online Failed: SongConfig: {}", rows.ErrorMessage());
        GSetting::ListSongOnline.clear();
        return;
    }
    GSetting::ListSongOnline = std::move(*rows);
    MergeSongOnline();
}

// Remembers the selected song by path, downloads and merges the catalogue, then looks that path up
// again. A song selected at index 4 that the new list holds at 7 ends with SelectedId 7.
hr::Routine FileDownloader::GetListSongOnline() {
    // Stays empty when SelectedId is out of range, which skips the restore further down.
    backupSongPath.clear();
    const int selected = GSetting::SelectedId;
    if (selected >= 0 && selected < static_cast<int>(GSetting::ListSong.size())) {
        backupSongPath = GSetting::ListSong[static_cast<size_t>(selected)].Path;
        hr::Log::Info("Backup Song: {} {}", selected, backupSongPath);
    }
    std::string address = OptionalAddress(RemoteKey::NewSongConfigPath);
    // Spaces go before the emptiness test, so an address made only of spaces counts as none.
    std::erase(address, ' ');
    if (address.empty()) {
        hr::Log::Info("Load List Song Online: no address");
        co_return;
    }
    auto fetched = std::make_shared<Fetched>();
    co_await _FetchText(address, "Load List Song Online", fetched);
    if (!fetched->error.empty())
        co_return;
    hr::Result<std::vector<Song>> rows = StoreAndRead(SongItemData::File(), kSongOnlineFile, fetched->body, true);
    if (!rows) {
        // A catalogue that does not read whole is not the store's: the one in use stays, and no
        // song is judged against half of it.
        hr::Log::Warning("Load List Song Online Failed: {}", rows.ErrorMessage());
        GSetting::ListSongOnline.clear();
        co_return;
    }
    GSetting::ListSongOnline = std::move(*rows);
    MergeSongOnline();
    if (!backupSongPath.empty()) {
        const int index = SongItemData::GetIndexByPath(backupSongPath);
        if (index >= 0) {
            GSetting::SelectedId = index;
            GSetting::SelectedPath = backupSongPath;
            hr::Log::Info("Restore Song: {} {}", index, backupSongPath);
        }
    }
    // Comes after the merge and the restored selection, so the home screen loads with both in
    // place.
    if (HomeController *home = HomeController::Instance)
        home->LoadSong(true);
    hr::Log::Info("Load List Song Online Done!");
}

// Ownership is held twice, as text in the preferences and as a list in the profile; the text
// decides what is new. With 1 and 4 in the text and free rows for 4 and 6, only 6 is added to
// both. It reads ListShopItem and DefaultBall, so the shop rows must be in place before the call.
void FileDownloader::UnlockFreeBalls() {
    hr::Preferences *prefs = hr::Services::Get().preferences;
    if (!prefs)
        return;
    PlayerData *profile = PlayerData::Instance;
    // Adds a ball to the profile at most once and does nothing without a profile.
    auto own = [profile](int ball) {
        if (profile &&
            std::find(profile->UnlockedBall.begin(), profile->UnlockedBall.end(), ball) == profile->UnlockedBall.end())
            profile->UnlockedBall.push_back(ball);
    };
    std::string text = prefs->GetString(ConfigString::UnlockedBall);
    if (text.empty()) {
        // A new profile owns the default ball only; the other free balls come with the next
        // refresh.
        prefs->SetString(ConfigString::UnlockedBall, std::to_string(GSetting::DefaultBall));
        own(GSetting::DefaultBall);
        if (profile)
            profile->SetCurrBall(GSetting::DefaultBall);
        return;
    }
    std::vector<int> owned;
    // An item that is not a whole number is ignored for the comparison but stays in the stored
    // text.
    for (std::string_view item : ListText::Items(text))
        if (hr::Result<int> ball = hr::ParseInt(item); ball)
            owned.push_back(*ball);
    for (const ShopItem &row : GSetting::ListShopItem) {
        if (row.ShopType != ShopType::BALL || row.PriceType != Currency::NONE)
            continue;
        // For a ball row, Earn holds the ball's number; the fraction is cut towards zero, so 7.9
        // gives 7.
        const int ball = static_cast<int>(std::trunc(row.Earn));
        if (std::find(owned.begin(), owned.end(), ball) != owned.end())
            continue;
        // Recording it here also stops a second row for the same ball from appending it twice.
        owned.push_back(ball);
        text += ListText::kItemSeparator;
        text += std::to_string(ball);
        prefs->SetString(ConfigString::UnlockedBall, text);
        own(ball);
    }
}

// A failed fetch or parse leaves ListShopItem as it was. After a good one the order matters: the
// rows replace the list, are saved, and the default ball is set before UnlockFreeBalls uses them.
hr::Routine FileDownloader::GetListShopOnline() {
    std::string address = RemoteCfg::GetString(RemoteKey::ShopConfigPath);
    auto fetched = std::make_shared<Fetched>();
    co_await _FetchText(address, "Load List Shop Online", fetched);
    if (!fetched->error.empty())
        co_return;
    // The downloaded text itself is not kept; SaveData below stores the rows once they are in use.
    hr::Result<std::vector<ShopItem>> rows = StoreAndRead(ShopData::File(), kShopOnlineFile, fetched->body, false);
    if (!rows) {
        hr::Log::Warning("Load List Shop Online Failed: {}", rows.ErrorMessage());
        RebuildProducts();
        co_return;
    }
    GSetting::ListShopItemOnline = std::move(*rows);
    GSetting::ListShopItem = GSetting::ListShopItemOnline;
    ShopData::File().SaveData(GSetting::ListShopItem);
    ShopData::SetDefaultBall(GSetting::ListShopItem);
    UnlockFreeBalls();
    hr::Log::Info("Load List Shop Online Done!");
    RebuildProducts();
}

// Replaces and saves the achievements only after the whole body has been read; on an earlier error
// ListAchievement stays as it was.
hr::Routine FileDownloader::GetListAchievementOnline() {
    std::string address = RemoteCfg::GetString(RemoteKey::AchievementConfigPath);
    auto fetched = std::make_shared<Fetched>();
    co_await _FetchText(address, "Load List Achievement Online", fetched);
    if (!fetched->error.empty())
        co_return;
    hr::Result<std::vector<Achievement>> rows =
        StoreAndRead(AchievementData::File(), kAchievementOnlineFile, fetched->body, false);
    if (!rows) {
        hr::Log::Warning("Load List Achievement Online Failed: {}", rows.ErrorMessage());
        co_return;
    }
    GSetting::ListAchievementOnline = std::move(*rows);
    GSetting::ListAchievement = GSetting::ListAchievementOnline;
    AchievementData::File().SaveData(GSetting::ListAchievement);
    hr::Log::Info("Load List Achievement Online Done! {} - {}", GSetting::ListAchievementOnline.size(),
                  GSetting::ListAchievement.size());
}
