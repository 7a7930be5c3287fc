#pragma once
// The popup "AchievementUnlock" (nothing opens it).
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class AchievementUnlock : public hr::Component {
public:
    static inline AchievementUnlock *instance = nullptr;
    int initCalls = 0;

    AchievementUnlock() {
        if (!instance)
            instance = this;
    }
    ~AchievementUnlock() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
