// The language and credits popups of the settings panel in the whole game, worked through taps:
// the marks of the language list, a pick changing bound labels at once and the panel's own texts
// on the close, and the credits popup's openings, closes and its hidden switch.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/Language.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "menus/ChooseLanguage.h"
#include "menus/Credit.h"
#include "menus/HomeController.h"
#include "menus/SettingManager.h"
#include "menus/SongObject.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "songs/PelContentTool.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace hr::test {
namespace {

// Each case runs in its own whole game on its own temporary folder, works the screen by node paths
// and then reads the game's singletons and nodes directly.
class SettingsPopupsTest : public ::testing::Test {
protected:
    // A constructor cannot hold a gtest fatal assertion, so the result of the launch is kept in
    // launched and each case asserts it before touching the screen.
    SettingsPopupsTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // Held content requests stay open until AnswerRequest is called, which lets the last case
        // count them and answer one after its popup has closed.
        PelContentTool::HoldRequests(true);
        launched = world->Launch();
        // Far past the visits that open a popup of the day, so none covers the settings.
        AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 10);
    }
    // A failed ASSERT in this helper, or in Tap, returns from the helper alone: the case goes on
    // and its later checks fail as well.
    void ShowSettings() {
        ASSERT_TRUE(world->ui().Click("Tabs/BtnSettings"));
        world->Step();
    }
    // Taps `path` once the slides have ended.
    void Tap(std::string_view path) {
        world->Step(30);
        Status tapped = world->ui().Click(path);
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }
    // Counts the direct children of the popup layer with this name. A Find by name could not tell
    // one copy from two, while a count of 0 or 1 shows both a popup left behind and a popup opened
    // twice.
    int Copies(std::string_view name) const {
        int count = 0;
        Node *layer = UISupport::Instance->popupParent;
        for (int i = 0; i < layer->ChildCount(); ++i)
            count += layer->Child(i)->Name() == name;
        return count;
    }
    // A song row's level label: bound to its difficulty's key.
    LocalizedText *RowLevel() const {
        // Takes the first row whose label is shown, passing over rows with a hidden label or none,
        // and gives null when no row qualifies. The pointer is the row's own component, so it is
        // good only while that row exists.
        for (SongObject *row : HomeController::Instance->allSongItem)
            if (Node *level = row->node().Find("Level"); level && level->ActiveInHierarchy())
                return level->GetComponent<LocalizedText>();
        return nullptr;
    }

    // Declared before world, so it is destroyed after it: the game shuts down while its folder
    // still exists.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    bool launched = false;
};

// A node without an image or a sprite gives an empty name, so a comparison fails with a readable
// message instead of a null access.
std::string SpriteOf(const Node &node) {
    const Image *image = node.GetComponent<Image>();
    return image && image->sprite ? image->sprite->name : std::string();
}

} // namespace

TEST_F(SettingsPopupsTest, TheLanguagePopupMarksOnlyTheCurrentLanguage) {
    ASSERT_TRUE(launched) << world->Errors();
    // Korean stands at index 6 of the list but has the value 4, so a popup that used the value as
    // an index would mark the wrong button.
    PlayerData::Instance->SetLanguage(Language::Korean);
    ShowSettings();
    Tap("SettingPanel/RowLanguage/BtnLanguage");
    // The tap only starts the popup's slide; the container's position is read below once these
    // steps have brought it to rest.
    world->Step(30);
    Node *node = world->ui().Find("ChooseLanguage");
    ASSERT_NE(node, nullptr) << world->Errors();
    ChooseLanguage *popup = node->GetComponent<ChooseLanguage>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->container->LocalPosition().y, 0) << "slid in";
    ASSERT_EQ(popup->listLanguage.size(), 10u);
    EXPECT_EQ(popup->languages, ChooseLanguage::GetAvailable());
    EXPECT_EQ(popup->languages[6], Language::Korean) << "seventh, though its value is 4";
    // The loop checks that a marked button is Korean, and the count checks that there is exactly
    // one: together they catch a missing mark as well as a second one.
    int marked = 0;
    // listLanguage and languages run in parallel: button i must show the name of languages[i].
    for (size_t i = 0; i < popup->listLanguage.size(); ++i) {
        Node &button = popup->listLanguage[i]->node();
        SCOPED_TRACE(button.Name());
        const Image *bg = button.Find("Bg")->GetComponent<Image>();
        const Text *lb = button.Find("Lb")->GetComponent<Text>();
        EXPECT_EQ(lb->text, UISupport::GetLanguage(popup->languages[i]));
        if (SpriteOf(*button.Find("Bg")) == "btn_bg_0") {
            ++marked;
            EXPECT_EQ(popup->languages[i], Language::Korean);
            EXPECT_EQ(bg->color.a, 1.0f);
            EXPECT_EQ(lb->color.a, 1.0f);
        } else {
            EXPECT_EQ(SpriteOf(*button.Find("Bg")), "btn_bg_1");
            // The faded alpha is a quotient, about 0.51, so it is compared with float tolerance,
            // while the full alpha of 1 is compared exactly.
            EXPECT_FLOAT_EQ(bg->color.a, 130.0f / 255.0f);
            EXPECT_FLOAT_EQ(lb->color.a, 130.0f / 255.0f);
        }
    }
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(popup->item->ActiveSelf()) << "the template stays hidden";
}

TEST_F(SettingsPopupsTest, EachPickChangesBoundLabelsAtOnceAndTheCloseRewritesThePanel) {
    ASSERT_TRUE(launched) << world->Errors();
    // The shop panel's title, bound to "HOME_SHOP", in every offered language.
    const std::pair<Language, const char *> shop[] = {{Language::English, "Shop"},
                                                      {Language::Spanish, "Tienda"},
                                                      {Language::French, "Boutique"},
                                                      {Language::German, "Shop"},
                                                      {Language::Russian, "Магазин"},
                                                      {Language::Japanese, "ショップ"},
                                                      {Language::Korean, "상점"},
                                                      {Language::Indonesian, "Toko"},
                                                      {Language::ChineseSimplified, "商店"},
                                                      {Language::ChineseTraditional, "商店"}};
    // The label is looked up once and read after each pick, so a new text proves that the existing
    // label was rewritten in place, with no reload of the screen.
    const Text *shopTitle = world->ui().Find("ShopPanel/Title")->GetComponent<Text>();
    LocalizedText *level = RowLevel();
    ASSERT_NE(level, nullptr);
    SettingManager *panel = SettingManager::Instance;
    ShowSettings();
    Tap("SettingPanel/RowLanguage/BtnLanguage");
    // Picked in the popup's order, ending on Japanese so every row above changes.
    const Language order[] = {Language::Spanish,
                              Language::French,
                              Language::German,
                              Language::Russian,
                              Language::Korean,
                              Language::Indonesian,
                              Language::ChineseSimplified,
                              Language::ChineseTraditional,
                              Language::English,
                              Language::Japanese};
    for (Language language : order) {
        SCOPED_TRACE(std::string(LanguageName(language)));
        // The flag buttons are named after LanguageName, so the same name builds the path of the
        // tap.
        Tap("ChooseLanguage/Window/Container/Flags/" + std::string(LanguageName(language)));
        EXPECT_EQ(PlayerData::Instance->Language, language);
        // A language with no entry in the shop table would pass this loop unchecked, so a language
        // added to order needs its text there too.
        for (const auto &[l, text] : shop) {
            if (l == language) {
                EXPECT_EQ(shopTitle->text, text);
            }
        }
        // The row's difficulty is not fixed by the case, so the expected text is looked up by the
        // label's own key; the Japanese table below then checks it against literal texts.
        EXPECT_EQ(level->text, LocalizationManager::GetString(level->key));
        EXPECT_TRUE(world->ui().IsVisible("ChooseLanguage/Window/Container")) << "the popup stays open";
        // Texts the panel wrote keep the old language until it writes them again.
        EXPECT_EQ(panel->lbLanguage->text, "English");
    }
    const std::map<std::string, std::string> japanese = {
        {"EASY", "かんたん"}, {"NORMAL", "ふつう"}, {"HARD", "むずかしい"}};
    // Checked first so that an unexpected key fails with its name, where at() would throw.
    ASSERT_TRUE(japanese.count(level->key)) << level->key;
    EXPECT_EQ(level->text, japanese.at(level->key));
    EXPECT_EQ(panel->lbLanguage->text, "English") << "written by code: changes on the close";
    EXPECT_EQ(panel->lbSound->text, "On");

    Tap("ChooseLanguage/Window/Container/BtnClose");
    world->Step(30);
    EXPECT_EQ(world->ui().Find("ChooseLanguage"), nullptr) << "closed and gone";
    EXPECT_EQ(panel->lbLanguage->text, "日本人");
    EXPECT_EQ(panel->lbSound->text, "オン");

    // Kept across a restart.
    world.reset();
    // The first game is destroyed before this one opens the same folder, so the language can only
    // come from what was saved. The labels and the panel fetched earlier died with it, hence the
    // new lookup of the title.
    world = std::make_unique<ShellWorld>(data.Path());
    ASSERT_TRUE(world->Launch());
    EXPECT_EQ(PlayerData::Instance->Language, Language::Japanese);
    EXPECT_EQ(world->ui().Find("ShopPanel/Title")->GetComponent<Text>()->text, "ショップ");
}

TEST_F(SettingsPopupsTest, TheCreditsPopupOpensAndClosesTwiceWithNoCopyLeft) {
    ASSERT_TRUE(launched) << world->Errors();
    ShowSettings();
    // The second round shows that the first close left nothing behind that blocks or doubles a new
    // opening.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tap("SettingPanel/RowCredit/BtnCredit");
        world->Step(30);
        ASSERT_EQ(Copies("Credit"), 1);
        Credit *popup = world->ui().Find("Credit")->GetComponent<Credit>();
        EXPECT_EQ(popup->lbVersion->text, "V0.1.0");
        EXPECT_EQ(popup->container->LocalPosition().y, 0);
        // A tap anywhere on the window closes it: here on the credits text.
        Tap("Credit/Window/Container/Text");
        // The close slides out first, and the node is counted only after these steps have let it
        // go.
        world->Step(40);
        EXPECT_EQ(Copies("Credit"), 0);
    }
    EXPECT_EQ(world->Errors(), "");
}

TEST_F(SettingsPopupsTest, ACreditsPopupClosedBeforeItsContentAnswerIsNeverCalledBack) {
    ASSERT_TRUE(launched) << world->Errors();
    ShowSettings();
    Tap("SettingPanel/RowCredit/BtnCredit");
    // Five taps send nothing and the sixth sends the one request, so the count goes from 0 to 1
    // exactly at the tap after this loop.
    for (int tap = 0; tap < 5; ++tap)
        Tap("Credit/Window/Container/BtnSwitchContentMode");
    EXPECT_EQ(PelContentTool::RequestCount(), 0);
    EXPECT_EQ(Copies("Credit"), 1) << "a tap on the hidden switch does not close";
    Tap("Credit/Window/Container/BtnSwitchContentMode");
    EXPECT_EQ(PelContentTool::RequestCount(), 1);
    // The overlay holds the screen until the time-out; then the notice and the popup close.
    world->Step(60 * 61);
    Tap("NoticeMessage/Window/0.BtnClose");
    Tap("Credit/Window");
    world->Step(40);
    // The popup must really be gone before the answer is given, or the case would not test a late
    // answer.
    ASSERT_EQ(Copies("Credit"), 0);

    // The answer comes after the popup is gone: the long-lived switch drops it as too late.
    PelInfoWithContentResult list;
    list.resultCode = PelContentResultCode::Success;
    list.info = "Success";
    list.linkData = {{"A", "B", "https://store.example/team/late_one.mp3", "2026-01-02", "c"}};
    // The answer must find a request still open; otherwise the checks below would pass with
    // nothing delivered. It is a success with one link, so accepting it would show in the switch
    // or in the song list.
    ASSERT_TRUE(PelContentTool::AnswerRequest(list));
    world->Step();
    EXPECT_FALSE(GSetting::IsUseContentTool);
    // Six is the size of the built-in catalogue: the late link has neither replaced it nor been
    // added to it.
    EXPECT_EQ(GSetting::ListSong.size(), 6u);

    // A new popup counts its taps from 0.
    ShowSettings();
    Tap("SettingPanel/RowCredit/BtnCredit");
    world->Step(30);
    // The six taps on the first popup are not carried over to the new one.
    EXPECT_EQ(world->ui().Find("Credit")->GetComponent<Credit>()->countSwitchContentMode, 0);
    EXPECT_EQ(world->Errors(), "");
}

} // namespace hr::test
