#pragma once
// The achievement toast: one achievement, or none for several.
// Until it is built, it keeps the class-wide instance, records its Init, and is out at once: the
// counter store may show the next notice, and the toast's popup goes.

#include "core/AchievementData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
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
    void Init() {
        ++initCalls;
        if (AchievementData::Instance)
            AchievementData::Instance->isShowing = false;
        if (IsActiveAndEnabled())
            node().Destroy();
    }
};
