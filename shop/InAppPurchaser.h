#pragma once
// The purchase facade (no store behind it).
// Until it is built, it keeps the class-wide instance and records the calls made to it.

#include "platform/engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

class InAppPurchaser : public hr::Component {
public:
    static inline InAppPurchaser *instance = nullptr;
    int initCalls = 0;
    std::vector<std::string> boughtPackages;

    InAppPurchaser() {
        if (!instance)
            instance = this;
    }
    ~InAppPurchaser() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init() { ++initCalls; }
    // Asks the store for the product `id`; no store completes it yet.
    void BuyPackage(std::string_view id) { boughtPackages.emplace_back(id); }
    // The sale window's purchase of a pack by its store product id.
    std::vector<std::string> boughtSales;
    void BuySale(const std::string &package) { boughtSales.push_back(package); }
};
