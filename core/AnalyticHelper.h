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
    // The run: a wrong-colour ball ends it (`obstacle` names what was touched), the tutorial.
    static void Song_Fail(const Song &song, int comboMax, int mistery, float progress, int score, int star, int gold,
                          std::string_view obstacle);
    static void Tutorial();
    static void Tutorial_Start();
    static void Tutorial_Finish();
    static void WrongTouchPlay();

private:
    static void Record(std::string_view name, std::string_view subject);
};
