/*
 * Turns one JSON element into a sale pack, stopping at the first member that fails and passing its
 * error on, so a caller receives either a filled pack or an error.
 */
#include "shop/GlobalSaleItem.h"

#include "core/DateText.h"
#include "platform/services/Json.h"

namespace {

// Separates a missing or non-text member from a text that does not parse; both errors carry the
// name.
hr::Result<double> Time(const hr::Json &e, const char *name) {
    auto text = hr::JsonGet<std::string>(e, name);
    if (!text)
        return hr::MakeError("GlobalSaleItem: member '{}' is missing or not a text", name);
    auto t = DateText::ParseIsoLocal(*text);
    if (!t)
        return hr::MakeError("GlobalSaleItem: member '{}': {}", name, t.ErrorMessage());
    return *t;
}

} // namespace

hr::Result<GlobalSaleItem> GlobalSaleItem::FromJson(const hr::Json &e) {
    GlobalSaleItem item;
    if (!e.is_object())
        return hr::MakeError("GlobalSaleItem: element is not an object");
    auto start = Time(e, "StartTime");
    if (!start)
        return start.GetError();
    auto end = Time(e, "EndTime");
    if (!end)
        return end.GetError();
    item.StartTime = *start;
    item.EndTime = *end;
    if (hr::Status s = ReadPack(e, item); !s)
        return s.GetError();
    return item;
}
