#pragma once
// The analytics sink of local builds: keeps everything it receives, in order, for tests to read.

#include "platform/services/AnalyticsSink.h"

#include <string>
#include <utility>
#include <vector>

namespace hr {

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        // The value of `parameter`, or nullptr.
        const AnalyticsValue *Find(std::string_view parameter) const;
    };

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter> &parameters) override {
        events_.push_back(Event{std::string(name), parameters});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        userProperties_.emplace_back(std::string(name), std::string(value));
    }

    const std::vector<Event> &Events() const { return events_; }
    // Every SetUserProperty, in order (a name set twice appears twice).
    const std::vector<std::pair<std::string, std::string>> &UserProperties() const { return userProperties_; }
    void Clear() {
        events_.clear();
        userProperties_.clear();
    }

private:
    std::vector<Event> events_;
    std::vector<std::pair<std::string, std::string>> userProperties_;
};

inline const AnalyticsValue *RecordingAnalyticsSink::Event::Find(std::string_view parameter) const {
    for (const AnalyticsParameter &p : parameters)
        if (p.name == parameter)
            return &p.value;
    return nullptr;
}

} // namespace hr
