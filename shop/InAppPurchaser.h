#pragma once
// The purchase facade: the one way to real-money purchases. It knows the store product ids of
// the game (listProduct) and buys for the screens that sell for money (the VIP button, the sale
// window, the event-song buttons).
//
// Rules:
// - The product ids, in order: every catalogue row priced USD (kProductPrefix followed by the
//   row's Id), the PriceIdNew of every global sale then every special offer, then every
//   non-empty "iap" of the remote event songs. Init rebuilds the list and hands it to the store.
// - A purchase ends through the store, later. A completed purchase grants the product that was
//   bought, found by its product id: the catalogue row (UISupport::OnPayFinish(ShopItem)) or
//   the sale pack (UISupport::OnPayFinish(SaleItem, SaleType)), or the event song, when it is
//   the one being unlocked (EventSongPurchase). A completion with no purchase of that product
//   pending grants nothing, so a repeated or stray completion gives nothing twice.
// - A failed or cancelled purchase grants nothing and shows nothing: it is logged. Without a
//   store (the local one answers "no store is connected") that is every purchase.
// - The first instance keeps its object across scene changes; a later one destroys its own.

#include "platform/engine/Component.h"
#include "shop/ShopItem.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr {
struct PurchaseResult;
}

class InAppPurchaser : public hr::Component {
public:
    static inline InAppPurchaser *instance = nullptr;
    static inline std::vector<std::string> listProduct;
    static constexpr std::string_view kProductPrefix = "com.pelmarin.tuvmek.pk";

    InAppPurchaser();
    ~InAppPurchaser() override;

    void Awake() override;
    // The product list is ready before the first online catalogue arrives.
    void Start() override;

    // Rebuilds listProduct from the catalogues and gives it to the store.
    void Init();
    // Buys the catalogue row `item` (the VIP button).
    void BuyItem(const ShopItem &item);
    // Buys the sale pack with product id `package` (the sale window).
    void BuySale(std::string_view package);
    // Buys the event song with product id `package`.
    void BuyPackage(std::string_view package);
    void BuyProductID(std::string_view productId);
    // No store keeps purchases to restore: nothing happens.
    void RestorePurchases();
    // Whether a store is attached that can take purchases: never, in this game.
    [[nodiscard]] bool IsInitialized() const { return false; }

    // kProductPrefix followed by the row's Id.
    [[nodiscard]] static std::string ProductIdOf(const ShopItem &item);
    // The product ids now waiting for their store's answer.
    [[nodiscard]] const std::vector<std::string> &Pending() const { return pending_; }

private:
    void Buy(const std::string &productId);
    void Completed(const hr::PurchaseResult &result);
    static void Grant(const std::string &productId);

    std::vector<std::string> pending_;
};
