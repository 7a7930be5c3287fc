#pragma once
// The home screen's controller. Its Instance exists exactly while the home scene is up, which is
// how other classes tell the home scene from the run. What exists yet: the calls the player data
// makes (recorded) and the start of a song, which spends a life when the play asks for one.
// The screen itself comes with the home screen.

#include "platform/engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

class HomeController : public hr::Component {
public:
    static HomeController *Instance;

    int loadChallengeCalls = 0;
    std::vector<bool> loadSongCalls; // isFirst of each LoadSong

    HomeController();
    ~HomeController() override;

    void LoadChallenge();
    // Rebuilds the home song list (recorded until the home screen is built).
    void LoadSong(bool isFirst) { loadSongCalls.push_back(isFirst); }
    // Plays the catalogue song `songPath`. With `isWasteLive` the play costs one life: a player
    // with none (not VIP, lives not infinite) is sent to the premium shop on lives instead. A
    // play without `isWasteLive` (a free play) spends none.
    void PlaySong(std::string_view songPath, bool isWasteLive);
};
