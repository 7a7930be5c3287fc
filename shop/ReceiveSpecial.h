#pragma once
// The receipt of a ball or road the profile has just unlocked (or of a song): its picture and one
// button that makes the ball or road current (or plays the song). The currency header is hidden
// while it is up.
//
// Template: "Window" (its image) with "Effect" holding the picture "EarnType", the button
// "BtnSelect" with its label "Lb", and the close control "0.BtnClose"; a FADEIN popup.

#include "shell/PopupUI.h"
#include "shop/Currency.h"

class ReceiveSpecial : public PopupUI {
public:
    // The open receipt: set by Init when empty, empty again once that popup is destroyed.
    static inline ReceiveSpecial *instance = nullptr;
    static constexpr float kGrowSeconds = 0.3f;

    hr::Node *transEffect = nullptr;
    hr::Button *btnSelect = nullptr;
    hr::Button *btnCloseSub = nullptr;
    hr::Image *sprEarnType = nullptr;
    Currency EarnType = Currency::NONE; // ROAD, BALL or SONG
    int EarnId = 0;                     // road id, ball id or song level

    ~ReceiveSpecial() override;

    void Init(Currency earnType, int earnId);
    void BtnSelect_Click();
    // Leaves the selection as it was.
    void BtnCloseSub_Click();

private:
    // The picture's sprite and the label's key of a kind; false for a kind the popup does not show.
    bool LoadPicture();
    // The ball preview back under the shop, as the receipt found it.
    void RestoreBallPreview(bool hideInPremiumShop);
    hr::Routine _Load();
};
