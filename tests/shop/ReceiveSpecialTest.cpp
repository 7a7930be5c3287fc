// The special-item receipt on the home screen: opened by the profile's unlocks, its picture and
// label by kind, Select making the item current (and marking it in the item shop), the close
// control leaving the selection alone, and the header hidden for exactly that time.

#include "shop/ReceiveSpecial.h"

#include "core/GSetting.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/ShopManager.h"
#include "shop/View3DBall.h"
#include "tests/shop/HomeScreenFixture.h"

namespace hr::test {
namespace {

// Opens the special-item receipt, by an unlock in the profile or directly through UISupport, and
// follows its two ways out. Select acts on the item and the close control leaves it alone; both
// bring the header back at the click, before the popup itself has gone. Part looks nodes up inside
// the open popup, so it may be used just while the receipt is up.
class ReceiveSpecialTest : public HomeScreenFixture {
protected:
    Node *Part(const std::string &path) { return Popup("ReceiveSpecial")->Find(path); }
};

} // namespace

TEST_F(ReceiveSpecialTest, ANewBallOpensItsReceiptAndSelectMakesItCurrentAndMarksItInTheShop) {
    ShopManager *shop = ShopManager::Instance;
    ASSERT_NE(shop, nullptr) << "the home scene's item shop";
    // The item shop is set as if a ball that is not current were on show: Select visible, marker
    // hidden. The swap checked after the click can then come from the receipt alone.
    shop->currentCenter = shop->ballShopTrans;
    shop->btnBallSelect->node().SetActive(true);
    shop->objBallSelected->SetActive(false);
    View3DBall *preview = View3DBall::Instance;
    ASSERT_NE(preview, nullptr) << "the item shop's preview hook";
    if (!preview->camera)
        preview->camera = preview->node().AddComponent<Camera>();
    // Any depth other than 0 would do; Select has to bring it back to 0.
    preview->camera->depth = 5;
    HomeController::Instance->currentCenter = HomeController::Instance->shopTrans;

    profile->UnlockBall(3);
    // The unlock is followed by one step before the receipt is looked for.
    world->Step();
    ASSERT_NE(ReceiveSpecial::instance, nullptr);
    EXPECT_EQ(ReceiveSpecial::instance->EarnType, Currency::BALL);
    EXPECT_FALSE(ui->header->ActiveSelf()) << "the header is hidden while the receipt is up";
    EXPECT_EQ(Part("Window/BtnSelect/Lb")->GetComponent<Text>()->text, "Select");
    EXPECT_NE(Part("Window/Effect/EarnType")->GetComponent<Image>()->sprite, nullptr);
    world->run().StepSeconds(0.7);
    EXPECT_EQ(Part("Window/Effect")->LocalScale(), glm::vec3(1.0f));

    Click("ReceiveSpecial/Window/BtnSelect");
    EXPECT_EQ(profile->CurrBall, 3);
    // Read from the preferences rather than the profile, with a default of 0 that cannot pass for
    // ball 3.
    EXPECT_EQ(world->services().preferences().GetInt("CurrBall", 0), 3) << "stored at once";
    EXPECT_FALSE(shop->btnBallSelect->node().ActiveSelf());
    EXPECT_TRUE(shop->objBallSelected->ActiveSelf());
    EXPECT_EQ(preview->camera->depth, 0);
    EXPECT_TRUE(ui->header->ActiveSelf());
    world->run().StepSeconds(0.5);
    EXPECT_EQ(ReceiveSpecial::instance, nullptr);

    profile->UnlockBall(3);
    world->Step();
    EXPECT_EQ(ReceiveSpecial::instance, nullptr) << "a ball owned already opens nothing";
}

TEST_F(ReceiveSpecialTest, TheCloseControlLeavesTheRoadAsItWas) {
    // Remembered before the unlock, so the check after closing does not depend on which road a new
    // profile starts with.
    const int road = profile->CurrRoad;
    profile->UnlockRoad(3);
    world->Step();
    ASSERT_NE(ReceiveSpecial::instance, nullptr);
    EXPECT_EQ(ReceiveSpecial::instance->EarnType, Currency::ROAD);
    world->run().StepSeconds(0.7);
    Click("ReceiveSpecial/Window/0.BtnClose");
    EXPECT_EQ(profile->CurrRoad, road);
    EXPECT_TRUE(ui->header->ActiveSelf());
    world->run().StepSeconds(0.5);
    EXPECT_EQ(Popup("ReceiveSpecial"), nullptr);
}

TEST_F(ReceiveSpecialTest, ASongReceiptPlaysTheFirstSongOfItsLevelOnce) {
    profile->SetIntValue("PlayerLive", 5);
    std::vector<Song> songs = GSetting::ListSong;
    ASSERT_GE(songs.size(), 2u);
    // Two songs share level 40, so the test can tell that the first in list order is the one
    // played.
    songs[0].Level = 40;
    songs[1].Level = 40;
    GSetting::ListSong = songs;
    // For a song the second argument is a level, not an item id as with balls and roads.
    UISupport::ShowReceiveSpecial(Currency::SONG, 40);
    EXPECT_EQ(Part("Window/BtnSelect/Lb")->GetComponent<Text>()->text, "Play");
    world->run().StepSeconds(0.7);
    Click("ReceiveSpecial/Window/BtnSelect");
    EXPECT_EQ(GSetting::SelectedPath, songs[0].Path);
    // 5 lives less one; a click handled twice would leave 3.
    EXPECT_EQ(profile->Live, 4) << "one play, one life";
}

} // namespace hr::test
