/*
 * Shows what was earned, grows it into view, and on the button makes the road or ball current or
 * starts a song. Init stores the kind and id first, because LoadPicture and both button handlers
 * read them. Init also hides the header, and each handler shows it again before closing, so a new
 * way out must do the same. For a ball the handlers also put the shared 3D preview back, through
 * RestoreBallPreview.
 */
#include "shop/ReceiveSpecial.h"

#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "menus/HomeController.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/AniFade.h"
#include "shell/Tween.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "shop/ShopManager.h"
#include "shop/View3DBall.h"

#include <string>

namespace {

void SetActive(hr::Node *node, bool active) {
    if (node)
        node->SetActive(active);
}

} // namespace

// A second receipt opened beside the first never took the slot, so only the owner may empty it.
ReceiveSpecial::~ReceiveSpecial() {
    if (instance == this)
        instance = nullptr;
}

void ReceiveSpecial::Init(Currency earnType, int earnId) {
    if (!instance)
        instance = this;
    SettingWindow();
    UISupport::ShowHeader(false);
    EarnType = earnType;
    EarnId = earnId;
    // Must come before ShowPopup: images left in this list take part in the fade, and the
    // background is to keep its own look.
    if (aniFade && background)
        std::erase(aniFade->listImage, hr::Ref<hr::Image>(background));

    transEffect = Bind<hr::Node>("Window/Effect");
    // Starts at nothing so the picture stays unseen until _Load grows it, once the popup's move
    // time has passed.
    if (transEffect)
        transEffect->SetLocalScale(glm::vec3(0.0f));
    sprEarnType = Bind<hr::Image>("Window/Effect/EarnType");
    btnSelect = Bind<hr::Button>("Window/BtnSelect");
    btnCloseSub = Bind<hr::Button>("Window/0.BtnClose");
    if (btnSelect)
        btnSelect->onClick.AddListener(this, [this] { BtnSelect_Click(); });
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    StartRoutine(_Load());
    LoadPicture();
    ShowPopup();
}

bool ReceiveSpecial::LoadPicture() {
    std::string sprite, fallback;
    const char *label = "SELECT";
    switch (EarnType) {
    case Currency::ROAD:
        // Road pictures count from 0 and road ids from 1: road 3 shows "road_buy_2", while ball 3
        // shows "ball_3".
        sprite = "road_buy_" + std::to_string(EarnId - 1);
        fallback = "icon_earn_road";
        break;
    case Currency::BALL:
        sprite = "ball_" + std::to_string(EarnId);
        fallback = "icon_earn_ball";
        break;
    case Currency::SONG:
        sprite = "icon_earn_song";
        label = "PLAY";
        break;
    default:
        return false; // the template's picture and label stay
    }
    if (sprEarnType) {
        sprEarnType->node().SetActive(true);
        if (UISupport::Instance && UISupport::Instance->uiAtlas) {
            const hr::SpriteAtlas &atlas = *UISupport::Instance->uiAtlas;
            sprEarnType->sprite = atlas.GetSprite(sprite);
            // Art without a picture of every item shows the kind's own icon instead of nothing.
            if (!sprEarnType->sprite && !fallback.empty())
                sprEarnType->sprite = atlas.GetSprite(fallback);
        }
    }
    if (hr::Node *lb = btnSelect ? btnSelect->node().Find("Lb") : nullptr)
        if (hr::Text *text = lb->GetComponent<hr::Text>())
            text->text = LocalizationManager::GetString(label);
    return true;
}

hr::Routine ReceiveSpecial::_Load() {
    co_await hr::Seconds{moveTime};
    if (transEffect)
        StartRoutine(Tween::UniformScale(hr::Ref<hr::Node>(transEffect), 0.0f, 1.0f, kGrowSeconds));
}

// The ball is hidden only when the caller asks for it and the premium shop's window is in place;
// the camera depth and the circle animation are put back either way.
void ReceiveSpecial::RestoreBallPreview(bool hideInPremiumShop) {
    if (View3DBall *preview = View3DBall::Instance) {
        if (hideInPremiumShop && PremiumShop::IsWindowInPlace())
            preview->Hide3DBall();
        if (preview->camera)
            preview->camera->depth = 0;
        SetActive(preview->circleAnimation, true);
    }
}

void ReceiveSpecial::BtnSelect_Click() {
    // Hidden first so that a second tap cannot repeat the choice while the popup closes; for a
    // song that would spend another life.
    if (btnSelect)
        btnSelect->node().SetActive(false);
    PlayerData *profile = PlayerData::Instance;
    ShopManager *shop = ShopManager::Instance;
    switch (EarnType) {
    case Currency::ROAD:
        if (profile)
            profile->SetCurrRoad(EarnId);
        if (shop && ShopManager::IsTabInFront(shop->roadShopTrans)) {
            SetActive(shop->btnRoadSelect ? &shop->btnRoadSelect->node() : nullptr, false);
            SetActive(shop->objRoadSelected, true);
        }
        break;
    case Currency::BALL:
        if (profile)
            profile->SetCurrBall(EarnId);
        // The profile already has the new ball here; without a home screen just the shop and
        // preview work is skipped.
        if (!HomeController::Instance)
            break;
        if (shop && ShopManager::IsTabInFront(shop->ballShopTrans)) {
            SetActive(shop->btnBallSelect ? &shop->btnBallSelect->node() : nullptr, false);
            SetActive(shop->objBallSelected, true);
            RestoreBallPreview(false);
        }
        if (PremiumShop::IsWindowInPlace())
            RestoreBallPreview(true);
        break;
    case Currency::SONG:
        // The first song of that level only: each play spends a life.
        if (HomeController *home = HomeController::Instance)
            for (const Song &song : GSetting::ListSong)
                if (song.Level == EarnId) {
                    // With no song of this level the loop ends without playing, and the receipt
                    // still closes below.
                    home->PlaySong(song.Path, true);
                    break;
                }
        break;
    default:
        break;
    }
    UISupport::ShowHeader(true);
    Close();
}

void ReceiveSpecial::BtnCloseSub_Click() {
    if (EarnType == Currency::BALL)
        RestoreBallPreview(true);
    UISupport::ShowHeader(true);
    Close();
}
