#pragma once
// Local notifications: reminders the system shows at a time, while the game may be closed.
// Scheduling an id that is already scheduled replaces it.

#include <string_view>

namespace hr {

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void Initialise() = 0;
    virtual void CancelAll() = 0;
    // Shown once, `delaySeconds` from now.
    virtual void ScheduleOnce(int id, double delaySeconds, std::string_view title, std::string_view text) = 0;
    // Shown `delaySeconds` from now, then every `intervalSeconds` (refused when not above 0).
    virtual void ScheduleRepeating(int id, double delaySeconds, double intervalSeconds, std::string_view title,
                                   std::string_view text) = 0;
};

} // namespace hr
