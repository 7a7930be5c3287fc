#pragma once
// Preference keys of the analytics service: the session counter and durations, and the stored
// user-property record. They are not profile keys: a new profile leaves them alone.

#include <string_view>

class ANALYTIC_STRING {
public:
    ANALYTIC_STRING() = delete;
    static constexpr std::string_view SESSION_ID = "Session_ID";             // integer
    static constexpr std::string_view SESSION_DURATION = "Session_Duration"; // float, seconds
    static constexpr std::string_view SESSION_PLAY = "Session_Play";         // float, seconds
    static constexpr std::string_view USER_PROPERTIES = "user_properties";   // JSON text
};
