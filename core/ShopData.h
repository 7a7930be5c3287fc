#pragma once
// Loads the shop catalogue "shopconfig.csv" into GSetting::ListShopItem at start-up, keeps its
// cached copy in the data folder, and applies the two start-up adjustments: the default ball
// (GSetting::DefaultBall) and the amounts of the rows paid with one advert, which come from the
// remote configuration (in memory only; the cached file keeps the catalogue's own values).

#include "core/CatalogueFile.h"
#include "platform/engine/Component.h"
#include "shop/ShopItem.h"

#include <vector>

class ShopData : public hr::Component {
public:
    static ShopData *Instance;

    ShopData();
    ~ShopData() override;

    // The catalogue file (the online refresh parses and saves through it too).
    [[nodiscard]] static CatalogueFile<ShopItem> File();

    // Loads the catalogue, sets the default ball, adjusts the advert-paid rows and reports the
    // catalogue loaded to the launch.
    void LoadData();
    void WriteDefaultData();
    [[nodiscard]] std::vector<ShopItem> LoadDefaultData();
    // Rewrites the cached file from GSetting::ListShopItem (an empty list leaves it untouched).
    void SaveData();
    // Advert-paid gold, life and diamond rows take their amount and name from AdsGold, AdsLive
    // and AdsDiamond.
    void UpdateFreeItemRemoteConfig();
    // GSetting::DefaultBall = the Earn of the first free ball row, 1 when there is none.
    static void SetDefaultBall(const std::vector<ShopItem> &rows);
};
