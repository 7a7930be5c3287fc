#pragma once
// The sale pack on offer: one reward and an optional bonus at a reduced real-money price.
// GlobalSaleItem (a window of dates) and SpecialOfferItem (a login day) are its two kinds.

#include "platform/engine/Result.h"
#include "shop/Currency.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

struct SaleItem {
    std::string PackName;
    int SalePercent = 0;
    float PriceOld = 0;
    std::string PriceIdOld;
    float PriceNew = 0;
    std::string PriceIdNew;
    Currency EarnType = Currency::NONE;
    int Earn = 0;
    Currency BonusType = Currency::NONE;
    int Bonus = 0;
    int Hours = 0;
    // Profile time of the offer's end; set by the home screen when it picks the sale.
    double EndCheck = 0;

    // Reads the pack members shared by both kinds ("PackName" ... "Hours"; numbers truncated
    // toward zero) from one remote JSON element into `pack`. Every member is required; an error
    // names the member that is missing or of the wrong type.
    [[nodiscard]] static hr::Status ReadPack(const nlohmann::json &element, SaleItem &pack);
    // One required number member of an element, read as a 32-bit float and truncated toward zero.
    [[nodiscard]] static hr::Status ReadWholeNumber(const nlohmann::json &element, const char *name, int &out);
};
