#pragma once
// The play-time clock: whole seconds of game time counted since launch while it runs. A scene
// component of the launch scene, kept for the whole application; the advert flow pauses it while
// an advert is up.

#include "platform/engine/Component.h"

class GameTime : public hr::Component {
public:
    static GameTime *Instance;

    float timer = 0;   // seconds into the current second
    int CountTime = 0; // whole seconds counted
    bool isCount = false;

    GameTime();
    ~GameTime() override;

    // Keeps the clock across scene changes (a later one destroys its own object).
    void Awake() override;
    void Update(float deltaTime) override;

    // From 0, counting. Each acts on the live instance (nothing without one).
    static void StartTimer();
    static void PauseTimer();
    static void ContinueTimer();
    // Whole seconds counted; 0 without a clock.
    [[nodiscard]] static int GetTime();
};
