/*
 * Turns the last frame into a PNG file, either at once through WriteCapture or at the frame's end
 * for the captures queued in pendingCaptures_.
 */
#include "platform/desktop/DesktopDevice.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace hr {

DesktopDevice::DesktopDevice(Files &files, LocalDeviceDef def, ReadScreen readScreen)
    : LocalDevice(files, std::move(def)), readScreen_(std::move(readScreen)) {}

Status DesktopDevice::WriteCapture(const std::string &path, int scale) {
    const ScreenPicture screen = readScreen_ ? readScreen_() : ScreenPicture{};
    Result<std::string> png = screen.Scaled(scale).ToPng();
    if (!png)
        return MakeError("DesktopDevice::CaptureScreen: '{}': {}", path, png.ErrorMessage());
    return files_.WriteAtomic(path, *png);
}

void DesktopDevice::EndOfFrame() {
    std::vector<Capture> pending;
    // The swap empties the queue first, so each request is handled once; a failed write is logged
    // and the rest still go ahead.
    pending.swap(pendingCaptures_);
    for (const Capture &c : pending)
        if (Status written = WriteCapture(c.path, c.scale); !written)
            Log::Warning("{}", written.ErrorMessage());
}

} // namespace hr
