// The UI helper's part of the developer's music-file browser: opening it behind the storage
// permission, the file copies of an import, and the browser's rows.

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "shell/UISupport.h"
#include "songs/catalogue/FileObject.h"
#include "songs/catalogue/FileSelector.h"
#include "songs/catalogue/ImportMusic.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Both permission paths of ShowFileSelector end here. The browser is looked up at the moment of
// opening, so one that went away during the wait or the permission prompt gives a log line instead
// of a call on null.
void OpenFileSelector() {
    if (FileSelector *selector = FileSelector::Instance)
        selector->Init();
    else
        hr::Log::Error("UISupport::ShowFileSelector: the scene has no file browser");
}

// The size test must come first: with a text shorter than the ending, the unsigned subtraction
// would wrap and substr would throw. The match is case-sensitive, so "a.MP3" does not end with
// ".mp3".
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

void UISupport::PrepareShowFileSelector(float waitTime) {
    if (UISupport *ui = Instance; ui && ui->state_.built)
        ui->StartRoutine(ui->ShowFileSelector(waitTime));
}

hr::Routine UISupport::ShowFileSelector(float waitTime) {
    co_await hr::Seconds{waitTime};
    hr::Device *device = hr::Services::Get().device;
    // Without a device service there is nobody to ask, so the browser opens as if the permission
    // were held.
    if (!device || device->HasStoragePermission()) {
        OpenFileSelector();
        co_return;
    }
    // The callback captures nothing, neither the helper nor the device, so it does not depend on
    // this routine, which ends right after the request.
    device->RequestStoragePermission([](bool granted) {
        if (granted)
            OpenFileSelector();
    });
}

void UISupport::CopyFile(const std::string &sourcePath, const std::string &desPath) {
    hr::Log::Info("UISupport::CopyFile: {}", sourcePath);
    // An inactive or disabled helper also falls through to the immediate copy below.
    if (UISupport *ui = Instance; ui && ui->state_.built && ui->IsActiveAndEnabled()) {
        ui->StartRoutine(ui->_CopyFile(sourcePath, desPath));
        return;
    }
    // A helper made in code runs no routine: the copy is made at once.
    CopyFileNow(sourcePath, desPath);
}

// The paths are taken by value because the routine resumes a frame later, when the strings the
// caller passed by reference may be gone.
hr::Routine UISupport::_CopyFile(std::string sourcePath, std::string desPath) {
    co_await hr::NextFrame{};
    CopyFileNow(sourcePath, desPath);
}

void UISupport::CopyFileNow(const std::string &sourcePath, const std::string &desPath) {
    hr::Files *files = hr::Services::Get().files;
    hr::Status copied = files ? files->Copy(sourcePath, desPath)
                              : hr::Status(hr::MakeError("UISupport::CopyFile: no files service is installed"));
    // A copy that ends after its popup is gone still writes its file but reports to no one.
    ImportMusic *import = ImportMusic::instance;
    if (!copied) {
        hr::Log::Error("{}", copied.ErrorMessage());
        // The flag is cleared before ImportFailed, so when two copies of one import both fail,
        // only the first is reported.
        if (import && import->isImporting) {
            import->isImporting = false;
            import->ImportFailed();
        }
        return;
    }
    hr::Log::Info("Copy file from {} to {}", sourcePath, desPath);
    // The destination's ending decides which half of the import is marked done. After a failed
    // copy has cleared isImporting, a later success marks nothing.
    if (import && import->isImporting) {
        if (EndsWith(desPath, ".mp3"))
            import->isImportMp3Done = true;
        else if (EndsWith(desPath, ".bin"))
            import->isImportBinDone = true;
    }
}

void UISupport::CreateFileObjectItem(const FileObjectItem &item, hr::Node *parent, float x, float y, float z,
                                     std::string_view name) {
    hr::Engine *engine = hr::Engine::TryGet();
    UISupport *ui = Instance;
    if (!engine || !ui)
        return;
    hr::Node *row = engine->Pools().Spawn(ui->fileObjectPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
    if (!row)
        return;
    row->SetName(std::string(name));
    row->SetLocalPosition({x, y, z});
    row->SetLocalScale(glm::vec3(1.0f));
    hr::RectTransform &rect = hr::RectTransform::Of(*row);
    // Only the width is replaced: a ScreenWidth of 1080 gives 1030, and the row keeps its own
    // height.
    rect.SetSizeDelta({GSetting::ScreenWidth - 50, rect.SizeDelta().y});
    // A row reused from the pool may still carry its FileObject, so one is added only when
    // missing.
    FileObject *object = row->GetComponent<FileObject>();
    if (!object)
        object = row->AddComponent<FileObject>();
    object->Init(item);
    GSetting::AllFileObject.push_back(object);
}
