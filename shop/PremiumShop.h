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

    PremiumShop();
    ~PremiumShop() override;

    static void Init(ShopType shopType, Currency currency);
    void BtnCloseSub_Click() { BtnClose_Click(); }
};
