#pragma once
// One row of the home screen's song list, pooled and reused for other list positions. The list
// sets songInfor and objectType and calls Init, which rebuilds the whole look from a reset: the
// row keeps nothing between two Inits but its children and its bound buttons. Nothing changes per
// frame; a change of the profile reaches a row when the list is rebuilt (or, for the challenge
// mark alone, through CheckChallenge).
//
// States of a song row: unlocked (its path in the profile's UnlockedLevel, or content-team mode),
// otherwise the locked state of its price type: coming soon, star unlock, event song (won or
// not), advert unlock, or priced (gold, diamonds, lives and any other type).
//
// Template (kSongItemTemplate of HomeController): an Image on the root (the picture) and the
// children "Id", "Border", "SongName", "Level" (with a LocalizedText), "Stars" (images "0", "1",
// "2"), "BtnPlay", "BtnTry", "BtnUnlock" ("value", "icon"), "BtnUnlockAds", "BtnRanking",
// "BtnFacebookLogin", "ComingSoon", "Challenge" (image "Challenge"), "NoteEvent",
// "ObjUnlockBySong" (texts "Require", "SongName"), "ObjNoteEvent" (a button: the banner's panel,
// with the filled image "Fill", the markers "Step/1" to "Step/3" each holding the text "Notes",
// the image "Gift" with "Border", "Highlight" and "Finish", and "Pin"; and the texts "SongName",
// "SongName1", "SongAuthor", "Time"), "BtnUnlockNote" ("value"), "ObjNoteEventId", "ObjLabel"
// ("Lb").
//
// Actions: play (a life, under the lives rule), try by advert (no life), unlock with gold,
// diamonds or lives (through UISupport::Debit, then play), unlock by advert (then play), ranking
// (the leaderboard window on the song's board), and the banner's two buttons that open the music
// event's popup. An advert's completion may come after the row was reused for another song or
// the catalogue changed: each request keeps the path it was made for, and the completion works
// on that path alone, never on the row.

#include "platform/engine/Component.h"
#include "platform/services/Json.h"
#include "shop/Currency.h"
#include "songs/catalogue/Song.h"

#include <array>
#include <glm/vec4.hpp>
#include <string>

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class LocalizedText;

class SongObject : public hr::Component {
public:
    // Kinds of row.
    static constexpr int kSongRow = 0;
    static constexpr int kBannerRow = 2;

    // The catalogue entry shown (a copy: the catalogue may be reloaded while the row lives).
    Song songInfor;
    int objectType = kSongRow;

    hr::Image *songImg = nullptr;
    hr::Text *songIdCount = nullptr;
    hr::Image *border = nullptr;
    hr::Text *songName = nullptr;
    hr::Text *songLevel = nullptr;
    LocalizedText *songLevelKey = nullptr;
    hr::Node *starsTransform = nullptr;
    std::array<hr::Image *, 3> stars{};
    hr::Button *btnPlay = nullptr;
    hr::Button *btnTry = nullptr;
    hr::Button *btnUnlock = nullptr;
    hr::Button *btnUnlockAds = nullptr;
    hr::Button *btnRanking = nullptr;
    hr::Button *btnFacebookLogin = nullptr;
    hr::Node *objComingSoon = nullptr;
    hr::Node *objChallenge = nullptr;
    hr::Node *objEventSong = nullptr;
    hr::Node *objUnlockBySong = nullptr;
    hr::Node *objNoteEvent = nullptr;
    hr::Button *btnNoteEvent = nullptr;
    hr::Button *btnUnlockNote = nullptr;
    hr::Node *objNoteEventId = nullptr;
    hr::Node *objLabel = nullptr;
    hr::Text *lbLabel = nullptr;
    bool isLoaded = false; // the buttons are bound (once per row object)
    bool isPlayClick = false;

    // --- the music-event banner (filled by LoadNoteEvent)
    hr::Json data; // the remote NoteEvent as read
    hr::Image *sprFill = nullptr;
    std::array<hr::Node *, 3> rewards{};
    std::array<int, 3> notes{};
    int currNote = 0;                                // notes collected
    int lastEarn = 0;                                // steps claimed (0 to 3)
    int currEarn = 0;                                // steps reached (0 to 3)
    float earnPercent = 0;                           // the bar's fill, 0 to 1
    glm::vec4 activeColor{1.0f, 1.0f, 1.0f, 1.0f};   // a reached gift not yet claimed
    glm::vec4 deactiveColor{1.0f, 1.0f, 1.0f, 0.5f}; // a claimed gift
    hr::Text *txtSongName = nullptr;
    hr::Text *txtSongName1 = nullptr;
    hr::Text *txtSongAuthor = nullptr;
    hr::Text *txtRemainTime = nullptr;

    void Awake() override;
    // Builds the row's look for songInfor and objectType.
    void Init();
    // Shows the challenge mark on the row of the day's challenge song, and hides it elsewhere.
    void CheckChallenge();
    // The hot/new label.
    void ShowLabel();

    // The price type the row works with: a STAR song is an advert song while the remote
    // ActiveSongUnlock is off (the catalogue entry itself keeps its own price).
    [[nodiscard]] Currency EffectivePriceType() const;
    [[nodiscard]] int EffectivePrice() const;

    // The row's actions.
    void BtnPlay_Click();
    void BtnTry_Click();
    void BtnUnlock_Click();
    void BtnUnlockAds_Click();
    void BtnRanking_Click();
    void BtnFacebookLogin_Click();
    void BtnNoteEvent_Click();
    void BtnBuyEventSong_Click();
    // Selects the row's song and asks the delete popup about it (no row of the list offers it).
    void BtnDeleteSong_Click();

    // The completions of the try and unlock adverts, for the song path kept at the request.
    static void tryp(bool completed, const std::string &advertiser, const std::string &songPath);
    static void usong22(bool completed, const std::string &advertiser, const std::string &songPath);

    // Fills the banner from the remote NoteEvent and SongEvent, the counters and the event's end.
    // A NoteEvent that does not read leaves the panel shown with fill 0 and empty texts (logged).
    void LoadNoteEvent();
    // The fill of the bar for `collected` notes and the step counts: the table of the banner, in
    // single precision with the constants 0.33 and 0.66. `reached` gets the steps reached.
    [[nodiscard]] static float EarnPercent(int collected, const std::array<int, 3> &steps, int &reached);
    // The "Time" text for `secondsLeft` of event (never below "0").
    [[nodiscard]] static std::string DaysLeftText(double secondsLeft);

private:
    void BindButtons();
    void ShowBanner();
    void ShowUnlocked(bool eventSong);
    void ShowLocked();
    void ShowStars();
    // The event-song picture; false when it is a theme picture rather than an event picture.
    bool ShowEventPicture();
    [[nodiscard]] int RowNumber() const;
    // Selects the row's song for the run as a try does; false when the catalogue lacks it.
    bool SelectForRun() const;
    void ClearBanner();
    void ShowPrizeSong();
    [[nodiscard]] bool LabelShown() const;
};
