#pragma once
// The developer's music-file browser window: it lists the device's storage roots, then the
// folders and ".mp3" files of the folder on show, and opens the import popup for a picked file.
// The folder on show is the profile's CurrentFolderPath, so the browser reopens where it was
// left. Rows come from the object pool (UISupport::CreateFileObjectItem).
//
// Template: the window's "1.Scroll/Viewport/Content" with its "Title", which holds "BtnClose".

#include "platform/engine/Result.h"
#include "shell/SettingUI.h"
#include "songs/catalogue/FileObjectItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr {
class RectTransform;
}

class FileSelector : public SettingUI {
public:
    static FileSelector *Instance;
    static constexpr float stepY = 165;
    static constexpr float titleDistance = 150;
    static constexpr float kMinContentHeight = 1378;

    hr::RectTransform *contentParent = nullptr;
    hr::Node *title = nullptr;
    hr::Button *btnCloseSub = nullptr;
    std::vector<std::string> mainFolder;
    std::vector<FileObjectItem> allFileObjectItems;
    // The file picked last; read by the import popup.
    static inline std::string selectedSong;
    static inline std::string selectedSongPath;

    FileSelector();
    ~FileSelector() override;

    void Awake() override;

    // Opens the browser on the remembered folder (or the roots).
    void Init();
    // Rebuilds the rows for the current folder; an error when the folder cannot be listed.
    hr::Status LoadFolder();
    void CreateItem(std::string name, std::string path, FileObjectType type);
    void CreateAllItem();

    // `text` cut to its first `maxCharacters` characters followed by "..." when longer.
    [[nodiscard]] static std::string CutName(std::string_view text, size_t maxCharacters);
    // The path of a file address ("file:///a%20b" -> "/a b"; a plain path stays as it is).
    [[nodiscard]] static std::string PathOfAddress(std::string_view address);
};
