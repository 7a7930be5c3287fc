#pragma once
// The purchase facade (no store behind it).
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class InAppPurchaser : public hr::Component {
public:
    static inline InAppPurchaser *instance = nullptr;
    int initCalls = 0;

    InAppPurchaser() {
        if (!instance)
            instance = this;
    }
    ~InAppPurchaser() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
