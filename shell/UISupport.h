#pragma once
// The application-wide UI helper. Only the calls the player data makes exist yet; each acts on
// the live instance and is recorded there, so tests can see what the screens were asked to
// show. The screens, the header and the popups themselves come with the app shell.

#include "core/VIDEOREWARD.h"
#include "progression/Achievement.h"
#include "shop/Currency.h"
#include "shop/ShopItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UISupport {
public:
    static UISupport *Instance;

    struct LiveCountDown {
        std::string text;
        bool isInfinite = false;
    };
    struct Special {
        Currency type = Currency::NONE;
        int id = 0;
    };

    // The kind of the rewarded advert requested last, and the song its unlock advert is for.
    VIDEOREWARD videoReward = VIDEOREWARD::BUY_ITEM;
    std::string videoUnlockLevel;

    // What the screens were asked to show, in order.
    int showCurrencyCalls = 0;
    std::vector<LiveCountDown> liveCountDowns;
    std::vector<Special> receiveSpecials;
    std::vector<std::optional<Achievement>> achievementNotices;
    std::vector<std::string> loadedLevels;
    std::vector<std::string> notices;
    std::vector<std::string> popups;
    int loadLevelDoneCalls = 0;
    int loadResourceDoneCalls = 0;
    std::vector<ShopItem> paidItems;
    int hideOverlayCalls = 0;

    UISupport();
    ~UISupport();
    UISupport(const UISupport &) = delete;
    UISupport &operator=(const UISupport &) = delete;

    // Refreshes the currency header.
    static void ShowCurrency();
    static void ShowLiveCountDown(std::string_view text, bool isInfinite);
    // The reward popup of a ball or road.
    static void ShowReceiveSpecial(Currency type, int id);
    // The achievement notice: one achievement, or none for "several achievements".
    static void ShowAchievementNotice(const std::optional<Achievement> &achievement);
    // Changes scene behind the loading cover ("1.Home" or "2.Game").
    static void LoadLevel(std::string_view sceneName);
    // The notice popup with a given text.
    static void ShowNoticeMessage(std::string_view message);
    // The selected song's files are in place: the change to the game scene goes on.
    static void LoadResourceDone();
    // Grants a shop row (recorded until the shops are built).
    static void OnPayFinish(const ShopItem &itemInfor);
    // Hides the waiting overlay; the play-time clock goes on.
    static void HideOverlay();
    // The data folder followed by "/".
    [[nodiscard]] static std::string GetPersistentPath();

    // The popup "name" (after `delay` seconds; only 0 is used yet), made and initialised at once
    // for the run's popups "ContinuePlay" and "NoteEventTry"; every name is recorded.
    static void ShowPopup(std::string_view name, float delay);
    // The new scene is ready: the cover may go.
    static void LoadLevelDone();
    // True with a chance of `percent` in 100: a uniform integer 0..99 below it.
    [[nodiscard]] static bool RandomByPercent(int percent);
};
