#pragma once
// The achievement notice: a panel that slides up from the bottom of the screen for one reached
// achievement (its name, reward and a claim button), or with only its title for several. It
// stays 3 s, then slides out and destroys itself; while notices are held back (a run is being
// prepared or played) it slides out at once.
//
// Rules:
// - While a notice lives, AchievementData::isShowing is set; it is cleared once, when the notice
//   goes (however it goes), so the next queued notice may come.
// - The claim of one achievement grants it at once (AchievementClaim: once, whichever of the
//   notice and the window's row is pressed first). The claim of several opens the achievement
//   window; where there is none (the game scene) it only hides the notice, and the achievements
//   wait in the window of the home screen.
// - BALL and ROAD rewards show their picture without an amount.
//
// Template "Prefabs/Popup/AchievementNotice": a full-screen node holding "Window" (the panel)
// with "Title", "Name", "Status", "EarnType" and "BtnClaim".

#include "platform/engine/Component.h"
#include "progression/Achievement.h"

#include <optional>

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class AchievementNotice : public hr::Component {
public:
    static inline AchievementNotice *Instance = nullptr;
    static constexpr float kHiddenY = -200.0f;
    static constexpr float kShownY = 138.0f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kShowSeconds = 3.0f;

    int initCalls = 0;
    std::optional<Achievement> itemInfor; // none: the notice for several achievements
    hr::Node *window = nullptr;
    hr::Text *lbTitle = nullptr;
    hr::Text *lbName = nullptr;
    hr::Text *lbStatus = nullptr;
    hr::Image *sprEarnType = nullptr;
    hr::Button *btnClaim = nullptr;
    bool isDestroying = false;

    AchievementNotice();
    ~AchievementNotice() override;

    void Init();
    void BtnClaim_Click();
    // Held back: slides out at once.
    void Update(float deltaTime) override;

    hr::Routine _Show(float timer);
    hr::Routine _Hide(float delay, float timer);

private:
    void SetOffset(float y);
    // The notice has gone: the counter store may show the next one.
    void Release();
    bool released_ = false;
};
