#pragma once
// The content-source switch: which song list the game plays from, the song catalogue or the
// content team's service (content-team mode, GSetting::IsUseContentTool). The settings panel and
// the credits popup count their own taps and both hand the sixth to this one switch, which lives
// for the whole application (the launch's services hold it), so an answer that comes after the
// screen that asked for it is gone finds its owner alive.
//
// States: catalogue mode; waiting for the content list (overlay shown, a 60 s time-out running);
// content-team mode. Switching in catalogue mode asks for the list (again while a wait runs: the
// new request replaces the old); switching in content-team mode goes back to the catalogue at
// once.
//
// Rules:
// - Only the answer to the latest request, while its wait runs, is applied: an answer after the
//   time-out or to a replaced request is dropped (logged), so a player told that the load failed
//   never sees the mode change behind the notice.
// - A failed answer ends the wait at once: the overlay goes and the time-out notice shows.
// - Every listed song's file name is checked to be a plain file name; a song without one is left
//   out.
// - Going back reads the catalogue through its own guarded loader (SongItemData::LoadData), which
//   falls back to the built-in catalogue when "songconfig.csv" is missing or does not read.
// - The tap switch works only in builds whose build setting allows it (on in development builds,
//   off in release builds). The content service's game key is a build setting and never logged.

#include "songs/catalogue/Song.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct PelInfoWithContentResult;

class ContentSourceSwitch {
public:
    static ContentSourceSwitch *Instance;

    static constexpr float kTimeoutSeconds = 60.0f;
    static constexpr std::string_view kTimeoutText =
        "Out of time! Load content from server fail please restart application to try again!";
    // Taps of a screen's hidden target that switch: the sixth.
    static constexpr int kSwitchTaps = 6;

    // Whether this build lets the hidden taps switch (the build setting's value). A test may
    // turn it off on the live switch to stand for a release build.
    bool allowed;

    ContentSourceSwitch();
    ~ContentSourceSwitch();
    ContentSourceSwitch(const ContentSourceSwitch &) = delete;
    ContentSourceSwitch &operator=(const ContentSourceSwitch &) = delete;

    // The build setting of the tap switch.
    [[nodiscard]] static bool BuildAllowsSwitch();
    // Gives the content-tool library the game key and its order, once per application run.
    static void InitContentTool();
    // The catalogue songs of a successful content list: Level = position in the list, Path = the
    // audio address's file name, Name = Path without ".mp3" and with blanks for "_", theme 3,
    // priced at one advert. Songs whose file name is not plain are left out (logged).
    [[nodiscard]] static std::vector<Song> ToSongs(const PelInfoWithContentResult &result);

    // One switch of the mode (see the states above). Nothing in a build that does not allow it.
    void SwitchContentMode();

    // A tap on a screen's hidden switch, counted in that screen's `count`: the sixth switches
    // the live switch (in a build that allows it), returns the home screen to its home panel and
    // starts the count again.
    static void TapSwitch(int32_t &count);
    // A tap on a screen's hidden tap counter, the switch's neighbour: it only logs the count,
    // which starts again after its sixth tap.
    static void TapCounter(int32_t &count);
    // Counts the time-out of a wait; called once a frame with the frame time in seconds.
    void Update(float deltaTime);

    [[nodiscard]] bool isContentTimerCount() const { return waiting_; }
    [[nodiscard]] float contentTimer() const { return timer_; }

private:
    void LoadContent();
    void OnContentLoaded(uint64_t request, const PelInfoWithContentResult &result);
    void SwitchBackToCatalogue();
    void EndWait();

    bool waiting_ = false;
    float timer_ = 0;      // seconds since the request of the wait
    uint64_t request_ = 0; // the request whose answer is awaited
    // Answers hold a weak handle: an answer after the switch is gone does nothing.
    std::shared_ptr<ContentSourceSwitch *> self_;
};
