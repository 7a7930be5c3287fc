#pragma once
// The music-event popup "NoteEventUI": the notes collected (counter NOTE_EVENT) against the
// event's three steps (remote NoteEvent), the progress bar, the claim of the steps reached and
// the prize song of the third step.
//
// The NoteEvent value is read and checked whole when the popup opens; a value that does not read
// leaves the popup closed (logged). A claim stores the steps claimed (NOTE_EVENT_EARN) in the same
// step as its credits, before any popup or sequence can interrupt it: no step is paid twice and
// none is lost. An event whose end has passed is ended when the home screen starts or the popup
// opens (EndEventIfOver); a popup already open still finishes its claim.
//
// Template ("Prefabs/Popup/NoteEventUI", FADEIN): "Window" with "Progress" ("Fill", "SongName",
// "SongName1", "SongAuthor", "Step/1".."3" each holding "Notes", "Gift" (with "Border",
// "Highlight", "Finish", "Box") and "Pin"), "Congratulations", "Description" (a LocalizedText),
// "Status", "RemainTime/Time", "BtnClaim", "BtnDoubleRewards" and "0.BtnClose".

#include "platform/engine/Result.h"
#include "shell/PopupUI.h"
#include "shop/Currency.h"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace hr {
class Text;
}

class NoteEventUI : public PopupUI {
public:
    // The open event popup; empty once it is destroyed.
    static inline NoteEventUI *instance = nullptr;

    // The bar's factor and second mark, written 0.33 and 0.66 (not thirds).
    static constexpr float kStepShare = 0.33f;
    static constexpr float kSecondMark = 0.66f;
    static constexpr float kFillSeconds = 0.5f;

    // One reward of a step: the kind and, for SONG, the song's path, else the whole amount.
    struct StepReward {
        Currency kind = Currency::NONE;
        std::string value;
    };
    struct Step {
        int count = 0; // notes needed, as a total of NOTE_EVENT
        std::vector<StepReward> earn;
    };
    using Steps = std::array<Step, 3>;

    // --- parts of the template (borrowed)
    hr::Image *sprFill = nullptr;
    hr::Node *objCongratulation = nullptr;
    hr::Node *objDescription = nullptr;
    hr::Button *btnClaim = nullptr;
    hr::Button *btnDoubleRewards = nullptr;
    hr::Button *btnCloseSub = nullptr;
    hr::Text *lbStatus = nullptr;
    std::array<hr::Node *, 3> rewards{};
    hr::Text *txtRemainTime = nullptr;
    hr::Text *txtSongName = nullptr;
    hr::Text *txtSongName1 = nullptr;
    hr::Text *txtSongAuthor = nullptr;

    std::array<int, 3> notes{};
    Steps data;
    int currNote = 0;
    int lastEarn = 0;
    int currEarn = 0;
    float earnPercent = 0;
    glm::vec4 activeColor{1.0f};
    glm::vec4 deactiveColor{1.0f};
    glm::vec3 targetPos{0.0f};
    bool isEarn = false;
    // How often OnAdsDone was asked, whether or not it granted anything.
    int adsDoneCalls = 0;

    // The popup takes the class-wide instance when made, and again when it opens, if none is held.
    NoteEventUI();
    ~NoteEventUI() override;

    // Opens the popup; called by the popup factory once it has made it.
    void Init();
    void BtnClaim_Click();
    // Closes the popup; in the game scene it also goes back to the home scene.
    void BtnCloseSub_Click();
    // Grants one reward entry; `sourcePos` is where its icon flies from (icon layer).
    void Reward(Currency kind, const std::string &value, glm::vec3 sourcePos);
    // The grant of a doubled claim: the steps reached, as the claim grants them, while this
    // popup is open, something is reached and unclaimed, and no claim has run in it.
    void OnAdsDone();

    // Reads a NoteEvent text whole: three steps, each with a "count" of 0 or more and an "earn"
    // list whose entries name a Currency member and hold a path text (SONG) or an amount of 0 or
    // more. Anything else is an error naming what failed.
    [[nodiscard]] static hr::Result<Steps> ReadSteps(const std::string &text);
    // Steps reached (0 to 3) and the bar's fill for `n` notes and the three counts.
    [[nodiscard]] static int StepsReached(const std::array<int, 3> &counts, int n, float &fill);
    // The label of the time left: whole days (never below 0) and "DaysLeft" from two days on,
    // "DayLeft" below.
    [[nodiscard]] static std::string RemainText(double secondsLeft);
    // Ends a running event whose end time has passed: not running, both counters 0 (logged).
    static void EndEventIfOver();

private:
    void GrantSteps(bool claimed);
    void SetClaimColor(const glm::vec4 &color);
    void ShowPrizeLabels();
    hr::Routine _Open();
    hr::Routine _FillBar(float start, float end, float duration);
};
