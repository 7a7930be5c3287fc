#pragma once
// The reward popup of up to two currency rewards.
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"
#include "shop/Currency.h"

#include <utility>
#include <vector>

class ReceiveCurrency : public hr::Component {
public:
    static inline ReceiveCurrency *instance = nullptr;
    struct Reward {
        Currency earnType = Currency::NONE;
        int earn = 0;
        int count = 0;
    };
    std::vector<std::pair<Reward, Reward>> shown;

    ReceiveCurrency() {
        if (!instance)
            instance = this;
    }
    ~ReceiveCurrency() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2, int count2) {
        shown.push_back({{earnType1, earn1, count1}, {earnType2, earn2, count2}});
    }
};
