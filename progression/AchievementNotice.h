#pragma once
// The achievement toast: one achievement, or none for several.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"
#include "progression/Achievement.h"

#include <optional>

class AchievementNotice : public hr::Component {
public:
    static inline AchievementNotice *Instance = nullptr;
    int initCalls = 0;
    std::optional<Achievement> itemInfor;

    AchievementNotice() {
        if (!Instance)
            Instance = this;
    }
    ~AchievementNotice() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Init() { ++initCalls; }
};
