#include "shop/ShopItem.h"

#include "platform/services/Numbers.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace {

// A count or price the whole-number balances can hold: 0 up to the largest int. 2^31 is the
// first float beyond the int range, so every float below it converts without undefined behaviour.
bool InWholeRange(float value) { return std::isfinite(value) && value >= 0.0f && value < 2147483648.0f; }

} // namespace

hr::Result<ShopItem> ShopItem::FromRow(std::span<const std::string_view> f) {
    if (f.size() < 7)
        return hr::MakeError("ShopItem: row has {} fields, 7 needed", f.size());
    ShopItem item;
    auto id = hr::ParseInt(f[0]);
    auto earnType = CurrencyFromName(f[2]);
    auto earn = hr::ParseFloat(f[3]);
    auto priceType = CurrencyFromName(f[4]);
    auto price = hr::ParseFloat(f[5]);
    auto shopType = ShopTypeFromName(f[6]);
    if (!id)
        return hr::MakeError("ShopItem: Id '{}' is not an integer", f[0]);
    if (!earnType)
        return hr::MakeError("ShopItem: EarnType '{}' is not a Currency", f[2]);
    if (!earn || !InWholeRange(*earn) || *earn != std::trunc(*earn))
        return hr::MakeError("ShopItem: Earn '{}' is not a whole number from 0 to 2147483647", f[3]);
    if (!priceType)
        return hr::MakeError("ShopItem: PriceType '{}' is not a Currency", f[4]);
    if (!price || !InWholeRange(*price))
        return hr::MakeError("ShopItem: Price '{}' is not a number from 0 to 2147483647", f[5]);
    if (!shopType)
        return hr::MakeError("ShopItem: ShopType '{}' is not a ShopType", f[6]);
    item.Id = *id;
    item.Name = std::string(f[1]);
    item.EarnType = *earnType;
    item.Earn = *earn;
    item.PriceType = *priceType;
    item.Price = *price;
    item.ShopType = *shopType;
    return item;
}

std::string ShopItem::ToRow() const {
    return fmt::format("{},{},{},{},{},{},{}", Id, Name, CurrencyName(EarnType), hr::FormatDecimal(Earn),
                       CurrencyName(PriceType), hr::FormatDecimal(Price), ShopTypeName(ShopType));
}

int ShopItem::Truncate(float value) {
    if (std::isnan(value))
        return 0;
    // 2^31 is the first float beyond the int range; every float below it truncates inside it.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
