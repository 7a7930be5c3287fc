#pragma once
// Local notifications and the first-game flag. Only the calls that the profile and the remote
// configuration make exist yet: each is recorded, so a test can see it was made. The
// notification plan and the analytics report come with the notification service.

class Configuration {
public:
    static Configuration *instance;

    bool gameloaded = false;
    int scheduleNotificationCalls = 0;

    Configuration();
    ~Configuration();
    Configuration(const Configuration &) = delete;
    Configuration &operator=(const Configuration &) = delete;

    // Called by the profile's start-up load once the localization table is read.
    static void ScheduleNotification();
    // Called when the remote configuration reports the end of a load.
    void GameLoaded();
};
