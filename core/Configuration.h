#pragma once
// Reminders for an absent player, and the first-game flag. The application-wide service sets up
// the local-notification service on its first frame; each start-up load of the profile then
// cancels every reminder and schedules the plan afresh in the player's language, so the plan
// always counts from the latest start of the game (a player back within a day never sees one):
//
//   id  first shown after  repeats every  text
//   1   1 day              never          "PUSH_1"
//   2   3 days             9 days         "PUSH_2"
//   3   6 days             9 days         "PUSH_3"
//   4   9 days             9 days         "PUSH_1"
//
// Every reminder's title is the application's display name. The flag "IsFirstGame" (integer)
// reads 0 until the remote configuration first ends a load, then 1.

#include "platform/engine/Component.h"

#include <array>
#include <string_view>

class Configuration : public hr::Component {
public:
    static Configuration *instance;
    static constexpr std::string_view IsFirstGame = "IsFirstGame";
    static constexpr double kSecondsPerDay = 86400.0;

    struct Reminder {
        int id;
        int firstDays;
        int repeatDays; // 0: shown once
        std::string_view textKey;
    };
    static constexpr std::array<Reminder, 4> kReminders = {{
        {1, 1, 0, "PUSH_1"},
        {2, 3, 9, "PUSH_2"},
        {3, 6, 9, "PUSH_3"},
        {4, 9, 9, "PUSH_1"},
    }};

    // The remote configuration has ended a load.
    bool gameloaded = false;

    Configuration();
    ~Configuration() override;

    // The live service keeps its object across scene changes; a later one destroys its own.
    void Awake() override;
    // Sets up the notification service.
    void Start() override;

    // Cancels every reminder and schedules the plan, with the texts in the current language.
    // Works without an instance (the plan needs only the services).
    static void ScheduleNotification();
    // Called when the remote configuration ends a load: sets "IsFirstGame" and reports the load
    // to analytics, as a first game when the flag was not yet set.
    void GameLoaded();
    void InitSettings() {}
};
