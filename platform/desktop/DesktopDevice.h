#pragma once
// DesktopDevice: the local device with real screen captures. A capture asked for during a frame
// is written at that frame's end (through Files: aside, then renamed) from the last frame shown,
// which is what the screen holds at that moment, scaled by the capture's factor.

#include "platform/desktop/ScreenPicture.h"
#include "platform/services/LocalDevice.h"

#include <functional>

namespace hr {

class DesktopDevice final : public LocalDevice {
public:
    using ReadScreen = std::function<ScreenPicture()>;

    DesktopDevice(Files &files, LocalDeviceDef def, ReadScreen readScreen);

    void EndOfFrame() override;
    // Writes the screen to `path` now; the error says what failed.
    [[nodiscard]] Status WriteCapture(const std::string &path, int scale = 1);

private:
    ReadScreen readScreen_;
};

} // namespace hr
