/*
 * Shows one row of the home screen's song list, either a song or the music-event banner, and
 * carries out its button clicks. Init redraws the whole row from songInfor, the profile and the
 * remote settings: it resets the parts, then takes the banner path or the song path, where the
 * song appears as unlocked or as locked with the way to get it. Rows are reused, so a redraw must
 * undo what an earlier song left behind. Clicks that need a rewarded advert hand over the song's
 * path, and the callbacks work from that path and the global state, not from the row.
 */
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
#include "menus/LeaderboardUI.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Adverts.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"
#include "platform/services/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Challenge.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/SongItemData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kNameLocked{1.0f, 1.0f, 1.0f, 0.5f};
constexpr glm::vec4 kLevelLocked{1.0f, 1.0f, 1.0f, 0.3f};
constexpr glm::vec4 kNewLabelText{7.0f / 255.0f, 127.0f / 255.0f, 155.0f / 255.0f, 1.0f};
// Local places of the try button. A song locked behind another song's stars moves it to x 360, and
// Init puts it back to x 133 so that a reused row does not keep the star place.
constexpr glm::vec3 kTryPosition{133, -55, 0};
constexpr glm::vec3 kTryPositionStar{360, -55, 0};

// Accepts a null part, so a template without some node simply skips it. A Node is switched
// directly and a component through the node it sits on; the compile-time branch is needed because
// the two types reach SetActive differently.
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

// Null when no home controller is live. SetSprite then does nothing and the image keeps the
// picture it had.
std::shared_ptr<hr::SpriteAtlas> HomeAtlas() {
    return HomeController::Instance ? HomeController::Instance->uiAtlas : nullptr;
}

std::shared_ptr<hr::SpriteAtlas> ShellAtlas() { return UISupport::Instance ? UISupport::Instance->uiAtlas : nullptr; }

void SetSprite(hr::Image *image, const std::shared_ptr<hr::SpriteAtlas> &atlas, std::string_view name) {
    if (image && atlas)
        image->sprite = atlas->GetSprite(name);
}

hr::Image *ImageOf(hr::Node *node) { return node ? node->GetComponent<hr::Image>() : nullptr; }

// Gives null when the node, the child or its Text is absent, which SetText accepts, so callers can
// chain the two without checks.
hr::Text *TextIn(hr::Node *node, std::string_view child) {
    hr::Node *found = node ? node->Find(child) : nullptr;
    return found ? found->GetComponent<hr::Text>() : nullptr;
}

bool Contains(const std::vector<std::string> &list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A won event song is recorded as a Song in UnlockedEventSong, apart from the paths in
// UnlockedLevel, so ShowLocked has to ask here before it offers the song for notes.
bool IsWonEventSong(std::string_view path) {
    PlayerData *profile = PlayerData::Instance;
    return profile && std::any_of(profile->UnlockedEventSong.begin(), profile->UnlockedEventSong.end(),
                                  [path](const Song &song) { return song.Path == path; });
}

bool SocialLoggedIn() {
    hr::SocialLogin *social = hr::Services::Get().socialLogin;
    return social && social->IsLoggedIn();
}

constexpr std::string_view kMp3 = ".mp3";

// Position of the first song with this path in the current catalogue, or -1. An index holds only
// until the catalogue changes, which is why work that outlasts a click keeps the path and looks
// the index up again.
int CatalogueIndex(std::string_view path) {
    for (size_t i = 0; i < GSetting::ListSong.size(); ++i)
        if (GSetting::ListSong[i].Path == path)
            return static_cast<int>(i);
    return -1;
}

void RaiseCounter(AchievementType counter) { AchievementData::SetInt(counter, AchievementData::GetInt(counter) + 1); }

void LogAdvert(const std::string &advertiser, bool completed) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
}

using AdvertDone = void (*)(bool completed, const std::string &advertiser, const std::string &songPath);

// A rewarded advert for `songPath`: its completion gets the path kept here, so neither a reused
// row nor a later request changes what it is for.
void ShowRewardedFor(const std::string &songPath, AdvertDone done) {
    // With no advert service the callback is never called, so the click neither starts a try nor
    // unlocks anything.
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("SongObject: no advert service; no advert for '{}'", songPath);
        return;
    }
    // The lambda holds the path and a plain function pointer by value and no pointer to the row,
    // so it can run after the row has been rebuilt or destroyed.
    adverts->ShowRewarded(
        [songPath, done](bool completed, const std::string &advertiser) { done(completed, advertiser, songPath); });
}

// The three step counts of the music event: its first three elements' "count", each a number
// cut to a whole one. The bar divides by the first count and by the gaps between counts, so
// they must rise from above 0.
hr::Result<std::array<int, 3>> ReadSteps(const hr::Json &event) {
    // Elements after the third are ignored. The value's text is cut to 80 characters to keep a
    // malformed setting from flooding the log.
    if (!event.is_array() || event.size() < 3)
        return hr::MakeError("not an array of three steps ({})", hr::DumpJson(event).substr(0, 80));
    std::array<int, 3> counts{};
    for (size_t k = 0; k < counts.size(); ++k) {
        const hr::Json &step = event[k];
        // A step that is not an object gives a null count and fails the next test. Success
        // therefore also promises that the first three elements are objects, which ShowPrizeSong
        // relies on when it reads data[2].
        const hr::Json count = step.is_object() ? step.value("count", hr::Json()) : hr::Json();
        if (!count.is_number() || !std::isfinite(count.get<double>()))
            return hr::MakeError("step {} has no number \"count\"", k + 1);
        // The fraction is dropped before the range test: 10.9 counts as 10, while 0.5 becomes 0
        // and is refused. The upper limit of 1e9 keeps the cast within a 32-bit int.
        const double whole = std::trunc(count.get<double>());
        if (whole <= 0 || whole > 1e9)
            return hr::MakeError("step {} counts {} notes", k + 1, whole);
        counts[k] = static_cast<int>(whole);
        // Equal neighbours are refused as well: 10, 10, 20 fails at step 2, because the gap of 0
        // would become a divisor in EarnPercent.
        if (k > 0 && counts[k] <= counts[k - 1])
            return hr::MakeError("step {} counts {} notes, no more than step {}", k + 1, counts[k], k);
    }
    return counts;
}

// Requires a JSON object. A missing key and a value of another type both give an empty string, so
// ShowPrizeSong treats a malformed author like an absent one.
std::string StringOf(const hr::Json &object, std::string_view key) {
    const hr::Json value = object.value(key, hr::Json());
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace

// Has to run before the first Init. BindButtons marks the row as bound even when the button
// pointers are null, so an Init that came earlier would leave the buttons without clicks for good.
void SongObject::Awake() {
    songImg = node().GetComponent<hr::Image>();
    songIdCount = Bind<hr::Text>("Id");
    border = Bind<hr::Image>("Border");
    songName = Bind<hr::Text>("SongName");
    songLevel = Bind<hr::Text>("Level");
    // The same node as songLevel: one pointer writes the text and colour, the other sets the
    // translation key that supplies the difficulty's name.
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
    // The banner's node is also its button, so showing objNoteEvent makes the whole banner
    // clickable.
    btnNoteEvent = Bind<hr::Button>("ObjNoteEvent");
    btnUnlockNote = Bind<hr::Button>("BtnUnlockNote");
    objNoteEventId = Bind<hr::Node>("ObjNoteEventId");
    objLabel = Bind<hr::Node>("ObjLabel");
    lbLabel = Bind<hr::Text>("ObjLabel/Lb");
    sprFill = Bind<hr::Image>("ObjNoteEvent/Fill");
    // The star nodes are numbered from 0 but the step nodes from 1: rewards[0] is "Step/1" and
    // belongs to notes[0].
    for (size_t k = 0; k < rewards.size(); ++k)
        rewards[k] = Bind<hr::Node>("ObjNoteEvent/Step/" + std::to_string(k + 1));
    txtSongName = Bind<hr::Text>("ObjNoteEvent/SongName");
    txtSongName1 = Bind<hr::Text>("ObjNoteEvent/SongName1");
    txtSongAuthor = Bind<hr::Text>("ObjNoteEvent/SongAuthor");
    txtRemainTime = Bind<hr::Text>("ObjNoteEvent/Time");
}

// The price the row acts on. While ActiveSongUnlock is off, a song priced in stars is offered for
// an advert instead; other price types pass through. Code that picks buttons or takes payment must
// ask here and not read songInfor.PriceType, or the two would disagree for such songs.
Currency SongObject::EffectivePriceType() const {
    if (songInfor.PriceType == Currency::STAR && !RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock))
        return Currency::ADS;
    return songInfor.PriceType;
}

// Goes with EffectivePriceType: a star song turned into an advert song costs 1, whatever its Price
// says, and other songs keep their own price.
int SongObject::EffectivePrice() const {
    if (songInfor.PriceType == Currency::STAR && !RemoteCfg::GetBool(RemoteKey::ActiveSongUnlock))
        return 1;
    return songInfor.Price;
}

// May be called any number of times on the same row, for instance after a purchase. The order
// matters: parts are reset before either path shows its own, a free song is unlocked before the
// unlocked test, and the challenge and event marks are settled before the label, which reads them.
void SongObject::Init() {
    HomeController *home = HomeController::Instance;
    // 1. The picture.
    if (objectType == kBannerRow) {
        SetSprite(songImg, HomeAtlas(), "song_note_event");
        // The flag sits on the home controller and not on the row, so redrawing or reusing the
        // banner row does not report the banner as shown again.
        if (home && !home->isSendShowBanner) {
            home->isSendShowBanner = true;
            AnalyticHelper::MusicEventShowBanner();
        }
    } else if (songImg && home) {
        // Themes from 100 up use the picture of the theme 100 lower: 105 shows picture 5. A result
        // below 0 or above MaxThemeId falls back to picture 1, and an index past the end of
        // songSprites leaves the image unchanged.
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
    // Listeners are added on the first Init only. Adding them on each redraw would make one click
    // run its handler several times, and a purchase could be charged more than once.
    if (!isLoaded)
        BindButtons();
    Show(btnTry, false);
    // 7. The banner.
    if (objectType == kBannerRow) {
        // The banner has no song, so it leaves before the code below reads songInfor's path, price
        // or label.
        ShowBanner();
        return;
    }
    // 8. A free song is the player's as soon as it is seen.
    PlayerData *profile = PlayerData::Instance;
    // Must come before the unlocked test below; otherwise a free song would be drawn as locked the
    // first time it is seen. The Contains test avoids unlocking it again on each redraw.
    if (profile && songInfor.PriceType == Currency::NONE && !Contains(profile->UnlockedLevel, songInfor.Path))
        profile->UnlockLevel(songInfor.Path);
    // 9-11.
    Show(songName, true);
    Show(btnFacebookLogin, false);
    Show(border, true);
    const int number = RowNumber();
    // A number below 1, as for a song outside the catalogue, is shown as no number at all.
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
    // Kept after CheckChallenge and the state drawing, since LabelShown looks at whether the
    // challenge and event marks are active at this moment.
    if (LabelShown())
        ShowLabel();
    // With ActiveSongDifficult off the level text is hidden even though ShowLocked has just shown
    // it. Star songs are left out of the test because ShowLocked and ShowUnlocked both hide their
    // level already.
    if (!RemoteCfg::GetBool(RemoteKey::ActiveSongDifficult) && EffectivePriceType() != Currency::STAR)
        Show(songLevel, false);
}

// Sets the flag first and skips buttons the template lacks. The listeners capture the row itself,
// so a handler acts on whatever song the row holds when it is clicked, not on the one it held when
// bound.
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
    bind(btnUnlockNote, &SongObject::BtnBuyEventSong_Click);
}

// Runs after Init's general reset and hides the song parts that the reset does not touch, or has
// just shown, such as the play button. Then it turns on the banner node and fills it.
void SongObject::ShowBanner() {
    for (hr::Button *button : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking, btnFacebookLogin})
        Show(button, false);
    Show(songName, false);
    Show(border, false);
    Show(songLevel, false);
    Show(starsTransform, false);
    SetText(songIdCount, std::string());
    Show(objNoteEvent, true);
    LoadNoteEvent();
}

// Draws the song as the player's. Init passes false for ordinary songs; ShowLocked passes true for
// a won event song, which gets its own border and no ranking button. The song's picture is left to
// the caller.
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

// Stars come from the profile's score entry for this path, and a song without an entry counts as
// 0. With 2 earned, images 0 and 1 are bright and the rest gray.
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

// First hides every way to play or get the song, then shows the ones that fit the effective price.
// The common locked look is applied before the switch so that a branch can override it, as the won
// event song does.
void SongObject::ShowLocked() {
    for (hr::Button *button : {btnPlay, btnTry, btnUnlock, btnUnlockAds, btnRanking, btnUnlockNote})
        Show(button, false);
    SetColor(songName, kNameLocked);
    SetColor(songLevel, kLevelLocked);
    // Only themes below 100 get the disabled picture. From 100 up the locked row keeps the theme
    // picture that Init has set.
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
        // A price of 2 reads the text "REQUIRE_2_STAR". Prices outside 1 to 3 ask for no text, and
        // the label stays as it is.
        if (songInfor.Price >= 1 && songInfor.Price <= 3)
            SetText(TextIn(objUnlockBySong, "Require"),
                    LocalizationManager::GetString("REQUIRE_" + std::to_string(songInfor.Price) + "_STAR"));
        std::string unlockedBy;
        // Looks up the display name of the song whose stars are required. If that song is not in
        // the catalogue, the name is cleared, so a reused row does not show another song's
        // requirement.
        for (const Song &song : GSetting::ListSong)
            if (song.Path == songInfor.SongUnlock) {
                unlockedBy = song.Name;
                break;
            }
        SetText(TextIn(objUnlockBySong, "SongName"), unlockedBy);
        break;
    }
    case Currency::NOTE:
        // A won song that is not in UnlockedLevel arrives here as locked. The event picture
        // replaces the disabled one, and ShowUnlocked then undoes the locked look: white name,
        // hidden level, stars and play button.
        if (IsWonEventSong(songInfor.Path)) {
            ShowEventPicture();
            ShowUnlocked(true);
            Show(objEventSong, false);
        } else {
            const bool eventPicture = ShowEventPicture();
            // Trying an event song has its own remote switch and also needs a real event picture;
            // an entry that falls back to a theme picture offers no try.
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
        // Star songs never reach this branch: they are handled as STAR or, with the switch off, as
        // ADS. The figure shown is therefore the song's own Price, the same amount BtnUnlock_Click
        // takes.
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
    // Comes after the switch so that it holds for each price type. Songs with Level -1 are also
    // the ones RowNumber leaves out of the numbering when ActivePopularSong is on.
    if (songInfor.Level == -1)
        Show(objEventSong, true);
}

// Picks the row's picture from the remote song events and tells whether it is an event picture
// (true) or a plain theme picture (false). With no usable entry it uses "song_event_song_0" and
// returns true.
bool SongObject::ShowEventPicture() {
    std::string name = "song_0";
    bool eventPicture = true;
    const hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (events.is_array()) {
        // The loop does not stop at a match, so when several usable entries have this path the
        // last one decides.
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
                // A background containing "theme_" takes its number from the entry's "theme"
                // field, not from the text: theme 3 gives the sprite "song_3". Another background,
                // say "abc", gives "song_event_abc".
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

// The number printed on the row: the catalogue position from 1, less the places not counted as
// ordinary songs. For index 9 with two won event songs, the running event's deduction and three
// songs of Level -1, it is 10 - 2 - 1 - 3 = 4. It returns 0 for an unknown path and can fall below
// 1; Init then prints nothing.
int SongObject::RowNumber() const {
    const auto found = std::find_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                    [this](const Song &song) { return song.Path == songInfor.Path; });
    if (found == GSetting::ListSong.end())
        return 0;
    int number = static_cast<int>(found - GSetting::ListSong.begin()) + 1;
    if (PlayerData::Instance)
        number -= static_cast<int>(PlayerData::Instance->UnlockedEventSong.size());
    // One place is taken off while the music event runs and fewer than three of its steps have
    // been earned.
    if (GSetting::isEventNote && AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) < 3)
        --number;
    if (RemoteCfg::GetBool(RemoteKey::ActivePopularSong))
        number -= static_cast<int>(std::count_if(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                                                 [](const Song &song) { return song.Level == -1; }));
    return number;
}

// Marks the row when its song is the current challenge. It needs a profile, a loaded challenge, a
// challenge path and ACTIVE_CHALLENGE equal to 1; if one is missing the mark stays hidden.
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
    // A challenge with all 3 of its 3 parts earned shows no mark, even on its own song.
    if (current->Cap == 3 && current->Earn == 3)
        Show(objChallenge, false);
}

// A label without an end date is shown whatever marks the row has. One with an end date needs that
// time to be still ahead and neither the challenge nor the event mark active. An end that cannot
// be read hides the label and logs a warning, so a typing error does not leave it up forever.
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
    // Only the exact text "HOT" gets the hot sprite and white text; other labels share the "new"
    // look with blue-green text, while their wording still comes from the label's own key.
    const bool hot = songInfor.Label == "HOT";
    SetSprite(ImageOf(objLabel), HomeAtlas(), hot ? "label_hot" : "label_new");
    SetColor(lbLabel, hot ? kWhite : kNewLabelText);
}

// --- actions

void SongObject::BtnPlay_Click() {
    // Blocks a second entry only while PlaySong is running. The flag is cleared on return, so the
    // row can be clicked again when the play did not start.
    if (isPlayClick)
        return;
    isPlayClick = true;
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("song_play");
    if (HomeController *home = HomeController::Instance)
        home->PlaySong(songInfor.Path, true);
    isPlayClick = false;
}

// Makes this row's song the global selection. The index and the path are written together so that
// they name the same song. If the song has left the catalogue, the earlier selection stays
// untouched and the result is false; a caller that acts on the selection must check it.
bool SongObject::SelectForRun() const {
    const int index = CatalogueIndex(songInfor.Path);
    if (index < 0) {
        hr::Log::Warning("SongObject: '{}' is not in the song catalogue; nothing is selected", songInfor.Path);
        return false;
    }
    GSetting::SelectedId = index;
    GSetting::SelectedPath = songInfor.Path;
    return true;
}

void SongObject::BtnTry_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Song_Try(songInfor);
    AnalyticHelper::Button_Click("song_try");
    SelectForRun();
    ShowRewardedFor(songInfor.Path, &SongObject::tryp);
    if (songInfor.PriceType == Currency::NOTE)
        AnalyticHelper::MusicEventClickTry();
}

// Runs when the try advert ends, possibly long after the click, and has no row to read. It selects
// the song again from the path, since the selection made at the click may have been replaced
// meanwhile.
void SongObject::tryp(bool completed, const std::string &advertiser, const std::string &songPath) {
    LogAdvert(advertiser, completed);
    if (!completed)
        return;
    // The catalogue may have changed while the advert played: the try is of the song asked for,
    // or of none.
    const int index = CatalogueIndex(songPath);
    if (index < 0) {
        hr::Log::Warning("SongObject::tryp: '{}' is no longer in the song catalogue; no try", songPath);
        return;
    }
    if (UISupport::IsChangingScene()) {
        hr::Log::Info("SongObject::tryp: '{}' waits: a scene change is under way", songPath);
        return;
    }
    GSetting::SelectedId = index;
    GSetting::SelectedPath = songPath;
    GSetting::IsTryPlay = true;
    // The play started here is taken off the number one advert gives: a setting of 3 leaves 2.
    GSetting::TryPlayCount = RemoteCfg::GetInt(RemoteKey::TryPlayPerAds) - 1;
    GSetting::AllFileObject.clear();
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SmoothStop(0.5f);
    if (PlayerData::Instance)
        PlayerData::Instance->SetLastSongId(songPath);
    // Comes last, so the selection, the try flag and the try count are all set before the game
    // scene is asked for.
    UISupport::LoadLevel(UISupport::SCENE_GAME);
}

// Buys the song with gold, diamonds or lives. The order is payment, unlock, counters, redraw,
// play: a refused payment leaves everything unchanged, and the song is already the player's if the
// play does not start.
void SongObject::BtnUnlock_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("song_unlock");
    PlayerData *profile = PlayerData::Instance;
    const Currency price = EffectivePriceType();
    // Checked before the debit, so nothing is taken when there is no profile to record the song in
    // or the price is of a kind this button does not sell.
    if (!profile || (price != Currency::GOLD && price != Currency::DIAMOND && price != Currency::LIVE))
        return;
    // Short: the premium shop opens on that currency and nothing is taken. Lives are taken even
    // from a player whose plays cost none: the price is a purchase.
    if (!UISupport::Debit(price, static_cast<float>(songInfor.Price)))
        return;
    profile->UnlockLevel(songInfor.Path);
    // Songs bought with lives raise no achievement counter.
    if (price == Currency::GOLD)
        RaiseCounter(AchievementType::UNLOCK_SONG_BY_GOLD);
    else if (price == Currency::DIAMOND)
        RaiseCounter(AchievementType::UNLOCK_SONG_BY_DIAMOND);
    AnalyticHelper::Item_Buy(songInfor.Name, CurrencyName(Currency::SONG), static_cast<float>(songInfor.Price),
                             songInfor.PriceType);
    // The row shows the song as the player's at once: when the play below stops at the lives
    // rule, the price button must not stay to be paid a second time.
    Init();
    BtnPlay_Click();
}

void SongObject::BtnUnlockAds_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("song_unlock_ads");
    // The callback does not read this field; it unlocks the path that is handed to
    // ShowRewardedFor.
    if (UISupport::Instance)
        UISupport::Instance->videoUnlockLevel = songInfor.Path;
    ShowRewardedFor(songInfor.Path, &SongObject::usong22);
}

// Ends the unlocking advert. It works on the path alone, because the row that asked may show
// another song by now, and refreshes the list through the home controller instead of redrawing a
// row.
void SongObject::usong22(bool completed, const std::string &advertiser, const std::string &songPath) {
    LogAdvert(advertiser, completed);
    if (!completed)
        return;
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("SongObject::usong22: no profile; '{}' is not unlocked", songPath);
        return;
    }
    // The unlock and its counter come before the catalogue lookup, so a player who watched the
    // advert keeps the song even if it has left the catalogue. Only the purchase report, the list
    // refresh and the play depend on finding it.
    profile->UnlockLevel(songPath);
    RaiseCounter(AchievementType::UNLOCK_SONG_BY_ADS);
    const std::optional<Song> song = SongItemData::GetSongByPath(songPath);
    if (!song) {
        hr::Log::Info("SongObject::usong22: '{}' is unlocked but no longer in the song catalogue", songPath);
        return;
    }
    AnalyticHelper::Item_Buy(song->Name, CurrencyName(Currency::SONG), 0, Currency::ADS);
    if (HomeController *home = HomeController::Instance) {
        home->LoadSong(false);
        // The rebuild makes the rows at the top of the list; the view may stand far below them,
        // and it must not stay empty when the play stops at the lives rule.
        home->ScrollMoved(glm::vec2(0.0f));
        home->PlaySong(song->Path, true);
    }
}

void SongObject::BtnRanking_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("song_ranking");
    // The board's name is the song's path with each ".mp3" found taken out. The search resumes
    // where the text was cut, so "x.mp3.mp3" ends as "x".
    std::string board = songInfor.Path;
    for (size_t at = board.find(kMp3); at != std::string::npos; at = board.find(kMp3, at))
        board.erase(at, kMp3.size());
    if (LeaderboardUI *window = LeaderboardUI::Instance)
        window->Init(board);
    else
        hr::Log::Warning("SongObject::BtnRanking_Click: the scene holds no leaderboard window");
}

void SongObject::BtnFacebookLogin_Click() {
    AnalyticHelper::Button_Click("song_facebook_login");
    CoreUser::FacebookLogin();
}

void SongObject::BtnNoteEvent_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("music_event");
    AnalyticHelper::MusicEventClickBanner();
    UISupport::ShowPopup(UISupport::POPUP_NOTE_EVENT_UI, 0.0f);
}

// Takes no notes itself: it opens the same event popup as the banner and differs in the events it
// reports.
void SongObject::BtnBuyEventSong_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("buy_event_song");
    AnalyticHelper::MusicEventClickSong();
    UISupport::ShowPopup(UISupport::POPUP_NOTE_EVENT_UI, 0.0f);
}

void SongObject::BtnDeleteSong_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // The popup deletes the selected song: with no song of this row in the catalogue, another
    // selection would be deleted in its place.
    if (!SelectForRun())
        return;
    UISupport::ShowPopup(UISupport::POPUP_DELETE_SONG, 0.0f);
}

// --- the music-event banner

float SongObject::EarnPercent(int collected, const std::array<int, 3> &steps, int &reached) {
    const float n = static_cast<float>(collected);
    const float c1 = static_cast<float>(steps[0]);
    const float c2 = static_cast<float>(steps[1]);
    const float c3 = static_cast<float>(steps[2]);
    if (collected < steps[0]) {
        reached = 0;
        return n * 0.33f / c1;
    }
    if (collected < steps[1]) {
        reached = 1;
        return 0.33f + (n - c1) * 0.33f / (c2 - c1);
    }
    if (collected < steps[2]) {
        reached = 2;
        return 0.66f + (n - c2) * 0.33f / (c3 - c2);
    }
    reached = 3;
    return 1.0f;
}

// Whole days left, rounded down, with the word for it. 200000 seconds give 2 with "DaysLeft";
// 100000 give 1 and 3600 give 0, both with "DayLeft", as the plural starts at two full days.
std::string SongObject::DaysLeftText(double secondsLeft) {
    // After its end the event may still run until the next launch: the banner shows no
    // negative days.
    const double clamped = std::isfinite(secondsLeft) ? std::clamp(secondsLeft, 0.0, 1e12) : 0.0;
    const int64_t s = static_cast<int64_t>(std::trunc(clamped));
    constexpr int64_t kDay = 86400;
    return std::to_string(s / kDay) + " " + LocalizationManager::GetString(s >= 2 * kDay ? "DaysLeft" : "DayLeft");
}

// Empties the texts and the bar before each load. ShowPrizeSong fills either the single name or
// the name and author pair, so without this a reused banner could show both at once.
void SongObject::ClearBanner() {
    SetText(txtSongName, std::string());
    SetText(txtSongName1, std::string());
    SetText(txtSongAuthor, std::string());
    SetText(txtRemainTime, std::string());
    earnPercent = 0;
    currEarn = 0;
    if (sprFill)
        sprFill->fillAmount = 0;
}

void SongObject::LoadNoteEvent() {
    // 1. The event's steps; a value that does not read leaves an empty bar.
    data = RemoteCfg::GetJson(RemoteKey::NoteEvent);
    const hr::Result<std::array<int, 3>> steps = ReadSteps(data);
    // Done before the steps are checked, so a setting that does not read leaves an empty banner
    // and not the figures of an earlier one.
    ClearBanner();
    if (!steps) {
        hr::Log::Warning("SongObject::LoadNoteEvent: the music event's steps do not read: {}", steps.ErrorMessage());
        return;
    }
    notes = *steps;
    // 2. The markers.
    for (size_t k = 0; k < rewards.size(); ++k) {
        hr::Node *marker = rewards[k];
        if (!marker)
            continue;
        SetText(TextIn(marker, "Notes"), std::to_string(notes[k]));
        if (hr::Node *gift = marker->Find("Gift"))
            for (std::string_view part : {"Border", "Highlight", "Finish"})
                if (hr::Node *child = gift->Find(part))
                    child->SetActive(false);
    }
    // 3-4. The progress.
    currNote = AchievementData::GetInt(AchievementType::NOTE_EVENT);
    lastEarn = AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN);
    earnPercent = EarnPercent(currNote, notes, currEarn);
    // 5. The gifts of the steps passed.
    const bool passed[3] = {earnPercent > 0.33f, earnPercent > 0.66f, earnPercent == 1.0f};
    for (size_t k = 0; k < rewards.size(); ++k) {
        if (!passed[k] || !rewards[k])
            continue;
        const int step = static_cast<int>(k) + 1;
        // A gift whose step is passed but not yet earned gets the active colour, one already
        // earned the other. With lastEarn 1 and two steps passed, gift 1 is inactive, gift 2
        // active, and gift 3 keeps its colour.
        SetColor(ImageOf(rewards[k]->Find("Gift")), lastEarn < step ? activeColor : deactiveColor);
    }
    // 6. The bar.
    if (sprFill)
        sprFill->fillAmount = earnPercent;
    // 7. The pins.
    int pinsShown = -1; // below the first step the pins stay as they are
    // The exact comparison works because EarnPercent returns the literal 1.0f at the last step and
    // stays near 0.99 at most just before it. Landing exactly on the first step gives 0.33f, which
    // the inclusive test below counts as one pin.
    if (earnPercent == 1.0f)
        pinsShown = 3;
    else if (earnPercent >= 0.66f)
        pinsShown = 2;
    else if (earnPercent >= 0.33f)
        pinsShown = 1;
    if (pinsShown >= 0)
        for (size_t k = 0; k < rewards.size(); ++k)
            if (hr::Node *pin = rewards[k] ? rewards[k]->Find("Pin") : nullptr)
                pin->SetActive(static_cast<int>(k) < pinsShown);
    // 8. The prize song.
    ShowPrizeSong();
    // 9. The days left.
    SetText(txtRemainTime, DaysLeftText(GSetting::NoteEventEndTime - PlayerData::Now()));
}

// Finds the songs among the last step's rewards and prints the name and author that the song
// events give for them. Call it only after ReadSteps has accepted data, because it reads data[2]
// as an object without checking. Missing or malformed parts leave the texts empty.
void SongObject::ShowPrizeSong() {
    const hr::Json &last = data[2];
    const hr::Json earn = last.value("earn", hr::Json());
    if (!earn.is_array())
        return;
    const hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (!events.is_array())
        return;
    for (const hr::Json &reward : earn) {
        if (!reward.is_object() || reward.value("earnType", hr::Json()) != hr::Json("SONG"))
            continue;
        const hr::Json path = reward.value("earn", hr::Json());
        if (!path.is_string())
            continue;
        // Neither loop stops at a match, so a later match writes over an earlier one in the same
        // text fields.
        for (const hr::Json &entry : events) {
            if (!entry.is_object() || entry.value("path", hr::Json()) != path)
                continue;
            const std::string name = StringOf(entry, "name");
            const std::string author = StringOf(entry, "author");
            // Without an author the name goes to a text of its own, and the name and author pair
            // stays empty as ClearBanner left it.
            if (author.empty()) {
                SetText(txtSongName1, name);
            } else {
                SetText(txtSongName, name);
                SetText(txtSongAuthor, author);
            }
        }
    }
}
