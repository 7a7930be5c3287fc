/*
 * Schedules the reminders through the notification service and keeps the flag that tells a first
 * game from later ones. The first object built claims `instance`, and Awake and Start use that to
 * tell the live service from a later copy. ScheduleNotification is static and reads only services
 * and the plan, while GameLoaded passes what it finds in the preferences on to analytics.
 */
#include "core/Configuration.h"

#include "core/AnalyticHelper.h"
#include "core/AppService.h"
#include "core/LocalizationManager.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Notifications.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"

Configuration *Configuration::instance = nullptr;

Configuration::Configuration() {
    if (!instance)
        instance = this;
}

Configuration::~Configuration() {
    // Only the holder clears the pointer, so destroying a later copy leaves the live service
    // reachable.
    if (instance == this)
        instance = nullptr;
}

void Configuration::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

void Configuration::Start() {
    if (instance != this)
        return;
    // The game does not handle a reminder itself: tapping one only opens the application.
    if (hr::Notifications *notifications = hr::Services::Get().notifications)
        notifications->Initialise();
    else
        hr::Log::Warning("Configuration::Start: no notification service is installed; no reminders");
}

void Configuration::ScheduleNotification() {
    hr::Notifications *notifications = hr::Services::Get().notifications;
    if (!notifications) {
        hr::Log::Warning("Configuration::ScheduleNotification: no notification service is installed; no reminders");
        return;
    }
    hr::Device *device = hr::Services::Get().device;
    std::string title = device ? device->ApplicationName() : std::string();
    // Pending reminders go first, so a repeated call replaces the plan instead of adding to it.
    notifications->CancelAll();
    for (const Reminder &r : kReminders) {
        std::string text = LocalizationManager::GetString(r.textKey);
        // Days become seconds here: reminder 2 is first due after 3 * 86400 = 259200 seconds and
        // repeats every 777600.
        if (r.repeatDays == 0)
            notifications->ScheduleOnce(r.id, r.firstDays * kSecondsPerDay, title, text);
        else
            notifications->ScheduleRepeating(r.id, r.firstDays * kSecondsPerDay, r.repeatDays * kSecondsPerDay, title,
                                             text);
    }
}

void Configuration::GameLoaded() {
    // Without a preferences store this stays true, so each load is then reported as a first game.
    bool isFirstGame = true;
    if (hr::Preferences *prefs = hr::Services::Get().preferences) {
        isFirstGame = prefs->GetInt(IsFirstGame, 0) == 0;
        if (isFirstGame)
            prefs->SetInt(IsFirstGame, 1);
    }
    gameloaded = true;
    if (AnalyticHelper::instance)
        AnalyticHelper::instance->GameLoaded(isFirstGame);
}
