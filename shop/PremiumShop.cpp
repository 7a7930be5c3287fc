#include "shop/PremiumShop.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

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

bool PremiumShop::IsWindowActive() { return Instance && Instance->window && Instance->window->ActiveSelf(); }

bool PremiumShop::IsWindowInPlace() { return IsWindowActive() && Instance->window->LocalPosition() == glm::vec3(0.0f); }
