// The home screen's song list and the start of a song.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "menus/SongObject.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/Numbers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "shop/ShopManager.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace {

// 275 + 15 = 290. Row placement, list height and the scroll window all divide the list by this
// step, so they must keep sharing it.
constexpr float kRowStep = HomeController::songItemHeight + HomeController::songItemDistance;
constexpr int kBuiltRows = 7;      // a build makes ids 0 to 6
constexpr int kWindowBefore = 2;   // the window keeps two ids above its centre id
constexpr int kWindowAfter = 5;    // and five below
constexpr float kHeadRoom = 380;   // above row 0
constexpr float kHeadRoomCD = 680; // with the music CD in the head
constexpr float kListMaxWidth = 1080; // the design width
constexpr std::string_view kRowPrefix = "song-";

// LoadSong uses this for both the list height and startY; the two must see the same value or the
// rows would not end at the bottom of the list.
float HeadRoom() { return RemoteCfg::GetInt(RemoteKey::ActiveHomeMusicCD) == 1 ? kHeadRoomCD : kHeadRoom; }

// The id in a row's name; -1 for a node that is not a row.
int RowId(const SongObject *row) {
    const std::string &name = row->node().Name();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "song-12" goes on to give 12.
    if (name.rfind(kRowPrefix, 0) != 0)
        return -1;
    return hr::ParseInt(std::string_view(name).substr(kRowPrefix.size())).ValueOr(-1);
}

// Takes the first entry with this path; callers must handle -1 before they use the result as an
// index.
int CatalogueIndex(std::string_view path) {
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        if (GSetting::ListSong[i].Path == path)
            return static_cast<int>(i);
    return -1;
}

void ReloadCatalogue() {
    if (SongItemData::Instance)
        SongItemData::Instance->LoadData();
    else
        hr::Log::Warning("HomeController: no song catalogue store to reload the catalogue from");
}

} // namespace

// This is evaluated afresh on each call, and its answer shifts each song's row id by one. When it
// changes, the list has to be built again for ids and songs to agree.
bool HomeController::HasBanner() {
    return GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3 &&
           !GSetting::IsUseContentTool;
}

// Ten songs give 9 without the banner and 10 with it. An empty catalogue gives -1, or 0 when the
// banner stands alone.
int HomeController::MaxRowId() const { return static_cast<int>(GSetting::ListSong.size()) - (HasBanner() ? 0 : 1); }

// The order matters: the catalogue fixes the row count, the count fixes the height, the height
// fixes startY, and LoadSongById places rows from startY.
void HomeController::LoadSong(bool isFirst) {
    loadSongCalls.push_back(isFirst);
    isLoadListSongDone = false;
    if (isFirst)
        ReloadCatalogue();
    const int rows = MaxRowId() + 1;
    // Ten rows without the music CD need 10 * 290 + 380 = 3280.
    levelListHeight = static_cast<float>(rows) * kRowStep + HeadRoom();
    // A short list is stretched to the height of the view, so the content is never smaller than
    // the window it scrolls in.
    if (viewPort)
        levelListHeight = std::max(levelListHeight, hr::RectTransform::Of(*viewPort).Size().y);
    if (contents) {
        hr::RectTransform &content = hr::RectTransform::Of(*contents);
        // As wide as the screen, at most the design's width: the rows and the head's side buttons
        // stretch with it, so a narrow phone shows them whole and a wide window keeps one column.
        const float width = GSetting::ScreenWidth > 0 ? std::min(kListMaxWidth, GSetting::ScreenWidth) : kListMaxWidth;
        content.SetSizeDelta(glm::vec2(width, levelListHeight));
        if (isFirst) {
            if (headItem)
                headItem->SetLocalPosition(glm::vec3(0.0f, levelListHeight / 2 - 190, 0.0f));
            // Puts the upper edge at 960 - 150 = 810 whatever the height: for 3280 the centre goes
            // to -830, and -830 + 1640 = 810. Without `isFirst` the scroll position is left alone.
            contents->SetLocalPosition(glm::vec3(0.0f, 960 - 150 - levelListHeight / 2, 0.0f));
        }
    }
    // The centre of row 0, half a row below the head room. For 3280: (3280 - 275) / 2 - 380 =
    // 1122.5, whose upper edge, 1260, is 380 below the content's edge at 1640.
    startY = (levelListHeight - songItemHeight) / 2 - HeadRoom();
    // The old rows were placed from the former startY and carry the same names as the new ones, so
    // they must go before the build.
    BackupItem();
    // A catalogue with fewer rows needs no special case, as LoadSongById turns down ids past the
    // end.
    for (int id = 0; id < kBuiltRows; ++id)
        LoadSongById(id);
    isLoadListSongDone = true;
}

SongObject *HomeController::LoadSongById(int id) {
    // This range check is also what keeps the index into ListSong below valid.
    if (id < 0 || id > MaxRowId() || !contents)
        return nullptr;
    // While this is set, ScrollMoved does nothing and LoadChallenge postpones itself, so neither
    // touches allSongItem halfway through a row. Each way out below must clear it, or scrolling
    // would stay dead.
    isLoadingItem = true;
    hr::Engine &engine = hr::Engine::Get();
    hr::Node *rowNode = engine.Pools().Spawn(kSongItemTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), contents);
    SongObject *row = rowNode ? rowNode->GetComponent<SongObject>() : nullptr;
    if (!row) {
        hr::Log::Error("HomeController::LoadSongById: '{}' gives no song row", kSongItemTemplate);
        if (rowNode)
            engine.Pools().Recycle(rowNode);
        isLoadingItem = false;
        return nullptr;
    }
    // The name is where RowId later reads the id from, so changing its form means changing RowId
    // too. A pooled node may still bear its previous id.
    rowNode->SetName(std::string(kRowPrefix) + std::to_string(id));
    rowNode->SetLocalScale(glm::vec3(1.0f));
    // With startY = 1122.5, row 2 stands at 1122.5 - 580 = 542.5.
    rowNode->SetLocalPosition(glm::vec3(0.0f, startY - kRowStep * static_cast<float>(id), 0.0f));
    const bool banner = HasBanner();
    if (banner && id == 0) {
        row->objectType = SongObject::kBannerRow;
    } else {
        row->objectType = SongObject::kSongRow;
        // Under the banner, row 1 shows entry 0; the banner itself took the branch above, so the
        // index cannot fall to -1.
        row->songInfor = GSetting::ListSong[static_cast<size_t>(banner ? id - 1 : id)];
    }
    // Runs after the type and the song are set, and before the row joins allSongItem.
    row->Init();
    allSongItem.push_back(row);
    isLoadingItem = false;
    // A row that switched the challenges on asked for them while it was being filled.
    if (isLoadChallengeAfterRow) {
        // Cleared before the call, with isLoadingItem already false, so LoadChallenge now does its
        // work rather than postponing itself again.
        isLoadChallengeAfterRow = false;
        LoadChallenge();
    }
    return row;
}

void HomeController::ScrollMoved(glm::vec2 /*unused*/) {
    if (isLoadingItem || !contents)
        return;
    const float y = contents->LocalPosition().y;
    // For a height of 3280, the top position y = -830 gives -90 / 290, cut to 0, and the window is
    // -2 to 5. Scrolled by 1000, y = 170 gives 910 / 290, cut to 3, and the window is 1 to 8.
    const int centre = static_cast<int>((levelListHeight / 2 - 900 + y) / kRowStep);
    const int first = centre - kWindowBefore;
    const int last = centre + kWindowAfter;
    hr::Pool &pools = hr::Engine::Get().Pools();
    // Rows are given back before new ones are spawned, so the pool can hand the same nodes out
    // again in the loop below.
    std::erase_if(allSongItem, [&](SongObject *row) {
        const int id = RowId(row);
        if (id >= first && id <= last)
            return false;
        pools.Recycle(&row->node());
        return true;
    });
    for (int id = first; id <= last; ++id) {
        // Rows that stayed in the window must not be made twice. Ids beyond either end of the
        // list, such as -2 at the top, are refused by LoadSongById.
        const bool made =
            std::any_of(allSongItem.begin(), allSongItem.end(), [id](SongObject *row) { return RowId(row) == id; });
        if (!made)
            LoadSongById(id);
    }
}

void HomeController::BackupItem() {
    if (allSongItem.empty())
        return;
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (SongObject *row : allSongItem)
        pools.Recycle(&row->node());
    // The nodes belong to the pool again; keeping the pointers would recycle them a second time on
    // the next call.
    allSongItem.clear();
}

std::string HomeController::ReadLastSong() {
    if (PlayerData::Instance && !PlayerData::Instance->LastSongId.empty())
        return PlayerData::Instance->LastSongId;
    if (!GSetting::ListSong.empty())
        return GSetting::ListSong.front().Path;
    return {};
}

void HomeController::LoadLastSong() {
    const std::string last = ReadLastSong();
    const int index = CatalogueIndex(last);
    // When the path is not in the catalogue, the former selection is left untouched.
    if (index >= 0) {
        GSetting::SelectedId = index;
        GSetting::SelectedPath = last;
    }
    // A last song that left the catalogue has no name to show (the selection still names
    // another song).
    if (lastSongName)
        lastSongName->text = index >= 0 ? GSetting::ListSong[static_cast<size_t>(index)].Name : std::string();
    if (RemoteCfg::GetInt(RemoteKey::ActiveHomeBackgroundMusic) != 1 || last.empty())
        return;
    // The stored path names a file in the songs folder; one that is not a plain file name would
    // reach outside it.
    if (!hr::Files::IsPlainFileName(last)) {
        hr::Log::Warning("HomeController::LoadLastSong: '{}' is not a plain file name; no music", last);
        return;
    }
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance) {
        music->LoadMusic(UISupport::GetPersistentPath() + "Songs/" + last, false, true);
        isLoadLastSong = true;
    }
}

void HomeController::BtnLetgo_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("home_lets_go");
    lastSongId = ReadLastSong();
    if (lastSongId.empty()) {
        hr::Log::Info("Can't read last song id");
        return;
    }
    // Checked here because PlaySong would otherwise accept an unknown path and select index 0 for
    // it.
    if (CatalogueIndex(lastSongId) < 0) {
        hr::Log::Info("Last song not available in song list");
        AnalyticHelper::FireString("last_song_exception");
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    // Without a profile this is false, and BuySong then returns without doing anything.
    const bool unlocked = profile && std::find(profile->UnlockedLevel.begin(), profile->UnlockedLevel.end(),
                                               lastSongId) != profile->UnlockedLevel.end();
    if (unlocked)
        PlaySong(lastSongId);
    else
        BuySong(lastSongId);
}

void HomeController::BuySong(std::string_view songPath) {
    PlayerData *profile = PlayerData::Instance;
    const std::optional<Song> song = SongItemData::GetSongByPath(songPath);
    if (!profile || !song)
        return;
    // PlaySong makes the same check, but by then the price would already have been paid.
    if (UISupport::IsChangingScene()) {
        hr::Log::Info("HomeController::BuySong: '{}' waits: a scene change is under way", songPath);
        return;
    }
    int balance = 0;
    std::string_view key;
    if (song->PriceType == Currency::DIAMOND) {
        balance = profile->Diamond;
        key = ConfigString::PlayerDiamond;
    } else if (song->PriceType == Currency::GOLD) {
        balance = profile->Gold;
        key = ConfigString::PlayerGold;
    } else {
        // A song priced in any other currency is neither charged nor unlocked here.
        return;
    }
    // A balance equal to the price is enough and leaves 0.
    if (balance < song->Price) {
        PremiumShop::Init(ShopType::NONE, song->PriceType);
        return;
    }
    profile->SetIntValue(key, balance - song->Price);
    profile->UnlockLevel(song->Path);
    // Playing the bought song still falls under the lives rule. A player without lives lands in
    // the premium shop, with the song already paid for and unlocked.
    PlaySong(song->Path, true);
}

void HomeController::PlaySong(std::string_view songPath, bool isWasteLive) {
    if (UISupport::IsChangingScene()) {
        hr::Log::Info("HomeController::PlaySong: '{}' waits: a scene change is under way", songPath);
        return;
    }
    PlayerData *profile = PlayerData::Instance;
    HR_CHECK_VOID(profile, "HomeController::PlaySong: no profile is loaded");
    const bool livesFree = profile->IsVIP || profile->isInfiniteLive();
    // With `isWasteLive` false, a player with 0 lives passes this test and none is taken.
    if (isWasteLive && !livesFree && profile->Live < 1) {
        PremiumShop::Init(ShopType::NONE, Currency::LIVE);
        return;
    }
    AchievementData::SetCanShow(false);
    // Only a play that costs a life takes one; SetIntValue also refuses it while lives are free.
    if (isWasteLive)
        profile->SetIntValue(ConfigString::PlayerLive, profile->Live - 1);
    PlaySong(songPath);
}

void HomeController::PlaySong(std::string_view songPath) {
    if (UISupport::IsChangingScene()) {
        hr::Log::Info("HomeController::PlaySong: '{}' waits: a scene change is under way", songPath);
        return;
    }
    // BuySong and the lives rule do not fill the catalogue, so an empty one is loaded here before
    // the path is looked up.
    if (GSetting::ListSong.empty())
        ReloadCatalogue();
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    // An unknown path gives index 0, while SelectedPath keeps the path as it was asked for.
    GSetting::SelectedId = std::max(CatalogueIndex(songPath), 0);
    GSetting::SelectedPath = std::string(songPath);
    GSetting::AllFileObject.clear();
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SmoothStop(0.5f);
    // From here on ReadLastSong returns this song, which is what let's go will replay.
    if (PlayerData::Instance)
        PlayerData::Instance->SetLastSongId(songPath);
    if (Instance)
        Instance->BackupItem();
    if (ShopManager *shop = ShopManager::Instance)
        shop->BackupItem();
    AchievementData::SetInt(AchievementType::SONG_START, AchievementData::GetInt(AchievementType::SONG_START) + 1);
    // Stands last, so that the selection, the modes and the saved last song are in place before
    // the change begins.
    UISupport::LoadLevel(UISupport::SCENE_GAME);
}

// Goes straight to LoadLevel instead of through PlaySong, so it takes no life, leaves the last
// song as it was and does not raise SONG_START.
void HomeController::BtnPlay_Click() {
    SoundManager::Play(SoundKey::CLICK);
    const auto first = std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                    [](const Song &song) { return song.Level == 0; });
    // Without a song of level 0 the selection is whatever was chosen last, maybe a locked song
    // or none at all: the button starts nothing rather than a song the player did not ask for.
    if (first == GSetting::ListSong.end()) {
        hr::Log::Warning("HomeController::BtnPlay_Click: the song catalogue has no song of level 0; nothing starts");
        return;
    }
    GSetting::SelectedId = static_cast<int>(first - GSetting::ListSong.begin());
    GSetting::SelectedPath = first->Path;
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::LineMode = LineMode::THREE;
    UISupport::LoadLevel(UISupport::SCENE_GAME);
}
