#pragma once
// The import popup of the developer's music-file browser: it copies the picked ".mp3" and the
// ".bin" content file lying next to it over the two files of the catalogue's Level 0 song, so a
// play of that song plays the imported pair. The player's own path is read as it is; the
// targets are the song folder's files named after the Level 0 song, and a catalogue Path that is
// not a plain file name is refused before anything touches the disk.
//
// Template: the window's "3.Name", "4.BtnImport", "5.RotateCircle" (kept hidden), "6.LbStatus"
// and the close button "0.BtnClose".

#include "platform/engine/Result.h"
#include "shell/PopupUI.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hr {
class Text;
}
struct Song;
enum class NoticeMessageId : int32_t;

class ImportMusic : public PopupUI {
public:
    static ImportMusic *instance;
    static constexpr size_t kNameCharacters = 20;

    hr::Text *songName = nullptr;
    hr::Button *btnImport = nullptr;
    bool isImporting = false;
    bool isImportMp3Done = false;
    bool isImportBinDone = false;
    hr::Node *rotateCircle = nullptr;
    hr::Text *lbStatus = nullptr;

    // The two files an import writes for `song`.
    struct Targets {
        std::string mp3;
        std::string bin;
    };

    ~ImportMusic() override;

    void Init();
    void BtnImport_Click();
    void ReadAudioFileDone();
    void ImportFailed();
    // The completion check: both copies of the import ended well.
    void Update(float deltaTime) override;

    // The content file next to an audio file: its final ".mp3" (any case) swapped for ".bin";
    // empty when the path does not end in ".mp3".
    [[nodiscard]] static std::string ContentFileOf(std::string_view audioPath);
    // The song folder's ".mp3" and ".bin" of `song`; an error when its Path is not a plain file
    // name (hr::Files::IsPlainFileName) or the derived names are not.
    [[nodiscard]] static hr::Result<Targets> ImportTargets(const Song &song);

private:
    // Closes with the notice `text` or `notice`.
    void Stop(std::string_view text);
    void Stop(NoticeMessageId notice);
};
