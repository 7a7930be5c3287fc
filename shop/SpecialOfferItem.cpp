/*
 * Builds an offer from one JSON element: LoginDay first, then the shared pack members into the
 * same item, stopping at the first error.
 */
#include "shop/SpecialOfferItem.h"

#include "platform/services/Json.h"

hr::Result<SpecialOfferItem> SpecialOfferItem::FromJson(const hr::Json &e) {
    SpecialOfferItem item;
    if (!e.is_object())
        return hr::MakeError("SpecialOfferItem: element is not an object");
    if (hr::Status s = ReadWholeNumber(e, "LoginDay", item.LoginDay); !s)
        return s.GetError();
    if (hr::Status s = ReadPack(e, item); !s)
        return s.GetError();
    return item;
}
