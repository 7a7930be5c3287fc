/*
 * Collects the store ids of everything sold for real money, sends purchases to the store and turns
 * a finished purchase into its goods. The four public buy methods all end in Buy, which notes the
 * id in pending_ and hands the store a callback; the answer comes back through Completed, which
 * removes the id and calls Grant for a successful purchase. Grant searches the same sources that
 * Init lists, so a new kind of product has to be added to both.
 */
#include "shop/InAppPurchaser.h"

#include "core/AppService.h"
#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/services/Purchases.h"
#include "platform/services/Services.h"
#include "progression/EventSongPurchase.h"
#include "shell/UISupport.h"

#include <algorithm>
#include <fmt/format.h>

InAppPurchaser::InAppPurchaser() {
    if (!instance)
        instance = this;
}

InAppPurchaser::~InAppPurchaser() {
    if (instance == this)
        instance = nullptr;
}

void InAppPurchaser::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

// A later instance is not the registered one and leaves the shared static list alone.
void InAppPurchaser::Start() {
    if (instance == this)
        Init();
}

std::string InAppPurchaser::ProductIdOf(const ShopItem &item) { return fmt::format("{}{}", kProductPrefix, item.Id); }

void InAppPurchaser::Init() {
    listProduct = {};
    for (const ShopItem &row : GSetting::ListShopItem)
        if (row.PriceType == Currency::USD)
            listProduct.push_back(ProductIdOf(row));
    for (const GlobalSaleItem &sale : GSetting::ListGlobalSale)
        listProduct.push_back(sale.PriceIdNew);
    for (const SpecialOfferItem &offer : GSetting::ListSpecialOffer)
        listProduct.push_back(offer.PriceIdNew);
    const hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (events.is_array())
        for (const hr::Json &e : events) {
            // An element that is not an object yields its own end(), so the one test below covers
            // both a malformed element and a missing "iap".
            auto iap = e.is_object() ? e.find("iap") : e.end();
            if (iap != e.end() && iap->is_string() && !iap->get<std::string>().empty())
                listProduct.push_back(iap->get<std::string>());
        }
    if (hr::Purchases *store = hr::Services::Get().purchases)
        store->Initialise(listProduct);
}

void InAppPurchaser::BuyItem(const ShopItem &item) { Buy(ProductIdOf(item)); }
void InAppPurchaser::BuySale(std::string_view package) { Buy(std::string(package)); }
void InAppPurchaser::BuyPackage(std::string_view package) { Buy(std::string(package)); }
void InAppPurchaser::BuyProductID(std::string_view productId) { Buy(std::string(productId)); }

void InAppPurchaser::RestorePurchases() { hr::Log::Info("InAppPurchaser::RestorePurchases: no store keeps purchases"); }

void InAppPurchaser::Buy(const std::string &productId) {
    if (productId.empty()) {
        hr::Log::Warning("InAppPurchaser: a purchase without a product id is not asked for");
        return;
    }
    hr::Purchases *store = hr::Services::Get().purchases;
    if (!store) {
        hr::Log::Info("InAppPurchaser: '{}' is not bought: no store is connected", productId);
        return;
    }
    // One purchase per product at a time: a second tap while the store is still working is
    // dropped, while a different product may be bought in parallel.
    if (std::find(pending_.begin(), pending_.end(), productId) != pending_.end()) {
        hr::Log::Info("InAppPurchaser: '{}' is being bought already", productId);
        return;
    }
    // The catalogues may have loaded or changed since the list was last made.
    if (std::find(listProduct.begin(), listProduct.end(), productId) == listProduct.end())
        Init();
    // Noted before the store is called, so that an answer arriving inside Purchase itself already
    // finds its id here; noted afterwards, such an answer would be refused and the id would stay
    // pending.
    pending_.push_back(productId);
    hr::Log::Info("InAppPurchaser: buying '{}'", productId);
    // The answer may come after this facade is gone: it is checked on arrival.
    hr::Ref<InAppPurchaser> self(this);
    store->Purchase(productId, [self](const hr::PurchaseResult &result) {
        if (InAppPurchaser *facade = self.Get())
            facade->Completed(result);
        else
            hr::Log::Warning("InAppPurchaser: '{}' ended after the facade was gone; nothing is granted",
                             result.productId);
    });
}

void InAppPurchaser::Completed(const hr::PurchaseResult &result) {
    auto it = std::find(pending_.begin(), pending_.end(), result.productId);
    if (it == pending_.end()) {
        hr::Log::Warning("InAppPurchaser: '{}' ended without a purchase waiting for it; nothing is granted",
                         result.productId);
        return;
    }
    // Removed before the outcome is looked at, so a cancelled or failed product can be bought
    // again, and a second completion finds nothing to grant.
    pending_.erase(it);
    switch (result.outcome) {
    case hr::PurchaseOutcome::Purchased:
        hr::Log::Info("InAppPurchaser: '{}' bought", result.productId);
        Grant(result.productId);
        break;
    case hr::PurchaseOutcome::Cancelled:
        hr::Log::Info("InAppPurchaser: '{}' cancelled; nothing is granted", result.productId);
        break;
    case hr::PurchaseOutcome::Failed:
        hr::Log::Info("InAppPurchaser: '{}' failed ({}); nothing is granted", result.productId, result.error);
        break;
    }
}

// The first match wins, in the order catalogue, global sales, special offers, event songs. An id
// shared by a catalogue row and a sale therefore grants the row alone.
void InAppPurchaser::Grant(const std::string &productId) {
    for (const ShopItem &row : GSetting::ListShopItem)
        if (row.PriceType == Currency::USD && ProductIdOf(row) == productId) {
            UISupport::OnPayFinish(row);
            return;
        }
    for (const GlobalSaleItem &sale : GSetting::ListGlobalSale)
        if (sale.PriceIdNew == productId) {
            UISupport::OnPayFinish(sale, SaleType::GLOBAL_SALE);
            return;
        }
    for (const SpecialOfferItem &offer : GSetting::ListSpecialOffer)
        if (offer.PriceIdNew == productId) {
            UISupport::OnPayFinish(offer, SaleType::SPECIAL_OFFER);
            return;
        }
    const hr::Json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (events.is_array())
        for (const hr::Json &e : events) {
            auto iap = e.is_object() ? e.find("iap") : e.end();
            if (iap == e.end() || !iap->is_string() || iap->get<std::string>() != productId)
                continue;
            auto path = e.find("path");
            // A missing or non-text "path" becomes an empty text, which is then compared like any
            // other path.
            const std::string bought = path != e.end() && path->is_string() ? path->get<std::string>() : "";
            // The purchase is tied to the song whose unlocking is under way: if the player has
            // moved on to another song by the time the store answers, the paths differ and nothing
            // is unlocked.
            if (GSetting::EventSongUnlocking && GSetting::EventSongUnlocking->Path == bought)
                EventSongPurchase::Complete();
            else
                hr::Log::Warning("InAppPurchaser: '{}' buys '{}', which is not the event song being unlocked; "
                                 "nothing is granted",
                                 productId, bought);
            return;
        }
    hr::Log::Info("InAppPurchaser: '{}' is no product of the game; nothing is granted", productId);
}
