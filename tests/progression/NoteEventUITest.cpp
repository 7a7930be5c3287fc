// The music event in the whole game: the event popup's steps and bar, its claim and the prize
// song, the end of an event while the game stays open, and the try popup that ends a try of the
// prize song in the game scene.

#include "progression/NoteEventUI.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/NoteEventTry.h"
#include "run/GameController.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// The prize is recognised by this path in the unlocked songs, in the song list and as the selected
// song.
constexpr const char *kPrize = "winter_waltz.mp3";

// Each test gets a whole game with its own data folder, launched as a returning player and left on
// the home scene with the event running.
class NoteEventUITest : public ::testing::Test {
protected:
    // Fatal assertions return from the function, which a constructor does not allow, so the checks
    // made directly here are EXPECT.
    NoteEventUITest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        EXPECT_TRUE(world->Launch());
        // The profile is taken after the launch, and its later changes are made on this live
        // object.
        profile = PlayerData::Instance;
        world->run().StepSeconds(1.0);
        // The event on, its window around now, and the three songs it asks for unlocked.
        GSetting::IsActiveNoteEvent = true;
        SetRemote(RemoteKey::NoteEventStartTime, std::string("2000-01-01T00:00:00.000Z"));
        SetRemote(RemoteKey::NoteEventEndTime, std::string("2100-01-01T00:00:00.000Z"));
        for (const char *path : {"morning_run.mp3", "city_lights.mp3", "ocean_drive.mp3"})
            profile->UnlockLevel(path);
        // The launch came before the event's settings, so the home scene is started again to judge
        // the event by them.
        GoHome();
        EXPECT_TRUE(GSetting::isEventNote) << "the home start finds the event running";
    }

    // The value goes straight into the dictionary and works when it is next read: the steps at the
    // next opening of the popup, the event's times at a home start.
    void SetRemote(RemoteKey key, RemoteValue value) { RemoteCfg::instance->RemoteDict[key] = std::move(value); }
    // The first counter is the notes collected, the second the number of steps already claimed,
    // from 0 to 3. A step waits when the notes reach its count and it lies above the second
    // counter.
    void SetCounters(int notes, int earned) {
        AchievementData::SetInt(AchievementType::NOTE_EVENT, notes);
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, earned);
    }

    void GoHome() {
        UISupport::LoadLevel(UISupport::SCENE_HOME);
        WaitForScene();
        ASSERT_NE(HomeController::Instance, nullptr);
    }
    void WaitForScene() {
        // One step is taken before the check, so that a change asked for in this frame is not
        // mistaken for one that has ended.
        world->Step();
        ASSERT_TRUE(world->StepUntil([] { return !UISupport::IsChangingScene(); }, 8.0));
        world->run().StepSeconds(0.7);
    }

    // The event popup as its openers ask for it, shown and its bar filled.
    void Open() {
        // Whether the popup really appears is left to the caller, because some tests open it
        // expecting it to stay closed.
        UISupport::ShowPopup(UISupport::POPUP_NOTE_EVENT_UI, 0);
        world->run().StepSeconds(1.0);
    }
    // A closed popup is no longer found under the parent, so a null result serves as the check
    // that it is gone.
    Node *Popup(std::string_view name) const { return UISupport::Instance->popupParent->Find(name); }
    std::string TextOf(std::string_view popup, const std::string &path) const {
        Node *root = Popup(popup);
        Node *node = root ? root->Find(path) : nullptr;
        // A node that is not there gives a text no label has, so a wrong path shows up as a failed
        // comparison and not as a null access.
        return node ? node->GetComponent<Text>()->text : "<missing>";
    }
    bool Shown(std::string_view popup, const std::string &path) const {
        Node *root = Popup(popup);
        Node *node = root ? root->Find(path) : nullptr;
        // The node counts as shown only if its parents are active too. A missing node gives false
        // just like a hidden one.
        return node && node->ActiveInHierarchy();
    }
    void Tap(const std::string &path) {
        Status tapped = world->ui().Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    // The steps come back in the order in which they were reported since the launch, so one claim
    // that grants several steps can be checked for their sequence.
    std::vector<int> ClaimedSteps() const {
        std::vector<int> steps;
        for (const auto &event : world->services().analytics().Events())
            if (event.name == "claim_music_event")
                if (const AnalyticsValue *step = event.Find("step"); step && std::holds_alternative<int64_t>(*step))
                    steps.push_back(static_cast<int>(std::get<int64_t>(*step)));
        return steps;
    }

    // Members are destroyed in reverse order, so the world goes before the folder it keeps its
    // data in. The constructor also needs the folder's path first.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    PlayerData *profile = nullptr;
};

} // namespace

// The first two steps are worth 0.33 of the bar each and the third fills the rest. For 450 notes
// two steps are reached and 150 of the next 300 are done: 0.66 + 0.5 * 0.33 = 0.825. More notes
// than the last count leave the bar at 1.
TEST(NoteEventSteps, TheBarFillsBySteps) {
    struct Case {
        int notes, steps;
        float fill;
    } cases[] = {
        {0, 0, 0.0f}, {50, 0, 50 * 0.33f / 100}, {100, 1, 0.33f}, {450, 2, 0.825f}, {600, 3, 1.0f}, {900, 3, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notes);
        // The start value lies outside the bar's range, so a fill that is never written fails the
        // comparison.
        float fill = -1;
        EXPECT_EQ(NoteEventUI::StepsReached({100, 300, 600}, c.notes, fill), c.steps);
        EXPECT_NEAR(fill, c.fill, 1e-6);
    }
}

TEST_F(NoteEventUITest, WithOneStepClaimedTheClaimGrantsTheSecondOnlyAndTheBarStandsAt0825) {
    SetRemote(RemoteKey::NoteEvent, std::string(R"([{"count":100,"earn":[{"earnType":"GOLD","earn":11}]},
                              {"count":300,"earn":[{"earnType":"GOLD","earn":22}]},
                              {"count":600,"earn":[{"earnType":"DIAMOND","earn":3}]}])"));
    // With 450 notes the counts 100 and 300 are reached and the first is already claimed, so step
    // 2 alone is waiting.
    SetCounters(450, 1);
    Open();
    NoteEventUI *popup = NoteEventUI::instance;
    ASSERT_NE(popup, nullptr);
    EXPECT_NEAR(popup->sprFill->fillAmount, 0.825f, 1e-5);
    EXPECT_EQ(TextOf("NoteEventUI", "Window/Status"), "You have 450/600 notes");
    EXPECT_EQ(TextOf("NoteEventUI", "Window/Progress/Step/2/Notes"), "300");
    EXPECT_TRUE(Shown("NoteEventUI", "Window/Progress/Step/1/Gift/Finish")) << "step 1 was claimed";
    EXPECT_TRUE(Shown("NoteEventUI", "Window/Progress/Step/2/Pin"));
    EXPECT_FALSE(Shown("NoteEventUI", "Window/Progress/Step/3/Pin"));
    EXPECT_TRUE(Shown("NoteEventUI", "Window/Congratulations"));
    EXPECT_EQ(TextOf("NoteEventUI", "Window/Progress/SongName"), "") << "no prize song in these steps";

    const int gold = profile->Gold, diamond = profile->Diamond;
    Tap("NoteEventUI/Window/BtnClaim");
    // The three amounts differ, so the sum tells which step was paid: 11 more would mean step 1
    // again, and 3 diamonds would mean the unreached step 3.
    EXPECT_EQ(profile->Gold, gold + 22);
    EXPECT_EQ(profile->Diamond, diamond);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 2);
    EXPECT_EQ(ClaimedSteps(), std::vector<int>{2});
    Tap("NoteEventUI/Window/BtnClaim");
    EXPECT_EQ(profile->Gold, gold + 22) << "a second press claims nothing";
    // The third step is still open, so this claim must not end the event.
    EXPECT_TRUE(GSetting::isEventNote);
}

TEST_F(NoteEventUITest, AllThreeStepsAtOnceEndTheEventAndWinThePrizeSongThatThenPlays) {
    SetCounters(200, 0); // counts 30, 80 and 150
    Open();
    EXPECT_EQ(TextOf("NoteEventUI", "Window/Progress/SongName"), "Winter Waltz");
    EXPECT_EQ(TextOf("NoteEventUI", "Window/Progress/SongAuthor"), "Hueroll Band");
    const int gold = profile->Gold, diamond = profile->Diamond, live = profile->Live;
    Tap("NoteEventUI/Window/BtnClaim");
    EXPECT_EQ(ClaimedSteps(), (std::vector<int>{1, 2, 3}));
    // Steps 1 and 2 bring the gold, 200 and 500. The third adds none, but it brings the prize song
    // and finishes the event.
    EXPECT_EQ(profile->Gold, gold + 200 + 500);
    EXPECT_EQ(profile->Live, live + 5);
    EXPECT_EQ(profile->Diamond, diamond + 10);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 3);
    EXPECT_FALSE(GSetting::isEventNote) << "the event is finished";
    ASSERT_TRUE(std::any_of(profile->UnlockedEventSong.begin(), profile->UnlockedEventSong.end(),
                            [](const Song &s) { return s.Path == kPrize; }));
    world->run().StepSeconds(0.5);
    ASSERT_NE(Popup("UnlockEventSong"), nullptr) << "the prize is announced";
    EXPECT_EQ(TextOf("UnlockEventSong", "Window/SongName"), "Winter Waltz");

    // Closing the prize popup leaves the event popup with its claimed gifts.
    Tap("UnlockEventSong/Window/0.BtnClose");
    world->run().StepSeconds(0.5);
    EXPECT_EQ(Popup("UnlockEventSong"), nullptr);
    for (const char *step : {"1", "2", "3"})
        EXPECT_TRUE(Shown("NoteEventUI", std::string("Window/Progress/Step/") + step + "/Gift/Finish")) << step;
    // The prize popup closes over an event popup that is still open, so this sum also shows that
    // coming back to it does not run the claim again.
    EXPECT_EQ(profile->Gold, gold + 700) << "nothing is paid twice";

    // A new event popup has nothing to claim; the won song is in the list and plays.
    Tap("NoteEventUI/Window/0.BtnClose");
    world->run().StepSeconds(0.5);
    EXPECT_EQ(NoteEventUI::instance, nullptr);
    EXPECT_TRUE(std::any_of(GSetting::ListSong.begin(), GSetting::ListSong.end(),
                            [](const Song &s) { return s.Path == kPrize; }));
    // The prize popup takes its song from this setting, so it can be opened again without another
    // claim.
    GSetting::NoteEventUnlockSong = kPrize;
    UISupport::ShowPopup(UISupport::POPUP_UNLOCK_EVENT_SONG, 0);
    world->run().StepSeconds(0.5);
    Tap("UnlockEventSong/Window/BtnPlay");
    world->Step();
    EXPECT_EQ(GSetting::SelectedPath, kPrize);
    // The test stops while the change is under way, since the prize song's files are not packed
    // and the run would need a download.
    EXPECT_TRUE(UISupport::IsChangingScene()) << "the won song starts";
}

TEST_F(NoteEventUITest, AnEventValueThatDoesNotReadLeavesThePopupClosedAndPaysNothing) {
    // 200 notes would reach all three built-in steps, so a fallback to them would show up in the
    // gold and in the claimed steps.
    SetCounters(200, 0);
    // In order: text that is no JSON, two steps in place of three, an unknown currency, a negative
    // amount, and a step without its count. One bad entry rejects the whole value, even where the
    // other steps are well formed.
    const char *bad[] = {
        "not json",
        R"([{"count":30,"earn":[]},{"count":80,"earn":[]}])",
        R"([{"count":30,"earn":[]},{"count":80,"earn":[]},{"count":150,"earn":[{"earnType":"GEMS","earn":1}]}])",
        R"([{"count":30,"earn":[{"earnType":"GOLD","earn":-500}]},{"count":80,"earn":[]},{"count":150,"earn":[]}])",
        R"([{"earn":[]},{"count":80,"earn":[]},{"count":150,"earn":[]}])",
    };
    const int gold = profile->Gold;
    for (const char *value : bad) {
        SCOPED_TRACE(value);
        SetRemote(RemoteKey::NoteEvent, std::string(value));
        Open();
        EXPECT_EQ(Popup("NoteEventUI"), nullptr);
        EXPECT_TRUE(world->log().Contains("the event popup stays closed"));
    }
    EXPECT_EQ(profile->Gold, gold);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 0);
}

// Days are whole days of 86400 s, rounded down: 172800 s is exactly 2 days, and one second less is
// 1. Both 0 and 1 use the singular, and a time past the end counts as 0.
TEST_F(NoteEventUITest, TheDaysLeftNeverGoBelowZero) {
    struct Case {
        double seconds;
        const char *text;
    } cases[] = {
        {3 * 86400.0 + 5, "3 days left"},
        {172800, "2 days left"},
        {172799, "1 day left"},
        {100, "0 day left"},
        {-100, "0 day left"},
        {-5 * 86400.0, "0 day left"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(NoteEventUI::RemainText(c.seconds), c.text);
    }
}

TEST_F(NoteEventUITest, AnEventThatEndsWhileTheGameIsOpenEndsAtThePopupOrTheNextHomeStart) {
    // An open popup finishes its claim after the end.
    SetCounters(40, 0);
    // Opening takes 1 s of these 2, so the popup appears while the event still runs, and the 3 s
    // that follow carry it past the end.
    GSetting::NoteEventEndTime = PlayerData::Now() + 2.0;
    Open();
    world->run().StepSeconds(3.0);
    const int gold = profile->Gold;
    Tap("NoteEventUI/Window/BtnClaim");
    // 40 notes reach the first count of 30, so the late claim pays that step's 200.
    EXPECT_EQ(profile->Gold, gold + 200);
    Tap("NoteEventUI/Window/0.BtnClose");
    world->run().StepSeconds(0.5);

    // The next opening ends it: not running, both counters from nothing.
    EXPECT_TRUE(GSetting::isEventNote);
    // The flag stays set after the end time until something looks at it. Here the opening does
    // that, and the popup still appears, with no days left.
    Open();
    EXPECT_FALSE(GSetting::isEventNote);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), 0);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 0);
    EXPECT_EQ(TextOf("NoteEventUI", "Window/RemainTime/Time"), "0 day left");

    // So does a home start.
    GSetting::isEventNote = true;
    // Both counters start above zero, so the reset by the home start can be seen.
    SetCounters(90, 2);
    GSetting::NoteEventEndTime = PlayerData::Now() - 1.0;
    // The remote end has to move too: the fixture set it to 2100, and a home start judges the
    // event by the remote times.
    SetRemote(RemoteKey::NoteEventEndTime, std::string("2001-01-01T00:00:00.000Z"));
    GoHome();
    EXPECT_FALSE(GSetting::isEventNote);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), 0);
}

TEST_F(NoteEventUITest, TheDoubledGrantActsOnlyInAnOpenPopupWithAStepWaiting) {
    SetCounters(40, 0);
    Open();
    NoteEventUI *popup = NoteEventUI::instance;
    ASSERT_NE(popup, nullptr);
    const int gold = profile->Gold;
    Tap("NoteEventUI/Window/BtnClaim");
    // The claim has taken the one step that 40 notes reach, so this grant finds nothing to pay.
    popup->OnAdsDone(); // after the claim
    EXPECT_EQ(profile->Gold, gold + 200);
    Tap("NoteEventUI/Window/0.BtnClose");
    world->run().StepSeconds(0.5);
    // 100 notes reach the count of 80 and one step is claimed, so the second step waits for the
    // new popup.
    SetCounters(100, 1);
    Open();
    NoteEventUI::instance->OnAdsDone(); // the advert flow's grant, a step waiting
    EXPECT_EQ(profile->Gold, gold + 200 + 500);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 2);
    Tap("NoteEventUI/Window/BtnClaim");
    // The grant and the claim button share one payment: step 2 gives its 500 through the grant,
    // and the button finds it taken.
    EXPECT_EQ(profile->Gold, gold + 700) << "one grant per popup";
}

class NoteEventTryTest : public NoteEventUITest {
protected:
    // A run cut as the try check cuts a try of the prize song: the try popup over the run. The
    // run is of the built-in song, whose files are packed (the prize's would be downloaded).
    void CutTry() {
        // The song is started through the home controller, so the home scene must be the current
        // one when this is called.
        HomeController::Instance->PlaySong("hueroll_first.mp3");
        WaitForScene();
        ASSERT_NE(GameController::Instance, nullptr);
        // The cut is asked for directly, so no part of the song has to be played up to the check.
        GameController::Instance->ShowEndTryMusicEvent();
        world->Step(2);
        ASSERT_NE(Popup("NoteEventTry"), nullptr);
    }
    std::string Scene() { return world->engine().CurrentSceneName(); }
};

TEST_F(NoteEventTryTest, TheTryPopupShowsThePrizeAndItsGodModeEndsWithItHoweverFast) {
    CutTry();
    EXPECT_EQ(TextOf("NoteEventTry", "Window/SongName"), "Winter Waltz");
    EXPECT_EQ(TextOf("NoteEventTry", "Window/SongNameShadow"), "Winter Waltz");
    EXPECT_EQ(TextOf("NoteEventTry", "Window/SongAuthor"), "Hueroll Band");
    // A theme with its own picture gets that one, and a theme without one falls back to the normal
    // picture.
    EXPECT_EQ(NoteEventTry::PictureOf("winter"), "bg_popup_note_event_winter");
    EXPECT_EQ(NoteEventTry::PictureOf("theme_2"), "bg_popup_note_event_normal");
    EXPECT_TRUE(GSetting::IsGodMode);
    Tap("NoteEventTry/Window/BtnUnlock");
    // back() on an empty list is undefined, so the list is checked first and the check is fatal.
    ASSERT_FALSE(UISupport::Instance->eventSongPurchases.empty());
    EXPECT_EQ(UISupport::Instance->eventSongPurchases.back(), "hueroll.event.winterwaltz");
    Tap("NoteEventTry/Window/0.BtnClose"); // before the background has darkened
    world->run().StepSeconds(0.4);
    EXPECT_FALSE(GSetting::IsGodMode) << "the try's god mode goes with its popup";
    WaitForScene();
    EXPECT_EQ(Scene(), "1.Home");

    // God mode of the debug switch stays.
    GSetting::IsGodMode = true;
    // God mode is already on when this try begins, so the try must leave it alone at its end. Only
    // a mode the try itself switched on is taken back.
    CutTry();
    Tap("NoteEventTry/Window/0.BtnClose");
    world->run().StepSeconds(0.4);
    EXPECT_TRUE(GSetting::IsGodMode);
}

TEST_F(NoteEventTryTest, ATrysGodModeNeverReachesTheNextRun) {
    // No popup is opened here, so nothing but the start of the next run is left to clear the mode.
    NoteEventTry::StartTryGodMode(); // as a cut try whose popup has not gone yet
    ASSERT_TRUE(GSetting::IsGodMode);
    HomeController::Instance->PlaySong("hueroll_first.mp3");
    WaitForScene();
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_FALSE(GSetting::IsGodMode);
}

TEST_F(NoteEventTryTest, JoinOpensTheEventOverTheRunAndNoPopupStrandsThePlayer) {
    SetCounters(200, 0);
    CutTry();
    Tap("NoteEventTry/Window/BtnJoinEvent");
    world->run().StepSeconds(1.0);
    ASSERT_NE(Popup("NoteEventUI"), nullptr);
    // Joining replaces the try popup, so from here on the event popup is the one that has to lead
    // the player out of the stopped run.
    EXPECT_EQ(Popup("NoteEventTry"), nullptr);
    // Won in the game scene: Play leaves the stopped run for the home scene.
    Tap("NoteEventUI/Window/BtnClaim");
    world->run().StepSeconds(0.5);
    ASSERT_NE(Popup("UnlockEventSong"), nullptr);
    Tap("UnlockEventSong/Window/BtnPlay");
    WaitForScene();
    EXPECT_EQ(Scene(), "1.Home");

    // Join, then the event popup's close: back home too.
    SetCounters(0, 0);
    // Claiming the third step ended the event, so it is switched on again for the second way out.
    GSetting::isEventNote = true;
    CutTry();
    Tap("NoteEventTry/Window/BtnJoinEvent");
    world->run().StepSeconds(1.0);
    Tap("NoteEventUI/Window/0.BtnClose");
    WaitForScene();
    EXPECT_EQ(Scene(), "1.Home");
}

// The notes add up over the runs to 20, 35 and 155 against counts of 30, 80 and 150. The first
// total reaches nothing, the second step 1, and the third steps 2 and 3 in one claim, of which
// step 2 brings the 500 gold.
TEST_F(NoteEventTryTest, NotesCollectedOverRunsReachEachStepInTurn) {
    SetCounters(0, 0);
    struct Run {
        int notes;          // touched in the run
        int goldPaid;       // by the claim back home
        const char *status; // the popup's status line
    } runs[] = {
        {20, 0, "You have 20/150 notes"}, {15, 200, "You have 35/150 notes"}, {120, 500, "You have 155/150 notes"}};
    for (const Run &run : runs) {
        SCOPED_TRACE(run.status);
        HomeController::Instance->PlaySong("hueroll_first.mp3");
        WaitForScene();
        ASSERT_NE(GameController::Instance, nullptr);
        for (int i = 0; i < run.notes; ++i)
            GameController::Instance->AddNote(); // the ball touches a note item
        // The run is left without reaching its end, so the notes must count from the moment they
        // are touched.
        GoHome();
        Open();
        EXPECT_EQ(TextOf("NoteEventUI", "Window/Status"), run.status);
        // The balance is read after the popup has opened, which keeps any gold credited by the run
        // or the way home out of the claim's sum.
        const int gold = profile->Gold;
        Tap("NoteEventUI/Window/BtnClaim");
        EXPECT_EQ(profile->Gold - gold, run.goldPaid);
        world->run().StepSeconds(0.5);
        // Only the last pass wins the song. Its popup lies over the event popup and must be closed
        // first, so that the next tap reaches the right button.
        if (Popup("UnlockEventSong")) { // the third step's prize
            Tap("UnlockEventSong/Window/0.BtnClose");
            world->run().StepSeconds(0.5);
        }
        Tap("NoteEventUI/Window/0.BtnClose");
        world->run().StepSeconds(0.5);
    }
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN), 3);
}

} // namespace hr::test
