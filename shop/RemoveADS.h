#pragma once
// The remove-adverts offer, the popup "RemoveADS".
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class RemoveADS : public hr::Component {
public:
    static inline RemoveADS *instance = nullptr;
    int initCalls = 0;

    RemoveADS() {
        if (!instance)
            instance = this;
    }
    ~RemoveADS() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
