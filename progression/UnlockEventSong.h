#pragma once
// The popup "UnlockEventSong": the player has just won the music event's prize song. It shows
// the song (as the try popup does) with the falling snow, and plays it at once from the home
// screen. In the game scene (the prize won from a cut try) Play leaves for the home scene,
// where the won song waits in the list: nothing there could start it, and closing both popups
// alone would leave the player on a stopped run.
//
// Template ("Prefabs/Popup/UnlockEventSong", FADEIN): "Window" with "Background", "SongName",
// "SongNameShadow", "SongAuthor", "BtnPlay" and "0.BtnClose".

#include "shell/PopupUI.h"

namespace hr {
class Text;
}

class UnlockEventSong : public PopupUI {
public:
    hr::Text *txtSongName = nullptr;
    hr::Text *txtSongNameShadow = nullptr;
    hr::Text *txtSongAuthor = nullptr;
    hr::Button *btnPlay = nullptr;
    hr::Button *btnCloseSub = nullptr;

    void Init();
    void BtnPlay_Click();
    void BtnCloseSub_Click();
};
