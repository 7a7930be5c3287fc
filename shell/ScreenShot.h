#pragma once
// Sharing a result: the results screen's Share button captures the screen into "screenshot.png"
// in the data folder and counts one share (the progress counter SHARE_SONG, which may unlock a
// share achievement) as soon as the file exists.
//
// Rules:
// - An older capture is deleted first, so a share counts only once its own capture is written.
// - The capture is written by the device at the end of the frame; a timed sequence looks for the
//   file at once and then every kPollSeconds of game time. Each share has its own sequence, so
//   two quick presses count two shares.
// - A capture that never appears is given up after kGiveUpSeconds of game time (logged): nothing
//   is counted and nothing is shown to the player.
// - No share sheet is opened: the subject and the text are where one would take them.

#include "platform/engine/Component.h"

#include <string>
#include <string_view>

class ScreenShot : public hr::Component {
public:
    // The first one made; cleared when it is destroyed.
    static ScreenShot *Instance;
    static constexpr float kPollSeconds = 0.05f;
    static constexpr float kGiveUpSeconds = 5.0f;

    // The capture's file name in the data folder.
    std::string ScreenshotName = "screenshot.png";

    ScreenShot();
    ~ScreenShot() override;

    // Captures the screen and counts the share once the capture is written. `subject` and `text`
    // (the localized "ScreenShotSubject" and "ScreenShotText") are for a share sheet.
    void ShareScreenshot(std::string_view subject, std::string_view text);

private:
    hr::Routine _CountShareWhenWritten(std::string path);
};
