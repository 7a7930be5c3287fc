#include "shop/PremiumShop.h"

#include "platform/engine/Log.h"

PremiumShop *PremiumShop::Instance = nullptr;

PremiumShop::PremiumShop() {
    if (!Instance)
        Instance = this;
}

PremiumShop::~PremiumShop() {
    if (Instance == this)
        Instance = nullptr;
}

void PremiumShop::Init(ShopType shopType, Currency currency) {
    hr::Log::Info("PremiumShop::Init: {} {}", ShopTypeName(shopType), CurrencyName(currency));
    if (Instance)
        Instance->openings.push_back({shopType, currency});
}
