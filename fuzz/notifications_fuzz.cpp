// Fuzzes the reader of the reminder schedule kept in the data folder ("notifications.json"),
// which a damaged disk or another program may have changed. It may refuse the text, never crash
// or read out of bounds.

#include "platform/engine/Log.h"
#include "platform/services/LocalNotifications.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    auto schedule = hr::LocalNotifications::ParseSchedule(text, "notifications.json");
    (void)schedule;
    return 0;
}
