#pragma once
// The song-challenge window: one in the home scene and one in the game scene, each a scene
// window (hidden, not destroyed, when it closes; Init rebuilds its content at every opening).
//
// The day's challenge (GSetting::CurrentChallenge, a record of PlayerData::ListChallenged) has a
// target of MinChallenge + ScoreStep x ChallengeStep points and three milestones: target / 3
// (truncated), twice that, and the target. A run records the milestones it reached (Cap); the
// window claims the rewards of the reached ones (Earn becomes Cap), once each, or doubles them by
// a rewarded advert.
//
// A claim is paid and saved in one step: the record's Earn and every credit are written before
// anything is shown, so closing the window or leaving the scene while the icons still fly loses
// nothing, and a claim cannot be paid twice. Only the sounds, the flying icons, the receipt and
// the timed close follow at their 0.75 s steps.
//
// Template (below the window's node): "Window" (its image: the dimmed background, kept out of
// the fade) with "Panel" holding "Description" (a LocalizedText), "SongName", "Fill" (image),
// "Milestones/1".."3" (each with "Point", "EarnStatus", "Effect" (an Animator), "Score",
// "EarnValue", "Earn" and "Done"), "BtnStartNow" (with "Ads" and "NoAds"), "BtnClaim",
// "BtnDoubleRewards" and "BtnCloseSub".

#include "progression/Challenge.h"
#include "shell/SettingUI.h"
#include "shop/Currency.h"
#include "songs/catalogue/Song.h"

#include <array>
#include <string>
#include <vector>

namespace hr {
class Animator;
class Text;
} // namespace hr

class ChallengeUI : public SettingUI {
public:
    static inline ChallengeUI *Instance = nullptr;

    // Seconds of the window's timed steps.
    static constexpr float kRevealDelaySeconds = 0.5f; // from LoadData to the first reveal
    static constexpr float kRevealGapSeconds = 0.7f;   // between two reveals
    static constexpr float kFillSeconds = 0.5f;        // the bar's move to a milestone
    static constexpr float kMarkDelaySeconds = 0.5f;   // from a milestone's effect to its marks
    static constexpr float kGrantGapSeconds = 0.75f;   // between two milestones' icons

    // One currency amount of a reward.
    struct Earn {
        Currency type = Currency::NONE;
        int amount = 0;
        friend bool operator==(const Earn &, const Earn &) = default;
    };

    // --- parts of the template (borrowed)
    hr::Text *lbDescription = nullptr;
    hr::Text *lbSongName = nullptr;
    std::array<hr::Text *, 3> lbScores{};
    std::array<hr::Text *, 3> lbEarnValues{};
    std::array<hr::Image *, 3> sprPoints{};
    std::array<hr::Image *, 3> sprEarnStatus{};
    std::array<hr::Animator *, 3> aniEarnStatus{};
    std::array<hr::Node *, 3> objEarn{};
    std::array<hr::Node *, 3> objDone{};
    hr::Image *sprFill = nullptr;
    hr::Button *btnStartNow = nullptr;
    hr::Button *btnClaim = nullptr;
    hr::Button *btnDoubleRewards = nullptr;
    hr::Button *btnCloseSub = nullptr;
    hr::Node *objAds = nullptr;
    hr::Node *objNoAds = nullptr;

    Song currSong;
    int cap1 = 0, cap2 = 0, cap3 = 0;
    bool isWaitAdsUnlock = false;
    // The first two lines of the last doubled claim.
    Currency earnType1 = Currency::NONE;
    int earnValue1 = 0;
    Currency earnType2 = Currency::NONE;
    int earnValue2 = 0;
    bool isNeedActiveEffectWhenClose = false;
    // How often the two advert completions were asked (by this window's adverts or the advert
    // flow), whether or not they granted anything.
    int unlockLevelDoneCalls = 0;
    int doubleRewardsAdsDoneCalls = 0;

    ChallengeUI();
    ~ChallengeUI() override;

    // Binds the parts and the buttons once, sets the window up and keeps its own image out of
    // the fade.
    void Awake() override;

    // Opens the window for GSetting::CurrentChallenge; nothing when its song is not in the
    // catalogue.
    void Init();
    // Shows the record's state, and reveals the reached milestones not yet claimed.
    void LoadData();
    // Records the milestones a run of the challenge song reached; the run's song is the
    // selected path. Nothing for another song or without a challenge.
    void CheckChallenge(int score, bool isResult);
    // The advert that unlocks the challenge's song has paid: unlock and play it.
    void OnUnlockLevelDone();
    // The advert that doubles the claim has paid. Granted only while the window is open and
    // something is claimable.
    void OnDoubleRewardsAdsDone();
    // Credits GOLD, DIAMOND or LIVE (any other currency: nothing).
    static void SetEarn(Currency currency, int amount);

    void BtnStartNow_Click();
    void BtnClaim_Click();
    void BtnDoubleRewards_Click();
    void BtnCloseSub_Click();

    // Target and milestones of a song's challenge at `scoreStep`: {target / 3, 2 x that, target}.
    [[nodiscard]] static std::array<int, 3> Milestones(const Song &song, int scoreStep);
    // Milestones a score reaches, 0 to 3. A target of 0 or less is reached by no score: it would
    // complete the challenge by itself.
    [[nodiscard]] static int Stage(int score, const std::array<int, 3> &milestones);
    // The milestones' rewards from the remote values: gold for the first two, then the one or
    // two amounts of the third, each times `multiplier`. A value that does not read (or is below
    // 0) gives its built-in default, logged.
    [[nodiscard]] static int Reward1();
    [[nodiscard]] static int Reward2();
    [[nodiscard]] static std::vector<Earn> Reward3(int multiplier);
    // The lines of a doubled claim of milestones `fromEarn` + 1 to `cap`: one line per currency
    // in the order met, so three currencies give three lines and nothing is lost.
    [[nodiscard]] static std::vector<Earn> DoubledLines(int fromEarn, int cap);

private:
    void ResetView();
    void ShowMilestone(int k, bool claimed);
    void SetDescription(const std::string &key);
    [[nodiscard]] static bool HomeUp();
    hr::Routine _Reveal(int earn, int cap);
    hr::Routine _ShowGrants(int fromEarn, int cap);
    hr::Routine _CloseAfter(float seconds);
    void UnSong(bool completed, const std::string &advertiser);
    void x2ch(bool completed, const std::string &advertiser);

    struct State {
        bool bound = false;
        hr::RoutineHandle reveal;
        hr::RoutineHandle grants;
        hr::RoutineHandle timedClose;
    } state_;
};
