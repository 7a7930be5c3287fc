#pragma once
// A sale pack for everybody inside a window of dates, built from one element of the remote
// value GlobalSales.

#include "platform/engine/Result.h"
#include "shop/SaleItem.h"

#include <nlohmann/json_fwd.hpp>

struct GlobalSaleItem : SaleItem {
    double StartTime = 0; // profile time
    double EndTime = 0;   // profile time

    // Every member is required. "StartTime" and "EndTime" are ISO 8601 texts taken as local-clock
    // readings (their offset is not applied). An error names the member that is missing or wrong.
    [[nodiscard]] static hr::Result<GlobalSaleItem> FromJson(const nlohmann::json &element);
};
