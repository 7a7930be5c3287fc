#pragma once
// One row of a shop list (the item shop's treasure tab and the currency shop): the reward's
// picture, amount and kind, and the way it is paid: a pay button with the price (gold, diamonds,
// lives), an advert button (one rewarded advert, through the advert service), or "received" when
// the reward is owned or the free pack is used up until its reset time. Rows priced in real money
// show neither button.
//
// The row is pooled: Init sets every child it shows to a defined state, so a row never keeps a
// look from its previous use; its two buttons are bound on its first Init only.
//
// Template (ShopManager::kShopTemplate): "Icon", "Value", "Type", "BtnPay" ("Icon", "Value"),
// "BtnPayADS" ("Value/Lb"), "LbReceived", "Support/Line_2".

#include "platform/engine/Component.h"
#include "shop/ShopItem.h"

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class ShopObject : public hr::Component {
public:
    ShopItem itemInfor; // set by the owner before Init
    hr::Image *icon = nullptr;
    hr::Text *earn = nullptr;
    hr::Text *earnType = nullptr;
    hr::Button *btnPayADS = nullptr;
    hr::Button *btnPay = nullptr;
    hr::Text *payADSValue = nullptr;
    hr::Text *lbReceived = nullptr;
    bool IsFreeShop = false;
    bool isLoaded = false;
    int flatEffectCount = 1;

    void Init(bool isFreeShop);
    // Buys the row with its currency, or opens the currency shop when the balance is short.
    void BtnPay_Click();
    // One rewarded advert pays for the row.
    void BtnPayADS_Click();
    // Where the flying icons of a purchase start, where they land and how many fly.
    void CheckFlatEffect();

    // The rank of `row` among the treasure packs of its currency (1 for the first).
    [[nodiscard]] static int Rank(const ShopItem &row);

private:
    void ShowReward();
};
