#pragma once
// The revive offer, the popup "ContinuePlay"; its instance exists while the offer does.
// Until it is built, it keeps the class-wide instance, records its Init, and declines on its
// first frame: the results open as when the player lets the offer run out. A revive paid by an
// advert (OnAdsDone) before then revives the run instead.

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
    int adsDoneCalls = 0;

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
    // The revive advert finished: the run is revived and the offer closes.
    void OnAdsDone();
    void Update(float dt) override;

private:
    bool closed_ = false;
};
