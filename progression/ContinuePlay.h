#pragma once
// The revive offer, the popup "ContinuePlay"; its instance exists while the offer does.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class ContinuePlay : public hr::Component {
public:
    static inline ContinuePlay *instance = nullptr;
    int initCalls = 0;

    ContinuePlay() {
        if (!instance)
            instance = this;
    }
    ~ContinuePlay() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
