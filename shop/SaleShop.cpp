/*
 * Fills the sale window from GSetting::saleItem, counts its time down and passes a tap on Buy to
 * the purchase facade. Awake binds the template's parts; Init then fills them and can run again
 * for another pack. Update rewrites the time about once a second and ends in HideOffer when it
 * runs out, as does the close button. The sale is read afresh from GSetting each time, so Init,
 * Update and the Buy handler each check that there is one before using it.
 */
#include "shop/SaleShop.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AniFade.h"
#include "shell/UISupport.h"
#include "shop/InAppPurchaser.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>
#include <string>

namespace {

// Compared with the text from GetSaleTimeString, so it must match that format to the character,
// spaces included.
constexpr const char *kEnded = "00 : 00 : 00";

std::shared_ptr<hr::Sprite> UiSprite(const char *name) {
    UISupport *ui = UISupport::Instance;
    return ui && ui->uiAtlas ? ui->uiAtlas->GetSprite(name) : nullptr;
}

void Place(hr::Component *part, glm::vec3 position, float scale) {
    if (!part)
        return;
    part->node().SetLocalPosition(position);
    part->node().SetLocalScale(glm::vec3(scale));
}

void Show(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

} // namespace

SaleShop::SaleShop() {
    if (!Instance)
        Instance = this;
    moveTime = 0.2f;
}

SaleShop::~SaleShop() {
    if (Instance == this)
        Instance = nullptr;
}

void SaleShop::Awake() {
    if (!node().Find("Window"))
        return; // made in code: nothing to bind
    SettingWindow();
    title = Bind<hr::Text>("Window/Title");
    lbTimer = Bind<hr::Text>("Window/Timer");
    salePercent = Bind<hr::Text>("Window/Board/Value");
    item_ = BindNode("Window/Board/Item");
    earnType = Bind<hr::Image>("Window/Board/Item/EarnType");
    earn = Bind<hr::Text>("Window/Board/Item/Earn");
    priceOld = Bind<hr::Text>("Window/Board/PriceOld");
    priceNew = Bind<hr::Text>("Window/Board/PriceNew");
    tranBonus = BindNode("Window/Board/Item/Bonus");
    specialBonus = BindNode("Window/Board/Item/Bonus/Special");
    currencyBonus = BindNode("Window/Board/Item/Bonus/Currency");
    btnBuyNow = Bind<hr::Button>("Window/btnBuyNow");
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    if (btnBuyNow)
        btnBuyNow->onClick.AddListener(this, [this] { BtnBuyNow_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    // The window's own image is its dimmed backdrop: the fade would raise it to full black.
    if (aniFade && window)
        if (hr::Image *backdrop = window->GetComponent<hr::Image>())
            std::erase(aniFade->listImage, hr::Ref<hr::Image>(backdrop));
}

// Gives null for the four kinds listed while UISupport or its atlas is absent; callers have to
// allow for that.
std::shared_ptr<hr::Sprite> SaleShop::RewardIcon(Currency currency) {
    switch (currency) {
    case Currency::BALL:
        return UiSprite("icon_earn_ball");
    case Currency::ROAD:
        return UiSprite("icon_earn_road");
    case Currency::SONG:
        return UiSprite("icon_earn_song");
    case Currency::NOADS:
        return UiSprite("icon_noads");
    default:
        return UISupport::GetIconByCurrency(currency);
    }
}

void SaleShop::Init() {
    if (!GSetting::saleItem) {
        hr::Log::Info("SaleShop::Init: no sale on show");
        return;
    }
    const SaleItem &sale = *GSetting::saleItem;
    if (window)
        window->SetActive(true);
    SettingWindow();
    if (title)
        title->text = LocalizationManager::GetString(GSetting::saleType == SaleType::SPECIAL_OFFER ? "SPECIAL_OFFERS"
                                                                                                 : "GLOBAL_SALES");
    // HideOffer switches the item off, so a window shown again has to switch it back on.
    Show(item_, true);
    // With a bonus the reward's picture and amount stack at x -135, beside the bonus; without one
    // they sit side by side, at x -115 and 115.
    if (sale.BonusType != Currency::NONE) {
        Show(tranBonus, true);
        Place(earnType, {-135, 30, 0}, 0.9f);
        Place(earn, {-135, -70, 0}, 1.0f);
        FillBonus(sale.BonusType, sale.Bonus);
    } else {
        Show(tranBonus, false);
        Place(earnType, {-115, 0, 0}, 1.05f);
        Place(earn, {115, 0, 0}, 1.0f);
    }
    if (salePercent)
        salePercent->text = std::to_string(sale.SalePercent);
    if (earnType) {
        earnType->sprite = RewardIcon(sale.EarnType);
        // Sizes the image to its sprite's own rectangle, so a picture is not stretched to the
        // shape of the one before it; with no sprite the old size stays.
        if (earnType->sprite)
            hr::RectTransform::Of(earnType->node())
                .SetSizeDelta({earnType->sprite->rect.width, earnType->sprite->rect.height});
    }
    if (earn) {
        // Runs after the placing above and overrides it: a plain amount ends at scale 1.3 although
        // Place gave it 1.0, and a VIP picture moves to x -155 at scale 0.7, with or without a
        // bonus.
        switch (sale.EarnType) {
        case Currency::LIVE24H:
            earn->text = LocalizationManager::GetString("LIVE24H");
            earn->node().SetLocalScale(glm::vec3(1.0f));
            break;
        case Currency::VIP:
            Place(earnType, {-155, 0, 0}, 0.7f);
            earn->text = LocalizationManager::GetString("VipDes");
            earn->node().SetLocalScale(glm::vec3(1.0f));
            break;
        default:
            earn->text = std::to_string(sale.Earn);
            earn->node().SetLocalScale(glm::vec3(1.3f));
            break;
        }
    }
    hr::Log::Info("PriceOld {}", hr::FormatShortest(sale.PriceOld));
    if (priceOld)
        priceOld->text = "$" + hr::FormatShortest(sale.PriceOld);
    hr::Log::Info("PriceNew {}", hr::FormatShortest(sale.PriceNew));
    if (priceNew)
        priceNew->text = "$" + hr::FormatShortest(sale.PriceNew);
    // Update hides the timer when the offer ends and does nothing while it is hidden, so without
    // this line a later offer would show no countdown.
    if (lbTimer)
        lbTimer->node().SetActive(true);
    ShowUI();
}

// Shows one of two layouts: gold, diamonds and lives get an icon with the amount, while the other
// kinds, LIVE24H included, get the special picture and their amount is not written.
void SaleShop::FillBonus(Currency type, int amount) {
    const bool currency = type == Currency::GOLD || type == Currency::DIAMOND || type == Currency::LIVE;
    Show(specialBonus, !currency);
    Show(currencyBonus, currency);
    if (currency) {
        if (currencyBonus) {
            if (hr::Node *lb = currencyBonus->Find("Lb"))
                if (hr::Text *text = lb->GetComponent<hr::Text>())
                    text->text = std::to_string(amount);
            if (hr::Node *icon = currencyBonus->Find("Icon"))
                if (hr::Image *image = icon->GetComponent<hr::Image>())
                    image->sprite = UiSprite(type == Currency::GOLD      ? "icon_gold"
                                             : type == Currency::DIAMOND ? "icon_diamond"
                                                                         : "icon_live");
        }
        return;
    }
    if (!specialBonus)
        return;
    // LIVE24H and VIP keep the picture the node already has, as does a kind whose sprite is not
    // found.
    if (hr::Node *icon = specialBonus->Find("Icon"))
        if (hr::Image *image = icon->GetComponent<hr::Image>())
            if (std::shared_ptr<hr::Sprite> picture = RewardIcon(type);
                picture && type != Currency::LIVE24H && type != Currency::VIP)
                image->sprite = std::move(picture);
}

void SaleShop::Update(float dt) {
    if (!lbTimer || !lbTimer->node().ActiveInHierarchy() || !GSetting::saleItem || !PlayerData::Instance)
        return;
    timer += dt;
    if (timer < 1.0f)
        return;
    // Starting again from zero drops the overshoot: with frames of 0.3 s the text is rewritten
    // every 1.2 s. The time left comes from GetSaleTimeString and not from this counter, so the
    // overshoot does not add up in the display.
    timer = 0;
    const std::string left = PlayerData::Instance->GetSaleTimeString(true);
    if (left != kEnded) {
        lbTimer->text = left;
        return;
    }
    // Hiding the timer also makes the check at the top return early, so the end is handled once.
    lbTimer->node().SetActive(false);
    HideOffer();
}

void SaleShop::HideOffer() {
    Show(item_, false);
    HideUI();
}

void SaleShop::BtnBuyNow_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (!GSetting::saleItem) {
        hr::Log::Info("SaleShop: no sale on show to buy");
        HideOffer();
        return;
    }
    const SaleItem &sale = *GSetting::saleItem;
    // Negated so that an end time equal to now, or one that is not a number, counts as ended.
    if (!(sale.EndCheck > PlayerData::Now())) {
        // The countdown may not have caught up yet: an ended offer is not sold.
        hr::Log::Info("SaleShop: the offer '{}' has ended; nothing is bought", sale.PackName);
        HideOffer();
        return;
    }
    // Hands UISupport the start, the target and the count for the reward's effect before the
    // purchase is asked for. Only gold, diamonds and lives have a bar to aim at; for other kinds
    // targetPos is not touched.
    UISupport *ui = UISupport::Instance;
    if (ui && earnType)
        ui->sourcePos = UISupport::ToAnimationPos(earnType->node());
    if (ui) {
        hr::Node *bar = sale.EarnType == Currency::GOLD      ? ui->goldBar
                        : sale.EarnType == Currency::DIAMOND ? ui->diamondBar
                        : sale.EarnType == Currency::LIVE    ? ui->liveBar
                                                             : nullptr;
        if (hr::Node *icon = bar ? bar->Find("Icon") : nullptr)
            ui->targetPos = UISupport::ToAnimationPos(*icon);
        ui->flatEffectCount = 3;
    }
    // The window stays open here, because a request is not yet a completed purchase.
    if (InAppPurchaser *store = InAppPurchaser::instance)
        store->BuySale(sale.PriceIdNew);
    else
        hr::Log::Warning("SaleShop: no purchase facade; '{}' is not bought", sale.PriceIdNew);
}

void SaleShop::BtnCloseSub_Click() {
    SoundManager::Play(SoundKey::CLICK);
    HideOffer();
}
