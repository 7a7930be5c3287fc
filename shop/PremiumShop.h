#pragma once
// The currency shop: the window that sells gold, diamonds and lives, and shows the free items
// (rows paid with one rewarded advert). It is in the home scene and in the game scene alike and
// opens over whatever is on screen: from the header's "+" buttons, the home screen's free-items
// button, and wherever a price is larger than the balance. Its rows are ShopObject rows, bought
// through the debit rule and the one grant of UISupport.
//
// Rules:
// - Opening it while it is open replaces the page; there is no page stack.
// - Closing it brings the revive offer back when one waits behind it.
// - A page with no rows shows an empty list; the window still opens.
//
// The window's parts come from kWindowTemplate, built under the shop's node when the scene gives
// only the node: "Window" (the backdrop image) with "0.BtnClose" and "Background" (the panel)
// holding "Title", "Currency/Icon", "Currency/Value" and the scroll view "ShopScroll" with
// "Viewport/ShopList".

#include "shell/SettingUI.h"
#include "shop/Currency.h"
#include "shop/ShopItem.h"
#include "shop/ShopType.h"

#include <memory>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Image;
class Sprite;
class Text;
} // namespace hr

class ShopObject;

class PremiumShop : public SettingUI {
public:
    static PremiumShop *Instance;
    static constexpr std::string_view kWindowTemplate = "Prefabs/Window/PremiumShop";
    static constexpr float shopItemHeight = 195;
    static constexpr float shopItemDistance = 20;

    int processId = -1;
    hr::Text *title = nullptr;
    hr::Button *btnCloseSub = nullptr;
    hr::Image *popupBg = nullptr;
    hr::Node *shopList = nullptr;
    hr::Node *viewPort = nullptr;
    std::vector<ShopItem> listItem;
    std::vector<ShopObject *> allShopItem;
    Currency currCurrency = Currency::DIAMOND;
    hr::Image *sprCurrency = nullptr;
    hr::Text *lbCurrency = nullptr;
    bool isFreeShop = false;
    bool isNeedActiveEffectWhenClose = false;
    std::shared_ptr<hr::Sprite> bg_popup_diamon;
    std::shared_ptr<hr::Sprite> bg_shop_other;

    PremiumShop();
    ~PremiumShop() override;

    void Awake() override;

    // Opens the window on a page: (NONE, GOLD / DIAMOND / LIVE) a currency page, (FREE, NONE)
    // the free items, (NONE, NONE) no page.
    static void Init(ShopType shopType, Currency currency);
    void LoadShopByCurrency(Currency currency);
    void LoadFreeShop();
    void LoadContent();
    // The balance label shows the balance of currCurrency.
    void UpdateCurrency();
    void FadeIn();
    void FadeOut();
    hr::Routine _FadeInAnimation(float timer);
    hr::Routine _FadeOutAnimation(float timer);
    void BtnCloseSub_Click();

    // The live shop's window node is active; in place, it also rests at the local position
    // (0, 0, 0), which is where it stands once it has slid in.
    [[nodiscard]] static bool IsWindowActive();
    [[nodiscard]] static bool IsWindowInPlace();

private:
    void Open(ShopType shopType, Currency currency);
    void BindParts();
    void ShowBalance(Currency currency);
    void SetFade(float backdrop, float panel);

    bool bound_ = false;
};
