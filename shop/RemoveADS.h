#pragma once
// The remove-adverts offer, the popup "RemoveADS": opened by name while the home screen is up.
// Its buy button does nothing: no store sells the offer.
//
// Template ("Prefabs/Popup/RemoveADS"): "Window" with "0.BtnClose" and "4.BtnBuyNow".

#include "shell/PopupUI.h"

namespace hr {
class Button;
}

class RemoveADS : public PopupUI {
public:
    static inline RemoveADS *instance = nullptr;
    hr::Button *btnBuyNow = nullptr;

    ~RemoveADS() override {
        if (instance == this)
            instance = nullptr;
    }
    void Init();
    void BtnBuyNow_Click();
};
