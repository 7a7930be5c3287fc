// The flying reward icons: the layer's coordinates, an in-run flight (a physics step's wait, a
// flight of 2T, the number written at the peak of its pulse), a menu flight, and the cases where
// nothing should fly or a flight must end early.

#include "shell/FlatEffect.h"

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "shell/EarnGoldEffect.h"
#include "shell/SnowFall.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// Launches the shell as a returning player and follows reward icons from the call that starts them
// to the moment they leave the layer. In a run the flight starts from GameController::AddGold, in
// the menus from ReceiveCurrency with a bar and a currency. The tests step the world and watch the
// layer's children, the bar's number and the clock. The layer can be read only after the launch,
// and its child order matters, because icons are counted and looked up after the snow node.
class FlatEffectTest : public ::testing::Test {
protected:
    FlatEffectTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // A fatal assertion returns from its function, which a constructor does not allow, so a
        // failed launch is only recorded here.
        EXPECT_TRUE(world->Launch());
        layer = FlatEffect::Instance;
    }
    int Icons() const { return layer->node().ChildCount() - 1; } // besides "SnowDrop"
    // Child 0 is the snow node, so icon 0 is child 1. Callers check Icons() first.
    Node *Icon(int i) const { return layer->node().Child(i + 1); }

    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    FlatEffect *layer = nullptr;
};

} // namespace

TEST_F(FlatEffectTest, ScreenAndCanvasPointsMapOntoTheLayer) {
    EXPECT_EQ(FlatEffect::WorldToAnimationPos({540, 960, 0}), glm::vec3(0, 0, 0));
    // Offsets from the screen's centre are divided by 64: (1080 - 540) / 64 = 8.4375 and (1920 -
    // 960) / 64 = 15. The depth of 5 is dropped. Canvas points are already centred, so -400 / 64 =
    // -6.25.
    EXPECT_EQ(FlatEffect::WorldToAnimationPos({1080, 1920, 5}), glm::vec3(8.4375f, 15, 0));
    EXPECT_EQ(FlatEffect::UIToAnimationPos({-400, 850, 0}), glm::vec3(-6.25f, 13.28125f, 0));
}

TEST_F(FlatEffectTest, AFlightPathIsLevelAtItsEndsAndBendsThroughItsMiddleKey) {
    const glm::vec3 s(0, 0, 0), e(-6.25f, 13.28125f, 0);
    const float T = 0.35f, r = 6;
    EXPECT_EQ(FlatEffect::FlightPosition(s, e, T, r, 0), s);
    EXPECT_EQ(FlatEffect::FlightPosition(s, e, T, r, T), e);
    // The middle key lies at x = 6 although the end is at -6.25, so the icon swings right before
    // it goes left. Its height there is half of 13.28125.
    EXPECT_NEAR(FlatEffect::FlightPosition(s, e, T, r, T / 2).x, s.x + r, 1e-5);
    EXPECT_NEAR(FlatEffect::FlightPosition(s, e, T, r, T / 2).y, (s.y + e.y) / 2, 1e-5) << "y is a smoothstep";
    // Level ends: a small step away from either end hardly moves.
    const float h = 1e-4f;
    // At an even pace towards the middle key, x would move 6 / 0.175 * 0.0001, about 0.0034, far
    // over this limit.
    EXPECT_LT(std::abs(FlatEffect::FlightPosition(s, e, T, r, h).x - s.x), 1e-4f);
    EXPECT_LT(std::abs(FlatEffect::FlightPosition(s, e, T, r, T - h).x - e.x), 1e-4f);
}

TEST_F(FlatEffectTest, AGoldPickUpInARunFliesFromThePoolAndWritesTheTotalAtThePulsesPeak) {
    GSetting::SelectedPath = GSetting::FirstSong;
    UISupport::LoadLevel("2.Game");
    ASSERT_TRUE(world->StepUntil([] { return GameController::Instance != nullptr; }, 3.0));
    world->Step(2);
    GameController *game = GameController::Instance;
    ASSERT_NE(game->goldBar, nullptr);
    Node *value = game->goldBar->Find("Value");
    Text *number = value->GetComponent<Text>();
    // A marker no total can equal, so the first write to the number shows up whatever its value.
    number->text = "-";
    const int iconsBefore = Icons();

    game->AddGold(3); // adds to the run's total, then flies
    const double start = Time::time();
    EXPECT_EQ(Icons(), iconsBefore) << "the flight waits one physics step first";
    ASSERT_TRUE(world->StepUntil([&] { return Icons() == iconsBefore + 1; }, 0.1));
    Node *icon = Icon(iconsBefore);
    EXPECT_EQ(icon->LocalScale(), glm::vec3(0.2f));
    EXPECT_NE(icon->GetComponent<EarnGoldEffect>(), nullptr) << "a gold icon from the pool";

    // The flight lasts 2T = 0.7 s; the bar's number waits for the pulse's peak, 0.15 s later.
    const glm::vec3 end = FlatEffect::UIToAnimationPos(game->goldBar->LocalPosition());
    // Exact equality is possible because the path's last position is the end point itself, as the
    // path test checks.
    ASSERT_TRUE(world->StepUntil([&] { return icon->LocalPosition() == end; }, 1.0));
    EXPECT_NEAR(Time::time() - start, 0.7, 0.04);
    EXPECT_EQ(number->text, "-");
    ASSERT_TRUE(world->StepUntil([&] { return number->text != "-"; }, 0.5));
    // The run's whole total, not the 3 just added.
    EXPECT_EQ(number->text, std::to_string(game->GetGold()));
    EXPECT_NEAR(Time::time() - start, 0.7 + 0.15, 0.05);
    // Written in the frame of the peak: the pulse down has taken its first step since.
    EXPECT_GT(value->LocalScale().x, 1.4f);
    EXPECT_LT(value->LocalScale().x, 1.5f);
    // A pooled icon is switched off rather than destroyed, which is why the pointer can still be
    // asked here.
    ASSERT_TRUE(world->StepUntil([&] { return !icon->ActiveInHierarchy(); }, 0.5)) << "back to the pool";
    EXPECT_EQ(value->LocalScale(), glm::vec3(1.0f));
    EXPECT_NEAR(Time::time() - start, 0.7 + 0.3, 0.05);
}

TEST_F(FlatEffectTest, AMenuRewardOfLivesShowsTheBalanceOverTheMaximumAtThePeak) {
    UISupport *ui = UISupport::Instance;
    ui->header->SetActive(true);
    // Hidden first, so that finding it active below shows the flight did it.
    ui->liveBar->SetActive(false);
    // ReceiveCurrency takes no amount: the label is made from the stored balance, 7, and the
    // configured maximum, 9.
    PlayerData::Instance->SetIntValue("PlayerLive", 7);
    RemoteCfg::instance->RemoteDict[RemoteKey::MaxLive] = RemoteValue(9);
    ui->lbLive->text = "-";
    layer->ReceiveCurrency({10, 10, 0}, {0, 0, 0}, ui->liveBar, Currency::LIVE);
    world->Step(2);
    EXPECT_TRUE(ui->liveBar->ActiveSelf()) << "a menu flight shows its bar before it flies";
    EXPECT_EQ(Icons(), 1);
    ASSERT_TRUE(world->StepUntil([&] { return ui->lbLive->text != "-"; }, 1.2));
    EXPECT_EQ(ui->lbLive->text, "7/9");
    // The count is tested first, so Icon(0) is not asked for once the icon has gone. A destroyed
    // node may still be a child for a while, hence IsDying.
    ASSERT_TRUE(world->StepUntil([&] { return Icons() == 0 || Icon(0)->IsDying(); }, 0.5)) << "the icon goes";
}

TEST_F(FlatEffectTest, OnlyGoldDiamondsAndLivesFlyInTheMenus) {
    UISupport *ui = UISupport::Instance;
    ui->lbGold->text = "unchanged";
    // The bar is a valid one, so the currency alone decides that nothing flies.
    layer->ReceiveCurrency({10, 10, 0}, {0, 0, 0}, ui->goldBar, Currency::USD);
    world->Step(60);
    EXPECT_EQ(Icons(), 0);
    EXPECT_EQ(ui->lbGold->text, "unchanged");
}

TEST_F(FlatEffectTest, AFlightWhoseBarIsDestroyedEndsAndTakesItsIconAway) {
    Node *bar = world->engine().CreateNode("Bar", world->engine().FindNode("Home"));
    world->engine().CreateNode("Value", bar)->AddComponent<Text>();
    layer->ReceiveCurrency({10, 10, 0}, {0, 0, 0}, bar, Currency::GOLD);
    // Ten frames, about 0.17 s, put the icon in the air before its bar goes.
    world->Step(10);
    ASSERT_EQ(Icons(), 1);
    bar->Destroy();
    world->Step(3);
    EXPECT_TRUE(Icons() == 0 || Icon(0)->IsDying());
    world->Step(60);
    EXPECT_EQ(Icons(), 0);
    // The flight must notice the loss itself and leave no error behind.
    EXPECT_EQ(world->Errors(), "");
}

TEST_F(FlatEffectTest, ShakesThatOverlapLeaveTheIconAtTheRotationItHadBeforeTheFirst) {
    Node *icon = world->engine().CreateNode("BarIcon", world->engine().FindNode("Home"));
    // A tilt of 5 degrees, so that a shake resetting the icon to no rotation would fail too.
    icon->SetLocalEulerAngles({0, 0, 5});
    const glm::quat rest = icon->LocalRotation();
    layer->Shake(icon, 0.3f);
    world->Step(6);
    // Shakes start at frames 0, 6 and 12 and last 18 frames each at 60 a second, so they overlap.
    // One that took the rotation it found as its resting one would leave the icon askew.
    layer->Shake(icon, 0.3f); // a second gold arrives while the first shake runs
    world->Step(6);
    layer->Shake(icon, 0.3f);
    world->Step(40);
    EXPECT_EQ(icon->LocalRotation(), rest);
}

} // namespace hr::test

namespace hr::test {
namespace {

TEST_F(FlatEffectTest, TheSnowIsOffAtLaunchAndItsFlakesFallAcrossTheScreenWhileShown) {
    Node *snow = layer->snowDrop;
    ASSERT_NE(snow, nullptr);
    EXPECT_FALSE(snow->ActiveSelf()) << "shown only by the screens that celebrate";
    SnowFall *fall = snow->GetComponent<SnowFall>();
    ASSERT_NE(fall, nullptr);
    snow->SetActive(true);
    world->Step();
    ASSERT_GT(fall->FlakeCount(), 0);
    // Copies the positions, so that an earlier set can be compared with a later one.
    auto positions = [&] {
        std::vector<glm::vec3> at;
        for (int i = 0; i < fall->FlakeCount(); ++i)
            at.push_back(fall->FlakeNode(i)->LocalPosition());
        return at;
    };
    const std::vector<glm::vec3> before = positions();
    world->run().StepSeconds(1);
    int fell = 0;
    for (int i = 0; i < fall->FlakeCount(); ++i) {
        const glm::vec3 at = fall->FlakeNode(i)->LocalPosition();
        // Flakes are matched by index, so their number must not grow during the second. One that
        // came in again at the top is higher than before and does not count.
        fell += at.y < before[static_cast<size_t>(i)].y ? 1 : 0;
        EXPECT_LE(std::abs(at.y), SnowFall::kHalfHeight + 0.5f) << "on the screen";
    }
    EXPECT_GT(fell, fall->FlakeCount() / 2) << "most fell (the others came in again at the top)";
    snow->SetActive(false);
    // Taken after hiding, so any movement in the next second breaks the exact comparison.
    const std::vector<glm::vec3> hidden = positions();
    world->run().StepSeconds(1);
    EXPECT_EQ(positions(), hidden) << "still while hidden";
    snow->SetActive(false);
}

} // namespace
} // namespace hr::test
