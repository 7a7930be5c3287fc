#pragma once
// Where analytics go: events (a name and named parameters, in the order they were given) and
// user properties. A sink never fails and returns nothing; the game relies on nothing from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hr {

// A parameter's value: a whole number, a number or text.
using AnalyticsValue = std::variant<int64_t, double, std::string>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter> &parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

} // namespace hr
