#pragma once
// The layer of flying reward icons. Only the run's call exists yet, and its icon arrives at once:
// the counter bar is shown and its "Value" text takes the run's current total of that kind. The
// flight itself (curves, pool, pulse) comes with the app shell.

#include "platform/engine/Component.h"
#include "shell/FlatEffectType.h"

#include <glm/vec3.hpp>

class FlatEffect : public hr::Component {
public:
    static inline FlatEffect *Instance = nullptr;
    int inGameFlights = 0;

    FlatEffect() {
        if (!Instance)
            Instance = this;
    }
    ~FlatEffect() override {
        if (Instance == this)
            Instance = nullptr;
    }

    // `uiTargetPos`: the bar's position in canvas units; `worldsourcePos`: the ball's screen
    // point in pixels.
    void AddEffectInGame(glm::vec3 uiTargetPos, glm::vec3 worldsourcePos, hr::Node *targetBar, FlatEffectType type);
};
