#pragma once
// The popup that removes a catalogue song with its two files. It removes the song it shows: the
// row is found again by its Path when the button is pressed, so a catalogue reloaded meanwhile
// cannot make it remove another one.
//
// Template: the window's "3.Name", "4.BtnDelete" and the close button "0.BtnClose".

#include "shell/PopupUI.h"

#include <string>

namespace hr {
class Text;
}

class DeleteSong : public PopupUI {
public:
    static DeleteSong *instance;
    static constexpr size_t kNameCharacters = 50;

    hr::Text *songName = nullptr;
    hr::Button *btnDeleteSong = nullptr;
    // The Path of the song on show (empty when the selection named no song).
    std::string shownPath;

    ~DeleteSong() override;

    void Init();
    void BtnDeleteSong_Click();
};
