// UISupport: the share-chooser capture.

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "shell/UISupport.h"

#include <string>

namespace {

// Real seconds the sequence waits after the capture, and after the chooser would have opened.
constexpr float kAfterCaptureSeconds = 0.3f;
constexpr float kAfterChooserSeconds = 1.0f;

} // namespace

// Runs the capture as a routine on the instance, so the caller goes on while the picture is taken
// a frame later.
void UISupport::ShareScreenShot() {
    if (!Instance) {
        hr::Log::Warning("UISupport::ShareScreenShot: no interface helper; nothing is captured");
        return;
    }
    Instance->StartRoutine(Instance->_ShareScreenShot());
}

hr::Routine UISupport::_ShareScreenShot() {
    // The first wait leaves the frame in which the call came; the second lasts until the following
    // frame is drawn, so the capture gets a finished picture.
    co_await hr::NextFrame{};
    co_await hr::EndOfFrame{};
    hr::Files *files = hr::Services::Get().files;
    hr::Device *device = hr::Services::Get().device;
    // With both services absent the message names only files, since that pointer is tested first.
    if (!files || !device) {
        hr::Log::Error("UISupport::ShareScreenShot: no {} is installed; nothing is captured",
                       files ? "device" : "files");
        co_return;
    }
    const std::string destination = files->DataPath(std::string(kShareFileName));
    device->CaptureScreen(destination, 2);
    co_await hr::RealSeconds{kAfterCaptureSeconds};
    hr::Log::Info("UISupport::ShareScreenShot: '{}' captured; this platform has no share sheet", destination);
    co_await hr::RealSeconds{kAfterChooserSeconds};
}
