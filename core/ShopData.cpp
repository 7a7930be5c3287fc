/*
 * Loads the shop rows into the shared GSetting::ListShopItem, then derives the default ball from
 * them and rewrites the rows priced in ads. InitController is told last, when the list is
 * complete. The file operations go through File(), so they share one name, header and row parser.
 * The RemoteCfg table must exist before LoadData, or ad rows get the amount 0.
 */
#include "core/ShopData.h"

#include "core/GSetting.h"
#include "shell/InitController.h"

ShopData *ShopData::Instance = nullptr;

ShopData::ShopData() {
    if (!Instance)
        Instance = this;
}

ShopData::~ShopData() {
    if (Instance == this)
        Instance = nullptr;
}

CatalogueFile<ShopItem> ShopData::File() {
    return CatalogueFile<ShopItem>("ShopData", GSetting::SHOP_CONFIG_FILE, "shopconfig", ShopItem::kHeader,
                                   &ShopItem::FromRow);
}

void ShopData::LoadData() {
    GSetting::ListShopItem = File().LoadData();
    hr::Log::Info("Loaded {} shop item", GSetting::ListShopItem.size());
    SetDefaultBall(GSetting::ListShopItem);
    UpdateFreeItemRemoteConfig();
    if (InitController::Instance)
        InitController::Instance->loadedShopData = true;
}

void ShopData::WriteDefaultData() { File().WriteDefaultData(); }

std::vector<ShopItem> ShopData::LoadDefaultData() { return File().LoadDefaultData(); }

void ShopData::SaveData() { File().SaveData(GSetting::ListShopItem); }

void ShopData::SetDefaultBall(const std::vector<ShopItem> &rows) {
    // Stays 1 when no free ball is listed; otherwise the first such row's Earn wins.
    GSetting::DefaultBall = 1;
    for (const ShopItem &row : rows) {
        if (row.ShopType == ShopType::BALL && row.PriceType == Currency::NONE) {
            GSetting::DefaultBall = static_cast<int>(row.Earn);
            return;
        }
    }
}

// Changes the shared rows in place: with AdsGold at 100, a gold row becomes "100 Golds" with Earn
// 100.
void ShopData::UpdateFreeItemRemoteConfig() {
    for (ShopItem &row : GSetting::ListShopItem) {
        if (row.PriceType != Currency::ADS)
            continue;
        int n = 0;
        const char *unit = nullptr;
        switch (row.EarnType) {
        case Currency::GOLD:
            n = RemoteCfg::GetInt(RemoteKey::AdsGold);
            unit = " Golds";
            break;
        case Currency::LIVE:
            n = RemoteCfg::GetInt(RemoteKey::AdsLive);
            unit = " Lives";
            break;
        case Currency::DIAMOND:
            n = RemoteCfg::GetInt(RemoteKey::AdsDiamond);
            unit = " Diamons";
            break;
        default:
            continue;
        }
        row.Name = std::to_string(n) + unit;
        row.Earn = static_cast<float>(n);
    }
}
