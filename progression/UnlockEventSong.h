#pragma once
// The popup "UnlockEventSong" that announces a won event song.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class UnlockEventSong : public hr::Component {
public:
    static inline UnlockEventSong *instance = nullptr;
    int initCalls = 0;

    UnlockEventSong() {
        if (!instance)
            instance = this;
    }
    ~UnlockEventSong() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
