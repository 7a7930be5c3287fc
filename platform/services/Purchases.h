#pragma once
// In-app purchases through the store: set up with the product ids the game sells, then buy one
// at a time. Each purchase ends through its callback, on the engine thread in a later frame.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

enum class PurchaseOutcome : uint8_t { Purchased = 0, Cancelled = 1, Failed = 2 };

struct PurchaseResult {
    std::string productId{};
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string error{}; // what failed and why, for Failed
};

class Purchases {
public:
    using Done = std::function<void(const PurchaseResult &)>;
    virtual ~Purchases() = default;
    // Replaces the list of products on sale.
    virtual void Initialise(std::vector<std::string> productIds) = 0;
    virtual void Purchase(std::string_view productId, Done done) = 0;
};

} // namespace hr
