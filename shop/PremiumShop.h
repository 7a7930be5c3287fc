#pragma once
// The premium (currency) shop window. Until it is built, opening it records what it was opened
// on: the header's "+" buttons and a balance too small for a price open it with NONE and the
// currency.

#include "shell/SettingUI.h"
#include "shop/Currency.h"
#include "shop/ShopType.h"

#include <vector>

class PremiumShop : public SettingUI {
public:
    static PremiumShop *Instance;

    struct Opening {
        ShopType shopType = ShopType::NONE;
        Currency currency = Currency::NONE;
    };
    std::vector<Opening> openings;
    bool isFreeShop = false; // the free-items page is the one on show
    // The page reloads and balance refreshes asked of the shop.
    std::vector<Currency> shopReloads;
    int freeShopReloads = 0;
    int updateCurrencyCalls = 0;

    PremiumShop();
    ~PremiumShop() override;

    static void Init(ShopType shopType, Currency currency);
    void BtnCloseSub_Click() { BtnClose_Click(); }
    void LoadShopByCurrency(Currency currency) { shopReloads.push_back(currency); }
    void LoadFreeShop() { ++freeShopReloads; }
    void UpdateCurrency() { ++updateCurrencyCalls; }

    // The live shop's window node is active; in place, it also rests at the local position
    // (0, 0, 0), which is where it stands once it has slid in.
    [[nodiscard]] static bool IsWindowActive();
    [[nodiscard]] static bool IsWindowInPlace();
};
