/*
 * Decides the outcome of a purchase as soon as it is asked for, but holds the result in due_ until
 * Tick hands it to the callback. An outcome scripted after the request therefore does not affect
 * it.
 */
#include "platform/services/LocalPurchases.h"

#include <algorithm>
#include <fmt/format.h>

namespace hr {

void LocalPurchases::Initialise(std::vector<std::string> productIds) { products_ = std::move(productIds); }

void LocalPurchases::Purchase(std::string_view productId, Done done) {
    requests_.emplace_back(productId);
    PurchaseResult result{std::string(productId)};
    // An unknown product fails before the script is looked at, so it uses up no scripted outcome.
    if (std::find(products_.begin(), products_.end(), productId) == products_.end()) {
        result.outcome = PurchaseOutcome::Failed;
        result.error = fmt::format("LocalPurchases::Purchase: '{}' is not a product on sale", productId);
    } else if (script_.empty()) {
        result.outcome = PurchaseOutcome::Failed;
        result.error = fmt::format("LocalPurchases::Purchase: '{}': no store is connected", productId);
    } else {
        result.outcome = script_.front();
        script_.pop_front();
        if (result.outcome == PurchaseOutcome::Failed)
            result.error = fmt::format("LocalPurchases::Purchase: '{}': the store refused it", productId);
    }
    due_.push_back(Due{std::move(result), std::move(done)});
}

void LocalPurchases::Tick() {
    // Looping over due_ itself would break when a callback's Purchase appends to it.
    std::vector<Due> due;
    due.swap(due_); // a callback that buys again is answered next frame
    for (Due &d : due)
        if (d.done)
            d.done(d.result);
}

} // namespace hr
