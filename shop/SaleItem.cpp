/*
 * Turns one JSON element into the fields of a sale pack, or reports the member that stopped it.
 * Small typed readers each check and convert a single member; ReadPack runs them, and
 * ReadWholeNumber builds on the float reader. A reader writes its output only after its checks
 * pass.
 */
#include "shop/SaleItem.h"

#include "platform/services/Json.h"

namespace {

hr::Status Text(const hr::Json &e, const char *name, std::string &out) {
    auto value = hr::JsonGet<std::string>(e, name);
    if (!value)
        return hr::MakeError("SaleItem: member '{}' is missing or not a text", name);
    out = std::move(*value);
    return {};
}

hr::Status Number(const hr::Json &e, const char *name, float &out) {
    auto it = e.find(name);
    if (it == e.end() || !it->is_number())
        return hr::MakeError("SaleItem: member '{}' is missing or not a number", name);
    out = it->get<float>();
    return {};
}

hr::Status Member(const hr::Json &e, const char *name, Currency &out) {
    std::string text;
    if (hr::Status s = Text(e, name, text); !s)
        return s;
    auto c = CurrencyFromName(text);
    if (!c)
        return hr::MakeError("SaleItem: member '{}' names no Currency ('{}')", name, text);
    out = *c;
    return {};
}

hr::Status Whole(const hr::Json &e, const char *name, int &out) { return SaleItem::ReadWholeNumber(e, name, out); }

} // namespace

hr::Status SaleItem::ReadWholeNumber(const hr::Json &e, const char *name, int &out) {
    float value = 0;
    if (hr::Status s = Number(e, name, value); !s)
        return s;
    // Written as a negated range so that NaN fails too. The cast to int is undefined outside int's
    // range; 2147483647 is refused as well, since as a float it rounds to 2147483648.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return hr::MakeError("SaleItem: member '{}' is out of range ({})", name, value);
    out = static_cast<int>(value); // truncated toward zero
    return {};
}

hr::Status SaleItem::ReadPack(const hr::Json &e, SaleItem &pack) {
    if (!e.is_object())
        return hr::MakeError("SaleItem: element is not an object");
    // All the readers run, in the order listed, before any result is looked at. The first error in
    // that order is returned, and by then other members may already be written, so a failed pack
    // must not be used.
    hr::Status steps[] = {
        Text(e, "PackName", pack.PackName),     Whole(e, "SalePercent", pack.SalePercent),
        Number(e, "PriceOld", pack.PriceOld),   Text(e, "PriceIdOld", pack.PriceIdOld),
        Number(e, "PriceNew", pack.PriceNew),   Text(e, "PriceIdNew", pack.PriceIdNew),
        Member(e, "EarnType", pack.EarnType),   Whole(e, "Earn", pack.Earn),
        Member(e, "BonusType", pack.BonusType), Whole(e, "Bonus", pack.Bonus),
        Whole(e, "Hours", pack.Hours),
    };
    for (hr::Status &s : steps)
        if (!s)
            return s;
    return {};
}
