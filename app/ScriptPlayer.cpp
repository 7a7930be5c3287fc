/*
 * Reads a text script into commands and plays them one by one against a ScriptHost. Parse checks
 * every line against a table of forms, so a misspelt command or a bad number fails before the game
 * is touched, and Run can use words and numbers without testing them again. All game time passes
 * through Step, which counts frames and notes when the game quits; waits, taps and drags are built
 * on it. Play stops at the first command that fails and returns its error with the script's name
 * and line.
 */
#include "app/ScriptPlayer.h"

#include "app/Autoplay.h"
#include "core/StoredValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/services/MusicSource.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "shell/UISupport.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The longest time a script may name: a day of game time.
constexpr double kMaxSeconds = 24.0 * 60 * 60;

// Rounds up to whole frames, with a little slack so that rounding errors add none: 0.5 s is 30
// frames even if the division gives a hair more, while 0.51 s (30.6) is 31. The longest allowed
// time is 5,184,000 frames, well inside an int.
int FramesOf(double seconds) { return static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4)); }

// The whole word must be a finite number: "1.5" passes, while "1.5s", "inf" and an empty word do
// not.
std::optional<double> Number(const std::string &word) {
    double value = 0;
    const char *end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The words of a line up to its comment; `restAfter` words in, the rest of the line as it stands.
std::vector<std::string> SplitWords(std::string_view line, size_t restAfter, std::string *rest) {
    std::vector<std::string> words;
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        // Tested before the comment mark, so the text of an expectation may begin with '#' or
        // contain it. With restAfter 2, "expect-text A/B Song #1" gives the words "expect-text"
        // and "A/B" and the rest "Song #1".
        if (rest && words.size() == restAfter) {
            size_t end = line.size();
            while (end > i && blank(line[end - 1]))
                --end;
            *rest = std::string(line.substr(i, end - i));
            break;
        }
        // Only a '#' at the start of a word opens a comment; in "a#b" it is part of the word.
        if (line[i] == '#')
            break;
        size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// What a command takes: the number of words after its name, and which of them are numbers.
struct Form {
    std::string_view name;
    // Must equal the length of `numbers`, which CheckForm indexes up to this count.
    size_t arguments;
    std::string_view numbers; // 'n' a number of seconds or units, '-' a word
    std::string_view usage;
};

// A command with several forms has one row for each. They are told apart by word count: "tap 540
// 600" has two arguments and so is checked as a point, "tap HUD/btnGo" as a path.
constexpr Form kForms[] = {
    {"tap", 1, "-", "tap PATH | tap X Y"},
    {"tap", 2, "nn", "tap PATH | tap X Y"},
    {"drag", 4, "-nnn", "drag PATH DX DY SECONDS | drag X1 Y1 X2 Y2 SECONDS"},
    {"drag", 5, "nnnnn", "drag PATH DX DY SECONDS | drag X1 Y1 X2 Y2 SECONDS"},
    {"hold", 3, "nnn", "hold X Y SECONDS"},
    {"key", 1, "-", "key back"},
    {"wait", 1, "n", "wait SECONDS"},
    {"wait-until", 3, "--n", "wait-until PATH visible|hidden TIMEOUT"},
    {"wait-scene", 2, "-n", "wait-scene NAME TIMEOUT"},
    {"wait-song", 2, "nn", "wait-song SECONDS TIMEOUT"},
    {"expect", 2, "--", "expect PATH visible|hidden|missing"},
    {"expect-text", 2, "--", "expect-text PATH TEXT"},
    {"expect-pref", 2, "--", "expect-pref KEY VALUE"},
    {"expect-scene", 1, "-", "expect-scene NAME"},
    {"autoplay", 1, "-", "autoplay on|off"},
    {"relaunch", 0, "", "relaunch"},
    {"screenshot", 1, "-", "screenshot FILE"},
};

// Empty when the words make a command; else what is wrong with them.
std::string CheckForm(const std::vector<std::string> &words) {
    const std::string &name = words.front();
    const Form *usage = nullptr;
    for (const Form &form : kForms) {
        if (form.name != name)
            continue;
        // Kept even when the row does not fit, so the error after the loop can show the usage;
        // still null there means that the name itself is unknown.
        usage = &form;
        if (words.size() - 1 != form.arguments)
            continue;
        bool numbers = true;
        for (size_t i = 0; i < form.arguments; ++i)
            if (form.numbers[i] == 'n' && !Number(words[i + 1]))
                numbers = false;
        if (!numbers)
            continue;
        // Times are not negative, and a day at most.
        const std::string_view last = form.numbers.empty() ? "" : form.numbers.substr(form.numbers.size() - 1);
        // The last number of a form is its time, except for "tap X Y", where it is a coordinate
        // and may be anything. The dereferences hold because the loop above has already parsed
        // these words.
        if (last == "n" && name != "tap" && (*Number(words.back()) < 0 || *Number(words.back()) > kMaxSeconds))
            return fmt::format("a time of 0 to {} seconds was expected, not '{}'", kMaxSeconds, words.back());
        if (name == "wait-song" && *Number(words[1]) < 0)
            return fmt::format("a song time of 0 seconds or more was expected, not '{}'", words[1]);
        auto oneOf = [&](const std::string &word, std::initializer_list<std::string_view> choices) {
            for (std::string_view c : choices)
                if (word == c)
                    return true;
            return false;
        };
        // In "wait-until" the choice stands before the timeout; elsewhere it is the last word.
        const std::string &choice = name == "wait-until" || name == "expect" ? words[2] : words.back();
        if ((name == "wait-until" && !oneOf(choice, {"visible", "hidden"})) ||
            (name == "expect" && !oneOf(choice, {"visible", "hidden", "missing"})) ||
            (name == "autoplay" && !oneOf(choice, {"on", "off"})) || (name == "key" && choice != "back"))
            return fmt::format("'{}' is not one of the choices: {}", choice, form.usage);
        return {};
    }
    if (!usage)
        return fmt::format("'{}' is not a command", name);
    return fmt::format("expected {}", usage->usage);
}

// The written form of a stored preference: a whole number, a float as it reads back, or the text.
std::optional<std::string> WrittenPreference(const hr::Preferences &prefs, std::string_view key) {
    if (!prefs.HasKey(key))
        return std::nullopt;
    // The whole number is tried before the float and the text is what remains, so a stored 5 is
    // written "5".
    if (!StoredValue::HoldsOtherType<int>(prefs, key))
        return fmt::format("{}", prefs.GetInt(key));
    if (!StoredValue::HoldsOtherType<float>(prefs, key))
        return fmt::format("{}", prefs.GetFloat(key));
    return prefs.GetString(key);
}

// A driver error without the driver's own prefix: the script's line already says what was done.
std::string Found(const std::string &message) {
    // Cuts up to the first ": ", so "UiDriver::Tap: covered" becomes "covered"; other messages
    // pass unchanged.
    if (message.rfind("UiDriver::", 0) == 0)
        if (size_t colon = message.find(": "); colon != std::string::npos)
            return message.substr(colon + 2);
    return message;
}

} // namespace

hr::Result<ScriptPlayer> ScriptPlayer::Parse(std::string_view text, std::string name) {
    ScriptPlayer player;
    player.name_ = std::move(name);
    std::istringstream in{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the number in an error is the line an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // getline removes only the line feed; a script with Windows line ends would otherwise keep
        // a '\r' in its last word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ScriptCommand command;
        command.line = number;
        // This first split only finds the command's name, which decides whether the second one
        // must keep the tail of the line as raw text.
        std::vector<std::string> head = SplitWords(line, 0, nullptr);
        if (head.empty())
            continue;
        const bool withText = head[0] == "expect-text" || head[0] == "expect-pref";
        command.words = SplitWords(line, 2, withText ? &command.rest : nullptr);
        // With no text after the path or key nothing is added, and the form check then reports the
        // usage.
        if (withText && command.words.size() == 2 && !command.rest.empty())
            command.words.push_back(command.rest); // so the form check counts it
        if (std::string wrong = CheckForm(command.words); !wrong.empty())
            return hr::MakeError("{}:{}: {}: {}", player.name_, number, line, wrong);
        for (const std::string &word : command.words)
            command.text += (command.text.empty() ? "" : " ") + word;
        // Taken off again once `text` is built: Run reads it from `rest`, and `words` keeps just
        // the name and the path or key.
        if (withText)
            command.words.pop_back();
        player.commands_.push_back(std::move(command));
    }
    return player;
}

hr::Result<ScriptPlayer> ScriptPlayer::Load(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return hr::MakeError("'{}': cannot be read: {}", path, std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

hr::Status ScriptPlayer::CheckPreference(std::string_view keyEqualsValue) {
    // Splits at the first '=', so a value may contain more of them or be empty; the key may not be
    // empty.
    const size_t equals = keyEqualsValue.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return hr::MakeError("'{}' is not KEY=VALUE", keyEqualsValue);
    return {};
}

void ScriptPlayer::StorePreference(hr::Preferences &prefs, std::string_view keyEqualsValue) {
    const size_t equals = keyEqualsValue.find('=');
    // The same test as CheckPreference, which can report the mistake; here a malformed entry is
    // dropped silently.
    if (equals == std::string_view::npos || equals == 0)
        return;
    const std::string_view key = keyEqualsValue.substr(0, equals);
    const std::string value(keyEqualsValue.substr(equals + 1));
    int whole = 0;
    const char *end = value.data() + value.size();
    // The type follows from the spelling: "5" is stored as an int, "0.5" as a float, "12ab" and an
    // empty value as strings. A whole number too large for an int, such as 3000000000, falls
    // through to the float.
    if (auto [ptr, ec] = std::from_chars(value.data(), end, whole); !value.empty() && ec == std::errc() && ptr == end)
        prefs.SetInt(key, whole);
    else if (std::optional<double> number = Number(value))
        prefs.SetFloat(key, static_cast<float>(*number));
    else
        prefs.SetString(key, value);
    hr::Log::Info("--pref: '{}' stored before the launch", key);
}

hr::Status ScriptPlayer::Failed(const ScriptCommand &command, const std::string &found) const {
    return hr::MakeError("{}:{}: {}: {}", name_, command.line, command.text, found);
}

// Plays one frame and returns whether the game goes on. The frame in which it quits still counts;
// after that no further frame is stepped.
bool ScriptPlayer::Step() {
    if (quit_)
        return false;
    if (!host_->StepFrame() || host_->engine().QuitRequested())
        quit_ = true;
    ++frames_;
    return !quit_;
}

// Tests `done` before the first frame and again after each one, so a timeout of 0 still tests once
// and 0.5 s tests up to 31 times over 30 frames. False means either that time ran out or that the
// game quit; callers tell the two apart by quit_.
template <class Done> bool ScriptPlayer::StepUntil(double seconds, Done done) {
    const int frames = FramesOf(seconds);
    for (int i = 0;; ++i) {
        if (done())
            return true;
        if (i >= frames || !Step())
            return false;
    }
}

void ScriptPlayer::SetAutoplay(bool on) {
    // Asking for the state it is already in starts no second player and stops nothing.
    if (on && !autoplay_) {
        Autoplay &player = Autoplay::Start(host_->engine());
        // The script taps the buttons itself; left on, the player would also tap them and quit the
        // engine at the results.
        player.drivesScreens = false;
        autoplay_ = &player;
    } else if (!on && autoplay_) {
        autoplay_->LiftFinger();
        autoplay_->node().Destroy();
        autoplay_ = nullptr;
    }
    // Remembered apart from the pointer, because a relaunch loses the player but should bring it
    // back.
    autoplayOn_ = on;
}

hr::Status ScriptPlayer::Play(ScriptHost &host) {
    host_ = &host;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const ScriptCommand &command = commands_[i];
        if (quit_)
            return Failed(command, "the game had quit before this command");
        if (hr::Status done = Run(command); !done)
            return done;
        // The game may quit in the last command (a tap on Exit), not before it.
        if (quit_ && i + 1 < commands_.size())
            return Failed(command, "the game quit");
    }
    host_ = nullptr;
    return {};
}

hr::Status ScriptPlayer::Run(const ScriptCommand &c) {
    hr::Engine &engine = host_->engine();
    // The driver steps frames through this callback, so those spent inside a tap or drag are
    // counted and a quit during them is noticed. Both `engine` and `ui` belong to the current
    // launch: after host_->Relaunch() they must not be used.
    hr::UiDriver ui(engine, [this] { Step(); });
    const std::string &name = c.words[0];
    auto arg = [&](size_t i) { return c.words[i]; };
    // Parse has checked that the words marked 'n' in the form are numbers, so the dereference
    // holds.
    auto num = [&](size_t i) { return static_cast<float>(*Number(c.words[i])); };
    auto point = [&](size_t i) { return hr::UiDriver::CanvasToScreen({num(i), num(i + 1)}); };
    auto status = [&](const hr::Status &s) { return s ? hr::Status{} : Failed(c, Found(s.ErrorMessage())); };
    // visible / hidden as the driver sees them; an ambiguous path is a failure of its own.
    std::string ambiguity;
    // A missing node simply counts as not visible. Any other lookup error is kept in `ambiguity`,
    // since the false returned here would otherwise pass for "hidden".
    auto visible = [&](const std::string &path) {
        hr::Result<hr::Node *> node = ui.Locate(path);
        if (!node && node.ErrorMessage() != "no such node")
            ambiguity = node.ErrorMessage();
        return node && ui.IsVisible((*node)->Path());
    };

    // The word count, name included, picks the form: 2 is a tap on a path, 3 a tap on a point. The
    // drags below differ in the same way, 5 words against 6.
    if (name == "tap" && c.words.size() == 2)
        return status(ui.Tap(arg(1), FramesOf(kTapWaitSeconds)));
    if (name == "tap")
        return status(ui.TapAt(point(1)));
    if (name == "drag" && c.words.size() == 5)
        return status(ui.Drag(arg(1), hr::UiDriver::CanvasToScreen({num(2), num(3)}), FramesOf(num(4))));
    if (name == "drag")
        return status(ui.DragBetween(point(1), point(3), FramesOf(num(5))));
    if (name == "hold")
        return status(ui.Hold(point(1), FramesOf(num(3))));
    if (name == "key") {
        engine.GetInput().PressBack();
        // One frame, so the game handles the key before the next command looks at it.
        Step();
        return {};
    }
    if (name == "wait") {
        // The condition is never true, so the full time passes unless the game quits, which counts
        // as a failure here.
        StepUntil(num(1), [] { return false; });
        return quit_ ? Failed(c, "the game quit") : hr::Status{};
    }
    if (name == "wait-until") {
        const bool wanted = arg(2) == "visible";
        // visible() must be called before `ambiguity` is read, as the call fills it. Without the
        // second test, an ambiguous path would satisfy a wait for "hidden" at once.
        if (StepUntil(num(3), [&] { return visible(arg(1)) == wanted && ambiguity.empty(); }))
            return {};
        if (!ambiguity.empty())
            return Failed(c, ambiguity);
        return Failed(c, quit_ ? "the game quit" : fmt::format("still {} after {} s", wanted ? "hidden" : "visible", arg(3)));
    }
    if (name == "wait-scene") {
        // The name alone is not enough: the change must be over and its cover gone, so that the
        // next command finds the scene open to taps.
        auto there = [&] {
            return engine.CurrentSceneName() == arg(1) && !UISupport::IsChangingScene() && !UISupport::IsCoverShown();
        };
        if (StepUntil(num(2), there))
            return {};
        return Failed(c, quit_ ? "the game quit"
                               : fmt::format("after {} s the scene is '{}'{}", arg(2), engine.CurrentSceneName(),
                                             UISupport::IsCoverShown() ? " under a scene-change cover" : ""));
    }
    if (name == "wait-song") {
        auto position = [] {
            const hr::MusicSource *music = hr::Services::Get().music;
            // Without a music service the position is 0, so only a wait for second 0 succeeds.
            return music ? music->PositionSeconds() : 0.0;
        };
        if (StepUntil(num(2), [&] { return position() >= num(1); }))
            return {};
        return Failed(c, quit_ ? "the game quit"
                               : fmt::format("after {} s the song stands at {:.2f} s", arg(2), position()));
    }
    if (name == "expect") {
        const std::string &want = arg(2);
        // Asked separately, because "hidden" also holds for a node that does not exist.
        if (want == "missing")
            return ui.IsMissing(arg(1)) ? hr::Status{} : Failed(c, "a node has that full path");
        const bool seen = visible(arg(1));
        if (!ambiguity.empty())
            return Failed(c, ambiguity);
        if (seen == (want == "visible"))
            return {};
        if (seen)
            return Failed(c, "visible");
        hr::Result<glm::vec2> target = ui.TapTarget(arg(1)); // says why it is not visible
        return Failed(c, Found(target.ErrorMessage()));
    }
    if (name == "expect-text") {
        hr::Result<hr::Node *> node = ui.Locate(arg(1));
        if (!node)
            return Failed(c, node.ErrorMessage() == "no such node" ? "missing" : node.ErrorMessage());
        // The node's own text comes first, then one below it, so a script can name a button and
        // check its label.
        const hr::Text *text = (*node)->GetComponent<hr::Text>();
        if (!text)
            text = (*node)->GetComponentInChildren<hr::Text>();
        if (!text)
            return Failed(c, fmt::format("'{}' shows no text", (*node)->Path()));
        if (text->text == c.rest)
            return {};
        return Failed(c, fmt::format("'{}' shows '{}'", text->node().Path(), text->text));
    }
    if (name == "expect-pref") {
        hr::Preferences *prefs = hr::Services::Get().preferences;
        std::optional<std::string> stored = prefs ? WrittenPreference(*prefs, arg(1)) : std::nullopt;
        if (!stored)
            return Failed(c, "no such preference is stored");
        // Compares written forms, not values: a stored int 5 matches "5" but not "5.0".
        if (*stored == c.rest)
            return {};
        return Failed(c, fmt::format("stored '{}'", *stored));
    }
    if (name == "expect-scene")
        return engine.CurrentSceneName() == arg(1) ? hr::Status{}
                                                   : Failed(c, fmt::format("the scene is '{}'", engine.CurrentSceneName()));
    if (name == "autoplay") {
        SetAutoplay(arg(1) == "on");
        return {};
    }
    if (name == "relaunch") {
        // Lifted while the old engine still runs, since LiftFinger acts on the current engine's
        // input.
        if (autoplay_)
            autoplay_->LiftFinger();
        if (hr::Status started = host_->Relaunch(); !started) {
            // No game is left to step after a failed start, so Step must do nothing from here on.
            quit_ = true;
            return Failed(c, started.ErrorMessage());
        }
        ++relaunches_;
        quit_ = false;
        // The old player went with its engine. Cleared first, or SetAutoplay(true) would take it
        // for running and start none in the new game.
        autoplay_ = nullptr;
        if (autoplayOn_)
            SetAutoplay(true);
        return {};
    }
    if (name == "screenshot")
        return status(host_->Screenshot(arg(1)));
    return Failed(c, "not a command"); // unreachable: Parse checked every command
}

std::string ScriptPlayer::Summary() const {
    // Frames add up across relaunches, and each counts as 1/60 s: 1800 frames are 30.0 game
    // seconds.
    return fmt::format("script: {}: {} commands played in {} frames ({:.1f} game seconds){}", name_, commands_.size(),
                       frames_, static_cast<double>(frames_) * kFrameSeconds,
                       relaunches_ > 0 ? fmt::format(", {} relaunches", relaunches_) : std::string());
}
