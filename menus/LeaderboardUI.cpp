/*
 * Runs a window that lists one score board at a time in pooled rows, and prepares rank texts for
 * the achievement window. Init stores the board id and song, then LoadBoardById writes the title
 * and own score and hands the friends list to LoadContent, which sorts it, recycles the old rows
 * and spawns new ones. A row with a picture address may start LoadAvatar, whose late result is
 * matched to the row by generation number. selectedBoardId is shared by these steps, so it has to
 * be set before a board is loaded or ranked.
 */
#include "menus/LeaderboardUI.h"

#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "menus/LeaderboardObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/services/Http.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/AchievementUI.h"
#include "shell/AniFade.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <span>

LeaderboardUI *LeaderboardUI::Instance = nullptr;

namespace {

constexpr std::string_view kTotal = "Total";
constexpr std::string_view kSelectedTab = "btn_bg_6";
constexpr std::string_view kOtherTab = "btn_bg_8";

void SetActive(hr::Node *node, bool active) {
    if (node)
        node->SetActive(active);
}

void SetTabSprite(hr::Button *tab, std::string_view sprite) {
    if (!tab || !UISupport::Instance || !UISupport::Instance->uiAtlas)
        return;
    if (hr::Image *image = tab->node().GetComponent<hr::Image>())
        image->sprite = UISupport::Instance->uiAtlas->GetSprite(sprite);
}

// Returns a copy of the value. The fallback's type comes from the map alone, so a plain 0 converts
// to whatever the map stores.
template <class Map> auto ValueOr(const Map &map, std::string_view key, typename Map::mapped_type fallback) {
    const auto found = map.find(std::string(key));
    return found == map.end() ? fallback : found->second;
}

// Only addresses of the web are fetched for a picture: a file or any other scheme from another
// player's record must never reach the disk or the local network's other services.
bool IsWebAddress(std::string_view url) {
    // The scheme is compared in lower case, and "://" must follow it directly with at least one
    // character after. For http the scheme has 4 characters, so "://" must be found at index 4 and
    // the whole text must be longer than 7. Text with no colon is taken whole as the scheme and
    // fails.
    std::string scheme;
    for (char c : url.substr(0, url.find(':')))
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const bool web = (scheme == "http" || scheme == "https") && url.find("://") == scheme.size();
    return web && url.size() > scheme.size() + 3;
}

} // namespace

LeaderboardUI::LeaderboardUI() {
    if (!Instance)
        Instance = this;
}

LeaderboardUI::~LeaderboardUI() {
    // Only the holder clears the pointer, so destroying a second window does not unhook the first.
    if (Instance == this)
        Instance = nullptr;
}

void LeaderboardUI::Awake() {
    if (!Instance)
        Instance = this;
    SettingWindow();
    if (!window)
        return; // made in code without a template: nothing to bind
    lbTitle = Bind<hr::Text>("Window/Title");
    lbMyScore = Bind<hr::Text>("Window/YourScore/Score");
    viewPort = Bind<hr::Node>("Window/Scroll/Viewport");
    contents = Bind<hr::Node>("Window/Scroll/Viewport/Content");
    btnGlobal = Bind<hr::Button>("Window/Tabs/BtnGlobal");
    btnFriend = Bind<hr::Button>("Window/Tabs/BtnFriend");
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    objLoading = Bind<hr::Node>("Window/Loading");
    allItems.clear();
    hr::Engine::Get().Pools().Prewarm(kItemTemplate, kPooledRows);
    if (btnGlobal)
        btnGlobal->onClick.AddListener(this, [this] { BtnGlobal_Click(); });
    if (btnFriend)
        btnFriend->onClick.AddListener(this, [this] { BtnFriend_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    // The two lines and the dimmed backdrop keep their own alpha while the window fades.
    if (aniFade) {
        for (std::string_view line : {"Window/YourScore/Line1", "Window/YourScore/Line2", "Window/Background"}) {
            const hr::Image *image = Bind<hr::Image>(line);
            std::erase_if(aniFade->listImage,
                          [image](const hr::Ref<hr::Image> &listed) { return listed.Get() == image; });
        }
    }
}

void LeaderboardUI::Init(std::string_view boardId) {
    selectedBoardId = std::string(boardId);
    // Cleared first, since "Total" has no song and would otherwise keep the one from the last
    // opening. A song board's id gets its ending back for the lookup: "abc" becomes "abc.mp3".
    selectedSong.reset();
    if (selectedBoardId != kTotal)
        selectedSong = SongItemData::GetSongByPath(selectedBoardId + ".mp3");
    SetTabs(false);
    LoadBoardById(LeaderboardType::FRIEND);
    SetActive(objLoading, false);
    UISupport::ShowHeader(false);
    ShowUI();
}

void LeaderboardUI::SetTabs(bool globalSelected) {
    SetTabSprite(btnGlobal, globalSelected ? kSelectedTab : kOtherTab);
    SetTabSprite(btnFriend, globalSelected ? kOtherTab : kSelectedTab);
}

void LeaderboardUI::BtnGlobal_Click() {
    SoundManager::Play(SoundKey::CLICK);
    SetTabs(true);
    LoadBoardById(LeaderboardType::GLOBAL);
}

void LeaderboardUI::BtnFriend_Click() {
    SoundManager::Play(SoundKey::CLICK);
    SetTabs(false);
    LoadBoardById(LeaderboardType::FRIEND);
}

void LeaderboardUI::LoadBoardById(LeaderboardType type) {
    int score = 0;
    const CoreUser *core = CoreUser::instance;
    if (selectedBoardId == kTotal) {
        if (lbTitle)
            lbTitle->text = LocalizationManager::GetString("LEADERBOARD");
        // No player record, or one with no total yet, has scored nothing.
        if (core && core->user)
            score = ValueOr(core->user->scores, kTotal, 0);
    } else {
        // A board whose song left the catalogue (or whose path was not an ".mp3") is titled by
        // its id.
        if (lbTitle)
            lbTitle->text = selectedSong ? selectedSong->Name : selectedBoardId;
        if (PlayerData::Instance)
            score = std::max(PlayerData::Instance->GetSongBestScore(selectedBoardId + ".mp3"), 0);
    }
    if (lbMyScore)
        lbMyScore->text = txtScore + std::to_string(score);

    if (type == LeaderboardType::GLOBAL) {
        if (globalList) {
            UpdateEntries();
        } else {
            globalList.emplace();
            SetActive(objLoading, true);
        }
        return;
    }
    // Kept in the member and passed on as a copy, because LoadContent moves the entries out of the
    // list it gets.
    friendList = CoreUser::instance ? CoreUser::instance->GetFriendList(selectedBoardId) : std::vector<UserEntry>();
    LoadContent(friendList);
}

void LeaderboardUI::LoadContent(std::vector<UserEntry> list) {
    const float w = GSetting::WidthRatio;
    // An entry with no rank on the board goes after the ranked ones.
    constexpr int64_t kUnranked = std::numeric_limits<int64_t>::max();
    // Ranks 3, none, 1, none come out as 1, 3, none, none. The stable sort keeps players with
    // equal ranks, or with none, in the order they came.
    std::stable_sort(list.begin(), list.end(), [this](const UserEntry &a, const UserEntry &b) {
        return ValueOr(a.ranks, selectedBoardId, kUnranked) < ValueOr(b.ranks, selectedBoardId, kUnranked);
    });
    const float viewHeight = viewPort ? hr::RectTransform::Of(*viewPort).Size().y : 0.0f;
    // The content is at least as tall as the viewport. With a ratio of 1 and a viewport of 800, 5
    // rows need 5 * 220 = 1100, while 2 rows need 440 and get 800.
    const float height = std::max(w * (itemHeight + itemDistance) * static_cast<float>(list.size()), viewHeight);
    if (contents) {
        hr::RectTransform &content = hr::RectTransform::Of(*contents);
        content.SetSizeDelta(glm::vec2(content.SizeDelta().x, height));
        // Shifts taller content so that it opens at its top row. With 1100 against 800 it moves by
        // -150, which puts its top edge at 550 - 150 = 400, the top edge of the viewport when both
        // are measured from their centres.
        contents->SetLocalPosition(height > viewHeight ? glm::vec3(0.0f, (viewHeight - height) / 2, 0.0f)
                                                       : glm::vec3(0.0f));
    }
    // Has to come before the spawns, because it empties allItems, which the loop below fills
    // again.
    BackupItems();
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (size_t i = 0; i < list.size() && contents; ++i) {
        hr::Node *rowNode = pools.Spawn(kItemTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), contents);
        LeaderboardObject *row = rowNode ? rowNode->GetComponent<LeaderboardObject>() : nullptr;
        if (!row) {
            hr::Log::Error("LeaderboardUI::LoadContent: '{}' gives no leaderboard row", kItemTemplate);
            if (rowNode)
                pools.Recycle(rowNode);
            break;
        }
        const float index = static_cast<float>(i);
        rowNode->SetName("item-" + std::to_string(i));
        rowNode->SetLocalScale(glm::vec3(w));
        // Places row centres from the top down. In content of height 1100 at ratio 1, row 0 sits
        // at (1100 - 200) / 2 = 450, row 1 at 230 and row 4 at -430.
        rowNode->SetLocalPosition(
            glm::vec3(0.0f, (height - itemHeight * w) / 2 - index * (itemHeight + itemDistance) * w, 0.0f));
        row->itemInfor = std::move(list[i]);
        // Init reads itemInfor and raises the generation, so it must run after the move above and
        // before the generation is read for the picture request.
        row->Init(static_cast<int>(i), selectedBoardId);
        allItems.push_back(row);
        if (!row->itemInfor.photoUrl.empty() && IsActiveAndEnabled())
            StartRoutine(LoadAvatar(hr::Ref<LeaderboardObject>(row), row->generation, row->itemInfor.photoUrl,
                                    index * kPictureSpacingSeconds));
    }
    SetActive(objLoading, false);
}

hr::Routine LeaderboardUI::LoadAvatar(hr::Ref<LeaderboardObject> row, uint64_t generation, std::string url,
                                      float delaySeconds) {
    // Row 0 waits 0 s and row 3 waits 0.3 s, so the requests do not go out all at once. The row
    // may be recycled or destroyed during the wait, hence the check that follows.
    co_await hr::Seconds{delaySeconds};
    if (!row || row->generation != generation)
        co_return; // the row shows another player by now
    if (!IsWebAddress(url)) {
        hr::Log::Warning("LeaderboardUI: picture '{}' of '{}' is not a web address; not fetched", url,
                         row->itemInfor.name);
        co_return;
    }
    hr::Http *http = hr::Services::Get().http;
    if (!http) {
        hr::Log::Warning("LeaderboardUI: no web service; the picture '{}' is not fetched", url);
        co_return;
    }
    hr::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 30.0;
    request.maxBytes = kMaxPictureBytes;
    (void)http->Get(std::move(request), [row, generation](const hr::HttpResponse &response) {
        // The reply may come after the routine has ended, so the callback holds the row reference
        // and generation by value and does not use the window. A failed request or an undecodable
        // body leaves the placeholder in place.
        if (!response.Ok()) {
            hr::Log::Warning("{}", response.error);
            return;
        }
        const auto *bytes = reinterpret_cast<const uint8_t *>(response.body.data());
        hr::Result<hr::Texture> picture = hr::Texture::DecodePng(std::span(bytes, response.body.size()), response.url);
        if (!picture) {
            hr::Log::Warning("LeaderboardUI: the picture is not an image: {}", picture.ErrorMessage());
            return;
        }
        // The generation is compared again inside SetPicture, since the row may have changed hands
        // during the download.
        LeaderboardObject *target = row.Get();
        if (!target || !target->SetPicture(generation, std::make_shared<hr::Texture>(std::move(*picture))))
            hr::Log::Info("LeaderboardUI: the picture '{}' came for a row that shows another player; dropped",
                          response.url);
    });
}

// Gives the shown rows back to the pool. Raising the generation also makes a LoadAvatar that is
// still waiting end without a request.
void LeaderboardUI::BackupItems() {
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (LeaderboardObject *row : allItems) {
        ++row->generation; // a picture still on its way is for a row no longer shown
        pools.Recycle(&row->node());
    }
    allItems.clear();
}

// Brings back the header that Init hid. With globalList dropped, the next tap on the global tab
// counts as a first request again.
void LeaderboardUI::BtnCloseSub_Click() {
    BackupItems();
    UISupport::ShowHeader(true);
    globalList.reset();
    SetActive(objLoading, false);
    BtnClose_Click();
}

void LeaderboardUI::UpdateEntries() {
    // The global board's service would have changed the entries; without one there is nothing
    // to walk for.
}

void LeaderboardUI::HandleError(std::string_view error) { hr::Log::Warning("LeaderboardUI: {}", error); }

// Must run before AchievementPreDataDone, which reads the board id and the list set here.
void LeaderboardUI::AchievementPreLoad() {
    selectedBoardId = std::string(kTotal);
    globalList.emplace();
    SetActive(objLoading, true);
    hr::Log::Info("AchievementPreLoad 1");
}

// The exact limit gets the plus: 998 gives "998" and 999 gives "999+".
std::string LeaderboardUI::GlobalRankText(int64_t rank) {
    return rank == maximumRankLoaded ? std::to_string(maximumRankLoaded) + "+" : std::to_string(rank);
}

void LeaderboardUI::AchievementPreDataDone(int64_t rank) {
    hr::Log::Info("AchievementPreLoad 5");
    CoreUser *core = CoreUser::instance;
    const UserEntry *user = core && core->user ? &*core->user : nullptr;
    int64_t global = rank;
    // The player's own entry in globalList, found by auId, overrides the rank passed in; with no
    // such entry the argument stands.
    if (user && globalList) {
        const auto own = std::find_if(globalList->begin(), globalList->end(),
                                      [user](const UserEntry &entry) { return entry.auId == user->auId; });
        if (own != globalList->end())
            global = ValueOr(own->ranks, selectedBoardId, rank);
    }
    std::string friends = "-";
    if (core) {
        (void)core->GetFriendList(selectedBoardId);
        // A player with no score on the board has no rank among the friends either.
        if (core->user && core->user->ranks.contains(selectedBoardId))
            friends = std::to_string(core->user->ranks.at(selectedBoardId));
    }
    // Global comes first and friends second: a rank of 999 with no friends rank gives "999+" and
    // "-".
    std::vector<std::string> ranks{GlobalRankText(global), friends};
    if (AchievementUI *achievements = AchievementUI::Instance)
        achievements->OnLoadRankingDone(ranks);
}
