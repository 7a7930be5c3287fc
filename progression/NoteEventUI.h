#pragma once
// The music-event popup "NoteEventUI".
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class NoteEventUI : public hr::Component {
public:
    static inline NoteEventUI *instance = nullptr;
    int initCalls = 0;
    int adsDoneCalls = 0;

    NoteEventUI() {
        if (!instance)
            instance = this;
    }
    ~NoteEventUI() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
    // The advert that doubles the claimed steps has paid.
    void OnAdsDone() { ++adsDoneCalls; }
};
