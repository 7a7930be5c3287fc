/*
 * Runs the currency shop window: Init passes a request to the live instance, Open picks the page,
 * a Load method filters GSetting::ListShopItem into listItem, and LoadContent turns that list into
 * pooled rows. currCurrency decides which balance the label shows, and isFreeShop is handed to
 * every row. Awake must have bound the window's parts first, since Open only warns while bound_ is
 * false. The fades share the component's routines, so starting one stops the other.
 */
#include "shop/PremiumShop.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/TemplateLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"
#include "progression/ContinuePlay.h"
#include "shell/AniFade.h"
#include "shell/FlatEffect.h"
#include "shop/ShopManager.h"
#include "shop/ShopManager_detail.h"
#include "shop/ShopObject.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>
#include <string>

using namespace shop_detail;

PremiumShop *PremiumShop::Instance = nullptr;

namespace {

// Distance from one row's top to the next, gap included: 195 + 20 = 215.
constexpr float kRowPitch = PremiumShop::shopItemHeight + PremiumShop::shopItemDistance;
constexpr float kBackdropAlpha = 0.9f;

// Upper case for the page titles in every interface language: Latin (with Latin-1 and Latin
// Extended-A letters), Greek and Cyrillic; scripts without case are kept as they are.
char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 32;
    // Latin-1 puts each capital 32 below its small letter, so U+00E9 becomes U+00C9. U+00F7 is the
    // division sign, which would otherwise turn into the multiplication sign U+00D7.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In these two stretches the small letters are the even code points, elsewhere the odd
        // ones: U+013A gives U+0139, while U+0101 gives U+0100. A capital fails the parity test
        // and is returned unchanged.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddPairs ? (c % 2 == 0) : (c % 2 == 1))
            return c - 1;
        return c;
    }
    // U+03C2, the final sigma, stays as it is because the code point 32 below it is unassigned.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

// Writes one to three bytes, enough for code points below U+10000. ToUpper calls it only for
// letters UpperOf has changed, all of which lie below U+0460; U+00C9 comes out as the bytes C3 89.
void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const hr::Utf8CodePoint cp = hr::Utf8DecodeAt(text, i);
        // A length of 0 would keep the loop on the same byte for ever, so each pass advances by at
        // least one.
        const size_t length = std::max<size_t>(cp.length, 1);
        const char32_t upper = UpperOf(cp.value);
        if (upper == cp.value)
            out.append(text.substr(i, length)); // unchanged bytes, malformed ones included
        else
            AppendUtf8(out, upper);
        i += length;
    }
    return out;
}

std::string_view IconOf(Currency currency) {
    switch (currency) {
    case Currency::GOLD:
        return "icon_gold";
    case Currency::DIAMOND:
        return "icon_diamond";
    case Currency::LIVE:
        return "icon_live";
    default:
        return {};
    }
}

std::string_view TitleKeyOf(Currency currency) {
    switch (currency) {
    case Currency::GOLD:
        return "Golds";
    case Currency::DIAMOND:
        return "Diamonds";
    case Currency::LIVE:
        return "Lives";
    default:
        return {};
    }
}

bool Owns(const std::vector<int> &owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

} // namespace

// The first shop built holds Instance and a later one leaves it alone. The destructor clears it
// only for the holder, so the end of a second shop can't unregister the first.
PremiumShop::PremiumShop() {
    if (!Instance)
        Instance = this;
}

PremiumShop::~PremiumShop() {
    if (Instance == this)
        Instance = nullptr;
}

void PremiumShop::Awake() {
    if (!Instance)
        Instance = this;
    if (!node().Find("Window")) {
        // The scene gives the shop's node; its window is the template's, one for both scenes.
        if (std::unique_ptr<hr::Node> built = hr::Engine::Get().Templates().Build(kWindowTemplate))
            node().AddChild(std::move(built));
    }
    if (node().Find("Window/Background"))
        BindParts();
}

void PremiumShop::BindParts() {
    bound_ = true;
    popupBg = Bind<hr::Image>("Window/Background");
    title = Bind<hr::Text>("Window/Background/Title");
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    sprCurrency = Bind<hr::Image>("Window/Background/Currency/Icon");
    lbCurrency = Bind<hr::Text>("Window/Background/Currency/Value");
    viewPort = Bind<hr::Node>("Window/Background/ShopScroll");
    shopList = Bind<hr::Node>("Window/Background/ShopScroll/Viewport/ShopList");
    if (const auto atlas = UiAtlas()) {
        bg_shop_other = atlas->GetSprite("popup_bg");
        bg_popup_diamon = atlas->GetSprite("panel");
    }
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    SettingWindow();
    // Only this window's own fades change the backdrop, and the close button is never faded.
    if (aniFade) {
        if (hr::Image *backdrop = window ? window->GetComponent<hr::Image>() : nullptr)
            std::erase(aniFade->listImage, hr::Ref<hr::Image>(backdrop));
        if (btnCloseSub)
            if (hr::Image *close = btnCloseSub->node().GetComponent<hr::Image>())
                std::erase(aniFade->listImage, hr::Ref<hr::Image>(close));
    }
}

void PremiumShop::Init(ShopType shopType, Currency currency) {
    hr::Log::Info("PremiumShop::Init: {} {}", ShopTypeName(shopType), CurrencyName(currency));
    if (PremiumShop *shop = Instance)
        shop->Open(shopType, currency);
    else
        hr::Log::Warning("PremiumShop::Init: this scene has no currency shop");
}

void PremiumShop::Open(ShopType shopType, Currency currency) {
    if (!bound_) {
        hr::Log::Warning("PremiumShop::Init: the currency shop has no window; nothing opens");
        return;
    }
    SettingWindow();
    if (window)
        window->SetActive(true);
    hr::Node *snow = FlatEffect::Instance ? FlatEffect::Instance->snowDrop : nullptr;
    isNeedActiveEffectWhenClose = snow && snow->ActiveSelf();
    if (isNeedActiveEffectWhenClose)
        snow->SetActive(false);

    switch (currency) {
    case Currency::NONE:
        // The free page opens for any shop type other than NONE. With NONE twice, title, balance
        // and rows are left alone and the window still opens.
        if (shopType != ShopType::NONE) {
            const bool diamonds = RemoteCfg::GetInt(RemoteKey::ActiveDiamond) == 1;
            ShowBalance(diamonds ? Currency::DIAMOND : Currency::GOLD);
            isFreeShop = true;
            LoadFreeShop();
        }
        break;
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        if (popupBg) {
            if (bg_shop_other)
                popupBg->sprite = bg_shop_other;
            popupBg->node().SetLocalPosition({0.0f, 30.0f, 0.0f});
            hr::RectTransform::Of(popupBg->node()).SetSizeDelta({936.0f, 1324.0f});
        }
        if (viewPort) {
            viewPort->SetLocalPosition({0.0f, -95.0f, 0.0f});
            hr::RectTransform::Of(*viewPort).SetHeight(1100.0f);
        }
        ShowBalance(currency);
        isFreeShop = false;
        LoadShopByCurrency(currency);
        break;
    default:
        isFreeShop = false;
        LoadShopByCurrency(currency);
        break;
    }
    // FadeIn first stops every routine of this component, so a routine started earlier in Open
    // would be cut off.
    FadeIn();
    SoundManager::Play(SoundKey::POPUP_OPEN);
    ShowUI();
}

// currCurrency has to change before UpdateCurrency runs, because the label takes its balance from
// it. A later balance change needs only UpdateCurrency.
void PremiumShop::ShowBalance(Currency currency) {
    SetSprite(sprCurrency, UiAtlas(), IconOf(currency));
    currCurrency = currency;
    UpdateCurrency();
}

void PremiumShop::UpdateCurrency() {
    const PlayerData *profile = PlayerData::Instance;
    if (!profile)
        return;
    switch (currCurrency) {
    case Currency::GOLD:
        SetText(lbCurrency, std::to_string(profile->Gold));
        break;
    case Currency::DIAMOND:
        SetText(lbCurrency, std::to_string(profile->Diamond));
        break;
    case Currency::LIVE:
        SetText(lbCurrency, std::to_string(profile->Live));
        break;
    default:
        break;
    }
}

void PremiumShop::LoadShopByCurrency(Currency currency) {
    isFreeShop = false;
    if (std::string_view key = TitleKeyOf(currency); !key.empty())
        SetText(title, ToUpper(LocalizationManager::GetString(key)));
    listItem.clear();
    for (const ShopItem &row : GSetting::ListShopItem) {
        if (row.ShopType != ShopType::TREASURE)
            continue;
        // The lives page also offers the LIVE24H and VIP rows; the gold and diamond pages take
        // only rows earning exactly that currency.
        const bool listed = currency == Currency::LIVE ? (row.EarnType == Currency::LIVE ||
                                                          row.EarnType == Currency::LIVE24H ||
                                                          row.EarnType == Currency::VIP)
                                                       : row.EarnType == currency;
        if (listed)
            listItem.push_back(row);
    }
    LoadContent();
}

void PremiumShop::LoadFreeShop() {
    isFreeShop = true;
    SetText(title, LocalizationManager::GetString("FREE_ITEMS"));
    const PlayerData *profile = PlayerData::Instance;
    const bool diamonds = RemoteCfg::GetInt(RemoteKey::ActiveDiamond) == 1;
    listItem.clear();
    for (const ShopItem &row : GSetting::ListShopItem) {
        if (row.PriceType != Currency::ADS)
            continue;
        // For balls and roads Earn holds the item's id, not an amount, and it is cut to an integer
        // to compare with the unlocked ids. What the player owns already is not offered; with no
        // profile this check is skipped.
        const int id = ShopItem::Truncate(row.Earn);
        if (profile && row.EarnType == Currency::BALL && Owns(profile->UnlockedBall, id))
            continue;
        if (profile && row.EarnType == Currency::ROAD && Owns(profile->UnlockedRoad, id))
            continue;
        if (!diamonds && row.EarnType == Currency::DIAMOND)
            continue;
        listItem.push_back(row);
    }
    LoadContent();
}

void PremiumShop::LoadContent() {
    hr::Log::Info("Shop Count: {}", GSetting::ListShopItem.size());
    const size_t n = listItem.size();
    const float h = static_cast<float>(n) * kRowPitch;
    const float viewHeight = viewPort ? hr::RectTransform::Of(*viewPort).Size().y : 0.0f;
    if (shopList) {
        hr::RectTransform::Of(*shopList).SetHeight(h);
        // A list that fits stays centred; a longer one is moved so that its top meets the top of
        // the view. With a view of 1100, 5 rows (1075) rest at 0, while 6 rows (1290) go to 550 -
        // 645 = -95, which puts their top edge at 550.
        shopList->SetLocalPosition(h <= viewHeight ? glm::vec3(0.0f)
                                                   : glm::vec3(0.0f, viewHeight / 2 - h / 2, 0.0f));
    }
    // The previous page's rows go back to the pool before new ones are taken, so a page opened
    // over another doesn't leave both sets on show.
    Recycle(allShopItem);
    for (size_t i = 0; i < n; ++i) {
        hr::Node *rowNode = hr::Engine::Get().Pools().Spawn(ShopManager::kShopTemplate, glm::vec3(0.0f),
                                                            glm::quat(1, 0, 0, 0), shopList);
        ShopObject *row = rowNode ? rowNode->GetComponent<ShopObject>() : nullptr;
        // A spawned node without a ShopObject is returned at once. Loading then stops, and the
        // rows already placed remain.
        if (!row) {
            if (rowNode)
                hr::Engine::Get().Pools().Recycle(rowNode);
            hr::Log::Error("PremiumShop::LoadContent: no row from '{}'", ShopManager::kShopTemplate);
            return;
        }
        rowNode->SetLocalScale(glm::vec3(1.0f));
        // Positions are row centres measured from the middle of the list. With 3 rows (h = 645)
        // the first is at (645 - 195) / 2 = 225, the next at 10 and the last at -205, which leaves
        // the unused gap of 20 at the bottom.
        rowNode->SetLocalPosition({0.0f, (h - shopItemHeight) / 2 - kRowPitch * static_cast<float>(i), 0.0f});
        row->itemInfor = listItem[i];
        row->Init(isFreeShop);
        allShopItem.push_back(row);
    }
}

// ---------------------------------------------------------------------------------------------
// Fades and closing

void PremiumShop::SetFade(float backdrop, float panel) {
    if (hr::Image *image = window ? window->GetComponent<hr::Image>() : nullptr)
        image->color = glm::vec4(0.0f, 0.0f, 0.0f, backdrop);
    if (popupBg)
        popupBg->color = glm::vec4(1.0f, 1.0f, 1.0f, panel);
}

void PremiumShop::FadeIn() {
    // A fade still running would write the same two colours each frame, so it is stopped first. A
    // component that isn't active goes straight to the final look rather than start a routine.
    StopAllRoutines();
    if (IsActiveAndEnabled())
        StartRoutine(_FadeInAnimation(moveTime));
    else
        SetFade(kBackdropAlpha, 1.0f);
}

void PremiumShop::FadeOut() {
    StopAllRoutines();
    if (IsActiveAndEnabled())
        StartRoutine(_FadeOutAnimation(moveTime));
    else
        SetFade(0.0f, 0.0f);
}

// Raises both alphas together over `timer` seconds. With a timer of 0.4 and frames of 0.1 s, t is
// 0, 0.25, 0.5 and 0.75, so the backdrop goes 0, 0.225, 0.45, 0.675 and then 0.9.
hr::Routine PremiumShop::_FadeInAnimation(float timer) {
    SetFade(0.0f, 0.0f);
    if (timer <= 0) {
        SetFade(kBackdropAlpha, 1.0f);
        co_return;
    }
    for (float t = 0; t < 1; t += hr::Time::deltaTime() / timer) {
        SetFade(kBackdropAlpha * t, t);
        co_await hr::NextFrame{};
    }
    // The loop ends without drawing t = 1 or above, so the exact end values are set here.
    SetFade(kBackdropAlpha, 1.0f);
}

hr::Routine PremiumShop::_FadeOutAnimation(float timer) {
    // Besides skipping the fade, this keeps the division by timer below from meeting zero.
    if (timer <= 0) {
        SetFade(0.0f, 0.0f);
        co_return;
    }
    for (float t = 0; t < 1; t += hr::Time::deltaTime() / timer) {
        SetFade(kBackdropAlpha * (1 - t), 1 - t);
        co_await hr::NextFrame{};
    }
    SetFade(0.0f, 0.0f);
}

void PremiumShop::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (isNeedActiveEffectWhenClose && FlatEffect::Instance && FlatEffect::Instance->snowDrop)
        FlatEffect::Instance->snowDrop->SetActive(true);
    Recycle(allShopItem);
    if (!bound_)
        return;
    FadeOut();
    if (ContinuePlay *offer = ContinuePlay::instance) {
        offer->ShowWindow(moveTime);
        offer->isShowNotice = false;
    }
    Close();
}

bool PremiumShop::IsWindowActive() { return Instance && Instance->window && Instance->window->ActiveSelf(); }

// IsWindowActive is tested first, so Instance and window are known to be non-null when the
// position is read. The comparison is exact: a window still partway through its slide gives false.
bool PremiumShop::IsWindowInPlace() { return IsWindowActive() && Instance->window->LocalPosition() == glm::vec3(0.0f); }
