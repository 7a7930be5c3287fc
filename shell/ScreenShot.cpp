/*
 * Captures the screen to a file and raises the share counter once that file appears.
 * ShareScreenshot checks the services and the name, clears the older capture, requests the new one
 * and starts a routine that polls for the path. The poll tests only that a file exists, so the
 * deletion has to come before the request.
 */
#include "shell/ScreenShot.h"

#include "core/AchievementData.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"

ScreenShot *ScreenShot::Instance = nullptr;

ScreenShot::ScreenShot() {
    if (!Instance)
        Instance = this;
}

ScreenShot::~ScreenShot() {
    if (Instance == this)
        Instance = nullptr;
}

void ScreenShot::ShareScreenshot(std::string_view /*subject*/, std::string_view /*text*/) {
    hr::Files *files = hr::Services::Get().files;
    hr::Device *device = hr::Services::Get().device;
    if (!files || !device) {
        hr::Log::Error("ScreenShot::ShareScreenshot: no {} is installed; nothing is shared",
                       files ? "device" : "files");
        return;
    }
    // The name is a public field and becomes a path that is deleted below, so it is checked before
    // use.
    if (!hr::Files::IsPlainFileName(ScreenshotName)) {
        hr::Log::Error("ScreenShot::ShareScreenshot: '{}' is not a plain file name; nothing is shared", ScreenshotName);
        return;
    }
    std::string path = files->DataPath(ScreenshotName);
    if (files->Exists(path)) {
        if (hr::Status deleted = files->Delete(path); !deleted) {
            // The old capture would count as this one: the share is not counted.
            hr::Log::Error("ScreenShot::ShareScreenshot: the older capture stays: {}; nothing is shared",
                           deleted.ErrorMessage());
            return;
        }
    }
    device->CaptureScreen(path, 1);
    // The capture is already requested here; an inactive object loses only the count.
    if (!IsActiveAndEnabled()) {
        hr::Log::Warning("ScreenShot::ShareScreenshot: the share object is not active; the share is not counted");
        return;
    }
    StartRoutine(_CountShareWhenWritten(std::move(path)));
}

// The path is taken by value, so it lives in the routine and outlasts the call that started it.
hr::Routine ScreenShot::_CountShareWhenWritten(std::string path) {
    // Looks before the first wait, then makes about 5 / 0.05 = 100 waits. The sum adds the
    // requested waits, not measured time.
    for (float waited = 0; waited <= kGiveUpSeconds; waited += kPollSeconds) {
        hr::Files *files = hr::Services::Get().files;
        if (files && files->Exists(path)) {
            if (AchievementData::Instance)
                AchievementData::SetInt(AchievementType::SHARE_SONG,
                                        AchievementData::GetInt(AchievementType::SHARE_SONG) + 1);
            else
                hr::Log::Error("ScreenShot: no progress counters; the share of '{}' is not counted", path);
            co_return;
        }
        co_await hr::Seconds{kPollSeconds};
    }
    hr::Log::Warning("ScreenShot: no capture at '{}' after {} s; the share is not counted", path, kGiveUpSeconds);
}
