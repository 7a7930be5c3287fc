#pragma once
// Local notifications without a system to show them: the schedule is kept in a JSON file in the
// data folder (rewritten whole, aside then renamed, after each change), as a phone keeps it
// while the game is closed, and read back at start. Tests read it through Scheduled() or
// ReadSchedule().

#include "platform/engine/Result.h"
#include "platform/services/Notifications.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Clock;
class Files;

struct ScheduledNotification {
    int id = 0;
    std::string title{};
    std::string text{};
    double fireAtUtcSeconds = 0.0; // the first showing
    double intervalSeconds = 0.0;  // 0: once
};

class LocalNotifications final : public Notifications {
public:
    static constexpr std::string_view kFileName = "notifications.json";

    // `files` and `clock` are borrowed. Reads the schedule kept by an earlier run.
    LocalNotifications(Files &files, const Clock &clock);

    void Initialise() override { initialised_ = true; }
    void CancelAll() override;
    void ScheduleOnce(int id, double delaySeconds, std::string_view title, std::string_view text) override;
    void ScheduleRepeating(int id, double delaySeconds, double intervalSeconds, std::string_view title,
                           std::string_view text) override;

    bool Initialised() const { return initialised_; }
    // In the order they were scheduled.
    const std::vector<ScheduledNotification> &Scheduled() const { return scheduled_; }
    // The schedule as the file holds it.
    [[nodiscard]] static Result<std::vector<ScheduledNotification>> ReadSchedule(const Files &files);
    // The schedule in `text` (the file's contents); `path` names it in errors.
    [[nodiscard]] static Result<std::vector<ScheduledNotification>> ParseSchedule(std::string_view text,
                                                                                 const std::string &path);

private:
    void Schedule(ScheduledNotification n);
    void Write();

    Files &files_;
    const Clock &clock_;
    bool initialised_ = false;
    std::vector<ScheduledNotification> scheduled_;
};

} // namespace hr
