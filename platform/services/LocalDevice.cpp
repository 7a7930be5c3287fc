/*
 * Stands in for a device by answering from def_ and recording requests. Permission and advertising
 * id answers wait in due_ until Tick, and captures wait in pendingCaptures_ until EndOfFrame, so
 * neither completes inside the call that asked. OpenUrl acts at once: it checks the address,
 * records it and may start a child process, which Tick later reaps.
 */
#include "platform/services/LocalDevice.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace hr {
namespace {

// A 1 x 1 black RGB PNG: the headless stand-in for a screen capture.
constexpr unsigned char kPlaceholderPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0xf6,
    0x17, 0x38, 0x55, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr size_t kMaxUrlBytes = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// Why `url` may not be opened; empty when it may.
std::string RefusalOf(std::string_view url) {
    if (url.size() > kMaxUrlBytes)
        return fmt::format("longer than {} bytes", kMaxUrlBytes);
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return "only http and https addresses are opened";
    if (rest.empty() || rest.front() == '/')
        return "no host";
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' ')
            return "it holds a space or a control character";
    return {};
}

} // namespace

LocalDevice::LocalDevice(Files &files, LocalDeviceDef def) : files_(files), def_(std::move(def)) {}

LocalDevice::~LocalDevice() {
    for (pid_t pid : openers_)
        waitpid(pid, nullptr, WNOHANG); // never blocks; a late one is reaped by the system
}

void LocalDevice::Vibrate(int milliseconds) {
    if (milliseconds > 0)
        vibrations_.push_back(milliseconds);
}

void LocalDevice::RequestStoragePermission(std::function<void(bool granted)> done) {
    // The lambda reads def_ when Tick runs it, so a SetStoragePermission call made in between
    // still decides the answer. An empty callback is dropped because calling it would throw.
    if (done)
        due_.push_back([this, done = std::move(done)] { done(def_.storagePermission); });
}

void LocalDevice::RequestAdvertisingId(std::function<void(const std::string &id)> done) {
    if (done)
        due_.push_back([this, done = std::move(done)] { done(def_.advertisingId); });
}

bool LocalDevice::OpenUrl(std::string_view url) {
    if (std::string why = RefusalOf(url); !why.empty()) {
        Log::Warning("LocalDevice::OpenUrl: refused '{}': {}", url.substr(0, 200), why);
        return false;
    }
    // Recorded before the start is tried, so an address stays in the list even when the program
    // cannot be started and the result is false.
    openedUrls_.emplace_back(url);
    if (def_.openUrlsWith.empty())
        return true;
    // argv needs writable, null-terminated strings, which a string_view does not promise.
    std::string address(url);
    char *argv[] = {def_.openUrlsWith.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number rather than setting errno.
    if (int err = posix_spawnp(&pid, def_.openUrlsWith.c_str(), nullptr, nullptr, argv, environ); err != 0) {
        Log::Warning("LocalDevice::OpenUrl: cannot start '{}': {}", def_.openUrlsWith, std::strerror(err));
        return false;
    }
    openers_.push_back(pid);
    return true;
}

void LocalDevice::CaptureScreen(const std::string &path, int scale) {
    // captures_ keeps the whole history, while the pending copy lasts until EndOfFrame. A scale of
    // 0 or -3 is stored as 1.
    captures_.push_back(Capture{path, std::max(1, scale)});
    pendingCaptures_.push_back(captures_.back());
}

void LocalDevice::Tick() {
    std::vector<std::function<void()>> due;
    due.swap(due_); // a callback that asks again is answered next frame
    for (auto &callback : due)
        callback();
    // waitpid gives 0 while the child runs, its pid once it has ended, and -1 on error; the last
    // two both drop the entry.
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void LocalDevice::EndOfFrame() {
    std::vector<Capture> pending;
    // Taking the whole list first means each capture is tried once; a failed write is logged and
    // not repeated.
    pending.swap(pendingCaptures_);
    for (const Capture &c : pending) {
        Status written = files_.WriteAtomic(
            c.path, std::string_view(reinterpret_cast<const char *>(kPlaceholderPng), sizeof kPlaceholderPng));
        if (!written)
            Log::Warning("LocalDevice::CaptureScreen: {}", written.ErrorMessage());
    }
}

} // namespace hr
