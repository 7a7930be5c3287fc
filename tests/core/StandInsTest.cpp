// The stand-ins of the screens that later work builds: each keeps the first instance in its
// class-wide field and clears it when destroyed, so a field never points at a dead screen.

#include "menus/HomeController.h"
#include "menus/LeaderboardUI.h"
#include "menus/SettingManager.h"
#include "progression/AchievementNotice.h"
#include "progression/AchievementUI.h"
#include "progression/AchievementUnlock.h"
#include "progression/ChallengeUI.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "progression/NoteEventTry.h"
#include "progression/NoteEventUI.h"
#include "progression/UnlockEventSong.h"
#include "shop/DailyReward.h"
#include "shop/InAppPurchaser.h"
#include "shop/MisteryBoxReward.h"
#include "shop/PremiumShop.h"
#include "shop/ShopManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// The slot is taken by reference to the pointer, so each check reads the class-wide field as it is
// at that moment, and T is deduced from it. T must be default constructible.
template <class T> void ExpectFirstInstanceKeptAndCleared(T *&slot) {
    // All types share these lines, so the trace is what tells in a failure which type it was.
    SCOPED_TRACE(typeid(T).name());
    // A field already set would keep `first` from registering. The assertion leaves only this
    // helper, so the caller still goes on to the next type.
    ASSERT_EQ(slot, nullptr);
    auto first = std::make_unique<T>();
    {
        // The inner scope destroys the second instance while the first lives; the check after it
        // shows that a destructor clears the field only for its own instance.
        T second;
        EXPECT_EQ(slot, first.get()) << "a later instance leaves the field alone";
    }
    EXPECT_EQ(slot, first.get());
    first.reset();
    EXPECT_EQ(slot, nullptr);
}

} // namespace

// The field itself is passed because its spelling differs between classes, `Instance` in some and
// `instance` in others, so the helper could not name it from T alone.
TEST(StandIns, EveryScreenKeepsItsFirstInstanceAndClearsIt) {
    ExpectFirstInstanceKeptAndCleared(HomeController::Instance);
    ExpectFirstInstanceKeptAndCleared(SettingManager::Instance);
    ExpectFirstInstanceKeptAndCleared(LeaderboardUI::Instance);
    ExpectFirstInstanceKeptAndCleared(AchievementNotice::Instance);
    ExpectFirstInstanceKeptAndCleared(AchievementUnlock::instance);
    ExpectFirstInstanceKeptAndCleared(AchievementUI::Instance);
    ExpectFirstInstanceKeptAndCleared(ChallengeUI::Instance);
    ExpectFirstInstanceKeptAndCleared(ContinuePlay::instance);
    ExpectFirstInstanceKeptAndCleared(EndGame::Instance);
    ExpectFirstInstanceKeptAndCleared(NoteEventTry::instance);
    ExpectFirstInstanceKeptAndCleared(NoteEventUI::instance);
    ExpectFirstInstanceKeptAndCleared(InAppPurchaser::instance);
    ExpectFirstInstanceKeptAndCleared(PremiumShop::Instance);
    ExpectFirstInstanceKeptAndCleared(ShopManager::Instance);
    ExpectFirstInstanceKeptAndCleared(DailyReward::Instance);
    ExpectFirstInstanceKeptAndCleared(MisteryBoxReward::Instance);
}

TEST(StandIns, InitialisersRecordTheirArguments) {
    // Built directly, without a node or an engine: the two calls are expected to do no more than
    // leave a count and a value to read back.
    EndGame end;
    end.Init();
    end.SetAdsCount(2);
    EXPECT_EQ(end.initCalls, 1);
    EXPECT_EQ(end.showAdsCount, 2);
}

} // namespace hr::test
