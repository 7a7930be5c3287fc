#pragma once
// One row of the shop catalogue "shopconfig.csv" (columns Id,Name,EarnType,Earn,PriceType,Price,
// ShopType). A BALL or ROAD row gives the ball or road whose id is Earn; a row priced NONE is
// free, one priced ADS costs one rewarded advert.

#include "platform/engine/Result.h"
#include "shop/Currency.h"
#include "shop/ShopType.h"

#include <span>
#include <string>
#include <string_view>

struct ShopItem {
    int Id = 0;
    std::string Name;
    Currency EarnType = Currency::NONE;
    float Earn = 0;
    Currency PriceType = Currency::NONE;
    float Price = 0;
    ::ShopType ShopType = ::ShopType::TREASURE;

    static constexpr std::string_view kHeader = "Id,Name,EarnType,Earn,PriceType,Price,ShopType";

    // The row of one CSV line split at ",". A missing field, a number that does not parse or a
    // name that is no member is an error naming the column.
    [[nodiscard]] static hr::Result<ShopItem> FromRow(std::span<const std::string_view> fields);
    // An Earn or Price cut toward zero to a whole number, held inside the int range (a downloaded
    // catalogue may hold any number); a value that is not a number gives 0.
    [[nodiscard]] static int Truncate(float value);
    // The CSV line of the row, without its line feed; numbers in their shortest form (100, 0.99).
    [[nodiscard]] std::string ToRow() const;
};
