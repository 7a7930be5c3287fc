#pragma once
// The rate prompt and its show rule. The preference "RateLater" counts the presses of the later
// button (0: never answered); 99 means rated or never to be asked again. The prompt is
// considered only while it is 0 or 1.

#include "shell/PopupUI.h"

#include <string_view>

namespace hr {
class Text;
}

class RateUs : public PopupUI {
public:
    static RateUs *instance;
    static constexpr std::string_view kRateLaterKey = "RateLater";
    static constexpr int kNeverAgain = 99;

    hr::Button *btnRateNow = nullptr;   // the window's "BtnYes"
    hr::Button *btnRateLater = nullptr; // the window's "BtnNo"
    hr::Button *btnDontAsk = nullptr;   // the window's "DontAsk"
    hr::Text *lbMessage = nullptr;      // the window's "Message"

    ~RateUs() override;

    void Init();
    void Rate();
    // Opens the store page; never asks again. No sound of its own.
    void Open_RateUs();
    void RateLater();
    void DontAsk();
    // Opens the prompt when the player has played enough and scored enough (RateUs.cpp).
    static void CheckAndOpenRate();
};
