// UISupport: the debit of a price, the one grant of bought and earned items (shop rows, free
// items paid with an advert, sale packs), and the flying icons that carry a grant into the
// currency header.
//
// A grant sets isPassShowCurrency just before it changes a balance, so the header skips the
// refresh that the change asks for and takes each new number as an icon lands.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/ConfigString.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Numbers.h"
#include "shell/FlatEffect.h"
#include "shell/UISupport.h"
#include "shop/InAppPurchaser.h"
#include "shop/PremiumShop.h"
#include "shop/SaleItem.h"
#include "shop/SaleShop.h"
#include "shop/ShopManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using CS = ConfigString;

// Seconds between the icons of one grant, and before a grant closes the sale window.
constexpr float kIconSpacingSeconds = 0.1f;
constexpr float kCloseSaleSeconds = 0.5f;

// A balance of the profile and the key it is written under.
struct Purse {
    std::string_view key;
    int PlayerData::*balance;
};

std::optional<Purse> PurseOf(Currency currency) {
    switch (currency) {
    case Currency::GOLD:
        return Purse{CS::PlayerGold, &PlayerData::Gold};
    case Currency::DIAMOND:
        return Purse{CS::PlayerDiamond, &PlayerData::Diamond};
    case Currency::LIVE:
        return Purse{CS::PlayerLive, &PlayerData::Live};
    default:
        return std::nullopt;
    }
}

// balance + amount, held inside the range a balance can store.
int Plus(int balance, int amount) { return hr::AddSaturating(balance, amount); }

// Adds `amount` to the balance of a GOLD, DIAMOND or LIVE grant, telling the header to wait for
// the icons.
void Credit(Currency currency, int amount) {
    PlayerData *profile = PlayerData::Instance;
    const std::optional<Purse> purse = PurseOf(currency);
    if (!profile || !purse)
        return;
    if (UISupport::Instance)
        UISupport::Instance->isPassShowCurrency = true;
    profile->SetIntValue(purse->key, Plus(profile->*(purse->balance), amount));
}

void RaiseCounter(AchievementType counter) {
    if (AchievementData::Instance)
        AchievementData::SetInt(counter, AchievementData::GetInt(counter) + 1);
}

bool TreasureTabInFront() {
    return ShopManager::Instance && ShopManager::IsTabInFront(ShopManager::Instance->treasureShopTrans);
}

void ReloadTreasureTab() {
    if (TreasureTabInFront())
        ShopManager::Instance->LoadTreasureShop();
}

void ReloadPremiumShop(Currency page) {
    if (PremiumShop::IsWindowActive())
        PremiumShop::Instance->LoadShopByCurrency(page);
}

void ReloadFreeShop() {
    if (PremiumShop::IsWindowActive() && PremiumShop::Instance->isFreeShop)
        PremiumShop::Instance->LoadFreeShop();
}

// A free gold or diamond item has been claimed: the screens that list it show it as received.
void RefreshOpenShops(Currency earnType) {
    ReloadTreasureTab();
    if (!PremiumShop::IsWindowActive())
        return;
    if (PremiumShop::Instance->isFreeShop)
        PremiumShop::Instance->LoadFreeShop();
    else
        PremiumShop::Instance->LoadShopByCurrency(earnType);
}

// The income of a gold or diamond grant, once for each shop screen it was granted on.
void RecordIncome(const ShopItem &item, int amount) {
    const bool diamond = item.EarnType == Currency::DIAMOND;
    const bool iap = diamond && item.PriceType == Currency::USD;
    if (TreasureTabInFront())
        AnalyticHelper::Currency_Income(item.EarnType, iap ? "iap" : "treasure_shop", amount);
    if (PremiumShop::IsWindowInPlace()) {
        const std::string_view source = PremiumShop::Instance->isFreeShop ? "free_shop" : iap ? "iap" : "currency_shop";
        AnalyticHelper::Currency_Income(item.EarnType, source, amount);
    }
}

// Unlocks ball or road `id` and counts the purchase; with `onlyNew`, an item already owned is
// neither unlocked again nor counted.
void GrantItem(Currency kind, int id, bool onlyNew) {
    PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return;
    const bool ball = kind == Currency::BALL;
    const std::vector<int> &owned = ball ? profile->UnlockedBall : profile->UnlockedRoad;
    if (onlyNew && std::find(owned.begin(), owned.end(), id) != owned.end())
        return;
    if (ball)
        profile->UnlockBall(id);
    else
        profile->UnlockRoad(id);
    RaiseCounter(ball ? AchievementType::BUY_BALL : AchievementType::BUY_ROAD);
}

hr::Node *BarOf(const UISupport &ui, Currency currency) {
    switch (currency) {
    case Currency::GOLD:
        return ui.goldBar;
    case Currency::DIAMOND:
        return ui.diamondBar;
    case Currency::LIVE:
        return ui.liveBar;
    default:
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Debit

bool UISupport::Debit(Currency priceType, float price) {
    PlayerData *profile = PlayerData::Instance;
    const std::optional<Purse> purse = PurseOf(priceType);
    if (!purse)
        return false; // paid by an advert, by the store, or not at all
    if (!profile) {
        hr::Log::Error("UISupport::Debit: no profile; {} {} not taken", price, CurrencyName(priceType));
        return false;
    }
    // A price from a downloaded catalogue below 0 would credit the balance.
    if (!(price >= 0.0f)) {
        hr::Log::Error("UISupport::Debit: price {} {} is not a price; nothing taken", price, CurrencyName(priceType));
        return false;
    }
    const int balance = profile->*(purse->balance);
    if (static_cast<double>(price) > static_cast<double>(balance)) {
        PremiumShop::Init(ShopType::NONE, priceType);
        return false;
    }
    const int after = balance - ShopItem::Truncate(price);
    // A price in lives is a purchase: it is taken even while plays cost no life (VIP, 24-hour
    // lives), or those players would get lives-priced items for nothing.
    profile->SetIntValue(purse->key, after, PlayerData::LiveUse::Purchase);
    if (profile->*(purse->balance) != after) {
        // The profile refused the change: nothing was paid, so nothing may be granted.
        hr::Log::Warning("UISupport::Debit: {} {} was not taken (balance {} kept); nothing is bought", price,
                         CurrencyName(priceType), profile->*(purse->balance));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The grant

void UISupport::OnPayFinish(const ShopItem &itemInfor) {
    if (Instance)
        Record(Instance->paidItems, itemInfor);
    Pay(itemInfor);
    AnalyticHelper::Item_Buy(itemInfor.Name, CurrencyName(itemInfor.EarnType), itemInfor.Price, itemInfor.PriceType);
    if (PremiumShop::IsWindowActive())
        PremiumShop::Instance->UpdateCurrency();
}

void UISupport::Pay(const ShopItem &itemInfor) {
    PlayerData *profile = PlayerData::Instance;
    const int earn = ShopItem::Truncate(itemInfor.Earn);
    switch (itemInfor.EarnType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
        Credit(itemInfor.EarnType, earn);
        PayShowReceiveCurrency(itemInfor);
        if (itemInfor.PriceType == Currency::ADS && profile) {
            if (itemInfor.EarnType == Currency::GOLD)
                profile->SetTimeResetFreeGold();
            else
                profile->SetTimeResetFreeDiamon();
            RefreshOpenShops(itemInfor.EarnType);
        }
        RecordIncome(itemInfor, earn);
        break;
    case Currency::LIVE:
        Credit(Currency::LIVE, earn); // beyond MaxLive when the pack is bigger than the gap
        PayShowReceiveCurrency(itemInfor);
        break;
    case Currency::LIVE24H:
        // A period bought while one runs adds its day: the running one was paid for too.
        if (profile)
            profile->ExtendInfinite24hLive();
        ReloadPremiumShop(Currency::LIVE);
        ReloadTreasureTab();
        break;
    case Currency::ROAD:
    case Currency::BALL:
        // An item owned already is no purchase: it is neither unlocked again nor counted.
        GrantItem(itemInfor.EarnType, earn, true);
        ReloadFreeShop();
        break;
    case Currency::NOADS:
        if (profile)
            profile->SetADSOn(false);
        ReloadTreasureTab();
        break;
    case Currency::VIP:
        if (profile)
            profile->SetVIP(true);
        ReloadPremiumShop(Currency::LIVE);
        ReloadTreasureTab();
        break;
    default:
        hr::Log::Info("UISupport::Pay: '{}' gives {}, which is not granted", itemInfor.Name,
                      CurrencyName(itemInfor.EarnType));
        break;
    }
    if (SaleShop::Instance)
        CloseSalePopup();
}

void UISupport::OnPayFinish(const SaleItem &item, SaleType saleType) {
    ShopItem pack;
    pack.Name = item.PackName;
    pack.PriceType = Currency::USD;
    pack.Price = item.PriceNew;
    pack.EarnType = item.EarnType;
    pack.Earn = static_cast<float>(item.Earn);
    Pay(pack);

    ShopItem bonus = pack;
    bonus.EarnType = item.BonusType;
    bonus.Earn = static_cast<float>(item.Bonus);
    hr::Log::Info("UISupport::OnPayFinish: bonus {}", CurrencyName(item.BonusType));
    switch (item.BonusType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        Credit(item.BonusType, item.Bonus);
        PayShowReceiveCurrency(bonus);
        break;
    case Currency::ROAD:
    case Currency::BALL:
        GrantItem(item.BonusType, item.Bonus, true);
        break;
    default:
        break;
    }
    if (saleType == SaleType::SPECIAL_OFFER)
        AnalyticHelper::BuySpecialOffer(item.PackName);
    else
        AnalyticHelper::BuyGlobalSale(item.PackName);
}

void UISupport::CloseSalePopup() {
    if (Instance)
        Instance->StartTween(Instance->_CloseSalePopup());
}

hr::Routine UISupport::_CloseSalePopup() {
    co_await hr::Seconds{kCloseSaleSeconds};
    if (SaleShop *sale = SaleShop::Instance)
        sale->Close();
    // The grant may have used up the offer on show: the home screen chooses again.
    if (HomeController *home = HomeController::Instance)
        home->LoadSale(HomeController::SaleOpening::NeverOpen);
}

// ---------------------------------------------------------------------------------------------
// Flying icons

glm::vec3 UISupport::ToAnimationPos(const hr::Node &node) {
    glm::vec3 screen = node.Position();
    if (Instance && Instance->uiCamera)
        if (const hr::Camera *camera = Instance->uiCamera->GetComponent<hr::Camera>())
            screen = camera->WorldToScreenPoint(screen);
    return FlatEffect::WorldToAnimationPos(screen);
}

void UISupport::FlyIcons(int count, glm::vec3 toPos, glm::vec3 fromPos, hr::Node *trans, Currency currency) {
    for (int i = 0; i < count; ++i)
        StartTween(_ShowReceiveCurrency(static_cast<float>(i) * kIconSpacingSeconds, toPos, fromPos,
                                        hr::Ref<hr::Node>(trans), currency));
}

hr::Routine UISupport::_ShowReceiveCurrency(float delay, glm::vec3 toPos, glm::vec3 fromPos, hr::Ref<hr::Node> trans,
                                            Currency currency) {
    co_await hr::Seconds{delay};
    if (FlatEffect *layer = FlatEffect::Instance; layer && trans)
        layer->ReceiveCurrency(toPos, fromPos, trans.Get(), currency);
}

void UISupport::PayShowReceiveCurrency(const ShopItem &item) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    hr::Node *bar = BarOf(*ui, item.EarnType);
    if (!bar)
        return;
    if (const hr::Node *icon = bar->Find("Icon"))
        ui->targetPos = ToAnimationPos(*icon);
    ui->FlyIcons(ui->flatEffectCount, ui->targetPos, ui->sourcePos, bar, item.EarnType);
}

void UISupport::DailyShowReceiveCurrency() {
    UISupport *ui = Instance;
    if (!ui)
        return;
    const Currency currency = RemoteCfg::GetBool(RemoteKey::ActiveDiamond) ? Currency::DIAMOND : Currency::GOLD;
    ui->FlyIcons(ui->flatEffectCount, ui->targetPos, ui->sourcePos, BarOf(*ui, currency), currency);
}

void UISupport::AchievementShowReceiveCurrency(Currency currency, int count) {
    UISupport *ui = Instance;
    if (!ui)
        return;
    if (hr::Node *bar = BarOf(*ui, currency))
        ui->FlyIcons(count, ui->targetPos, ui->sourcePos, bar, currency);
}

std::shared_ptr<hr::Sprite> UISupport::GetIconByCurrency(Currency currency) {
    if (!Instance || !Instance->uiAtlas)
        return nullptr;
    std::string_view name;
    switch (currency) {
    case Currency::GOLD:
        name = "icon_gold_x3";
        break;
    case Currency::DIAMOND:
        name = "icon_diamond_x4";
        break;
    case Currency::LIVE:
        name = "icon_live_x3";
        break;
    case Currency::LIVE24H:
        name = "24H";
        break;
    case Currency::VIP:
        name = "VIP";
        break;
    default:
        return nullptr;
    }
    return Instance->uiAtlas->GetSprite(name);
}

void UISupport::BuyEventSong(std::string_view iap) {
    if (Instance) {
        std::vector<std::string> &asked = Instance->eventSongPurchases;
        if (asked.size() >= kRecordLimit)
            asked.erase(asked.begin());
        asked.emplace_back(iap);
    }
    // The same purchase as the results screen's buy button; a completed one is granted by
    // EventSongPurchase::Complete.
    if (InAppPurchaser *store = InAppPurchaser::instance)
        store->BuyPackage(iap);
    else
        hr::Log::Warning("UISupport::BuyEventSong: no purchase facade; '{}' is not bought", iap);
}
