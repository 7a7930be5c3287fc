#pragma once
// The popup "NoteEventTry" that ends a try of the music event's prize song.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

class NoteEventTry : public hr::Component {
public:
    static inline NoteEventTry *instance = nullptr;
    int initCalls = 0;

    NoteEventTry() {
        if (!instance)
            instance = this;
    }
    ~NoteEventTry() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
};
