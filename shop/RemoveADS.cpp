/*
 * Binds the buy button of a popup and shows the popup; a tap on that button only writes a log
 * line.
 */
#include "shop/RemoveADS.h"

#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

void RemoveADS::Init() {
    if (!instance)
        instance = this;
    SettingWindow();
    btnBuyNow = Bind<hr::Button>("Window/4.BtnBuyNow");
    if (btnBuyNow)
        btnBuyNow->onClick.AddListener(this, [this] { BtnBuyNow_Click(); });
    ShowPopup();
}

void RemoveADS::BtnBuyNow_Click() { hr::Log::Info("RemoveADS: no store sells the offer; nothing is bought"); }
