// The UI helper on the home screen: the popup factory and its conditions, the popups made at
// once, the currency header and its life countdown, the generic tweens and the small operations.

#include "shell/UISupport.h"

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/services/LocalDevice.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PauseGame.h"
#include "shell/RateUs.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// Runs the UI helper inside a launched game and checks what a player would see. The fixture starts
// a world on a temporary folder as a returning player, then keeps plain pointers to the helper and
// the player data, which it does not own. A test calls a static operation, steps the world where
// the effect is delayed, and reads nodes, labels or the log. What shows before the first step was
// done within the call itself, so the place of the steps is part of what is tested.
class UISupportTest : public ::testing::Test {
protected:
    UISupportTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // EXPECT and not ASSERT, since GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(world->Launch());
        ui = UISupport::Instance;
        profile = PlayerData::Instance;
    }
    Node *Popup(std::string_view name) const { return ui->popupParent->Find(name); }

    // Declared before the world so that it is destroyed after it: the folder outlasts the game
    // that was started on it.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    UISupport *ui = nullptr;
    PlayerData *profile = nullptr;
};

} // namespace

TEST_F(UISupportTest, APopupByNameIsMadeAFrameLaterAtScaleZeroThenShownByItsInitialiser) {
    UISupport::ShowPopup("RateUs", 0.0f);
    EXPECT_EQ(Popup("RateUs"), nullptr) << "not in the calling frame";
    world->Step();
    Node *popup = Popup("RateUs");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LocalScale(), glm::vec3(1.0f)) << "its initialiser showed it";
    // One step makes the popup and begins the slide, so the window is still above y = 1800 here;
    // the 20 steps below bring it exactly to zero.
    EXPECT_GT(popup->Find("Window")->LocalPosition().y, 1800.0f) << "the window slides down from the top";
    const RectTransform &rect = RectTransform::Of(*popup);
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(rect.AnchorMax(), glm::vec2(1.0f));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(0.0f));
    world->Step(20);
    EXPECT_EQ(popup->Find("Window")->LocalPosition(), glm::vec3(0.0f));

    // Closed, it is destroyed after its move time.
    hr::Ref<Node> ref(popup);
    // Closing destroys the node, so the raw popup pointer must not be used past the wait; the Ref
    // taken above can still be asked, and it turns false.
    ASSERT_TRUE(world->ui().Click("RateUs/Window/BtnNo"));
    world->Step(20);
    EXPECT_FALSE(ref);
}

TEST_F(UISupportTest, APopupWaitsForItsDelay) {
    UISupport::ShowPopup("Credit", 0.5f);
    // No popup after 29 frames and one after 31 puts the end of the 0.5 s delay near the 30th, as
    // frames of 1/60 s would give.
    world->Step(29);
    EXPECT_EQ(Popup("Credit"), nullptr);
    world->Step(2);
    EXPECT_NE(Popup("Credit"), nullptr);
}

TEST_F(UISupportTest, APopupWhoseConditionFailsIsNotMadeAtAll) {
    struct Case {
        const char *what;
        std::string name;
        std::function<void()> setUp;
    } cases[] = {
        {"a second pause popup", "PauseGame", [this] { ui->isPausePopupShow = true; }},
        {"the revive offer outside a run", "ContinuePlay", [] {}},
        {"a name nothing opens", "ChooseBtnMode", [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Counted instead of searched by name, so that a copy left under another name or at scale
        // zero would show up too.
        const int before = ui->popupParent->ChildCount();
        c.setUp();
        UISupport::ShowPopup(c.name, 0.0f);
        // Popups by name come a frame late even with no delay; three frames make sure an absent
        // one was refused and is not merely pending.
        world->Step(3);
        EXPECT_EQ(ui->popupParent->ChildCount(), before) << "no invisible copy is left behind";
        // Cleared in each round, or the raised pause flag would carry over into the cases that
        // must fail for their own reason.
        ui->isPausePopupShow = false;
    }
    EXPECT_EQ(world->Errors(), "");
}

TEST_F(UISupportTest, APopupMadeAtOnceIsThereInTheCallingFrameWithItsWindowUnmoved) {
    UISupport::ShowReceiveCurrency(Currency::GOLD, 100, 3, Currency::LIVE, 5, 1);
    Node *popup = Popup("ReceiveCurrency");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(popup->Find("Window")->LocalPosition(), glm::vec3(0.0f));
    UISupport::ShowNoticeMessage("first");
    UISupport::ShowNoticeMessage("second");
    int notices = 0;
    for (int i = 0; i < ui->popupParent->ChildCount(); ++i)
        notices += ui->popupParent->Child(i)->Name() == "NoticeMessage" ? 1 : 0;
    EXPECT_EQ(notices, 2) << "several popups may be up at once";
}

TEST_F(UISupportTest, TheHeaderShowsTheBalancesUnlessToldToSkipOnce) {
    profile->SetIntValue("PlayerGold", 123);
    profile->SetIntValue("PlayerDiamond", 45);
    profile->SetIntValue("PlayerLive", 9);
    UISupport::ShowCurrency();
    EXPECT_EQ(ui->lbGold->text, "123");
    EXPECT_EQ(ui->lbDiamon->text, "45");
    EXPECT_EQ(ui->lbLive->text, "9/9");
    EXPECT_EQ(ui->lbLive->bestFitMaxSize, 50);

    // The flag is spent by the first refresh: setting the gold triggers one, which leaves 123 on
    // the label and lowers the flag, and the explicit call after it writes 200.
    ui->isPassShowCurrency = true;
    profile->SetIntValue("PlayerGold", 200); // refreshes the header: skipped once
    EXPECT_EQ(ui->lbGold->text, "123");
    EXPECT_FALSE(ui->isPassShowCurrency);
    UISupport::ShowCurrency();
    EXPECT_EQ(ui->lbGold->text, "200");

    profile->SetInfinite24hLive();
    UISupport::ShowCurrency();
    EXPECT_EQ(ui->lbLive->text, "∞");
    EXPECT_EQ(ui->lbLive->bestFitMaxSize, 55);
}

TEST_F(UISupportTest, TheLifeCountdownShowsWhileLivesAreShort) {
    Node *countDown = &ui->lbLiveCountDown->node();
    Node *lives = &ui->lbLive->node();
    const float restY = 0.0f;
    profile->SetIntValue("PlayerLive", 9);
    UISupport::ShowLiveCountDown("", false);
    EXPECT_FALSE(countDown->ActiveSelf()) << "9 of 9: no countdown";
    EXPECT_EQ(lives->LocalPosition().y, restY);

    // 4 of 9 is short, so the timer appears and the lives label moves up 6.5; back at 9 both
    // changes must be undone.
    profile->SetIntValue("PlayerLive", 4);
    UISupport::ShowLiveCountDown("12:34", false);
    EXPECT_TRUE(countDown->ActiveSelf());
    EXPECT_EQ(ui->lbLiveCountDown->text, "12:34");
    EXPECT_EQ(lives->LocalPosition().y, 6.5f);

    profile->SetIntValue("PlayerLive", 9);
    UISupport::ShowLiveCountDown("", false);
    EXPECT_FALSE(countDown->ActiveSelf());
    EXPECT_EQ(lives->LocalPosition().y, restY);

    UISupport::ShowLiveCountDown("", true); // VIP: infinite lives with no end
    EXPECT_EQ(ui->lbLive->text, "∞");
    EXPECT_EQ(ui->lbLive->bestFitMaxSize, 75);
    EXPECT_EQ(lives->LocalPosition().y, 0.0f);
    EXPECT_EQ(ui->lbLiveCountDown->text, "");
    // With lives infinite it is the time text that decides the position: an empty one leaves the
    // label at rest, a filled one raises it by 6.5.
    UISupport::ShowLiveCountDown("23:59:59", true);
    EXPECT_EQ(lives->LocalPosition().y, 6.5f);
}

TEST_F(UISupportTest, TheHeaderIsLaidOutForDiamondsOnOrOff) {
    RectTransform &gold = RectTransform::Of(*ui->goldBar);
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDiamond] = RemoteValue(1);
    UISupport::ReloadHeader();
    EXPECT_TRUE(ui->diamondBar->ActiveSelf());
    EXPECT_EQ(gold.AnchorMin(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(gold.AnchoredPosition(), glm::vec2(0.0f));
    // Without the diamond bar the gold bar is anchored to the right edge of its parent and set 195
    // to the left of it, instead of centred.
    RemoteCfg::instance->RemoteDict[RemoteKey::ActiveDiamond] = RemoteValue(0);
    UISupport::ReloadHeader();
    EXPECT_FALSE(ui->diamondBar->ActiveSelf());
    EXPECT_EQ(gold.AnchorMin(), glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(gold.AnchoredPosition(), glm::vec2(-195.0f, 0.0f));
}

TEST_F(UISupportTest, TheHeadersPlusButtonsOpenThePremiumShopOnTheirCurrency) {
    world->Step(); // the header is laid out
    for (auto [bar, currency] : {std::pair{"GoldBar", Currency::GOLD}, std::pair{"LiveBar", Currency::LIVE}}) {
        SCOPED_TRACE(bar);
        ASSERT_TRUE(world->ui().Click(std::string("Header/") + bar + "/BtnMore"));
        // The log line names the currency, so the GOLD line from the first round cannot satisfy
        // the LIVE round.
        EXPECT_TRUE(
            world->log().Contains(std::string("PremiumShop::Init: NONE ") + std::string(CurrencyName(currency))));
    }
}

TEST_F(UISupportTest, TheGenericTweensSetTheirValuesAndEndExactly) {
    Node *panel = ui->popupParent;
    Image *image = ui->BlackBackground;
    Text *text = ui->LoadingText;
    UISupport::MoveToPos(panel, {100, 50, 0}, 0.2f);
    UISupport::Scale(ui->header, 0.5f, 1.25f, 0.2f);
    UISupport::Fade(image, 1.0f, 0.25f, 0.2f);
    UISupport::ChangeTextSize(text, 40, 60, 0.2f);
    UISupport::Rotate(&ui->LoadingText->node(), {0, 0, 0}, {0, 0, 90}, 0.2f);
    world->Step(20);
    EXPECT_EQ(panel->LocalPosition(), glm::vec3(100, 50, 0));
    EXPECT_EQ(ui->header->LocalScale(), glm::vec3(1.25f));
    EXPECT_EQ(image->color.a, 0.25f);
    EXPECT_EQ(text->fontSize, 60);
    EXPECT_NEAR(ui->LoadingText->node().EulerAngles().z, 90.0f, 1e-3);

    // A font size is truncated toward zero: 40 + 20 x 0.51 = 50.2 gives 50.
    UISupport::ChangeTextSize(text, 40, 60, HeadlessRunner::kFrameSeconds / 0.51f);
    // Read without a step in between, so the call itself applies the first frame's share; a
    // duration of one frame over 0.51 makes that share 0.51.
    EXPECT_EQ(text->fontSize, 50);
    UISupport::Fade(image, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(image->color.a, 0.0f) << "a fade of 0 s sets the end at once";
}

TEST_F(UISupportTest, SmallOperations) {
    // Fifty draws, since a single one could come out right by chance; 0 and 100 must hold on every
    // draw.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(UISupport::RandomByPercent(0));
        EXPECT_TRUE(UISupport::RandomByPercent(100));
    }
    // Channels are divided by 255: 51 / 255 = 0.2.
    EXPECT_EQ(UISupport::GetRGBColor(255, 0, 51, 255), glm::vec4(1, 0, 0.2f, 1));
    EXPECT_EQ(UISupport::GetLanguage(Language::German), "Deutsch");
    EXPECT_EQ(UISupport::GetLanguage(Language::ChineseSimplified), "简体中文");
    EXPECT_EQ(UISupport::GetLanguage(static_cast<Language>(42)), "English");
    const std::string url = UISupport::GetAppUrl();
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(url.ends_with("/store/apps/details?id=" + world->services().device().ApplicationId())) << url;
    EXPECT_EQ(UISupport::GetPersistentPath(), data.Path() + "/");
    const float r = UISupport::FloadRandom(1.5f, 2.5f);
    EXPECT_GE(r, 1.5f);
    EXPECT_LE(r, 2.5f);
}

} // namespace hr::test

namespace hr::test {

TEST_F(UISupportTest, TheShareChooserCapturesTheScreenAtTwiceItsResolutionOneFrameOn) {
    const std::string destination = world->services().files().DataPath("screenshot.png");
    const size_t before = world->services().device().Captures().size();
    UISupport::ShareScreenShot();
    EXPECT_EQ(world->services().device().Captures().size(), before) << "nothing in the calling frame";
    world->Step(2);
    ASSERT_EQ(world->services().device().Captures().size(), before + 1);
    EXPECT_EQ(world->services().device().Captures().back().path, destination);
    EXPECT_EQ(world->services().device().Captures().back().scale, 2);
    // The file is looked for only after a further wait, which also gives a second, unwanted
    // capture time to appear.
    world->run().StepSeconds(1.5);
    EXPECT_TRUE(world->services().files().Exists(destination));
    EXPECT_EQ(world->services().device().Captures().size(), before + 1) << "one capture a share";
}

} // namespace hr::test
