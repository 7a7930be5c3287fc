/*
 * Lets the user walk storage folders and see their subfolders and MP3 files as rows. Init splits
 * the storage roots, drops a remembered folder that is gone and calls LoadFolder, which recycles
 * the old rows, settles which folder to show and gathers items through CreateItem. CreateAllItem
 * then sizes the content and asks for one row per item. The current folder lives in PlayerData,
 * where an empty path stands for the root level, and GSetting::AllFileObject tracks the rows to
 * recycle. Awake has to bind the content and the title before rows can be laid.
 */
#include "songs/catalogue/FileSelector.h"

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/Ultilities.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"
#include "shell/NoticeMessage.h"
#include "shell/UISupport.h"
#include "songs/catalogue/FileObject.h"

#include <algorithm>
#include <filesystem>

FileSelector *FileSelector::Instance = nullptr;

namespace {

constexpr std::string_view kContentPath = "Window/1.Scroll/Viewport/Content";

// Without a profile the path reads as empty, the same as the root level.
std::string CurrentFolder() { return PlayerData::Instance ? PlayerData::Instance->CurrentFolderPath : std::string(); }

void SetCurrentFolder(std::string_view path) {
    if (PlayerData::Instance)
        PlayerData::Instance->SetCurrentFolderPath(path);
}

// Gives both sides of a path comparison the same ending: "/a" and "/a/" both become "/a/", and an
// empty path becomes "/".
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The search resumes at the erased place, so text joined there is checked too. `what` must not be
// empty: an empty match would be found at the same place without end.
std::string Without(std::string text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

bool IsCatalogueFile(std::string_view fileName) {
    return std::any_of(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                       [fileName](const Song &song) { return song.Path == fileName; });
}

} // namespace

FileSelector::FileSelector() {
    if (!Instance)
        Instance = this;
}

// Only the registered selector clears the pointer, so destroying a second one does not unhook the
// first.
FileSelector::~FileSelector() {
    if (Instance == this)
        Instance = nullptr;
}

void FileSelector::Awake() {
    SettingWindow();
    allFileObjectItems.clear();
    if (hr::Node *content = BindNode(kContentPath))
        contentParent = &hr::RectTransform::Of(*content);
    title = BindNode(std::string(kContentPath) + "/Title");
    btnCloseSub = Bind<hr::Button>(std::string(kContentPath) + "/Title/BtnClose");
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnClose_Click(); });
}

// Counts UTF-8 code points, not bytes, so a multi-byte character is not split. The dots come on
// top of the limit: "abcdef" cut to 4 gives "abcd...".
std::string FileSelector::CutName(std::string_view text, size_t maxCharacters) {
    if (hr::Utf8CodePointCount(text) <= maxCharacters)
        return std::string(text);
    size_t bytes = 0;
    for (size_t i = 0; i < maxCharacters; ++i)
        bytes += hr::Utf8CodePointLength(text, bytes);
    return std::string(text.substr(0, bytes)) + "...";
}

std::string FileSelector::PathOfAddress(std::string_view address) {
    constexpr std::string_view kScheme = "file://";
    if (address.substr(0, kScheme.size()) == kScheme)
        address.remove_prefix(kScheme.size());
    std::string path(address);
    // Only "%20" is decoded; other escapes stay as written.
    for (size_t at = path.find("%20"); at != std::string::npos; at = path.find("%20", at + 1))
        path.replace(at, 3, " ");
    return path;
}

void FileSelector::Init() {
    if (window)
        window->SetActive(true);
    const std::string roots = Ultilities::GetAndroidExternalStoragePath().value_or("");
    hr::Log::Info("FileSelector: storage roots '{}', current folder '{}'", roots, CurrentFolder());
    mainFolder.clear();
    // Splits at "|": for "a|b" the first pass takes "a" and moves begin to 2, the second takes "b"
    // and moves it to 4, past the size of 3. Empty text gives no roots, while a trailing "|" adds
    // an empty one.
    for (size_t begin = 0; !roots.empty() && begin <= roots.size();) {
        const size_t end = std::min(roots.find('|', begin), roots.size());
        mainFolder.push_back(PathOfAddress(std::string_view(roots).substr(begin, end - begin)));
        begin = end + 1;
    }
    if (CurrentFolder() == "/storage/emulated")
        SetCurrentFolder("");
    hr::Files *files = hr::Services::Get().files;
    // A remembered folder may have been removed since the last visit; without a file service it
    // cannot be checked, so it is dropped as well.
    if (!CurrentFolder().empty() && (!files || !files->Exists(CurrentFolder()))) {
        hr::Log::Info("Step 1");
        SetCurrentFolder("");
    } else {
        hr::Log::Info("Step 1_1");
    }
    // A folder that cannot be listed is given up for the root level and tried once more. A second
    // failure is only logged, and the window still opens.
    if (hr::Status loaded = LoadFolder(); !loaded) {
        hr::Log::Warning("{}", loaded.ErrorMessage());
        hr::Log::Info("Step 1_2");
        SetCurrentFolder("");
        if (hr::Status again = LoadFolder(); !again)
            hr::Log::Error("{}", again.ErrorMessage());
    }
    ShowUI();
}

hr::Status FileSelector::LoadFolder() {
    // The rows go back to the pool before the list is cleared, because the list holds the only
    // pointers used here to find them.
    if (hr::Engine *engine = hr::Engine::TryGet())
        for (FileObject *row : GSetting::AllFileObject)
            engine->Pools().Recycle(&row->node());
    GSetting::AllFileObject.clear();
    allFileObjectItems.clear();

    std::string current = CurrentFolder();
    if (!current.empty()) {
        const std::string n = WithSlash(PathOfAddress(current));
        const std::string up = Ultilities::GetParentFolder(current).value_or("");
        if (mainFolder.size() == 1 && n == mainFolder[0]) {
            current.clear();
        } else if (mainFolder.size() > 1) {
            // With several roots, the folders above them lead back to the root list instead of
            // being listed. If p is "/storage/emulated/", both that folder and "/storage/" (p
            // without "emulated/") match; if p is "/storage/", the second test matches
            // "/storage/emulated/".
            const std::string p = WithSlash(Ultilities::GetParentFolder(mainFolder[0]).value_or(""));
            hr::Log::Info("FileSelector: '{}' against the roots' parent '{}'", n, p);
            if (n == p || n == p + "emulated/" || n == Without(p, "emulated/"))
                current.clear();
            else
                CreateItem(std::string(FileObject::kUpName), up, FileObjectType::Folder);
        } else {
            CreateItem(std::string(FileObject::kUpName), up, FileObjectType::Folder);
        }
    }
    // A single root needs no list to choose from, so its content is shown directly. No up row was
    // made for it, since the branch that cleared `current` skips CreateItem.
    if (current.empty() && mainFolder.size() == 1)
        current = mainFolder[0];
    if (current != CurrentFolder())
        SetCurrentFolder(current);

    // The number is the root's place in mainFolder, so an unreadable root leaves a gap: if root 0
    // is skipped, the first row reads "Storage 1".
    if (current.empty()) {
        for (size_t i = 0; i < mainFolder.size(); ++i)
            if (Ultilities::CanReadDirectory(mainFolder[i]))
                CreateItem("Storage " + std::to_string(i), mainFolder[i], FileObjectType::Folder);
        CreateAllItem();
        return {};
    }
    hr::Files *files = hr::Services::Get().files;
    // Ends as a success after the notice, so Init does not retry from the root level.
    if (!files || !files->IsFolder(current)) {
        UISupport::ShowNoticeMessage(NoticeMessageId::FAILED_LOAD_FOLDER);
        return {};
    }
    hr::Result<std::vector<std::string>> names = files->List(current);
    if (!names) {
        UISupport::ShowNoticeMessage(names.ErrorMessage());
        return hr::MakeError("FileSelector::LoadFolder: {}", names.ErrorMessage());
    }
    auto full = [&current](const std::string &name) { return (std::filesystem::path(current) / name).string(); };
    // Two passes over the same names put the folders ahead of the files.
    for (const std::string &name : *names)
        if (files->IsFolder(full(name)) && Ultilities::CanReadDirectory(full(name)))
            CreateItem(name, full(name), FileObjectType::Folder);
    for (const std::string &name : *names) {
        // The text after the last dot decides: "a.b.mp3" gives "mp3", and a name without a dot
        // gives an empty extension and is passed over.
        const size_t dot = name.rfind('.');
        const std::string_view ext =
            dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
        // A file already in the catalogue (by its file name) is not offered again.
        if ((ext == "mp3" || ext == "MP3") && !files->IsFolder(full(name)) && !IsCatalogueFile(name))
            CreateItem(name, full(name), FileObjectType::File);
    }
    CreateAllItem();
    return {};
}

void FileSelector::CreateItem(std::string name, std::string path, FileObjectType type) {
    allFileObjectItems.emplace_back(std::move(name), std::move(path), type);
}

void FileSelector::CreateAllItem() {
    // With 10 items, d is 11 * 165 + 300 = 2115, so the height is 2115 and the title sits at 2115
    // / 2 - 150 = 907.5. The first row is at 757.5 and each next one 165 lower. With 3 items, d is
    // 795 + 165 = 960 and the minimum height of 1378 applies.
    const float d = static_cast<float>(allFileObjectItems.size() + 1) * stepY + 300;
    const float height = std::max(d, kMinContentHeight);
    if (!contentParent || !title) {
        hr::Log::Error("FileSelector::CreateAllItem: the window has no content to lay {} rows in",
                       allFileObjectItems.size());
        return;
    }
    contentParent->SetSizeDelta({contentParent->SizeDelta().x, height});
    title->SetLocalPosition({0.0f, height / 2 - titleDistance, 0.0f});
    // Content taller than the minimum is moved down by half the excess so that its top edge stays
    // in place: a d of 2115 gives -368.5.
    contentParent->node().SetLocalPosition({0.0f, d < kMinContentHeight ? 0.0f : -(d - kMinContentHeight) / 2, 0.0f});
    const float titleY = title->LocalPosition().y;
    for (size_t i = 0; i < allFileObjectItems.size(); ++i)
        UISupport::CreateFileObjectItem(allFileObjectItems[i], &contentParent->node(), 0.0f,
                                        titleY - stepY * static_cast<float>(i) - titleDistance, 0.0f,
                                        std::to_string(i));
}
