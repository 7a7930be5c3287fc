#include "shop/SpecialOfferItem.h"

#include <nlohmann/json.hpp>

hr::Result<SpecialOfferItem> SpecialOfferItem::FromJson(const nlohmann::json &e) {
    SpecialOfferItem item;
    if (!e.is_object())
        return hr::MakeError("SpecialOfferItem: element is not an object");
    if (hr::Status s = ReadWholeNumber(e, "LoginDay", item.LoginDay); !s)
        return s.GetError();
    if (hr::Status s = ReadPack(e, item); !s)
        return s.GetError();
    return item;
}
