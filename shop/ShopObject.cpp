/*
 * Fills one pooled shop row from its catalogue entry and handles taps on its two buttons. Init
 * binds the children and shows the button that suits the price; ShowReward then sets picture and
 * texts and may replace the buttons by the received label, which is why it runs last. The pack's
 * rank in the catalogue chooses the picture and the number of flying icons. A tap passes the
 * source, target and count of those icons to UISupport through CheckFlatEffect before the payment
 * is finished or the advert is asked for.
 */
#include "shop/ShopObject.h"

#include "core/AdsManager.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "platform/services/Numbers.h"
#include "platform/ui/RectTransform.h"
#include "shop/ShopManager_detail.h"
#include "songs/audio/SoundManager.h"

#include <algorithm>
#include <string>

using namespace shop_detail;

namespace {

std::string_view PriceIcon(Currency currency) {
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

bool Owns(const std::vector<int> &owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

struct RankLook {
    float width, height;
    const char *sprite;
};

// Entries 1 to 3 belong to ranks 1 to 3; entry 0 serves every other rank, so a fourth diamond pack
// gets icon_diamond_x4 and a fourth gold pack shares icon_gold_x3 with the third. Currencies other
// than gold and diamonds use the lives table.
RankLook LookOf(Currency currency, int rank) {
    static constexpr RankLook kGold[] = {{175, 90, "icon_gold_x3"},
                                         {100, 100, "icon_gold"},
                                         {135, 100, "icon_gold_x2"},
                                         {175, 90, "icon_gold_x3"}};
    static constexpr RankLook kDiamond[] = {{175, 120, "icon_diamond_x4"},
                                            {100, 100, "icon_diamond"},
                                            {135, 100, "icon_diamond_x2"},
                                            {175, 90, "icon_diamond_x3"}};
    static constexpr RankLook kLive[] = {{175, 90, "icon_live_x3"},
                                         {100, 100, "icon_live"},
                                         {135, 100, "icon_live_x2"},
                                         {175, 90, "icon_live_x3"}};
    const int k = rank >= 1 && rank <= 3 ? rank : 0;
    switch (currency) {
    case Currency::GOLD:
        return kGold[k];
    case Currency::DIAMOND:
        return kDiamond[k];
    default:
        return kLive[k];
    }
}

void SetSize(hr::Image *image, float width, float height) {
    if (image)
        hr::RectTransform::Of(image->node()).SetSizeDelta({width, height});
}

} // namespace

// Counts the treasure packs of the row's currency from the start of the catalogue up to the row
// itself. With gold, diamond, gold, the last row has rank 2. A row from another shop does not
// count itself, so its rank is the number of such packs ahead of it, which can be 0.
int ShopObject::Rank(const ShopItem &row) {
    const std::vector<ShopItem> &rows = GSetting::ListShopItem;
    if (rows.empty())
        return 0;
    size_t last = 0; // no row with that id: the scan covers the first row only
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Id == row.Id) {
            // The first row with the id decides if an id occurs twice.
            last = i;
            break;
        }
    int rank = 0;
    for (size_t i = 0; i <= last; ++i)
        if (rows[i].EarnType == row.EarnType && rows[i].ShopType == ShopType::TREASURE)
            ++rank;
    return rank;
}

void ShopObject::Init(bool isFreeShop) {
    IsFreeShop = isFreeShop;
    node().SetName("item-" + std::to_string(itemInfor.Id)); // a row is found by its catalogue row
    icon = Bind<hr::Image>("Icon");
    earn = Bind<hr::Text>("Value");
    earnType = Bind<hr::Text>("Type");
    btnPayADS = Bind<hr::Button>("BtnPayADS");
    btnPay = Bind<hr::Button>("BtnPay");
    payADSValue = Bind<hr::Text>("BtnPayADS/Value/Lb");
    lbReceived = Bind<hr::Text>("LbReceived");
    Show(lbReceived, false);
    // A pooled row comes through here on each reuse; adding the listeners again would make one tap
    // buy twice. They read itemInfor at the time of the tap, so they serve whichever row is shown
    // then.
    if (!isLoaded) {
        isLoaded = true;
        if (btnPay)
            btnPay->onClick.AddListener(this, [this] { BtnPay_Click(); });
        if (btnPayADS)
            btnPayADS->onClick.AddListener(this, [this] { BtnPayADS_Click(); });
    }

    const PlayerData *profile = PlayerData::Instance;
    const double now = PlayerData::Now();
    // The buttons by price.
    Show(btnPay, false);
    Show(btnPayADS, false);
    switch (itemInfor.PriceType) {
    case Currency::ADS: {
        Show(btnPayADS, true);
        hr::Node *value = btnPayADS ? btnPayADS->node().Find("Value") : nullptr;
        // The count is shown only for a price above one advert.
        Show(value, itemInfor.Price > 1);
        if (itemInfor.Price > 1)
            SetText(payADSValue, hr::FormatShortest(itemInfor.Price));
        // Before its reset time a free gold or diamond pack shows the received label instead of
        // the button. Without a profile the pack stays available.
        const bool usedUp = profile && ((itemInfor.EarnType == Currency::GOLD && now < profile->TimeResetFreeGold) ||
                                        (itemInfor.EarnType == Currency::DIAMOND && now < profile->TimeResetFreeDiamon));
        if (usedUp) {
            Show(btnPayADS, false);
            Show(lbReceived, true);
        }
        break;
    }
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE:
        Show(btnPay, true);
        if (btnPay) {
            SetSprite(ChildOf<hr::Image>(&btnPay->node(), "Icon"), UiAtlas(), PriceIcon(itemInfor.PriceType));
            SetText(ChildOf<hr::Text>(&btnPay->node(), "Value"), hr::FormatShortest(itemInfor.Price));
        }
        break;
    default: // real money, or a price nothing here can take: no button
        break;
    }

    if (icon) {
        icon->node().SetLocalPosition({-350.0f, 0.0f, 0.0f});
        // A first size by kind; for gold, diamonds and lives ShowReward replaces it with the size
        // from LookOf.
        const bool big = itemInfor.EarnType == Currency::LIVE24H || itemInfor.EarnType == Currency::VIP ||
                         itemInfor.EarnType == Currency::BALL || itemInfor.EarnType == Currency::ROAD ||
                         itemInfor.EarnType == Currency::SONG || itemInfor.EarnType == Currency::NOADS;
        SetSize(icon, big ? 120.0f : 100.0f, big ? 120.0f : 100.0f);
    }
    ShowReward();
}

void ShopObject::ShowReward() {
    const PlayerData *profile = PlayerData::Instance;
    const double now = PlayerData::Now();
    // Replaces both pay buttons by the label; this holds only because Init has chosen the buttons
    // before calling ShowReward.
    auto received = [this] {
        Show(lbReceived, true);
        Show(btnPay, false);
        Show(btnPayADS, false);
    };
    // Clears the count left by the row's previous use; only the currency packs below set another.
    flatEffectCount = 1;
    switch (itemInfor.EarnType) {
    case Currency::GOLD:
    case Currency::DIAMOND:
    case Currency::LIVE: {
        const int rank = Rank(itemInfor);
        const RankLook look = LookOf(itemInfor.EarnType, rank);
        SetSize(icon, look.width, look.height);
        SetSprite(icon, UiAtlas(), look.sprite);
        // One flying icon per rank: the first pack asks for one, the third for three, and rank 0
        // for none.
        flatEffectCount = std::max(rank, 0);
        SetText(earn, hr::FormatShortest(itemInfor.Earn));
        SetText(earnType, LocalizationManager::GetString(itemInfor.EarnType == Currency::GOLD      ? "Golds"
                                                         : itemInfor.EarnType == Currency::DIAMOND ? "Diamonds"
                                                                                                   : "Lives"));
        break;
    }
    case Currency::LIVE24H:
        SetSprite(icon, UiAtlas(), "icon_infinity");
        SetText(earn, LocalizationManager::GetString("LIVE24H"));
        SetText(earnType, LocalizationManager::GetString("InfiniteDes"));
        if (profile && now < profile->Infinite24hLive)
            Show(lbReceived, true); // the pay button stays: a purchase adds a day to the running one
        break;
    case Currency::VIP:
        SetSprite(icon, UiAtlas(), "icon_vip");
        SetText(earn, LocalizationManager::GetString("VIP"));
        SetText(earnType, LocalizationManager::GetString("VipDes"));
        if (profile && profile->IsVIP)
            received();
        break;
    case Currency::NOADS:
        SetSprite(icon, UiAtlas(), "icon_video");
        SetText(earn, LocalizationManager::GetString("NOADS"));
        SetText(earnType, LocalizationManager::GetString("NoAdsDes"));
        // Owning this pack is recorded as adverts being switched off.
        if (profile && !profile->IsAdsOn)
            received();
        break;
    case Currency::BALL:
        SetSprite(icon, UiAtlas(), "achi_7");
        SetText(earn, itemInfor.Name);
        SetText(earnType, LocalizationManager::GetString("Ball"));
        // For balls and roads Earn is not an amount but the id looked up in the unlocked list.
        if (profile && Owns(profile->UnlockedBall, ShopItem::Truncate(itemInfor.Earn)))
            received();
        break;
    case Currency::ROAD:
        SetSprite(icon, UiAtlas(), "achi_8");
        SetText(earn, itemInfor.Name);
        SetText(earnType, LocalizationManager::GetString("Road"));
        if (profile && Owns(profile->UnlockedRoad, ShopItem::Truncate(itemInfor.Earn)))
            received();
        break;
    default: // a kind without a look of its own shows its name, never a previous row's
        SetSprite(icon, UiAtlas(), "transparent");
        SetText(earn, itemInfor.Name);
        SetText(earnType, "");
        break;
    }
}

// The order matters: the ownership check comes before Debit so that an owned item costs nothing, a
// refused debit ends the purchase, and the flying icons are set up before OnPayFinish handles the
// reward.
void ShopObject::BtnPay_Click() {
    SoundManager::Play(SoundKey::BUY);
    AnalyticHelper::Button_Click("shop_pay");
    // An owned ball or road would be paid for and give nothing.
    if (const PlayerData *profile = PlayerData::Instance) {
        const int id = ShopItem::Truncate(itemInfor.Earn);
        if ((itemInfor.EarnType == Currency::BALL && Owns(profile->UnlockedBall, id)) ||
            (itemInfor.EarnType == Currency::ROAD && Owns(profile->UnlockedRoad, id))) {
            hr::Log::Info("ShopObject::BtnPay_Click: '{}' is owned already; nothing is bought", itemInfor.Name);
            return;
        }
    }
    if (!UISupport::Debit(itemInfor.PriceType, itemInfor.Price))
        return;
    CheckFlatEffect();
    UISupport::OnPayFinish(itemInfor);
}

// Nothing is granted here: the row goes along with the advert request. The icon positions are
// stored first, and without an advert service only a warning is logged.
void ShopObject::BtnPayADS_Click() {
    SoundManager::Play(SoundKey::BUY);
    CheckFlatEffect();
    if (AdsManager *ads = AdsManager::instance)
        ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, itemInfor);
    else
        hr::Log::Warning("ShopObject::BtnPayADS_Click: no advert service; '{}' is not granted", itemInfor.Name);
}

void ShopObject::CheckFlatEffect() {
    UISupport *ui = UISupport::Instance;
    if (!ui)
        return;
    hr::Node *bar = itemInfor.EarnType == Currency::GOLD      ? ui->goldBar
                    : itemInfor.EarnType == Currency::DIAMOND ? ui->diamondBar
                    : itemInfor.EarnType == Currency::LIVE    ? ui->liveBar
                                                              : nullptr;
    // A reward without a bar of its own, such as a ball, leaves the values of the last purchase in
    // UISupport untouched.
    if (!bar)
        return;
    // Start and target are set separately; if one icon is missing, the earlier value of that one
    // remains.
    if (icon)
        ui->sourcePos = UISupport::ToAnimationPos(icon->node());
    if (const hr::Node *barIcon = bar->Find("Icon"))
        ui->targetPos = UISupport::ToAnimationPos(*barIcon);
    ui->flatEffectCount = flatEffectCount;
}
