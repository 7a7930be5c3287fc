#pragma once
// The home screen's controller. Its Instance exists exactly while the home scene is up, which is
// how other classes tell the home scene from the run. What exists yet: its first frame (the
// cover lifted, the header refreshed, the rate and update prompts), the start of a song (which
// spends a life when the play asks for one), the return to the home panel, and a Play button
// that starts the first song. The screen itself comes with the home screen.
//
// Template: "HomePanel" (with "BtnPlay"), "ShopPanel" and "SettingPanel", the panels that can be
// in front.

#include "platform/engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Button;
}

class HomeController : public hr::Component {
public:
    static HomeController *Instance;
    // Seconds of a panel's slide.
    static constexpr float kPanelMoveSeconds = 0.3f;

    int loadChallengeCalls = 0;
    // The panel in front, and the home panel.
    hr::Node *currentCenter = nullptr;
    hr::Node *homeTrans = nullptr;
    hr::Node *shopTrans = nullptr;
    hr::Node *settingTrans = nullptr;
    hr::Button *btnPlay = nullptr;
    std::vector<bool> loadSongCalls; // isFirst of each LoadSong

    HomeController();
    ~HomeController() override;

    void Awake() override;
    // The home screen's first frame.
    void Start() override;

    void LoadChallenge();
    // Rebuilds the home song list (recorded until the home screen is built).
    void LoadSong(bool isFirst) { loadSongCalls.push_back(isFirst); }
    // Plays the catalogue song `songPath`. With `isWasteLive` the play costs one life: a player
    // with none (not VIP, lives not infinite) is sent to the premium shop on lives instead. A
    // play without `isWasteLive` (a free play) spends none. Nothing happens while a scene change
    // is under way, so a second tap spends nothing.
    void PlaySong(std::string_view songPath, bool isWasteLive);
    // Slides the panel in front back to its side and the home panel to the front.
    void BtnHome_Click();
    // The Play button: the first song.
    void BtnPlay_Click();
    // The remote LastVersion is a version (major.minor[.build[.revision]]) above the
    // application's own.
    [[nodiscard]] static bool IsNewVersion();
};
