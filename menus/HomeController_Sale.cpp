// The home screen's sale offer: which pack is on show, the sale button with its countdown, and
// the sale window's automatic opening on the second home visit of the day.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/SaleShop.h"
#include "songs/audio/SoundManager.h"

#include <optional>

namespace {

// A pack the player has no use for: its 24-hour lives still run, or its VIP is owned.
bool Owned(const SaleItem &sale, const PlayerData &profile, double now) {
    // The comparison is strict, so 24-hour lives that end exactly at `now` no longer block the
    // pack. A sale that earns anything else is not counted as owned.
    return (sale.EarnType == Currency::LIVE24H && profile.Infinite24hLive > now) ||
           (sale.EarnType == Currency::VIP && profile.IsVIP);
}

// Leaves GSetting::saleType as it was; an empty saleItem is what tells the code below that nothing
// is on show.
void DropIfOwned(const PlayerData &profile, double now) {
    if (GSetting::saleItem && Owned(*GSetting::saleItem, profile, now))
        GSetting::saleItem.reset();
}

} // namespace

void HomeController::LoadSale() { LoadSale(SaleOpening::MayOpen); }

// A running global sale goes first. The special offers are searched when no global sale runs or
// the player already owns the one that does.
void HomeController::LoadSale(SaleOpening opening) {
    ++loadSaleCalls;
    // Starting from an empty offer lets each later test of saleItem mean "nothing usable found so
    // far", and the early return without a profile leaves no stale sale behind.
    GSetting::saleItem.reset();
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        if (btnSale)
            btnSale->node().SetActive(false);
        return;
    }
    const double now = PlayerData::Now();
    hr::Log::Info("GlobalSale: {}", GSetting::ListGlobalSale.size());
    hr::Log::Info("SpecialOffer: {}", GSetting::ListSpecialOffer.size());
    // The first running sale in list order wins, with both ends exclusive. The loop stops there,
    // so if that pack proves to be owned, the search goes on with the special offers and not with
    // a later global sale.
    for (const GlobalSaleItem &global : GSetting::ListGlobalSale) {
        if (global.StartTime < now && now < global.EndTime) {
            hr::Log::Info("GlobalSaleItem");
            GSetting::saleType = SaleType::GLOBAL_SALE;
            // Copies the SaleItem part, so EndCheck is written to the copy and the list entry
            // stays as loaded.
            GSetting::saleItem = static_cast<const SaleItem &>(global);
            GSetting::saleItem->EndCheck = global.EndTime;
            break;
        }
    }
    DropIfOwned(*profile, now);
    if (!GSetting::saleItem) {
        const int day = AchievementData::GetInt(AchievementType::LOGIN_DAY);
        hr::Log::Info("currLoginDay {}", day);
        for (const SpecialOfferItem &offer : GSetting::ListSpecialOffer) {
            if (offer.LoginDay == day) {
                hr::Log::Info("SpecialOfferItem");
                GSetting::saleType = SaleType::SPECIAL_OFFER;
                GSetting::saleItem = static_cast<const SaleItem &>(offer);
                // The offer runs from the day's first login: Hours = 24 ends it 86400 seconds
                // later. Widening before the multiplication keeps a large Hours from overflowing
                // int.
                GSetting::saleItem->EndCheck =
                    profile->FirstLoginTimeInDay + static_cast<double>(static_cast<int64_t>(offer.Hours) * 3600);
                break;
            }
        }
        hr::Log::Info("FirstLoginTimeInDay {}", hr::FormatDecimal(profile->FirstLoginTimeInDay));
        // The subtraction is done in double and narrowed afterwards, since a float cannot hold
        // present-day seconds exactly. With Hours = 2, 7200 seconds gives 2.0 and the offer stays;
        // 7560 gives 2.1 and it goes.
        if (GSetting::saleItem &&
            static_cast<float>(now - profile->FirstLoginTimeInDay) / 3600.0f > static_cast<float>(GSetting::saleItem->Hours)) {
            GSetting::saleItem.reset();
            hr::Log::Info("Set Null");
        }
    }
    // Needed a second time because a special offer may have been chosen since the first check.
    DropIfOwned(*profile, now);
    if (!GSetting::saleItem) {
        if (btnSale)
            btnSale->node().SetActive(false);
        return;
    }
    hr::Log::Info("{}", GSetting::saleItem->PackName);
    if (lbSaleTime)
        lbSaleTime->text = profile->GetSaleTimeString(false);
    if (btnSale)
        btnSale->node().SetActive(true);
    // A grant chooses again only because it may have used the offer up: it never opens it.
    if (opening == SaleOpening::MayOpen && RemoteCfg::GetInt(RemoteKey::SaleAutoShow) == 1 &&
        AchievementData::GetInt(AchievementType::LOGIN_DAY) >= RemoteCfg::GetInt(RemoteKey::SaleAutoShowDay) &&
        AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) == 2) {
        if (SaleShop::Instance)
            SaleShop::Instance->Init();
        else
            hr::Log::Warning("HomeController: the home scene holds no sale window");
    }
}

void HomeController::BtnSale_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (GSetting::saleType == SaleType::SPECIAL_OFFER)
        AnalyticHelper::BtnSpecialOffer();
    else
        AnalyticHelper::BtnGlobalSale();
    if (SaleShop::Instance)
        SaleShop::Instance->Init();
    else
        hr::Log::Warning("HomeController: the home scene holds no sale window");
}
