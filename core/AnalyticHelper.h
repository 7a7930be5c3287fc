#pragma once
// Analytics events: fire-and-forget, a name plus parameters. Only the events the player data
// sends exist yet; each is recorded on the live instance by its event name. The sinks, sessions
// and user properties come with the analytics service.

#include "songs/catalogue/Song.h"

#include <string>
#include <string_view>
#include <vector>

class AnalyticHelper {
public:
    static AnalyticHelper *instance;

    struct Event {
        std::string name;
        std::string subject; // the song's name, or the event's main parameter
    };
    std::vector<Event> events;

    AnalyticHelper();
    ~AnalyticHelper();
    AnalyticHelper(const AnalyticHelper &) = delete;
    AnalyticHelper &operator=(const AnalyticHelper &) = delete;

    static void Song_Start(const Song &song);
    static void Song_End(const Song &song);
    static void MusicEventUnlockEventSong(std::string_view songName);
    // A button of the interface was pressed ("more_gold", "rate_us", ...).
    static void Button_Click(std::string_view buttonName);

private:
    static void Record(std::string_view name, std::string_view subject);
};
