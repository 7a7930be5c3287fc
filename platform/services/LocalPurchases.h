#pragma once
// Purchases without a store: every request is recorded, and ends at the next Tick as scripted.
// Unscripted, a purchase fails ("no store is connected"): a build without a store never hands
// out what is sold for money. Tests script success, cancellation or failure.

#include "platform/services/Purchases.h"

#include <deque>
#include <string>
#include <vector>

namespace hr {

class LocalPurchases final : public Purchases {
public:
    void Initialise(std::vector<std::string> productIds) override;
    void Purchase(std::string_view productId, Done done) override;

    // Ends the purchases asked for before this call.
    void Tick();

    // Tests: the outcome of the next purchases, in order.
    void ScriptNext(PurchaseOutcome outcome) { script_.push_back(outcome); }
    const std::vector<std::string> &Products() const { return products_; }
    // Every product asked for, in order.
    const std::vector<std::string> &Requests() const { return requests_; }

private:
    struct Due {
        PurchaseResult result;
        Done done;
    };
    std::vector<std::string> products_;
    std::vector<std::string> requests_;
    std::deque<PurchaseOutcome> script_;
    std::vector<Due> due_;
};

} // namespace hr
