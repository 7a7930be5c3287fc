#pragma once
// The popup "NoteEventTry" that ends a try of the music event's prize song: the song's name,
// author and picture (remote SongEvent, looked up by the prize record's path), and the ways on:
// join the event (its popup), buy the song, or leave for the home scene.
//
// God mode: the run turns it on when the try is cut (StartTryGodMode) so that the stopped ball
// cannot fail behind the popup. It ends when the popup's background has darkened, when the popup
// goes (however soon), and at the start of the next run; god mode the build's debug switch set
// is never touched.
//
// Template ("Prefabs/Popup/NoteEventTry", FADEIN): "Window" (the dark background image) with
// "Background" (the picture), "SongName", "SongNameShadow", "SongAuthor", "BtnJoinEvent",
// "BtnUnlock" and "0.BtnClose".

#include "shell/PopupUI.h"

#include <string>

namespace hr {
class Text;
}

class NoteEventTry : public PopupUI {
public:
    static inline NoteEventTry *instance = nullptr;
    static constexpr float kDarkAlpha = 0.9f;

    hr::Text *txtSongName = nullptr;
    hr::Text *txtSongNameShadow = nullptr;
    hr::Text *txtSongAuthor = nullptr;
    hr::Button *btnJoinEvent = nullptr;
    hr::Button *btnUnlock = nullptr;
    hr::Button *btnCloseSub = nullptr;
    std::string iap; // the prize song's store product id; empty: none

    // The popup takes the class-wide instance when made, and again when it opens, if none is held.
    NoteEventTry();
    ~NoteEventTry() override;
    // Ends the try's god mode with the popup.
    void OnDestroy() override;

    void Init();
    void BtnJoinEvent_Click();
    void BtnUnlock_Click();
    void BtnCloseSub_Click();

    // God mode for a cut try, unless it is on already.
    static void StartTryGodMode();
    // Ends god mode when a cut try turned it on.
    static void EndTryGodMode();

    // The event picture of a SongEvent "background" value: "bg_popup_note_event_" + background,
    // or the plain one for a song without its own ("theme_" in the value, or none).
    [[nodiscard]] static std::string PictureOf(const std::string &background);
    // The song labels of a prize-song popup ("SongName", "SongNameShadow", "SongAuthor" in its
    // "Window"), with the window's image and the shadow taken out of the popup's fade: the window
    // has its own dimming and the shadow keeps its own alpha.
    struct SongLabels {
        hr::Text *name = nullptr;
        hr::Text *shadow = nullptr;
        hr::Text *author = nullptr;
    };
    static SongLabels BindSongLabels(PopupUI &popup);
    // Fills the labels and the "Background" picture below `window` from the SongEvent entry of
    // the prize song; the product id of that entry, empty when none.
    static std::string ShowPrizeSong(hr::Node *window, const SongLabels &labels);

private:
    hr::Routine _Darken(float duration);

    static inline bool isTryGodMode_ = false;
};
