#pragma once
// The credits popup "Credit".
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class Credit : public hr::Component {
public:
    static inline Credit *instance = nullptr;
    int initCalls = 0;

    Credit() {
        if (!instance)
            instance = this;
    }
    ~Credit() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
