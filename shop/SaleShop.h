#pragma once
// The sale window of the home screen: the pack on show (GSetting::saleItem, chosen by
// HomeController::LoadSale), its reward and optional bonus, the old and the new price and the
// time left. Its buy button asks the purchase facade for the pack's PriceIdNew; a completed
// purchase is granted by UISupport::OnPayFinish, which closes this window half a second later.
//
// Rules:
// - The window counts down once a second while it shows; at the end of the offer it hides
//   itself, and a tap on Buy after the end buys nothing.
// - A reward or bonus of BALL, ROAD, SONG or NOADS shows a picture of its own kind.
//
// Template: "Window" with "Title", "Timer", "Board" ("Value", "PriceOld", "PriceNew", "Item" with
// "EarnType", "Earn" and "Bonus", which holds "Special" (with "Icon") and "Currency" (with "Lb"
// and "Icon")), "btnBuyNow" and "0.BtnClose". A FADE window.

#include "shell/SettingUI.h"
#include "shop/Currency.h"

#include <memory>

namespace hr {
class Sprite;
class Text;
} // namespace hr

class SaleShop : public SettingUI {
public:
    static inline SaleShop *Instance = nullptr;

    hr::Text *title = nullptr;
    hr::Text *lbTimer = nullptr;
    hr::Text *salePercent = nullptr;
    hr::Image *earnType = nullptr;
    hr::Text *earn = nullptr;
    hr::Text *priceOld = nullptr;
    hr::Text *priceNew = nullptr;
    hr::Node *tranBonus = nullptr;
    hr::Node *specialBonus = nullptr;
    hr::Node *currencyBonus = nullptr;
    hr::Button *btnBuyNow = nullptr;
    hr::Button *btnCloseSub = nullptr;
    float timer = 0; // seconds since the countdown was last written

    SaleShop();
    ~SaleShop() override;

    void Awake() override;
    void Update(float dt) override;

    // Fills the window from the sale on show and shows it; nothing while no sale is on show.
    void Init();
    void BtnBuyNow_Click();
    void BtnCloseSub_Click();

    // The picture of a pack's reward: the currency's big sprite, or the picture of a ball, road,
    // song or no-adverts pack.
    [[nodiscard]] static std::shared_ptr<hr::Sprite> RewardIcon(Currency currency);

private:
    void FillBonus(Currency type, int amount);
    // Hides the item and the window: the offer is over or the player closed it.
    void HideOffer();
    hr::Node *item_ = nullptr; // "Board/Item"
};
