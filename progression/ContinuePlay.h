#pragma once
// The revive offer, the popup "ContinuePlay"; its instance exists while the offer does.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

#include <vector>

class ContinuePlay : public hr::Component {
public:
    static inline ContinuePlay *instance = nullptr;
    int initCalls = 0;
    // While either is set the offer's countdown stands still.
    bool isShowNotice = false;
    bool isContinueClick = false;
    // Delays asked of ShowWindow (the offer's window shows again after that many seconds).
    std::vector<float> showWindowDelays;

    ContinuePlay() {
        if (!instance)
            instance = this;
    }
    ~ContinuePlay() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
    void ShowWindow(float sec) { showWindowDelays.push_back(sec); }
};
