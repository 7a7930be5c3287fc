#pragma once
// The mystery-box reward, a window of the game scene: when a run ends with boxes collected, the
// results screen hands over to it first. All boxes of the run become one reward of two kinds
// (gold, diamonds, lives or music-event notes), each amount scaled by the number of boxes. The
// player claims it (through a rewarded advert while the remote AdsOpenMisteryBox is 1), may
// double it through a second advert (DoubleMisteryBox), and every way out hands back to the
// results screen with EndGame::CheckAchievement.
//
// Rules:
// - The reward is drawn once per opening, one frame after Init; preview, claim, double and
//   analytics all use those values.
// - The claim pays once: it is taken only in step 1 and before the claim has finished, however
//   many advert completions (direct or through the advert flow) arrive.
// - The double pays once: its button goes as soon as it is tapped, and only the first completed
//   double advert credits.
// - The hand-over back to the results runs once per opening, whichever way out comes first;
//   the close control is ignored once a way out has begun.
// - An advert completion that finds no window, or one whose request it is not, does nothing.
// - A remote range whose Max is below its Min gives its Min, and a negative second-kind weight
//   counts as 0; both are logged.
//
// Template: the MisteryBoxReward node holds "Window" (hidden until opened) with "Background",
// "Description1", "Description2", "BoxNumber" (with "Value"), "Box" (the box picture, with an
// Animator whose state "box_open" opens it, when the template gives one), "Earn" (slots "0" and
// "1", each with "Icon" and "Value"), "BtnOpenNow", "BtnOpenNowAds" (with "Label"),
// "BtnDoubleReward" and "BtnCloseSub". Template values: those of SettingUI; the window uses the
// FADE animation.

#include "platform/engine/Ref.h"
#include "shell/SettingUI.h"
#include "shop/Currency.h"

#include <functional>
#include <glm/vec3.hpp>
#include <string>

namespace hr {
class Animator;
class Button;
class Text;
} // namespace hr

// The remote values of the draw, read once per draw.
struct MisteryOdds {
    int rateNote = 50, rateGold = 70, rateDiamond = 0, rateLive = 20;
    int minGold = 50, maxGold = 100;
    int minDiamond = 0, maxDiamond = 0;
    int minLive = 2, maxLive = 5;
    int minNote = 2, maxNote = 5;

    [[nodiscard]] static MisteryOdds FromRemote();
};

// What one opening gives: two kinds with their amounts for all boxes.
struct MisteryDraw {
    Currency earnType1 = Currency::NONE;
    int earnValue1 = 0;
    Currency earnType2 = Currency::NONE;
    int earnValue2 = 0;
};

class MisteryBoxReward : public SettingUI {
public:
    static inline MisteryBoxReward *Instance = nullptr;
    // A uniform integer in [min, maxExclusive).
    using RangeDraw = std::function<int(int min, int maxExclusive)>;

    hr::Text *lbDescription1 = nullptr;
    hr::Text *lbDescription2 = nullptr;
    hr::Node *tranBoxNumber = nullptr;
    hr::Text *lbBoxNumber = nullptr;
    hr::Animator *boxAnimator = nullptr;
    hr::Button *btnOpenNow = nullptr;
    hr::Button *btnOpenNowAds = nullptr;
    hr::Button *btnDoubleReward = nullptr;
    hr::Node *objEarn = nullptr;
    Currency earnType1 = Currency::NONE;
    int earnValue1 = 0;
    Currency earnType2 = Currency::NONE;
    int earnValue2 = 0;
    hr::Button *btnCloseSub = nullptr;
    int step = 0; // 0 until the draw, 1 until the claim, 2 after it
    bool isRewardMisteryBoxAds = false;
    glm::vec3 sourcePos{0.0f};
    glm::vec3 targetPos{0.0f};
    bool isClaimFinish = false;

    // The draw's generator; empty: the engine's shared random source.
    RangeDraw rangeDraw;

    // Calls that reached the advert handlers (the advert flow's tests read them), and the
    // receipt's hand-back.
    int misteryOpenAdsDoneCalls = 0;
    int misteryX2AdsDoneCalls = 0;
    int finishDoubleRewardCalls = 0;

    MisteryBoxReward();
    ~MisteryBoxReward() override;

    // Finds the parts and binds the buttons (a window made in code has none to find).
    void Awake() override;

    // Opens the window for the run that has just ended.
    void Init();
    // The claim: credits the reward and starts the second step.
    void OnMisteryOpenAdsDone();
    // The double: credits the reward again and opens the currency receipt.
    void OnMisteryX2AdsDone();
    // The receipt of the double has closed: back to the results.
    void FinishDoubleReward();
    void ShowButtonByStep();

    void BtnOpenNow_Click();
    void BtnOpenNowAds_Click();
    void BtnDoubleReward_Click();
    void BtnCloseSub_Click();
    void mistery(bool completed, const std::string &advertiser);
    void mistery2(bool completed, const std::string &advertiser);

    // The draw over `boxes` boxes with the music event open or not; every integer comes from
    // `draw`. Pure: the tests script it.
    [[nodiscard]] static MisteryDraw CalculateReward(const MisteryOdds &odds, int boxes, bool eventOpen,
                                                     const RangeDraw &draw);
    [[nodiscard]] static int GetValueByCurrency(const MisteryOdds &odds, Currency currency, const RangeDraw &draw);
    [[nodiscard]] static int GetRateByCurrency(const MisteryOdds &odds, Currency currency);

    hr::Routine _ShowFirstStep();
    hr::Routine ShowEarn();
    hr::Routine _OpenNow();
    hr::Routine _ShowSecondStep();
    hr::Routine DelayClose();

private:
    void FindParts();
    void CalculateReward();
    void SetIcon(int slot, Currency currency);
    void SetEarn(Currency currency, int value);
    void ShowEarn(Currency currency);
    void ShowSecondStep();
    // The run's boxes are spent (or forfeited).
    void ForfeitBoxes();
    // Back to the results, once per opening: the boxes go and the results sequence resumes.
    void HandBack();
    [[nodiscard]] RangeDraw Generator() const;

    bool leaving_ = false;        // a way out has begun
    bool handedBack_ = false;     // the results have been resumed
    bool doubled_ = false;        // the double has paid
    bool doubleOffered_ = false;  // the double button is live
    bool claimAdvertOut_ = false; // a claim advert is on screen
    bool doubleAdvertOut_ = false;
    hr::Node *box_ = nullptr;
};
