/*
 * Keeps the reminders in scheduled_ and mirrors that list to a JSON file. The constructor fills
 * the list through ReadSchedule and ParseSchedule; later requests are checked, turned into an
 * entry and handed to Schedule, which changes the list and calls Write. The object does not read
 * the file again after construction.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"

#include <algorithm>
#include <cmath>

namespace hr {

// A missing file is a normal first run and gives no warning. An unreadable one stays on disk until
// the next change overwrites it.
LocalNotifications::LocalNotifications(Files &files, const Clock &clock) : files_(files), clock_(clock) {
    if (!files_.Exists(files_.DataPath(kFileName)))
        return;
    auto kept = ReadSchedule(files_);
    if (kept)
        scheduled_ = std::move(kept).Value();
    else
        Log::Warning("LocalNotifications: {}; starting with no reminders", kept.ErrorMessage());
}

Result<std::vector<ScheduledNotification>> LocalNotifications::ReadSchedule(const Files &files) {
    const std::string path = files.DataPath(kFileName);
    auto text = files.ReadText(path);
    if (!text)
        return text.GetError();
    return ParseSchedule(*text, path);
}

Result<std::vector<ScheduledNotification>> LocalNotifications::ParseSchedule(std::string_view text,
                                                                             const std::string &path) {
    auto doc = ParseOrderedJson(text, path);
    if (!doc)
        return doc.GetError();
    if (!doc->is_array())
        return MakeError("LocalNotifications: '{}': not a list", path);
    std::vector<ScheduledNotification> out;
    for (const OrderedJson &entry : *doc) {
        auto id = JsonGet<int>(entry, "id");
        auto title = JsonGet<std::string>(entry, "title");
        auto body = JsonGet<std::string>(entry, "text");
        auto at = JsonGet<double>(entry, "fireAtUtc");
        auto every = JsonGet<double>(entry, "interval");
        // Must come before the dereferences below. One bad entry rejects the whole list. Each
        // earlier entry added one to `out`, so its size is the index from 0: a failure in the
        // third entry reports "entry 2".
        for (const std::string *error : {&id.ErrorMessage(), &title.ErrorMessage(), &body.ErrorMessage(),
                                         &at.ErrorMessage(), &every.ErrorMessage()})
            if (!error->empty())
                return MakeError("LocalNotifications: '{}': entry {}: {}", path, out.size(), *error);
        out.push_back(ScheduledNotification{*id, *title, *body, *at, *every});
    }
    return out;
}

void LocalNotifications::CancelAll() {
    scheduled_.clear();
    // Without this the cancelled reminders would come back at the next start.
    Write();
}

void LocalNotifications::ScheduleOnce(int id, double delaySeconds, std::string_view title, std::string_view text) {
    if (!std::isfinite(delaySeconds)) {
        Log::Warning("LocalNotifications::ScheduleOnce: id {}: delay {} refused", id, delaySeconds);
        return;
    }
    // The absolute time still holds after a restart. A negative delay counts as 0: at 1000, a
    // delay of 60 gives 1060 and -5 gives 1000.
    Schedule({id, std::string(title), std::string(text), clock_.NowUtcSeconds() + std::max(0.0, delaySeconds), 0.0});
}

void LocalNotifications::ScheduleRepeating(int id, double delaySeconds, double intervalSeconds, std::string_view title,
                                           std::string_view text) {
    // An interval of 0 is refused because a stored 0 means "once".
    if (!std::isfinite(delaySeconds) || !std::isfinite(intervalSeconds) || intervalSeconds <= 0.0) {
        Log::Warning("LocalNotifications::ScheduleRepeating: id {}: delay {} / interval {} refused", id, delaySeconds,
                     intervalSeconds);
        return;
    }
    Schedule({id, std::string(title), std::string(text), clock_.NowUtcSeconds() + std::max(0.0, delaySeconds),
              intervalSeconds});
}

void LocalNotifications::Schedule(ScheduledNotification n) {
    // A replaced id moves to the end: scheduling 2 again in 1, 2, 3 gives 1, 3, 2.
    std::erase_if(scheduled_, [&](const ScheduledNotification &s) { return s.id == n.id; });
    scheduled_.push_back(std::move(n));
    Write();
}

// The keys must match those ParseSchedule reads. After a failed save the list in memory keeps the
// change, and the next successful Write saves it too.
void LocalNotifications::Write() {
    OrderedJson doc = OrderedJson::array();
    for (const ScheduledNotification &n : scheduled_)
        doc.push_back({{"id", n.id},
                       {"title", n.title},
                       {"text", n.text},
                       {"fireAtUtc", n.fireAtUtcSeconds},
                       {"interval", n.intervalSeconds}});
    if (Status s = files_.WriteAtomic(files_.DataPath(kFileName), DumpJson(doc, 2)); !s)
        Log::Warning("LocalNotifications: the schedule was not saved: {}", s.ErrorMessage());
}

} // namespace hr
