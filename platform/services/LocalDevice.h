#pragma once
// The device of a desktop or headless run: answers from its definition, records what the game
// asked (vibrations, opened addresses, captures) for tests to read, and delivers its callbacks in
// Tick(), which the engine runs at the start of each frame.
//
// Opening an address: recorded always. With `openUrlsWith` set (the desktop sets "xdg-open"),
// the program is started with the address as its single argument: no shell ever sees it, so
// nothing in an address can become a command.
//
// Screen capture: the headless back end has no pixels, so EndOfFrame() writes a 1 x 1 PNG
// placeholder to each requested path (through Files: aside, then renamed), which is enough for
// the code that waits for the file. A back end that draws replaces the capture with its own.

#include "platform/services/Device.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hr {

class Files;

struct LocalDeviceDef {
    std::string applicationId = "org.hueroll.local";
    std::string applicationName = "hueroll";
    std::string applicationVersion = "0.1.0";
    std::string language = "en";
    std::string deviceId = "local-device";
    std::string advertisingId{}; // empty: ad tracking limited
    bool storagePermission = true;
    // Program that opens addresses (looked up on PATH); empty: addresses are only recorded.
    std::string openUrlsWith{};
};

class LocalDevice : public Device {
public:
    struct Capture {
        std::string path;
        int scale;
    };

    // `files` (borrowed) writes the captures.
    LocalDevice(Files &files, LocalDeviceDef def = {});
    ~LocalDevice() override;

    void Vibrate(int milliseconds) override;
    bool HasStoragePermission() const override { return def_.storagePermission; }
    void RequestStoragePermission(std::function<void(bool granted)> done) override;
    void RequestAdvertisingId(std::function<void(const std::string &id)> done) override;
    std::string DeviceId() const override { return def_.deviceId; }
    std::string ApplicationId() const override { return def_.applicationId; }
    std::string ApplicationName() const override { return def_.applicationName; }
    std::string ApplicationVersion() const override { return def_.applicationVersion; }
    std::string Language() const override { return def_.language; }
    bool OpenUrl(std::string_view url) override;
    void SetClipboard(std::string_view text) override { clipboard_ = std::string(text); }
    std::string Clipboard() const override { return clipboard_; }
    void CaptureScreen(const std::string &path, int scale = 1) override;

    // Start of a frame: runs the callbacks asked for before it; reaps finished address openers.
    void Tick();
    // End of a frame: writes the captures asked for during it.
    virtual void EndOfFrame();

    // What the game asked for, in order.
    const std::vector<int> &Vibrations() const { return vibrations_; }
    const std::vector<std::string> &OpenedUrls() const { return openedUrls_; }
    const std::vector<Capture> &Captures() const { return captures_; }
    // Tests: the permission the next request grants (and HasStoragePermission reports).
    void SetStoragePermission(bool granted) { def_.storagePermission = granted; }
    // Address openers started and not yet ended.
    int RunningOpeners() const { return int(openers_.size()); }

protected:
    Files &files_;
    std::vector<Capture> pendingCaptures_;

private:
    LocalDeviceDef def_;
    std::string clipboard_;
    std::vector<int> vibrations_;
    std::vector<std::string> openedUrls_;
    std::vector<Capture> captures_;
    std::vector<std::function<void()>> due_; // callbacks for the next Tick
    std::vector<pid_t> openers_;
};

} // namespace hr
