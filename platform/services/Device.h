#pragma once
// What the game asks of the device it runs on: vibration, the storage permission, identifiers,
// the application's id and version, the language, opening a web or store page, the clipboard
// and a capture of the screen.
//
// Answers that a phone gives later (the advertising identifier, the permission prompt) come
// through a callback that runs on the engine thread in a later frame, never inside the call.

#include <functional>
#include <string>
#include <string_view>

namespace hr {

class Device {
public:
    virtual ~Device() = default;

    // milliseconds: how long the motor runs; 0 or less does nothing.
    virtual void Vibrate(int milliseconds) = 0;

    virtual bool HasStoragePermission() const = 0;
    // Asks the player when needed; `done` receives whether the permission is held afterwards.
    virtual void RequestStoragePermission(std::function<void(bool granted)> done) = 0;

    // `done` receives the advertising identifier; empty when the player limits ad tracking.
    virtual void RequestAdvertisingId(std::function<void(const std::string &id)> done) = 0;
    // A stable identifier of this installation, never empty.
    virtual std::string DeviceId() const = 0;
    virtual std::string ApplicationId() const = 0;      // e.g. "com.example.game"
    virtual std::string ApplicationName() const = 0;    // the display name shown with its icon
    virtual std::string ApplicationVersion() const = 0; // e.g. "1.4.2"
    // The system language as a lower-case ISO 639-1 code ("en", "fr", "zh").
    virtual std::string Language() const = 0;

    // Opens a web or store page in the system's browser. Only http and https addresses are
    // opened; anything else is refused (false, logged). True when the request was handed on.
    virtual bool OpenUrl(std::string_view url) = 0;

    virtual void SetClipboard(std::string_view text) = 0;
    virtual std::string Clipboard() const = 0;

    // Writes a PNG of the screen to `path` at the end of this frame; scale 2 doubles the
    // resolution. The file appears only once it is whole (written aside, then renamed).
    virtual void CaptureScreen(const std::string &path, int scale = 1) = 0;
};

} // namespace hr
