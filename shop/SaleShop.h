#pragma once
// The sale window of the home screen.
// Until it is built, it keeps the class-wide instance; a grant closes it through the window base.

#include "shell/SettingUI.h"

class SaleShop : public SettingUI {
public:
    static inline SaleShop *Instance = nullptr;

    SaleShop() {
        if (!Instance)
            Instance = this;
    }
    ~SaleShop() override {
        if (Instance == this)
            Instance = nullptr;
    }
};
