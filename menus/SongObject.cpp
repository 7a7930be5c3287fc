#include "menus/SongObject.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/CoreUser.h"
#include "core/DateText.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"
#include "platform/services/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Challenge.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kNameLocked{1.0f, 1.0f, 1.0f, 0.5f};
constexpr glm::vec4 kLevelLocked{1.0f, 1.0f, 1.0f, 0.3f};
constexpr glm::vec4 kNewLabelText{7.0f / 255.0f, 127.0f / 255.0f, 155.0f / 255.0f, 1.0f};
constexpr glm::vec3 kTryPosition{133, -55, 0};
constexpr glm::vec3 kTryPositionStar{360, -55, 0};

template <class T> void Show(T *part, bool shown) {
    if (!part)
        return;
    if constexpr (std::is_same_v<T, hr::Node>)
        part->SetActive(shown);
    else
        part->node().SetActive(shown);
}

void SetText(hr::Text *text, std::string value) {
    if (text)
        text->text = std::move(value);
}

void SetColor(hr::Graphic *graphic, glm::vec4 color) {
    if (graphic)
        graphic->color = color;
}

std::shared_ptr<hr::SpriteAtlas> HomeAtlas() {
    return HomeController::Instance ? HomeController::Instance->uiAtlas : nullptr;
}

std::shared_ptr<hr::SpriteAtlas> ShellAtlas() { return UISupport::Instance ? UISupport::Instance->uiAtlas : nullptr; }

void SetSprite(hr::Image *image, const std::shared_ptr<hr::SpriteAtlas> &atlas, std::string_view name) {
    if (image && atlas)
        image->sprite = atlas->GetSprite(name);
}

hr::Image *ImageOf(hr::Node *node) { return node ? node->GetComponent<hr::Image>() : nullptr; }

hr::Text *TextIn(hr::Node *node, std::string_view child) {
    hr::Node *found = node ? node->Find(child) : nullptr;
    return found ? found->GetComponent<hr::Text>() : nullptr;
}

bool Contains(const std::vector<std::string> &list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool IsWonEventSong(std::string_view path) {
    PlayerData *profile = PlayerData::Instance;
    return profile && std::any_of(profile->UnlockedEventSong.begin(), profile->UnlockedEventSong.end(),
                                  [path](const Song &song) { return song.Path == path; });
}

bool SocialLoggedIn() {
    hr::SocialLogin *social = hr::Services::Get().socialLogin;
    return social && social->IsLoggedIn();
}

} // namespace

void SongObject::Awake() {
    songImg = node().GetComponent<hr::Image>();
    songIdCount = Bind<hr::Text>("Id");
    border = Bind<hr::Image>("Border");
    songName = Bind<hr::Text>("SongName");
    songLevel = Bind<hr::Text>("Level");
    songLevelKey = Bind<LocalizedText>("Level");
    starsTransform = Bind<hr::Node>("Stars");
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i] = Bind<hr::Image>("Stars/" + std::to_string(i));
    btnPlay = Bind<hr::Button>("BtnPlay");
    btnTry = Bind<hr::Button>("BtnTry");
    btnUnlock = Bind<hr::Button>("BtnUnlock");
    btnUnlockAds = Bind<hr::Button>("BtnUnlockAds");
    btnRanking = Bind<hr::Button>("BtnRanking");
    btnFacebookLogin = Bind<hr::Button>("BtnFacebookLogin");
    objComingSoon = Bind<hr::Node>("ComingSoon");
    objChallenge = Bind<hr::Node>("Challenge");
    objEventSong = Bind<hr::Node>("NoteEvent");
    objUnlockBySong = Bind<hr::Node>("ObjUnlockBySong");
    objNoteEvent = Bind<hr::Node>("ObjNoteEvent");
    btnNoteEvent = Bind<hr::Button>("ObjNoteEvent");
    btnUnlockNote = Bind<hr::Button>("BtnUnlockNote");
    objNoteEventId = Bind<hr::Node>("ObjNoteEventId");
    objLabel = Bind<hr::Node>("ObjLabel");
    lbLabel = Bind<hr::Text>("ObjLabel/Lb");
}

Currency SongObject::EffectivePriceType() const {
    if (songInfor.PriceType == Currency::STAR && !RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock))
        return Currency::ADS;
    return songInfor.PriceType;
}

int SongObject::EffectivePrice() const {
    if (songInfor.PriceType == Currency::STAR && !RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock))
        return 1;
    return songInfor.Price;
}

void SongObject::Init() {
    HomeController *home = HomeController::Instance;
    // 1. The picture.
    if (objectType == kBannerRow) {
        SetSprite(songImg, HomeAtlas(), "song_note_event");
        if (home && !home->isSendShowBanner) {
            home->isSendShowBanner = true;
            AnalyticHelper::MusicEventShowBanner();
        }
    } else if (songImg && home) {
        int theme = songInfor.Theme;
        if (theme > 99)
            theme -= 100;
        if (theme > GSetting::MaxThemeId || theme < 0)
            theme = 1;
        if (static_cast<size_t>(theme) < home->songSprites.size())
            songImg->sprite = home->songSprites[static_cast<size_t>(theme)];
    }
    // 3-6. The reset.
    if (songLevelKey)
        songLevelKey->SetEnabled(true);
    if (btnTry)
        btnTry->node().SetLocalPosition(kTryPosition);
    Show(btnPlay, true);
    for (hr::Node *part :
         {objComingSoon, objChallenge, objEventSong, objUnlockBySong, objNoteEvent, objNoteEventId, objLabel})
        Show(part, false);
    Show(btnUnlockNote, false);
    if (!isLoaded)
        BindButtons();
    Show(btnTry, false);
    // 7. The banner.
    if (objectType == kBannerRow) {
        ShowBanner();
        return;
    }
    // 8. A free song is the player's as soon as it is seen.
    PlayerData *profile = PlayerData::Instance;
    if (profile && songInfor.PriceType == Currency::NONE && !Contains(profile->UnlockedLevel, songInfor.Path))
        profile->UnlockLevel(songInfor.Path);
    // 9-11.
    Show(songName, true);
    Show(btnFacebookLogin, false);
    Show(border, true);
    const int number = RowNumber();
    SetText(songIdCount, number >= 1 ? std::to_string(number) : std::string());
    Show(objEventSong, songInfor.PriceType == Currency::NOTE || IsWonEventSong(songInfor.Path));
    CheckChallenge();
    // 12. The state.
    const bool unlocked = (profile && Contains(profile->UnlockedLevel, songInfor.Path)) || GSetting::IsUseContentTool;
    if (unlocked)
        ShowUnlocked(false);
    else
        ShowLocked();
    // 13-14.
    SetText(songName, songInfor.Name);
    if (LabelShown())
        ShowLabel();
    if (!RemoteCfg::GetBool(RemoteKey::ActiveSongDifficult) && EffectivePriceType() != Currency::STAR)
        Show(songLevel, false);
}

void SongObject::BindButtons() {
    isLoaded = true;
    auto bind = [this](hr::Button *button, void (SongObject::*click)()) {
        if (button)
            button->onClick.AddListener(this, [this, click] { (this->*click)(); });
    };
    bind(btnPlay, &SongObject::BtnPlay_Click);
    bind(btnTry, &SongObject::BtnTry_Click);
    bind(btnUnlock, &SongObject::BtnUnlock_Click);
    bind(btnUnlockAds, &SongObject::BtnUnlockAds_Click);
    bind(btnRanking, &SongObject::BtnRanking_Click);
    bind(btnFacebookLogin, &SongObject::BtnFacebookLogin_Click);
    bind(btnNoteEvent, &SongObject::BtnNoteEvent_Click);
    bind(btnUnlockNote, &SongObject::BtnUnlockNote_Click);
}

void SongObject::ShowBanner() {
    for (hr::Button *button : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking, btnFacebookLogin})
        Show(button, false);
    Show(songName, false);
    Show(border, false);
    Show(songLevel, false);
    Show(starsTransform, false);
    SetText(songIdCount, std::string());
    Show(objNoteEvent, true);
    // The banner's progress panel is filled by the music event.
}

void SongObject::ShowUnlocked(bool eventSong) {
    Show(btnPlay, true);
    for (hr::Button *button : {btnTry, btnUnlock, btnUnlockAds, btnUnlockNote})
        Show(button, false);
    Show(btnRanking, SocialLoggedIn() && !eventSong);
    SetColor(songName, kWhite);
    SetSprite(border, HomeAtlas(), eventSong ? "song_unlock_event" : "song_unlock");
    Show(songLevel, false);
    ShowStars();
}

void SongObject::ShowStars() {
    Show(starsTransform, true);
    int earned = 0;
    if (PlayerData *profile = PlayerData::Instance) {
        auto score = std::find_if(profile->ListSongScore.begin(), profile->ListSongScore.end(),
                                  [this](const SongScore &s) { return s.Path == songInfor.Path; });
        if (score != profile->ListSongScore.end())
            earned = score->Star;
    }
    for (size_t i = 0; i < stars.size(); ++i)
        SetSprite(stars[i], ShellAtlas(), static_cast<int>(i) < earned ? "star_home_bright" : "star_home_gray");
}

void SongObject::ShowLocked() {
    for (hr::Button *button : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking, btnUnlockNote})
        Show(button, false);
    SetColor(songName, kNameLocked);
    SetColor(songLevel, kLevelLocked);
    if (songInfor.Theme < 100 && songImg && HomeController::Instance && HomeController::Instance->songDisable)
        songImg->sprite = HomeController::Instance->songDisable;
    SetSprite(border, HomeAtlas(), "song_lock");
    Show(songLevel, true);
    if (songLevelKey)
        songLevelKey->ChangeKey(songInfor.Difficulty);
    Show(starsTransform, false);

    const Currency price = EffectivePriceType();
    const bool tryable = RemoteCfg::GetBool(RemoteKey::ActiveTryPlay) && songInfor.TryPlay;
    switch (price) {
    case Currency::COMING_SOON:
        Show(objComingSoon, true);
        break;
    case Currency::STAR: {
        Show(btnTry, tryable);
        if (tryable && btnTry)
            btnTry->node().SetLocalPosition(kTryPositionStar);
        Show(songLevel, false);
        SetText(songLevel, std::string());
        Show(objUnlockBySong, true);
        if (songInfor.Price >= 1 && songInfor.Price <= 3)
            SetText(TextIn(objUnlockBySong, "Require"),
                    LocalizationManager::GetString("REQUIRE_" + std::to_string(songInfor.Price) + "_STAR"));
        std::string unlockedBy;
        for (const Song &song : GSetting::ListSong)
            if (song.Path == songInfor.SongUnlock) {
                unlockedBy = song.Name;
                break;
            }
        SetText(TextIn(objUnlockBySong, "SongName"), unlockedBy);
        break;
    }
    case Currency::NOTE:
        if (IsWonEventSong(songInfor.Path)) {
            ShowEventPicture();
            ShowUnlocked(true);
            Show(objEventSong, false);
        } else {
            const bool eventPicture = ShowEventPicture();
            Show(btnTry, RemoteCfg::GetBool(RemoteKey::ActiveTryPlayEventSong) && eventPicture);
            Show(btnUnlockNote, true);
            SetText(TextIn(btnUnlockNote ? &btnUnlockNote->node() : nullptr, "value"), std::to_string(songInfor.Price));
            Show(objEventSong, true);
        }
        break;
    case Currency::ADS:
        Show(btnUnlockAds, true);
        break;
    default: {
        Show(btnUnlock, true);
        hr::Node *unlockNode = btnUnlock ? &btnUnlock->node() : nullptr;
        SetText(TextIn(unlockNode, "value"), std::to_string(EffectivePrice()));
        Show(btnTry, tryable);
        const char *icon = price == Currency::GOLD      ? "icon_gold"
                           : price == Currency::DIAMOND ? "icon_diamond"
                           : price == Currency::LIVE    ? "icon_live"
                                                        : nullptr;
        if (icon && unlockNode)
            SetSprite(ImageOf(unlockNode->Find("icon")), ShellAtlas(), icon);
        break;
    }
    }
    if (songInfor.Level == -1)
        Show(objEventSong, true);
}

bool SongObject::ShowEventPicture() {
    std::string name = "song_0";
    bool eventPicture = true;
    const hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (events.is_array()) {
        for (const hr::Json &entry : events) {
            if (!entry.is_object() || entry.value("path", hr::Json()) != hr::Json(songInfor.Path))
                continue;
            const hr::Json background = entry.value("background", hr::Json());
            if (!background.is_string())
                continue;
            const std::string text = background.get<std::string>();
            if (text.find("theme_") != std::string::npos) {
                const hr::Json theme = entry.value("theme", hr::Json());
                // A theme that is not a finite number leaves the entry out.
                if (!theme.is_number() || !std::isfinite(theme.get<double>()))
                    continue;
                name = "song_" + std::to_string(static_cast<int>(std::trunc(theme.get<double>())));
                eventPicture = false;
            } else {
                name = text;
                eventPicture = true;
            }
        }
    }
    SetSprite(songImg, HomeAtlas(), eventPicture ? "song_event_" + name : name);
    Show(objNoteEventId, true);
    return eventPicture;
}

int SongObject::RowNumber() const {
    const auto found = std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                    [this](const Song &song) { return song.Path == songInfor.Path; });
    if (found == GSetting::ListSong.end())
        return 0;
    int number = static_cast<int>(found - GSetting::ListSong.begin()) + 1;
    if (PlayerData::Instance)
        number -= static_cast<int>(PlayerData::Instance->UnlockedEventSong.size());
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3)
        --number;
    if (RemoteCfg::GetBool(RemoteKey::ActivePopularSong))
        number -= static_cast<int>(std::count_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                                 [](const Song &song) { return song.Level == -1; }));
    return number;
}

void SongObject::CheckChallenge() {
    if (objectType != kSongRow)
        return;
    // Hidden unless this row is the day's challenge: a row asked again after the challenge
    // changed must not keep an old mark.
    Show(objChallenge, false);
    PlayerData *profile = PlayerData::Instance;
    const Challenge *current = GSetting::CurrentChallenge;
    if (!profile || !current || profile->CurrChallenge.empty() ||
        AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE) != 1)
        return;
    if (songInfor.Path == profile->CurrChallenge) {
        Show(objChallenge, true);
        SetSprite(ImageOf(objChallenge), HomeAtlas(), "song_challenge");
        SetSprite(ImageOf(objChallenge ? objChallenge->Find("Challenge") : nullptr), HomeAtlas(),
                  "song_challenge_title");
    }
    if (current->Cap == 3 && current->Earn == 3)
        Show(objChallenge, false);
}

bool SongObject::LabelShown() const {
    if (!RemoteCfg::GetBool(RemoteKey::ActiveHotTag) || songInfor.Label.empty())
        return false;
    if (songInfor.LabelEnd.empty())
        return true;
    const hr::Result<double> end = DateText::ParseIsoLocal(songInfor.LabelEnd);
    if (!end) {
        hr::Log::Warning("SongObject: '{}': label end '{}' is not a date: {}", songInfor.Path, songInfor.LabelEnd,
                         end.ErrorMessage());
        return false;
    }
    const bool challengeShown = objChallenge && objChallenge->ActiveSelf();
    const bool eventShown = objEventSong && objEventSong->ActiveSelf();
    return PlayerData::Now() < *end && !challengeShown && !eventShown;
}

void SongObject::ShowLabel() {
    Show(objLabel, true);
    SetText(lbLabel, LocalizationManager::GetString(songInfor.Label));
    const bool hot = songInfor.Label == "HOT";
    SetSprite(ImageOf(objLabel), HomeAtlas(), hot ? "label_hot" : "label_new");
    SetColor(lbLabel, hot ? kWhite : kNewLabelText);
}

// --- actions. Play starts the song under the lives rule; the others come with the row's
// actions and the music-event banner.

void SongObject::BtnPlay_Click() {
    if (isPlayClick)
        return;
    isPlayClick = true;
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("song_play");
    if (HomeController *home = HomeController::Instance)
        home->PlaySong(songInfor.Path, true);
    isPlayClick = false;
}

void SongObject::BtnTry_Click() { hr::Log::Info("SongObject::BtnTry_Click: '{}': no try yet", songInfor.Path); }
void SongObject::BtnUnlock_Click() {
    hr::Log::Info("SongObject::BtnUnlock_Click: '{}': no unlock yet", songInfor.Path);
}
void SongObject::BtnUnlockAds_Click() {
    hr::Log::Info("SongObject::BtnUnlockAds_Click: '{}': no unlock yet", songInfor.Path);
}
void SongObject::BtnRanking_Click() {
    hr::Log::Info("SongObject::BtnRanking_Click: '{}': no ranking yet", songInfor.Path);
}
void SongObject::BtnFacebookLogin_Click() {
    AnalyticHelper::Button_Click("song_facebook_login");
    CoreUser::FacebookLogin();
}
void SongObject::BtnNoteEvent_Click() { hr::Log::Info("SongObject::BtnNoteEvent_Click: no music event yet"); }
void SongObject::BtnUnlockNote_Click() {
    hr::Log::Info("SongObject::BtnUnlockNote_Click: '{}': no event song yet", songInfor.Path);
}
