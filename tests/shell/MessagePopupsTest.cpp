// The message popups: the notice's follow-ups, the rate prompt's rule and answers, the update
// prompt's modes, the system message's copy button.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ContinuePlay.h"
#include "shell/ForceUpdate.h"
#include "shell/NoticeMessage.h"
#include "shell/RateUs.h"
#include "shell/SystemMessage.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// Starts each test on the home screen of a returning player, reached through a real launch, so the
// popups open under the same helper and header as in the program.
class MessagePopupsTest : public ::testing::Test {
protected:
    MessagePopupsTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // Only EXPECT works here: the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(world->Launch());
        // Taken after the launch, which creates the helper. It outlives scene changes, so the
        // pointer still holds after a test has loaded the home screen again.
        ui = UISupport::Instance;
    }
    Preferences &Prefs() { return world->services().preferences(); }
    // Counts the rate popups that are still in use. A destroyed popup can stay in the child list
    // for a while, so nodes that are dying are left out.
    int RatePopups() const {
        int count = 0;
        for (int i = 0; i < ui->popupParent->ChildCount(); ++i)
            count += ui->popupParent->Child(i)->Name() == "RateUs" && !ui->popupParent->Child(i)->IsDying() ? 1 : 0;
        return count;
    }
    // Writes straight into the table the program reads, without a fetch, and replaces an earlier
    // value for the same key.
    void SetRemote(RemoteKey key, RemoteValue value) { RemoteCfg::instance->RemoteDict[key] = std::move(value); }

    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    UISupport *ui = nullptr;
};

} // namespace

TEST_F(MessagePopupsTest, ClosingAnErrorNoticeReturnsHomeAndOtherNoticesOnlyClose) {
    // The notice is given plain text here and no id, so it can tell an error only by comparing
    // with the localized strings. That is why the three error texts come from the table and the
    // last one is made up.
    struct Case {
        std::string text;
        bool home;
    } cases[] = {{LocalizationManager::GetString("DOWNLOAD_ERROR"), true},
                 {LocalizationManager::GetString("DISK_FULL"), true},
                 {LocalizationManager::GetString("READ_ERROR"), true},
                 {"Something else happened", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A home screen is open already, so returning home can be told only by the controller
        // being a different one from this.
        HomeController *before = HomeController::Instance;
        // The cover is raised by hand to stand for a failed scene change. Whether the close takes
        // it down again is what separates the two kinds of notice.
        ui->TutorialBackground->node().SetActive(true);
        UISupport::ShowNoticeMessage(c.text);
        ASSERT_NE(NoticeMessage::instance, nullptr);
        EXPECT_EQ(NoticeMessage::instance->Message(), c.text);
        // Twenty frames are a third of a second, just longer than the 0.3 s in which the notice
        // moves in or out.
        world->Step(20);
        ASSERT_TRUE(world->ui().Click("NoticeMessage/Window/0.BtnClose"));
        world->Step(20);
        EXPECT_EQ(NoticeMessage::instance, nullptr) << "closed and destroyed";
        if (c.home) {
            EXPECT_FALSE(ui->TutorialBackground->node().ActiveSelf());
            ASSERT_TRUE(
                world->StepUntil([&] { return HomeController::Instance && HomeController::Instance != before; }, 2));
            world->Step(35); // the black cover lifts
        } else {
            EXPECT_TRUE(ui->TutorialBackground->node().ActiveSelf());
            EXPECT_EQ(HomeController::Instance, before);
            ui->TutorialBackground->node().SetActive(false);
        }
    }
}

TEST_F(MessagePopupsTest, ANoticeByIdShowsItsLocalizedTextAndAMissingKeyReadsAsWords) {
    UISupport::ShowNoticeMessage(NoticeMessageId::NOT_ENOUGH_GOLD);
    ASSERT_NE(NoticeMessage::instance, nullptr);
    EXPECT_EQ(NoticeMessage::instance->messageId, NoticeMessageId::NOT_ENOUGH_GOLD);
    EXPECT_EQ(NoticeMessage::instance->Message(), LocalizationManager::GetString("NOT_ENOUGH_GOLD"));
    // If the table had no such row, both sides of the comparison above could fall back to the key
    // and still agree. This line rules that out.
    EXPECT_NE(NoticeMessage::instance->Message(), "NOT_ENOUGH_GOLD");
    // The open notice takes the new text in place; no second popup is needed.
    NoticeMessage::instance->ShowMessage(NoticeMessageId::NONE);
    EXPECT_EQ(NoticeMessage::instance->Message(), "NONE") << "no row for it: the key with blanks for '_'";
}

TEST_F(MessagePopupsTest, AnAdvertNoticeLetsTheReviveOfferCountOnWhenClosed) {
    Node *node = world->engine().CreateNode("Offer");
    ContinuePlay *offer = node->AddComponent<ContinuePlay>();
    // An offer hidden behind the currency shop: its window is down, its countdown stands still.
    Node *window = world->engine().CreateNode("Window", node);
    window->SetActive(false);
    offer->window = window;
    // Two ways to recognise an advert notice: a raw text that begins with the video error mark,
    // and a localized one.
    for (std::string text : {std::string("VideoError: no fill"), LocalizationManager::GetString("REWARD_VIDEO_SKIP")}) {
        SCOPED_TRACE(text);
        offer->isContinueClick = true;
        UISupport::ShowNoticeMessage(text);
        world->Step(20);
        ASSERT_TRUE(world->ui().Click("NoticeMessage/Window/0.BtnClose"));
        // Checked before any frame runs: the click itself releases the offer, without waiting for
        // the notice to leave.
        EXPECT_FALSE(offer->isContinueClick);
        world->Step(20);
    }
    // The other flag stands for a notice opened over a hidden offer. Here the close has to bring
    // the offer's window back as well, and only after a delay.
    offer->isShowNotice = true;
    UISupport::ShowNoticeMessage(NoticeMessageId::NOT_ENOUGH_DIAMON);
    world->Step(20);
    ASSERT_TRUE(world->ui().Click("NoticeMessage/Window/0.BtnClose"));
    EXPECT_FALSE(offer->isShowNotice);
    EXPECT_FALSE(window->ActiveSelf());
    // Twelve frames are 0.2 s, still short of the 0.3 s. The eight that follow make 20 frames, or
    // 0.33 s, which is past it.
    world->Step(12);
    EXPECT_FALSE(window->ActiveSelf()) << "not before the notice's move time";
    world->Step(8);
    EXPECT_TRUE(window->ActiveSelf()) << "the offer shows again after the notice's move time (0.3 s)";
}

TEST_F(MessagePopupsTest, TheRatePromptOpensAfterEnoughPlaysAndScoreAndTheAnswersCount) {
    // The score needed rises with the number of postponements: 1500 is enough at first but not
    // after one "later", where 2500 is. After two the prompt stays away whatever the score, and so
    // it does with the stored value 99. Too few plays also block it, as 29 with a score of 5000
    // shows.
    struct Case {
        const char *what;
        int later, plays, score;
        bool opens;
    } cases[] = {
        {"never answered, 35 plays, 1500", 0, 35, 1500, true},
        {"later once, 35 plays, 1500", 1, 35, 1500, false},
        {"later once, 35 plays, 2500", 1, 35, 2500, true},
        {"later twice", 2, 35, 9000, false},
        {"29 plays", 0, 29, 5000, false},
        {"rated", 99, 50, 9000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Prefs().SetInt("RateLater", c.later);
        AchievementData::SetInt(AchievementType::PLAY_COUNT, c.plays);
        AchievementData::SetInt(AchievementType::GET_SCORE, c.score);
        const int before = RatePopups();
        // The check reads the stored values at the moment of the call, so all three have to be
        // written before it.
        RateUs::CheckAndOpenRate();
        world->Step(2);
        EXPECT_EQ(RatePopups(), before + (c.opens ? 1 : 0));
        // An open prompt is closed before the next case, or it would be counted there. The button
        // used writes 99 to the preference, which does no harm because each case sets its own
        // value first.
        if (RatePopups() > 0) {
            world->Step(20);
            ASSERT_TRUE(world->ui().Click("RateUs/Window/DontAsk"));
            world->Step(20);
        }
    }

    // "No" adds one postponement, from 0 to 1. The other two answers store 99, which ends the
    // asking for good, but only "Yes" also opens the store.
    struct Answer {
        const char *button;
        int laterAfter;
        bool opensStore;
    } answers[] = {{"BtnNo", 1, false}, {"BtnYes", 99, true}, {"DontAsk", 99, false}};
    for (const Answer &a : answers) {
        SCOPED_TRACE(a.button);
        Prefs().SetInt("RateLater", 0);
        AchievementData::SetInt(AchievementType::PLAY_COUNT, 40);
        AchievementData::SetInt(AchievementType::GET_SCORE, 1200);
        // The device keeps every address it was asked to open, so only the growth of the list says
        // something about this answer.
        const size_t opened = world->services().device().OpenedUrls().size();
        RateUs::CheckAndOpenRate();
        world->Step(20);
        EXPECT_FALSE(ui->header->ActiveSelf()) << "the prompt hides the header";
        ASSERT_TRUE(world->ui().Click(std::string("RateUs/Window/") + a.button));
        // The answer, the header and the store are all checked right after the click, before the
        // closing animation has had a frame.
        EXPECT_EQ(Prefs().GetInt("RateLater", -1), a.laterAfter);
        EXPECT_TRUE(ui->header->ActiveSelf());
        EXPECT_EQ(world->services().device().OpenedUrls().size(), opened + (a.opensStore ? 1 : 0));
        world->Step(20);
        EXPECT_EQ(RatePopups(), 0);
    }
    EXPECT_EQ(RateUs::instance, nullptr);
}

TEST_F(MessagePopupsTest, TheUpdatePromptIsForcedOrOptionalByTheRemoteValue) {
    // Mode 1 offers the update and can be dismissed; mode 2 demands it by hiding the close button.
    struct Case {
        int mode;
        bool closeShown;
    } cases[] = {{1, true}, {2, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        SetRemote(RemoteKey::ForceUpdate, RemoteValue(c.mode));
        UISupport::ShowPopup("ForceUpdate", 0.0f);
        world->Step(20);
        ASSERT_NE(ForceUpdate::instance, nullptr);
        EXPECT_EQ(ForceUpdate::instance->btnCloseSub->node().ActiveSelf(), c.closeShown);
        EXPECT_FALSE(ui->header->ActiveSelf());
        const size_t opened = world->services().device().OpenedUrls().size();
        ASSERT_TRUE(world->ui().Click("ForceUpdate/Window/BtnUpdate"));
        EXPECT_EQ(world->services().device().OpenedUrls().size(), opened + 1);
        // The header comes back at once even though the prompt itself stays open, as the check
        // further down shows.
        EXPECT_TRUE(ui->header->ActiveSelf());
        world->Step(20);
        ASSERT_NE(ForceUpdate::instance, nullptr) << "the store button leaves the prompt open";
        // Called directly because in mode 2 the button is hidden and could not be clicked. The
        // handler itself closes the prompt in both modes.
        ForceUpdate::instance->BtnCloseSub_Click();
        world->Step(20);
        EXPECT_EQ(ForceUpdate::instance, nullptr);
    }
}

TEST_F(MessagePopupsTest, TheHomeScreenAnnouncesANewerVersionOncePerRun) {
    // The versions are compared part by part and a missing part counts for nothing, so "0.1" is no
    // newer than 0.1.0 while "0.1.1" is. Text that is no version, an empty string and a number of
    // five parts all mean no update, although 1.2.3.4.5 would be higher if it were read.
    struct Case {
        const char *latest;
        bool newer;
    } cases[] = {{"", false},     {"garbage", false}, {"0.1", false},     {"0.1.0", false},
                 {"0.1.1", true}, {"1.0", true},      {"0.0.9.9", false}, {"1.2.3.4.5", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.latest);
        SetRemote(RemoteKey::LastVersion, RemoteValue(std::string(c.latest)));
        EXPECT_EQ(HomeController::IsNewVersion(), c.newer)
            << "the application is version " << world->services().device().ApplicationVersion();
    }
    SetRemote(RemoteKey::LastVersion, RemoteValue(std::string("9.0")));
    SetRemote(RemoteKey::ForceUpdate, RemoteValue(1));
    // The fixture's own visit to the home screen came before the remote values were set, so the
    // screen has to be entered again for the announcement to be made.
    UISupport::LoadLevel("1.Home");
    ASSERT_TRUE(world->StepUntil([] { return ForceUpdate::instance != nullptr; }, 2.0));
    // Showing the prompt uses up this global permission, and that is what keeps the second visit
    // below silent although the remote values have not changed.
    EXPECT_FALSE(GSetting::IsCanShowForceUpdate);
    ForceUpdate::instance->BtnCloseSub_Click();
    world->Step(20);
    UISupport::LoadLevel("1.Home");
    // There is no event to wait for when nothing should happen, so 1.5 s are run to give the
    // reloaded home screen time to open the prompt if it still would.
    world->Step(90);
    EXPECT_EQ(ForceUpdate::instance, nullptr) << "at most once per run of the application";
}

TEST_F(MessagePopupsTest, TheSystemMessageCopiesItsTextAndHidesTheCopyButton) {
    UISupport::ShowSystemMessage("token 1234");
    ASSERT_NE(SystemMessage::instance, nullptr);
    world->Step(20);
    ASSERT_TRUE(world->ui().Click("SystemMessage/Window/BtnCopy"));
    EXPECT_EQ(world->services().device().Clipboard(), "token 1234");
    // The message stays open after copying; only the button goes, so the same text is not offered
    // for copying twice.
    EXPECT_FALSE(SystemMessage::instance->btnCopy->node().ActiveSelf());
    ASSERT_TRUE(world->ui().Click("SystemMessage/Window/BtnClose"));
    world->Step(20);
    EXPECT_EQ(SystemMessage::instance, nullptr);
}

} // namespace hr::test
