// ShopManager: the page, its tabs and the tab slide, and what the home screen asks of it.

#include "shop/ShopManager.h"

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "menus/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/TemplateLibrary.h"
#include "shell/Tween.h"
#include "shop/BallShopObject.h"
#include "shop/RoadShopObject.h"
#include "shop/ShopManager_detail.h"
#include "shop/ShopObject.h"
#include "shop/View3DBall.h"
#include "songs/audio/SoundManager.h"

using namespace shop_detail;

namespace {

// Counts given to Prewarm in Start: five each for the ball and road templates, ten for the
// treasure rows.
constexpr int kPrewarmedTiles = 5;
constexpr int kPrewarmedRows = 10;
// After a slide, the tabs wait this much longer than the move before they take a click.
constexpr float kSlideSettleSeconds = 0.1f;

// Puts a tab panel in place and shows or hides it. A null panel is skipped, so callers pass their
// pointers unchecked.
void Park(hr::Node *panel, glm::vec3 at, bool shown) {
    if (!panel)
        return;
    panel->SetLocalPosition(at);
    panel->SetActive(shown);
}

void Face(hr::Button *tab, bool front) {
    if (tab)
        SetSprite(tab->node().GetComponent<hr::Image>(), UiAtlas(), front ? "btn_bg_6" : "btn_bg_8");
}

} // namespace

// The first manager constructed claims Instance. One built while another holds it leaves it alone
// and tries again in Awake.
ShopManager::ShopManager() {
    if (!Instance)
        Instance = this;
}

// Instance is cleared only by the manager that holds it, so the end of one page can't wipe out
// another page's claim.
ShopManager::~ShopManager() {
    if (Instance == this)
        Instance = nullptr;
}

void ShopManager::Awake() {
    // A home scene loaded over a home scene is built while the old one still holds Instance.
    if (!Instance)
        Instance = this;
    // "TabBar" marks a page that already has its parts. It is looked up again after the build, so
    // binding covers both cases and is skipped when neither gave any parts.
    if (!node().Find("TabBar")) {
        // The scene gives the page's node; its parts are the page template's.
        if (std::unique_ptr<hr::Node> page = hr::Engine::Get().Templates().Build(kPageTemplate)) {
            // Detach takes child 0 out of the built page, so the next child moves to index 0 and
            // the loop ends once the root is empty. The emptied root is destroyed with the
            // unique_ptr.
            while (page->ChildCount() > 0)
                node().AddChild(page->Child(0)->Detach());
        }
    }
    if (node().Find("TabBar"))
        BindParts();
    node().SetLocalPosition(GSetting::RightPos);
}

// Fills the part pointers by path below the page's node. The paths must match the node names of
// the template, so a renamed node needs its path changed here too.
void ShopManager::BindParts() {
    btnBall = Bind<hr::Button>("TabBar/BtnBall");
    btnRoad = Bind<hr::Button>("TabBar/BtnRoad");
    btnTreasure = Bind<hr::Button>("TabBar/BtnTreasure");
    ballShopTrans = Bind<hr::Node>("BallShop");
    roadShopTrans = Bind<hr::Node>("RoadShop");
    treasureShopTrans = Bind<hr::Node>("TreasureShop");

    ballList = Bind<hr::Node>("BallShop/BallList");
    ballDescription = Bind<hr::Text>("BallShop/Description");
    btnBallUnlock = Bind<hr::Button>("BallShop/BtnUnlock");
    btnBallUnlockAds = Bind<hr::Button>("BallShop/BtnUnlockADS");
    btnBallSelect = Bind<hr::Button>("BallShop/BtnSelect");
    objBallSelected = Bind<hr::Node>("BallShop/Selected");

    roadList = Bind<hr::Node>("RoadShop/RoadScroll/Viewport/RoadList");
    roadDescription = Bind<hr::Text>("RoadShop/Description");
    demoRoadItem = Bind<hr::Image>("RoadShop/Demo/Item");
    btnRoadUnlock = Bind<hr::Button>("RoadShop/BtnUnlock");
    btnRoadUnlockAds = Bind<hr::Button>("RoadShop/BtnUnlockADS");
    btnRoadSelect = Bind<hr::Button>("RoadShop/BtnSelect");
    objRoadSelected = Bind<hr::Node>("RoadShop/Selected");

    shopList = Bind<hr::Node>("TreasureShop/ShopScroll/Viewport/ShopList");
    btnPayVIP = Bind<hr::Button>("TreasureShop/BtnPayVIP");
    lbVIPPrice = Bind<hr::Text>("TreasureShop/BtnPayVIP/Price");
    titleDiamond = Bind<hr::Node>("TreasureShop/ShopScroll/Viewport/ShopList/TitleDiamond");
    titleGold = Bind<hr::Node>("TreasureShop/ShopScroll/Viewport/ShopList/TitleGold");
    titleLive = Bind<hr::Node>("TreasureShop/ShopScroll/Viewport/ShopList/TitleLive");
    // Set here as well as in Start, so that a reload or tab click arriving between the two has a
    // front tab to compare with.
    currentCenter = treasureShopTrans;
}

void ShopManager::Start() {
    // A manager that isn't Instance stays unwired. The started_ flag keeps a second call from
    // adding the listeners again, which would run each handler twice per click.
    if (Instance != this || started_)
        return;
    started_ = true;
    hr::Pool &pools = hr::Engine::Get().Pools();
    pools.Prewarm(kBallTemplate, kPrewarmedTiles);
    pools.Prewarm(kRoadTemplate, kPrewarmedTiles);
    pools.Prewarm(kShopTemplate, kPrewarmedRows);

    auto bind = [this](hr::Button *button, void (ShopManager::*handler)()) {
        if (button)
            button->onClick.AddListener(this, [this, handler] { (this->*handler)(); });
    };
    bind(btnBall, &ShopManager::BtnBall_Click);
    bind(btnRoad, &ShopManager::BtnRoad_Click);
    bind(btnTreasure, &ShopManager::BtnTreasure_Click);
    bind(btnBallUnlock, &ShopManager::BtnBallUnlock_Click);
    bind(btnBallUnlockAds, &ShopManager::BtnBallUnlockADS_Click);
    bind(btnBallSelect, &ShopManager::BtnBallSelect_Click);
    bind(btnRoadUnlock, &ShopManager::BtnRoadUnlock_Click);
    bind(btnRoadUnlockAds, &ShopManager::BtnRoadUnlockADS_Click);
    bind(btnRoadSelect, &ShopManager::BtnRoadSelect_Click);

    // The treasure tab in front.
    currentCenter = treasureShopTrans;
    // The two hidden panels can both wait on the right, because Transition parks an arriving panel
    // on its proper side before it slides.
    Park(treasureShopTrans, glm::vec3(0.0f), true);
    Park(ballShopTrans, GSetting::RightPos, false);
    Park(roadShopTrans, GSetting::RightPos, false);
    Face(btnBall, false);
    Face(btnRoad, false);
    Face(btnTreasure, true);
    bind(btnPayVIP, &ShopManager::BtnPayVIP_Click);

    LoadBallShop();
    LoadRoadShop();
    LoadTreasureShop();
}

// ---------------------------------------------------------------------------------------------
// What the home screen asks

void ShopManager::ShowShop(ShopType shopType) {
    // The delay needs a routine, so a request to an inactive or disabled page is dropped.
    if (IsActiveAndEnabled())
        StartRoutine(_ShowShop(shopType));
}

// Goes through the click handlers, so the same rules hold: the button event is sent, and the
// request is ignored during a slide or when the tab is already in front. Asking for TREASURE
// straight after Start thus moves nothing.
hr::Routine ShopManager::_ShowShop(ShopType shopType) {
    co_await hr::Seconds{0.2f};
    switch (shopType) {
    case ShopType::BALL:
        BtnBall_Click();
        break;
    case ShopType::ROAD:
        BtnRoad_Click();
        break;
    case ShopType::TREASURE:
        BtnTreasure_Click();
        break;
    default:
        break;
    }
}

void ShopManager::ReloadCurrShop() {
    // Without this test a null currentCenter would equal a panel that was not bound, and the wrong
    // tab would be rebuilt.
    if (!currentCenter)
        return;
    if (currentCenter == ballShopTrans)
        LoadBallShop();
    else if (currentCenter == roadShopTrans)
        LoadRoadShop();
    else if (currentCenter == treasureShopTrans)
        LoadTreasureShop();
}

void ShopManager::CheckShow3DBall() {
    View3DBall *preview = View3DBall::Instance;
    if (!preview)
        return;
    if (currentCenter && currentCenter == ballShopTrans)
        preview->Show3DBall(0.4f);
    else
        preview->Hide3DBall();
}

void ShopManager::BackupItem() {
    Recycle(allBallItem);
    Recycle(allRoadItem);
    Recycle(allShopItem);
}

// Two levels must agree: the home screen's centre is the shop panel, and the shop's centre is
// `tab`. The null tests keep two missing nodes from counting as a match.
bool ShopManager::IsTabInFront(const hr::Node *tab) {
    const HomeController *home = HomeController::Instance;
    if (!home || !home->shopTrans || home->currentCenter != home->shopTrans)
        return false;
    return Instance && tab && Instance->currentCenter == tab;
}

// ---------------------------------------------------------------------------------------------
// Tabs

void ShopManager::BtnBall_Click() {
    AnalyticHelper::Button_Click("shop_ball");
    // A second slide begun during the first would have two sets of routines moving the same
    // panels.
    if (isMoving || !ballShopTrans || currentCenter == ballShopTrans)
        return;
    // Balls are the leftmost tab, so the panel enters from the left whichever tab it replaces.
    Transition(currentCenter == roadShopTrans ? roadShopTrans : treasureShopTrans, ballShopTrans, false);
    // Must follow Transition, which has just made the arriving tab currentCenter; before it, the
    // departing tab would be rebuilt.
    ReloadCurrShop();
    SetButton(ShopType::BALL);
    if (View3DBall *preview = View3DBall::Instance)
        preview->Show3DBall(0.3f);
}

void ShopManager::BtnRoad_Click() {
    AnalyticHelper::Button_Click("shop_road");
    if (isMoving || !roadShopTrans || currentCenter == roadShopTrans)
        return;
    // Roads are the middle tab, so the direction depends on the tab being left: forward from
    // balls, backward from treasure.
    if (currentCenter == ballShopTrans)
        Transition(ballShopTrans, roadShopTrans, true);
    else
        Transition(treasureShopTrans, roadShopTrans, false);
    ReloadCurrShop();
    SetButton(ShopType::ROAD);
    if (View3DBall *preview = View3DBall::Instance)
        preview->Hide3DBall();
}

void ShopManager::BtnTreasure_Click() {
    AnalyticHelper::Button_Click("shop_treasure");
    if (isMoving || !treasureShopTrans || currentCenter == treasureShopTrans)
        return;
    // Treasure is the rightmost tab and enters from the right in both cases.
    Transition(currentCenter == ballShopTrans ? ballShopTrans : roadShopTrans, treasureShopTrans, true);
    ReloadCurrShop();
    SetButton(ShopType::TREASURE);
    if (View3DBall *preview = View3DBall::Instance)
        preview->Hide3DBall();
}

// Slides `from` out and `to` in, both visible on the way. Forward means out to the left and in
// from the right. currentCenter changes at the start of the slide, so code that asks meanwhile
// already sees the arriving tab.
void ShopManager::Transition(hr::Node *from, hr::Node *to, bool forward) {
    currentCenter = to;
    SoundManager::Play(SoundKey::CLICK);
    isMoving = true;
    const glm::vec3 out = forward ? GSetting::LeftPos : GSetting::RightPos;
    const glm::vec3 in = forward ? GSetting::RightPos : GSetting::LeftPos;
    Park(from, glm::vec3(0.0f), true);
    Park(to, in, true);
    if (IsActiveAndEnabled()) {
        StartRoutine(Tween::LocalPosition(hr::Ref<hr::Node>(from), glm::vec3(0.0f), out, moveTime_));
        StartRoutine(Tween::LocalPosition(hr::Ref<hr::Node>(to), in, glm::vec3(0.0f), moveTime_));
        // With the default move time this is 0.2 + 0.1 = 0.3 s. A time given to SetMoveTime
        // lengthens or shortens the wait along with the slide.
        StartRoutine(_MoveDone(moveTime_ + kSlideSettleSeconds));
    } else {
        // With no routines started, the end positions are set at once. OnMoveDone has to be called
        // here, or isMoving would stay true and block the tab buttons.
        Park(from, out, true);
        Park(to, glm::vec3(0.0f), true);
        OnMoveDone();
    }
}

hr::Routine ShopManager::_MoveDone(float seconds) {
    co_await hr::Seconds{seconds};
    OnMoveDone();
}

// Ends the slide: clicks count again, and each panel other than the front one is hidden.
void ShopManager::OnMoveDone() {
    isMoving = false;
    for (hr::Node *panel : {ballShopTrans, roadShopTrans, treasureShopTrans})
        if (panel && panel != currentCenter)
            panel->SetActive(false);
}

void ShopManager::SetButton(ShopType type) {
    // Any other type would match none of the three and give them all the back look, so the sprites
    // are left alone.
    if (type != ShopType::BALL && type != ShopType::ROAD && type != ShopType::TREASURE)
        return;
    Face(btnBall, type == ShopType::BALL);
    Face(btnRoad, type == ShopType::ROAD);
    Face(btnTreasure, type == ShopType::TREASURE);
}
