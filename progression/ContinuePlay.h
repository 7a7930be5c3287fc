#pragma once
// The revive offer, the popup "ContinuePlay" (opened by the popup factory only while a run is
// up): the player may go on with the same run by watching a rewarded advert or by paying
// diamonds within a short countdown; No thanks, or the end of the countdown, opens the results.
// Its instance exists while the offer does.
//
// The price of a revive is the remote Continues entry for the revives already used
// (GameController::ContinuePrices). The countdown runs in the physics step while neither
// isShowNotice (the offer waits hidden behind the currency shop) nor isContinueClick (a choice
// is under way) is set.
//
// Rules:
// - One outcome per offer: once a revive is paid for or granted, or the results are asked for,
//   the closing offer ignores every further tap and every advert completion, so a revive is paid
//   and made once and the results open once.
// - One advert at a time: the advert button is ignored while its advert is on screen.
// - The revive is made by the run controller once the popup's close time has passed (the popup
//   is gone by then, so the wait does not run on it).
//
// Template: "Window" (its image is the background picture) with "Background", "Style1" (with
// "CountDown" and "Circle1"), "Style2" and "Style3" (each with "Circle1"), "BtnAds" (with
// "bg_1", "bg_2", "icon", "lb"), "BtnDiamond" (with "value"), "BtnNoThanks" (with "Lb"),
// "Stars/ShineStars", "Mistery", "Description", "Currency/Diamon/Value" and
// "Currency/Gold/Value". Template values: those of PopupUI, and "bgContinue": the UI-atlas sprite
// of the full-screen background.

#include "shell/PopupUI.h"

#include <string>
#include <vector>

namespace hr {
class Text;
}

class ContinuePlay : public PopupUI {
public:
    static inline ContinuePlay *instance = nullptr;
    // Where the advert button stands whenever it shows.
    static constexpr glm::vec3 kAdsButtonPos{0.0f, -395.0f, 0.0f};

    hr::Text *lbCountDown = nullptr;
    hr::Button *btnAds = nullptr;
    hr::Button *btnDiamond = nullptr;
    hr::Button *btnNothanks = nullptr;
    int countTime = 5;    // whole seconds left
    float timer = 0;      // seconds counted within the current second
    float totalTimer = 0; // seconds since the countdown last started from full
    bool isShowNotice = false;
    hr::Node *objStar = nullptr;
    hr::Node *objMistery = nullptr;
    hr::Text *lbDescription = nullptr;
    std::vector<hr::Node *> stars;
    hr::Text *lbDiamon = nullptr;
    hr::Text *lbGold = nullptr;
    hr::Node *objStyle = nullptr;
    hr::Node *objStyle1 = nullptr;
    hr::Node *objStyle2 = nullptr;
    hr::Node *objStyle3 = nullptr;
    hr::Image *circle = nullptr;
    int continuePrice = 0;
    bool isContinueClick = false;
    std::string bgContinue = "popup_bg";

    ContinuePlay();
    ~ContinuePlay() override;

    static void ReadTemplate(ContinuePlay &offer, hr::PropertyReader &values);

    void Init();
    // The countdown.
    void FixedUpdate(float fixedDt) override;

    void BtnAds_Click();
    void BtnDiamon_Click();
    void BtnNoThanks_Click();
    // The completion of the revive advert.
    void contin(bool completed, const std::string &advertiser);
    // The revive bought with an advert (also the advert flow's reward of CONTINUE).
    void OnAdsDone();
    void HideWindow();
    void ShowWindow(float sec);
    void SubClose();

    // A revive or the results have been chosen: the offer is closing.
    [[nodiscard]] bool Decided() const { return decided_; }

    hr::Routine AutoShowNoThanks();
    hr::Routine _ShowWindow(float sec);

private:
    void ResetCountDown();
    void PlaceButtons(int used);
    void ApplyStyle();
    // Closes the offer and opens the results screen.
    void ToResults();
    // Reports the revive and has the run controller make it once the popup has closed.
    void _ContinuePlay();
    // Taps of the advert and diamond buttons that do nothing now.
    [[nodiscard]] bool IgnoresPayment() const;

    bool decided_ = false;
    bool advertShowing_ = false;
};
