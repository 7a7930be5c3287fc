#pragma once
// A sale pack for one login day of the player, built from one element of the remote value
// SpecialOffers.

#include "platform/engine/Result.h"
#include "shop/SaleItem.h"

#include <nlohmann/json_fwd.hpp>

struct SpecialOfferItem : SaleItem {
    int LoginDay = 0;

    // Every member is required; an error names the member that is missing or wrong.
    [[nodiscard]] static hr::Result<SpecialOfferItem> FromJson(const nlohmann::json &element);
};
