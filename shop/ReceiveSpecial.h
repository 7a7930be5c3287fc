#pragma once
// The reward popup of a ball or a road.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"
#include "shop/Currency.h"

#include <utility>
#include <vector>

class ReceiveSpecial : public hr::Component {
public:
    static inline ReceiveSpecial *instance = nullptr;
    std::vector<std::pair<Currency, int>> shown;

    ReceiveSpecial() {
        if (!instance)
            instance = this;
    }
    ~ReceiveSpecial() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init(Currency earnType, int earnId) { shown.emplace_back(earnType, earnId); }
};
