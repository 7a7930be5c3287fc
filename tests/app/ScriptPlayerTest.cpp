// The script player: what it reads, what each command finds on a small interface, and the
// first-launch script of docs/scripts played on the whole game from a fresh data folder.

#include "app/ScriptPlayer.h"

#include "app/HeadlessGame.h"
#include "app/HeadlessScriptHost.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "shell/UISupport.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using hr::test::CountingButton;
using hr::test::MakeButton;
using hr::test::MakeRect;
using hr::test::UiWorld;

namespace {

// A script's host over a bare interface: no game, no window.
struct WorldHost final : ScriptHost {
    // Held by reference: the world must outlive the host.
    UiWorld &world;
    int relaunches = 0;
    std::vector<std::string> screenshots;

    explicit WorldHost(UiWorld &w) : world(w) {}
    hr::Engine &engine() override { return world.engine(); }
    // One call is one frame of the world. It never returns false, so a script on this host cannot
    // end because the game quit.
    bool StepFrame() override {
        world.run.Step();
        return true;
    }
    // Only counted: the same world goes on, with nothing torn down or built again.
    hr::Status Relaunch() override {
        ++relaunches;
        return {};
    }
    hr::Status Screenshot(const std::string &path) override {
        screenshots.push_back(path);
        return {};
    }
};

// A board of parts: a play button high up, a label, two buttons of the same name, one parked off
// screen and one inactive; canvas 1080 x 1920, so canvas units are pixels.
struct Board {
    // Declared first, so it is built before the buttons and destroyed after them.
    UiWorld world;
    CountingButton play, left, right, parked;
    hr::Text *label = nullptr;
    hr::Node *inactive = nullptr;

    Board() {
        hr::Engine &e = world.engine();
        MakeButton(play, e, "BtnPlay", world.canvasNode, {200, 100}, {0, 600}); // centre (540, 1560)
        // Centre (540, 660), with no button under or around it, so a tap on the label leaves the
        // click counts alone.
        label = MakeRect(e, "Label", world.canvasNode, {600, 100}, {0, -300})->node().AddComponent<hr::Text>();
        label->text = "Sunny Roll";
        // The two parents give the BtnOk buttons different full paths, Canvas/Left/BtnOk and
        // Canvas/Right/BtnOk, while the bare name "BtnOk" matches both. The ambiguity case needs
        // this.
        hr::Node *l = &MakeRect(e, "Left", world.canvasNode, {10, 10})->node();
        hr::Node *r = &MakeRect(e, "Right", world.canvasNode, {10, 10})->node();
        MakeButton(left, e, "BtnOk", l, {50, 50}, {-300, 0});
        MakeButton(right, e, "BtnOk", r, {50, 50}, {300, 0});
        // An offset of 1920 from the canvas centre puts its centre at y = 960 + 1920 = 2880,
        // wholly above the top edge at 1920. The node is active, so being off screen is the one
        // thing that hides it.
        MakeButton(parked, e, "Parked", world.canvasNode, {200, 100}, {0, 1920});
        inactive = &MakeRect(e, "Asleep", world.canvasNode, {100, 100})->node();
        // The image gives the node something to show, so only its inactive state keeps it hidden.
        inactive->AddComponent<hr::Image>();
        inactive->SetActive(false);
        world.run.Step();
    }

    // Parses and plays a script on this board. A parse error and a failed command come back
    // through the same Status, so a test can compare one message for either. "t.txt" is the name
    // those messages start with. When frames is given it receives the frame count, also when a
    // command failed; a parse error leaves it untouched.
    hr::Status Play(const std::string &text, long *frames = nullptr) {
        hr::Result<ScriptPlayer> script = ScriptPlayer::Parse(text, "t.txt");
        if (!script)
            return script.GetError();
        WorldHost host(world);
        hr::Status played = script->Play(host);
        if (frames) {
            // The count is read from the summary's text: the number after " in ", whose four
            // characters are skipped. stol stops at the first character that is not a digit.
            const std::string summary = script->Summary();
            *frames = std::stol(summary.substr(summary.find(" in ") + 4));
        }
        return played;
    }
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ScriptPlayer, ReadsEveryCommandAndRefusesWhatIsNotOneWithItsLine) {
    hr::Result<ScriptPlayer> good = ScriptPlayer::Parse("# a comment\n"
                                                        "\n"
                                                        "  tap Tutorial/btnGo   # Go\n"
                                                        "tap 540 300\n"
                                                        "drag Content 0 -400 0.5\n"
                                                        "drag 10 20 30 40 1\n"
                                                        "hold 540 960 2\n"
                                                        "key back\n"
                                                        "wait 0.5\r\n"
                                                        "wait-until Window visible 3\n"
                                                        "wait-scene 1.Home 30\n"
                                                        "wait-song 12.5 60\n"
                                                        "expect Window hidden\n"
                                                        "expect-text Title/Label Level #1  \n"
                                                        "expect-pref PlayerGold 150\n"
                                                        "expect-scene 2.Game\n"
                                                        "autoplay on\n"
                                                        "relaunch\n"
                                                        "screenshot a.png\n",
                                                        "ok.txt");
    ASSERT_TRUE(good) << good.ErrorMessage();
    const std::vector<ScriptCommand> &commands = good->Commands();
    ASSERT_EQ(commands.size(), 17u);
    // Skipped lines still count, so an error names the line an editor would show.
    EXPECT_EQ(commands[0].line, 3);
    // The indent and the trailing "# Go" are cut from the text kept for messages.
    EXPECT_EQ(commands[0].text, "tap Tutorial/btnGo");
    // This line ends in "\r\n" in the script; the carriage return must not stay in the text.
    EXPECT_EQ(commands[6].text, "wait 0.5");
    // The text to compare runs to the end of the line, a "#" in it included.
    EXPECT_EQ(commands[11].rest, "Level #1");
    EXPECT_EQ(commands[12].rest, "150");

    // A message is built as file, line, the command as written, then the reason. A word that
    // cannot be read as a number gives the usage line, as in "wait soon", whereas "wait -1" is a
    // number outside its range and gets a message of its own. 1e400 is beyond what a double can
    // hold and is refused like a word.
    struct Case {
        const char *line;
        const char *error;
    } cases[] = {
        {"tapp BtnPlay", "bad.txt:2: tapp BtnPlay: 'tapp' is not a command"},
        {"tap", "bad.txt:2: tap: expected tap PATH | tap X Y"},
        {"tap 540 x", "bad.txt:2: tap 540 x: expected tap PATH | tap X Y"},
        {"wait soon", "bad.txt:2: wait soon: expected wait SECONDS"},
        {"wait -1", "bad.txt:2: wait -1: a time of 0 to 86400 seconds was expected, not '-1'"},
        {"wait-until Window shown 3", "bad.txt:2: wait-until Window shown 3: 'shown' is not one of the choices: "
                                      "wait-until PATH visible|hidden TIMEOUT"},
        {"expect Window gone", "bad.txt:2: expect Window gone: 'gone' is not one of the choices: "
                               "expect PATH visible|hidden|missing"},
        {"expect-text Label", "bad.txt:2: expect-text Label: expected expect-text PATH TEXT"},
        {"autoplay maybe", "bad.txt:2: autoplay maybe: 'maybe' is not one of the choices: autoplay on|off"},
        {"key home", "bad.txt:2: key home: 'home' is not one of the choices: key back"},
        {"relaunch now", "bad.txt:2: relaunch now: expected relaunch"},
        {"wait-song 1e400 2", "bad.txt:2: wait-song 1e400 2: expected wait-song SECONDS TIMEOUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        hr::Result<ScriptPlayer> bad = ScriptPlayer::Parse(std::string("wait 1\n") + c.line + "\n", "bad.txt");
        EXPECT_EQ(bad.ErrorMessage(), c.error);
    }
}

TEST(ScriptPlayer, EachCommandChecksWhatAPlayerWouldSee) {
    hr::LogCapture log;
    // "visible" needs an active node on screen, "hidden" also accepts a node that does not exist,
    // and "missing" is the strict form. A full path finds inactive nodes too, but a bare name
    // searches the active ones: "Canvas/Asleep" is therefore "not visible" while "Asleep" is "no
    // such node". "tap 2000 100" fails because the canvas is 1080 wide. The expected texts also
    // fix that a timeout names the state that lasted, such as "still hidden after 0.5 s".
    struct Case {
        const char *script;
        const char *error; // empty: the script passes
    } cases[] = {
        {"tap BtnPlay\ntap Canvas/BtnPlay\ntap 540 1560", ""},
        {"tap Label", ""}, // no button: the label itself is the topmost target
        {"tap 2000 100", "t.txt:1: tap 2000 100: (2000, 100) is off screen"},
        {"hold 540 1560 0.5\ndrag 540 1560 540 1600 0.2\ndrag BtnPlay 0 20 0.2", ""},
        {"expect Label visible\nexpect Asleep hidden\nexpect Nowhere hidden\nexpect Nowhere missing", ""},
        {"expect Canvas/Asleep missing", "t.txt:1: expect Canvas/Asleep missing: a node has that full path"},
        {"expect Canvas/Asleep visible", "t.txt:1: expect Canvas/Asleep visible: 'Canvas/Asleep': not visible"},
        {"expect Asleep visible", "t.txt:1: expect Asleep visible: 'Asleep': no such node"}, // no active node
        {"expect Parked visible", "t.txt:1: expect Parked visible: 'Canvas/Parked': off screen"},
        {"expect Label hidden", "t.txt:1: expect Label hidden: visible"},
        {"expect BtnOk visible",
         "t.txt:1: expect BtnOk visible: ambiguous: 'Canvas/Left/BtnOk' and 'Canvas/Right/BtnOk' both end with it"},
        {"expect-text Label Sunny Roll", ""},
        {"expect-text Label Sunny", "t.txt:1: expect-text Label Sunny: 'Canvas/Label' shows 'Sunny Roll'"},
        {"expect-text Nowhere Sunny", "t.txt:1: expect-text Nowhere Sunny: missing"},
        {"tap Parked", "t.txt:1: tap Parked: 'Canvas/Parked': off screen"},
        {"tap Nowhere", "t.txt:1: tap Nowhere: 'Nowhere': missing"},
        {"wait-until Asleep visible 0.5", "t.txt:1: wait-until Asleep visible 0.5: still hidden after 0.5 s"},
        {"wait-until Label hidden 0.25", "t.txt:1: wait-until Label hidden 0.25: still visible after 0.25 s"},
        {"expect-scene 1.Home", "t.txt:1: expect-scene 1.Home: the scene is 'Untitled'"},
        {"expect-pref PlayerGold 1", "t.txt:1: expect-pref PlayerGold 1: no such preference is stored"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        // A new board for each case, so that no click, drag or elapsed time carries over to the
        // next.
        Board screen;
        // A script that passes has an empty error message, so one comparison serves both kinds of
        // case.
        EXPECT_EQ(screen.Play(c.script).ErrorMessage(), c.error);
    }
    Board screen;
    // Four commands but three clicks: the tap on the label goes to the label. (540, 1560) is the
    // centre of BtnPlay, so the tap and the hold there both count.
    ASSERT_TRUE(screen.Play("tap BtnPlay\ntap Canvas/Label\ntap 540 1560\nhold 540 1560 0.5"));
    EXPECT_EQ(screen.play.clicks, 3) << "two taps, and a hold that lifts over the button, as a finger's would";
}

TEST(ScriptPlayer, TapOnACoveredButtonWaitsThenNamesWhatCoversIt) {
    {
        Board screen;
        hr::RectTransform *popup = MakeRect(screen.world.engine(), "Popup", screen.world.canvasNode, {0, 0});
        // Made with no size, then stretched over the whole canvas, so it covers the button
        // wherever that lies.
        popup->StretchToParent();
        // Partly transparent on purpose: the button can still be seen through it, yet a touch
        // would land on the popup.
        popup->node().AddComponent<hr::Image>()->color.a = 0.6f;
        screen.world.run.Step();
        long frames = 0;
        hr::Status tapped = screen.Play("wait 0.1\ntap BtnPlay\n", &frames);
        EXPECT_EQ(tapped.ErrorMessage(),
                  "t.txt:2: tap BtnPlay: 'Canvas/BtnPlay': covered at (540, 1560) by 'Canvas/Popup'");
        // The tap is refused as a whole; no touch reaches the button through the popup.
        EXPECT_EQ(screen.play.clicks, 0);
        // It waited its two seconds for the popup to go before it failed.
        EXPECT_GE(frames, 6 + 120);
    }

    // A popup that goes within the two seconds lets the tap through.
    Board second;
    hr::RectTransform *brief = MakeRect(second.world.engine(), "Popup", second.world.canvasNode, {0, 0});
    brief->StretchToParent();
    brief->node().AddComponent<hr::Image>();
    second.world.run.Step();
    // Parsed here and not through Board::Play, which makes its own WorldHost; this case needs a
    // host that changes the interface while the script is waiting.
    hr::Result<ScriptPlayer> script = ScriptPlayer::Parse("tap BtnPlay", "t.txt");
    ASSERT_TRUE(script);
    // The player lets time pass through StepFrame, so the host can use it to act in the middle of
    // a command.
    struct ClosingHost final : ScriptHost {
        UiWorld &world;
        hr::Node *popup;
        int frames = 0;
        ClosingHost(UiWorld &w, hr::Node *p) : world(w), popup(p) {}
        hr::Engine &engine() override { return world.engine(); }
        bool StepFrame() override {
            // Frame 30 is half a second in, well inside the 120 frames a tap waits. The popup is
            // switched off before the step, so that same frame already runs without it.
            if (++frames == 30)
                popup->SetActive(false);
            world.run.Step();
            return true;
        }
        hr::Status Relaunch() override { return {}; }
        hr::Status Screenshot(const std::string &) override { return {}; }
    } host(second.world, &brief->node());
    ASSERT_TRUE(script->Play(host));
    // Exactly one click: the waiting tap is sent once, not once for each try.
    EXPECT_EQ(second.play.clicks, 1);
}

// The form of the value decides the stored type: "5" is read back as an int, "0.25" as a float,
// and other text as a string.
TEST(ScriptPlayer, PreferencesStoredBeforeTheLaunchReadBackInTheirWrittenForm) {
    std::unique_ptr<hr::Preferences> prefs = hr::MakeMemoryPreferences();
    for (const char *pref : {"Lives=5", "FingerSpeed=0.25", "Title=Sunny Roll", "Empty=", "Odd=1=2"})
        ScriptPlayer::StorePreference(*prefs, pref);
    EXPECT_EQ(prefs->GetInt("Lives"), 5);
    EXPECT_FLOAT_EQ(prefs->GetFloat("FingerSpeed"), 0.25f);
    EXPECT_EQ(prefs->GetString("Title"), "Sunny Roll");
    // The fallback "x" tells a stored empty string from a key that was never stored.
    EXPECT_EQ(prefs->GetString("Empty", "x"), "");
    // The first "=" ends the name; a later one belongs to the value.
    EXPECT_EQ(prefs->GetString("Odd"), "1=2");
    // A preference needs a name before the "=" and the "=" itself; the value may be empty, as
    // "Empty=" above shows.
    EXPECT_FALSE(ScriptPlayer::CheckPreference("=5"));
    EXPECT_FALSE(ScriptPlayer::CheckPreference("Lives"));
    EXPECT_TRUE(ScriptPlayer::CheckPreference("Lives=5"));

    Board screen;
    hr::Services set = hr::Services::Get();
    // The set is a copy of the services in force with only the preferences replaced, so the
    // script's expect-pref reads the store filled above.
    set.preferences = prefs.get();
    const hr::Services previous = hr::Services::Install(set);
    // EXPECT and not ASSERT from here on: a failed ASSERT would leave the test before the old
    // services are put back, and the installed set would keep a pointer to a store that is gone.
    EXPECT_TRUE(screen.Play("expect-pref Lives 5\nexpect-pref FingerSpeed 0.25\nexpect-pref Title Sunny Roll"));
    // The message gives the value that was found, in the same written form the script compares
    // with.
    EXPECT_EQ(screen.Play("expect-pref Lives 6").ErrorMessage(), "t.txt:1: expect-pref Lives 6: stored '5'");
    hr::Services::Install(previous);
}

// The whole game from a fresh data folder, as a new player meets it.
class ScriptPlayerGame : public ::testing::Test {
protected:
    // The console level is shared by the whole process, so the destructor has to raise it again
    // for the tests that follow. It sets Info, whatever the level was before.
    ScriptPlayerGame() { hr::Log::SetConsoleLevel(hr::LogLevel::Error); }
    ~ScriptPlayerGame() override { hr::Log::SetConsoleLevel(hr::LogLevel::Info); }
    // Belongs to the fixture, so it outlives every game a test body creates, and each test gets
    // its own.
    hr::test::TempFolder tmp;
    // Fresh once per test: a second call in the same test names the same data folder, with
    // whatever an earlier game wrote there.
    HeadlessGame::Options Fresh() {
        return {.dataFolder = tmp / "data", .assetsFolder = hr::Files::DefaultAssetsFolder()};
    }
};

TEST_F(ScriptPlayerGame, TutorialCardTakesATapOnGoFromTheFirstFrameItShows) {
    HeadlessGame game(Fresh());
    // The driver has no clock of its own; it advances the game by calling this function, one frame
    // at a time.
    hr::UiDriver ui(game.engine(), [&] { game.runner().Step(1); });
    // The scene-change cover on its way out lets touches through to the new scene.
    // (The run is ready, its Play shown, the frame the cover starts to fade.)
    auto coverFadingOut = [&] {
        // Instance is tested first because there may be no run yet while the game is starting.
        return GameController::Instance && GameController::Instance->IsPlayShown() && UISupport::IsCoverShown();
    };
    // At most 1800 frames, 30 seconds of game time. The loop also ends at the cap without a word,
    // so the assertion after it is what tells success from a timeout.
    for (int frame = 0; frame < 60 * 30 && !coverFadingOut(); ++frame)
        game.runner().Step(1);
    ASSERT_TRUE(coverFadingOut());
    // Asks for the topmost touch target at one point. Null, meaning that nothing there takes a
    // touch, passes as well; the path is looked at only when there is a hit.
    const hr::Graphic *top = hr::UiEventSystem::Find(game.engine())->Raycast({540, 480});
    EXPECT_TRUE(!top || top->node().Path().find("Background") == std::string::npos) << top->node().Path();

    // Stops on the first frame the button is visible, and no further frame is stepped here before
    // the tap. Stepping a few more would hide a cover that still blocks the card in its first
    // frames.
    for (int frame = 0; frame < 60 * 30 && !ui.IsVisible("Tutorial/btnGo"); ++frame)
        game.runner().Step(1);
    ASSERT_TRUE(ui.IsVisible("Tutorial/btnGo")) << "the card of the first run shows";
    // Neither the full-screen play button nor the scene-change cover on its way out lies over it.
    hr::Result<glm::vec2> target = ui.TapTarget("Tutorial/btnGo");
    ASSERT_TRUE(target) << target.ErrorMessage() << (UISupport::IsCoverShown() ? " (the cover is still up)" : "");
    ASSERT_TRUE(ui.Tap("Tutorial/btnGo", 0));
    // Gives the card one second to fade before it is checked; right after the tap it could still
    // be visible.
    game.runner().StepSeconds(1.0);
    EXPECT_FALSE(ui.IsVisible("HUD/Tutorial")) << "the card fades out after Go";
    EXPECT_TRUE(ui.IsVisible("HUD/subTutorial")) << "the hint under the road shows";
}

TEST_F(ScriptPlayerGame, FirstLaunchScriptPlaysTheFirstSongToTheResultsAndHome) {
    const std::string path = std::string(HUEROLL_SOURCE_DIR) + "/docs/scripts/first-launch.txt";
    // The first launch (its run won: the song's end was reached once), then a second launch that
    // opens on the home screen.
    const std::string text = ReadFile(path) + "\nexpect-pref achi-SONG_END 1\n"
                                              "relaunch\nwait-scene 1.Home 30\n"
                                              "expect HomePanel/LevelScroll/Viewport/Content/Head/BtnPlay visible\n";
    hr::Result<ScriptPlayer> script = ScriptPlayer::Parse(text, "first-launch.txt");
    ASSERT_TRUE(script) << script.ErrorMessage();
    // The host gets options and not a running game, since a relaunch has to start another game on
    // the same data folder.
    HeadlessScriptHost host(Fresh());
    hr::Status played = script->Play(host);
    ASSERT_TRUE(played) << played.ErrorMessage();
    // The comma and space before the 1 matter: without them "11 relaunches" would match too.
    EXPECT_NE(script->Summary().find(", 1 relaunches"), std::string::npos) << script->Summary();
}

TEST_F(ScriptPlayerGame, QuittingBeforeTheLastCommandFailsTheScript) {
    {
        hr::Result<ScriptPlayer> script = ScriptPlayer::Parse("wait 0.1\nwait 1\nwait 1\n", "q.txt");
        ASSERT_TRUE(script);
        HeadlessScriptHost host(Fresh());
        // The quit is asked for before the script starts, so its very first command is the one
        // that cannot be carried out.
        host.engine().Quit();
        // The error names the command that was cut short, not the two that were never reached.
        EXPECT_EQ(script->Play(host).ErrorMessage(), "q.txt:1: wait 0.1: the game quit");
    }
    // The home screen's pause popup and its Exit, tapped as the last command: the script is done.
    hr::Result<ScriptPlayer> exit = ScriptPlayer::Parse("wait-scene 2.Game 30\nrelaunch\nwait-scene 1.Home 30\n"
                                                        "key back\ntap BtnExit\n",
                                                        "exit.txt");
    ASSERT_TRUE(exit);
    HeadlessScriptHost played(Fresh());
    hr::Status done = exit->Play(played);
    // A quit caused by the last command is no failure, as no command is left to play.
    EXPECT_TRUE(done) << done.ErrorMessage();
    // Shows that the tap really reached Exit; the script's success alone would not prove it.
    EXPECT_TRUE(played.engine().QuitRequested());
}

TEST_F(ScriptPlayerGame, HeadlessScreenTakesTheSizeAskedForTheWholeFirstLaunch) {
    const std::string path = std::string(HUEROLL_SOURCE_DIR) + "/docs/scripts/first-launch.txt";
    hr::Result<ScriptPlayer> script = ScriptPlayer::Load(path);
    ASSERT_TRUE(script) << script.ErrorMessage();
    // Only the screen size differs from the other launches. The same script must therefore find
    // and reach its targets on a screen much narrower for its height than the board's 1080 x 1920.
    HeadlessGame::Options phone = Fresh();
    phone.screenWidth = 360; // a 20:9 phone
    phone.screenHeight = 800;
    {
        // Lives in a block of its own: the screen must be back at its default once the host is
        // destroyed, and the last check needs that to have happened.
        HeadlessScriptHost host(phone);
        // Read before the script plays, so a wrong size shows up here and not as a puzzling
        // failure of some tap.
        EXPECT_EQ(hr::Screen::Current().Width(), 360);
        EXPECT_EQ(hr::Screen::Current().Height(), 800);
        hr::Status played = script->Play(host);
        EXPECT_TRUE(played) << played.ErrorMessage();
    }
    EXPECT_EQ(hr::Screen::Current().Width(), hr::Screen::kDefaultWidth) << "the screen goes with its game";
}
