#pragma once
// The script player of `--script FILE`: plays a text script, one command a line, on the game
// through the same touch path as a finger (UiDriver: the topmost target under the point wins).
// It never calls a button's click or a screen's method, so a script can press only what a
// player could press.
//
//     # first launch: the tutorial card, one run, the results, home
//     wait-until Tutorial/btnGo visible 10
//     tap Tutorial/btnGo
//     autoplay on
//     wait-scene 1.Home 300
//
// Times are game seconds, on frames of 1/60 s. Points are canvas units (1920 tall, origin bottom
// left, y up). A `#` that starts a word starts a comment, except inside the text of
// `expect-text` and `expect-pref`, which run to the end of the line. Every command is checked
// when the script is read, so a typo fails before the game starts.
//
// The first failed command ends the play with its line, the command and what was found instead.

#include "platform/engine/Ref.h"
#include "platform/engine/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Engine;
class Preferences;
}

class Autoplay;

// What a script plays on: a game that can be stepped, relaunched and photographed.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual hr::Engine &engine() = 0;
    // One frame of 1/60 s; false when the program must stop at once (the window was closed).
    virtual bool StepFrame() = 0;
    // The game quits as its Exit does and starts again on the same data folder.
    // Fails when the game cannot start again (no window opens); the script then ends.
    virtual hr::Status Relaunch() = 0;
    // Writes the last frame drawn; headless: logs that nothing is drawn and goes on.
    virtual hr::Status Screenshot(const std::string &path) = 0;
};

struct ScriptCommand {
    int line = 0;
    std::string text;               // the command as written, without its comment
    std::vector<std::string> words; // the command's name and its arguments
    std::string rest;               // expect-text, expect-pref: everything after the key word
};

class ScriptPlayer {
public:
    // Seconds a tap waits for its node to be visible, still and on top.
    static constexpr double kTapWaitSeconds = 2.0;

    // Reads a script; `name` is how errors name it. Fails on the first line that is not a
    // command with its arguments.
    [[nodiscard]] static hr::Result<ScriptPlayer> Parse(std::string_view text, std::string name);
    [[nodiscard]] static hr::Result<ScriptPlayer> Load(const std::string &path);

    // "KEY=VALUE" of `--pref`: fails unless there is a key before the first "=".
    [[nodiscard]] static hr::Status CheckPreference(std::string_view keyEqualsValue);
    // Stores "KEY=VALUE": a whole number as an integer, another number (with a point or an
    // exponent) as a float, anything else as text.
    static void StorePreference(hr::Preferences &prefs, std::string_view keyEqualsValue);

    // Plays every command on `host`. Fails on the first command that fails, and when the game
    // quits before the last command (the last one may quit it: a tap on Exit).
    hr::Status Play(ScriptHost &host);
    // One line: the script, its commands, frames and game seconds played.
    [[nodiscard]] std::string Summary() const;

    const std::vector<ScriptCommand> &Commands() const { return commands_; }

private:
    hr::Status Run(const ScriptCommand &command);
    // One frame; false once the game has quit (or the host stopped).
    bool Step();
    // Steps until `done` holds, at most `seconds`; false on time-out or quit.
    template <class Done> bool StepUntil(double seconds, Done done);
    void SetAutoplay(bool on);
    [[nodiscard]] hr::Status Failed(const ScriptCommand &command, const std::string &found) const;

    std::string name_;
    std::vector<ScriptCommand> commands_;
    ScriptHost *host_ = nullptr;
    hr::Ref<Autoplay> autoplay_; // the scripted finger of `autoplay on`
    bool autoplayOn_ = false;
    bool quit_ = false;
    long frames_ = 0;
    int relaunches_ = 0;
};
