#pragma once
// The play-time clock: whole seconds of game time counted since launch while it runs. A scene
// component of the launch scene, kept for the whole application; the advert flow pauses it while
// a rewarded advert is up, and the advert's reward or the hiding of the waiting overlay lets it
// go on.
//
// Counting: each frame adds the frame's game time to `timer`; once `timer` reaches a second, one
// second is counted and `timer` starts again from 0. The part of that frame beyond the full
// second is not carried over, so the clock runs slow with long frames (frames of 0.6 s count one
// second every two frames). Analytics read it as a coarse play time, and nothing compares it
// with the wall clock.

#include "platform/engine/Component.h"

class GameTime : public hr::Component {
public:
    // The first clock made; cleared when it is destroyed.
    static GameTime *Instance;

    float timer = 0;   // seconds into the current second
    int CountTime = 0; // whole seconds counted
    bool isCount = false;

    GameTime();
    ~GameTime() override;

    // The live clock keeps its object across scene changes.
    void Awake() override;
    void Update(float deltaTime) override;

    // Each acts on the live clock (nothing without one).
    // From 0, counting.
    static void StartTimer();
    static void PauseTimer();
    static void ContinueTimer();
    // Whole seconds counted; 0 without a clock.
    [[nodiscard]] static int GetTime();
};
