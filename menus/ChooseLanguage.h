#pragma once
// The language popup "ChooseLanguage".
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class ChooseLanguage : public hr::Component {
public:
    static inline ChooseLanguage *instance = nullptr;
    int initCalls = 0;

    ChooseLanguage() {
        if (!instance)
            instance = this;
    }
    ~ChooseLanguage() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
