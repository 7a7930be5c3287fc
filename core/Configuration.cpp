#include "core/Configuration.h"

Configuration *Configuration::instance = nullptr;

Configuration::Configuration() {
    if (!instance)
        instance = this;
}

Configuration::~Configuration() {
    if (instance == this)
        instance = nullptr;
}

void Configuration::ScheduleNotification() {
    if (instance)
        ++instance->scheduleNotificationCalls;
}

void Configuration::GameLoaded() { gameloaded = true; }
