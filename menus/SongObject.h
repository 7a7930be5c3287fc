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
// "ObjUnlockBySong" (texts "Require", "SongName"), "ObjNoteEvent" (a button), "BtnUnlockNote"
// ("value"), "ObjNoteEventId", "ObjLabel" ("Lb").

#include "platform/engine/Component.h"
#include "shop/Currency.h"
#include "songs/catalogue/Song.h"

#include <array>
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
    void BtnUnlockNote_Click();

private:
    void BindButtons();
    void ShowBanner();
    void ShowUnlocked(bool eventSong);
    void ShowLocked();
    void ShowStars();
    // The event-song picture; false when it is a theme picture rather than an event picture.
    bool ShowEventPicture();
    [[nodiscard]] int RowNumber() const;
    [[nodiscard]] bool LabelShown() const;
};
