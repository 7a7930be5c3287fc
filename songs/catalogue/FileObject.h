#pragma once
// A row of the music-file browser on screen, taken from the object pool: a folder row opens that
// folder, a file row opens the import popup for the file.
//
// Template: "1.lb" (the name), "0.icon", its own image and button.

#include "platform/engine/Component.h"
#include "songs/catalogue/FileObjectItem.h"

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class FileObject : public hr::Component {
public:
    static constexpr size_t kNameCharacters = 20;
    static constexpr std::string_view kUpName = "...";

    hr::Text *lbName = nullptr;
    hr::Image *imgIcon = nullptr;
    hr::Image *imgBackground = nullptr;
    hr::Button *btnSelect = nullptr;
    bool isLoaded = false;
    FileObjectItem itemInfor;

    // Leaves GSetting::AllFileObject, which borrows every row on show.
    ~FileObject() override;

    void Init(const FileObjectItem &item);
    void BtnSelect_Click();
};
