/*
 * Runs the home scene: binds its nodes, lays out the head, switches between the home, shop and
 * settings panels and keeps a few timers going. Awake binds the nodes that Start then needs to
 * hook up clicks, park the panels and load the songs. currentCenter is the panel in front, and
 * isMoving refuses a new switch while one runs; SwitchPanel sets both and EndPanelSwitch releases
 * the second. Update acts on what was set earlier: a song waiting to play, an achievement to
 * claim, a sale button that is showing.
 */
#include "menus/HomeController.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/SongObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/services/Device.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/SocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "progression/AchievementUI.h"
#include "progression/ChallengeUI.h"
#include "progression/NoteEventUI.h"
#include "shell/RateUs.h"
#include "shell/UISupport.h"
#include "shop/DailyReward.h"
#include "shop/PremiumShop.h"
#include "shop/ShopManager.h"
#include "shop/View3DBall.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <algorithm>
#include <optional>

// Null whenever no controller holds the place, so callers have to test it.
HomeController *HomeController::Instance = nullptr;

namespace {

// The dotted whole parts of a version, 2 to 4 of them, each of at most 9 digits.
std::optional<std::vector<int>> ParseVersion(std::string_view text) {
    std::vector<int> parts;
    while (true) {
        const size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // With four parts already read, this would be a fifth. An empty part comes from two dots
        // in a row or a dot at the end, so "1..2" and "1.2." are both refused.
        if (parts.size() == 4 || part.empty() || part.size() > 9 ||
            part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        // The checks above leave one to nine digits, at most 999999999, which fits a 32-bit int;
        // that is why the result is read without a test.
        parts.push_back(*hr::ParseInt(part));
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    // A single number such as "7" is not taken as a version.
    if (parts.size() < 2)
        return std::nullopt;
    return parts;
}

void SetActive(hr::Node *node, bool active) {
    if (node)
        node->SetActive(active);
}

// Switches the component's whole node, not the component alone. An hr::Node pointer picks the
// plain overload above, which wins over a template on an equal match.
template <class T> void SetActive(T *component, bool active) {
    if (component)
        component->node().SetActive(active);
}

void SetLocalY(hr::Node *node, float y) {
    if (!node)
        return;
    glm::vec3 p = node->LocalPosition();
    p.y = y;
    node->SetLocalPosition(p);
}

// Without an atlas the image keeps the picture it has.
void SetSprite(hr::Image *image, const std::shared_ptr<hr::SpriteAtlas> &atlas, std::string_view name) {
    if (image && atlas)
        image->sprite = atlas->GetSprite(name);
}

// A panel goes to `position` over the switch time, or at once.
void MovePanel(hr::Node *panel, glm::vec3 position) {
    if (!panel)
        return;
    if (HomeController::switchScreenTimer <= 0)
        panel->SetLocalPosition(position);
    else
        UISupport::MoveToPos(panel, position, HomeController::switchScreenTimer);
}

// Puts a panel in place with no movement. SwitchPanel uses it to set a panel on the side it will
// come in from, or to keep the uninvolved one out of sight.
void Park(hr::Node *panel, glm::vec3 position) {
    if (panel)
        panel->SetLocalPosition(position);
}

void AddClick(hr::Component *owner, hr::Button *button, std::function<void()> click) {
    if (button)
        button->onClick.AddListener(owner, std::move(click));
}

bool MusicCD() { return RemoteCfg::GetInt(RemoteKey::ActiveHomeMusicCD) == 1; }

} // namespace

HomeController::HomeController() {
    // A second controller built while the first still lives must not take its place here.
    if (!Instance)
        Instance = this;
}

HomeController::~HomeController() {
    // Only the holder clears the pointer; the end of another controller must not wipe out the one
    // in use.
    if (Instance == this)
        Instance = nullptr;
}

void HomeController::Awake() {
    // A home scene loaded over a home scene is built while the old one still holds Instance; the
    // old one is gone by the time the new one wakes.
    if (!Instance)
        Instance = this;
    // Without a HomePanel nothing is bound and state_.built is not set here. Start asks for that
    // flag before it fills the row pool and loads the songs.
    if (node().Find("HomePanel"))
        BindParts();
}

void HomeController::BindParts() {
    state_.built = true;
    uiAtlas = hr::Resources::Load<hr::SpriteAtlas>("Atlases/Home");
    if (uiAtlas) {
        // A sprite's place in the list is its theme number: a MaxThemeId of 3 adds song_0 to
        // song_3. The lower bound of 0 adds song_0 even for a negative setting.
        for (int theme = 0; theme <= std::max(GSetting::MaxThemeId, 0); ++theme)
            songSprites.push_back(uiAtlas->GetSprite("song_" + std::to_string(theme)));
        songDisable = uiAtlas->GetSprite("song_disable");
    }
    Background = Bind<hr::Image>("Background");
    homeTrans = Bind<hr::Node>("HomePanel");
    shopTrans = Bind<hr::Node>("ShopPanel");
    settingTrans = Bind<hr::Node>("SettingPanel");
    btnPlay = Bind<hr::Button>("HomePanel/LevelScroll/Viewport/Content/Head/BtnPlay");
    levelScroll = Bind<hr::ScrollView>("HomePanel/LevelScroll");
    const std::string head = "HomePanel/LevelScroll/Viewport/Content/Head/";
    objHead = Bind<hr::Node>(head + "ObjHead");
    objHeadLoggedIn = Bind<hr::Node>(head + "ObjHeadLoggedIn");
    objGroupBtn = Bind<hr::Node>(head + "ObjGroupBtn");
    btnFreeItem = Bind<hr::Button>(head + "ObjHead/BtnFreeItem");
    btnAchievement = Bind<hr::Button>(head + "ObjHead/BtnAchievement");
    achievementClaimDot = Bind<hr::Node>(head + "ObjHead/BtnAchievement/ClaimDot");
    achievementCount = Bind<hr::Text>(head + "ObjHead/BtnAchievement/ClaimDot/Count");
    btnFreeItemLoggedIn = Bind<hr::Button>(head + "ObjHeadLoggedIn/BtnFreeItem");
    btnAchievementLoggedIn = Bind<hr::Button>(head + "ObjHeadLoggedIn/BtnAchievement");
    lastSongName = Bind<hr::Text>(head + "LastSongName");
    btnLetgo = Bind<hr::Button>(head + "BtnLetgo");
    btnCD = Bind<hr::Button>(head + "BtnCD");
    btnChallenge = Bind<hr::Button>(head + "ObjGroupBtn/BtnChallenge");
    btnNoteEvent = Bind<hr::Button>(head + "ObjGroupBtn/BtnNoteEvent");
    btnSale = Bind<hr::Button>(head + "ObjGroupBtn/BtnSale");
    lbSaleTime = Bind<hr::Text>(head + "ObjGroupBtn/BtnSale/LbSaleTime");
    btnHome = Bind<hr::Button>("Tabs/BtnHome");
    btnShop = Bind<hr::Button>("Tabs/BtnShop");
    btnSettings = Bind<hr::Button>("Tabs/BtnSettings");
    sprLine1 = Bind<hr::Image>("Tabs/SprLine1");
    sprLine2 = Bind<hr::Image>("Tabs/SprLine2");
    // The resting angle, kept so that ShowHasAchievementClaim can return the button to it before
    // each shake.
    if (btnAchievement)
        state_.achievementRotation = btnAchievement->node().LocalEulerAngles();
    currentCenter = homeTrans;
}

void HomeController::Start() {
    // A controller that does not hold Instance does none of the set-up below, so it adds no visit
    // and no listeners.
    if (Instance != this)
        return;
    // 1. The home screen's frame rate; its input is one finger, as everywhere.
    hr::Engine::Get().SetTargetFrameRate(45);
    hr::Resources::UnloadUnusedAssets();
    // 2. One more home visit today.
    const int visits = AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) + 1;
    // Stored before AutoPopupsAfterStart reads it, so the first visit of the day counts as 1, the
    // value the daily gift waits for.
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, visits);
    hr::Log::Info("LOAD_HOME_IN_DAY {}", AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY));
    // 3-4.
    FitBackground();
    UISupport::ShowHeader(true);
    UISupport::LoadLevelDone();
    if (UISupport::Instance)
        uiCamera = UISupport::Instance->uiCamera;
    // 5. The buttons.
    AddClick(this, btnPlay, [this] { BtnPlay_Click(); });
    AddClick(this, btnFreeItem, [this] { BtnFreeItem_Click(); });
    AddClick(this, btnFreeItemLoggedIn, [this] { BtnFreeItem_Click(); });
    AddClick(this, btnAchievement, [this] { BtnAchievement_Click(); });
    AddClick(this, btnAchievementLoggedIn, [this] { BtnAchievement_Click(); });
    AddClick(this, btnLetgo, [this] { BtnLetgo_Click(); });
    AddClick(this, btnCD, [this] { BtnLetgo_Click(); });
    AddClick(this, btnChallenge, [this] { BtnChallenge_Click(); });
    AddClick(this, btnNoteEvent, [this] { BtnNoteEvent_Click(); });
    AddClick(this, btnHome, [this] { BtnHome_Click(); });
    AddClick(this, btnShop, [this] { BtnShop_Click(); });
    AddClick(this, btnSettings, [this] { BtnSettings_Click(); });
    // 6. The home panel in front.
    SetButton(btnHome);
    currentCenter = homeTrans;
    // Sets the starting layout whatever positions the template was saved with: home in the middle,
    // the other two off to the right.
    Park(homeTrans, glm::vec3(0.0f));
    Park(shopTrans, GSetting::RightPos);
    Park(settingTrans, GSetting::RightPos);
    // 7. The list's nodes and its row pool.
    if (levelScroll) {
        viewPort = levelScroll->node().Find("Viewport");
        contents = viewPort ? viewPort->Find("Content") : nullptr;
        headItem = contents ? contents->Find("Head") : nullptr;
        if (!headItem)
            hr::Log::Error("HomeController::Start: '{}' has no Viewport/Content/Head", levelScroll->node().Path());
    }
    allSongItem.clear();
    if (state_.built)
        hr::Engine::Get().Pools().Prewarm(kSongItemTemplate, kPrewarmedRows);
    // 8. Whether the music event runs now.
    NoteEventUI::EndEventIfOver();
    if (GSetting::IsActiveNoteEvent && !GSetting::isEventNote && PlayerData::Instance)
        PlayerData::Instance->LoadNoteEvent();
    // 9. The popup of the day, half a second on.
    StartRoutine(AutoPopupsAfterStart());
    UISupport::ShowNotKeptNoticeOnce();
    // 10-11.
    LayOutLetsGo();
    if (state_.built) {
        // The list is loaded before the scroll listener is added, so ScrollMoved is not called
        // through it during this first load.
        LoadSong(true);
        if (levelScroll)
            levelScroll->onValueChanged.AddListener(this, [this](glm::vec2 delta) { ScrollMoved(delta); });
    }
    // 12-14.
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance) {
        // A run faded its song up to the song's own volume; the home screen's music plays at full.
        music->songVolume = 1;
        if (music->IsPlaying())
            music->PauseMusic();
    }
    LoadLastSong();
    UISupport::ShowCurrency();
    // 15-20.
    if (GSetting::IsNeedShowTreasureShop)
        BtnShop_Click();
    // Also sets hasAchievementClaim, without which the claim timer in Update does not run.
    CheckHasAchivementClaim();
    AchievementData::SetCanShow(true);
    RateUs::CheckAndOpenRate();
    CheckLoggedIn();
    if (GSetting::IsActiveFacebook) {
        hr::SocialLogin *social = hr::Services::Get().socialLogin;
        if (social && social->IsLoggedIn() && CoreUser::instance && CoreUser::instance->user)
            ShowLoggedInPlayerInfor(*CoreUser::instance->user);
    }
    // 21-23.
    AddClick(this, btnSale, [this] { BtnSale_Click(); });
    if (RemoteCfg::GetInt(RemoteKey::ForceUpdate) != 0 && GSetting::IsCanShowForceUpdate && IsNewVersion()) {
        // The flag lives in GSetting and outlasts this controller, so a later home visit does not
        // bring the notice up again unless other code sets the flag anew.
        GSetting::IsCanShowForceUpdate = false;
        UISupport::ShowPopup(UISupport::POPUP_FORCE_UPDATE, 0.0f);
    }
    hr::Log::Info("ActiveDirectContinue {}", RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue) ? "True" : "False");
}

void HomeController::Update(float deltaTime) {
    // Tried on each frame until the player is ready. The flag is cleared first, so one request
    // starts the music once.
    if (isLoadLastSong && SuperpoweredSDK::Instance && SuperpoweredSDK::Instance->IsReady()) {
        isLoadLastSong = false;
        SuperpoweredSDK::Instance->SmoothPlay(0.5f);
    }
    if (hasAchievementClaim) {
        achievementClaimTimer += deltaTime;
        if (achievementClaimTimer >= achievementClaimMaxTimer) {
            // Set back to 0 rather than lowered by the limit, so the part of a frame beyond the
            // limit is dropped and the badge never catches up with several shakes in a row.
            achievementClaimTimer = 0;
            ShowHasAchievementClaim();
        }
    }
    if (btnSale && btnSale->node().ActiveSelf() && GSetting::saleItem && PlayerData::Instance) {
        // At 45 frames a second, about one update in 45 gets as far as writing the text.
        saleTimer += deltaTime;
        if (saleTimer >= 1.0f) {
            saleTimer = 0;
            const std::string left = PlayerData::Instance->GetSaleTimeString(false);
            // The end of the sale is known by its text alone. If the format of GetSaleTimeString
            // changes, this text must change with it, or the button stays on.
            if (left == "00 : 00 : 00")
                btnSale->node().SetActive(false);
            else if (lbSaleTime)
                lbSaleTime->text = left;
        }
    }
}

void HomeController::OnDestroy() { hr::Resources::UnloadUnusedAssets(); }

// The background keeps its picture's shape and covers the whole canvas, centred; a background
// without a picture is stretched over it.
void HomeController::FitBackground() {
    if (!Background)
        return;
    hr::RectTransform &rect = hr::RectTransform::Of(Background->node());
    hr::RectTransform *canvas = rect.ParentRect();
    // Without a parent rectangle, the screen size in GSetting stands in for the canvas.
    const glm::vec2 screen = canvas ? canvas->Size() : glm::vec2(GSetting::ScreenWidth, GSetting::ScreenHeight);
    rect.SetAnchors(glm::vec2(0.5f));
    rect.SetAnchoredPosition(glm::vec2(0.0f));
    const glm::vec2 picture = Background->sprite
                                  ? glm::vec2(Background->sprite->rect.width, Background->sprite->rect.height)
                                  : glm::vec2(0.0f);
    if (picture.x <= 0 || picture.y <= 0) {
        rect.SetSizeDelta(screen);
        return;
    }
    // The larger ratio is the one that leaves no gap. A picture of 1000 by 2000 on a canvas of
    // 1200 by 1800 gives 1.2 and 0.9; scaled by 1.2 it is 1200 by 2400 and hangs over by 300 at
    // the top and at the bottom. With 0.9 it would be only 900 wide.
    const float scale = std::max(screen.x / picture.x, screen.y / picture.y);
    rect.SetSizeDelta(picture * scale);
}

// btnLetgo and btnCD are two looks of one action: Start gives both the same click, and just one of
// them shows. The song name and the button group move down to make room for the CD.
void HomeController::LayOutLetsGo() {
    const bool cd = MusicCD();
    SetActive(btnLetgo, !cd);
    SetActive(btnCD, cd);
    SetLocalY(lastSongName ? &lastSongName->node() : nullptr, cd ? -390.0f : 60.0f);
    SetLocalY(objGroupBtn, cd ? -110.0f : 0.0f);
}

// --- panels

hr::Node *HomeController::PanelNode(Panel panel) const {
    switch (panel) {
    case Panel::Home:
        return homeTrans;
    case Panel::Shop:
        return shopTrans;
    case Panel::Settings:
        return settingTrans;
    }
    // Reached only by a value outside the three members; SwitchPanel takes null as nothing to
    // switch to, as it does for a panel that was not bound.
    return nullptr;
}

void HomeController::BtnHome_Click() { SwitchPanel(Panel::Home, btnHome, "home_home"); }
void HomeController::BtnShop_Click() { SwitchPanel(Panel::Shop, btnShop, "home_shop"); }
void HomeController::BtnSettings_Click() { SwitchPanel(Panel::Settings, btnSettings, "home_setting"); }

// The panels behave as if they stood in a row: shop, home, settings. The wanted one is parked on
// its side of the one in front, both then slide the same way, and the third is parked out of
// sight. From home to settings, settings starts at the right while home leaves to the left.
void HomeController::SwitchPanel(Panel wanted, hr::Button *tab, std::string_view analyticsName) {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click(analyticsName);
    // The sound and the analytics event come before this test, so a tap during a switch is still
    // heard and counted but moves nothing.
    if (isMoving)
        return;
    isMoving = true;
    SetButton(tab);
    hr::Node *target = PanelNode(wanted);
    if (!target || currentCenter == target) {
        // No routine is started on this path, so the lock has to be released here. The tab has
        // already been given its look.
        isMoving = false;
        return;
    }
    const glm::vec3 left = GSetting::LeftPos;
    const glm::vec3 right = GSetting::RightPos;
    const glm::vec3 centre(0.0f);
    const bool fromShop = currentCenter == shopTrans;
    switch (wanted) {
    case Panel::Home:
        // Home cannot be in front here, since that case has returned above; the other branch
        // therefore means settings.
        if (fromShop) {
            Park(homeTrans, right);
            Park(settingTrans, right);
            MovePanel(shopTrans, left);
        } else {
            Park(homeTrans, left);
            Park(shopTrans, right);
            MovePanel(settingTrans, right);
        }
        MovePanel(homeTrans, centre);
        break;
    case Panel::Shop:
        // The item shop's tab in front is rebuilt before it comes in.
        if (ShopManager *shop = ShopManager::Instance)
            shop->ReloadCurrShop();
        // Start leaves the shop at the right. Without this step it would come in from the side the
        // old panel is leaving by.
        Park(shopTrans, left);
        if (currentCenter == homeTrans) {
            Park(settingTrans, right);
            MovePanel(homeTrans, right);
        } else {
            Park(homeTrans, right);
            MovePanel(settingTrans, right);
        }
        MovePanel(shopTrans, centre);
        break;
    case Panel::Settings:
        Park(settingTrans, right);
        if (currentCenter == homeTrans) {
            Park(shopTrans, right);
            MovePanel(homeTrans, left);
        } else {
            Park(homeTrans, left);
            MovePanel(shopTrans, left);
        }
        MovePanel(settingTrans, centre);
        break;
    }
    // Changed as the slide begins, not when it ends, so during the movement it already names the
    // incoming panel.
    currentCenter = target;
    // The item shop's ball preview follows the panel in front.
    if (wanted == Panel::Shop) {
        if (ShopManager *shop = ShopManager::Instance)
            shop->CheckShow3DBall();
    } else if (View3DBall *preview = View3DBall::Instance) {
        preview->Hide3DBall();
    }
    // If the routine cannot run, nothing else would clear isMoving and the tabs would stop
    // answering, so the lock is released at once.
    if (!IsActiveAndEnabled() || !StartRoutine(EndPanelSwitch()))
        isMoving = false;
}

hr::Routine HomeController::EndPanelSwitch() {
    // Even with a switch time of 0 the lock holds until the next frame, so two taps in one frame
    // cannot start two switches.
    co_await hr::NextFrame{};
    if (switchScreenTimer > 0)
        co_await hr::Seconds{switchScreenTimer};
    isMoving = false;
}

void HomeController::SetButton(hr::Button *button) {
    struct Look {
        std::string_view home, shop, settings, homeIcon, shopIcon, settingsIcon, line1, line2;
    };
    // The rows stand for home, shop and settings in front, in that order. Each row gives the look
    // of all three tabs and both lines, so nothing of the earlier choice is left over.
    static constexpr Look kLooks[] = {
        {"btn_home_left_click", "btn_home_center", "btn_home_right", "icon_music_active", "icon_shop_deactive",
         "icon_setting_deactive", "line_3", "line_2"},
        {"btn_home_left", "btn_home_center_click", "btn_home_right", "icon_music_deactive", "icon_shop_active",
         "icon_setting_deactive", "line_3", "line_4"},
        {"btn_home_left", "btn_home_center", "btn_home_right_click", "icon_music_deactive", "icon_shop_deactive",
         "icon_setting_active", "line_1", "line_4"},
    };
    // Has to come before the comparisons: an unbound tab is null too, and a null argument would
    // match it.
    if (!button)
        return;
    const Look *look = button == btnHome       ? &kLooks[0]
                       : button == btnShop     ? &kLooks[1]
                       : button == btnSettings ? &kLooks[2]
                                               : nullptr;
    if (!look)
        return;
    auto face = [this](hr::Button *tab, std::string_view sprite, std::string_view icon) {
        if (!tab)
            return;
        SetSprite(tab->node().GetComponent<hr::Image>(), uiAtlas, sprite);
        if (hr::Node *iconNode = tab->node().Find("Icon"))
            SetSprite(iconNode->GetComponent<hr::Image>(), uiAtlas, icon);
    };
    face(btnHome, look->home, look->homeIcon);
    face(btnShop, look->shop, look->shopIcon);
    face(btnSettings, look->settings, look->settingsIcon);
    for (auto [line, name] : {std::pair{sprLine1, look->line1}, std::pair{sprLine2, look->line2}}) {
        SetSprite(line, uiAtlas, name);
        // A line takes the size of its new picture; without a sprite it keeps the size it had.
        if (line && line->sprite)
            hr::RectTransform::Of(line->node())
                .SetSizeDelta(glm::vec2(line->sprite->rect.width, line->sprite->rect.height));
    }
}

void HomeController::MoveToTreasureShop() {
    BtnShop_Click();
    // The routine is started only on an active controller; otherwise the shop still opens, on the
    // tab it had.
    if (IsActiveAndEnabled())
        StartRoutine(ShowTreasureTabLater());
}

hr::Routine HomeController::ShowTreasureTabLater() {
    co_await hr::Seconds{0.3f};
    // Looked up after the wait, as the shop may have gone in the meantime.
    if (ShopManager *shop = ShopManager::Instance)
        shop->ShowShop(ShopType::TREASURE);
}

// --- the popups of the day

hr::Routine HomeController::AutoPopupsAfterStart() {
    co_await hr::Seconds{0.5f};
    // Read after the half second, so the counts below are those of the moment the popup would
    // open.
    PlayerData *profile = PlayerData::Instance;
    if (!profile)
        co_return;
    hr::Log::Info("Received: {} Unlocked: {}", profile->DailyGiftReceived, profile->DailyGiftUnlocked);
    const int visit = AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY);
    // With 2 gifts received and 3 unlocked, one is waiting, and the window opens by itself on the
    // first visit. On the second visit the count is 2 and it stays shut.
    if (profile->DailyGiftReceived < profile->DailyGiftUnlocked && visit == 1) {
        if (DailyReward::Instance)
            DailyReward::Instance->Init();
        else
            hr::Log::Warning("HomeController: the home scene holds no daily-gift window");
    }
    // The sale and the challenge are loaded whether or not the gift window opened, but not without
    // a profile.
    LoadSale();
    LoadChallenge();
}

// --- head and buttons

void HomeController::CheckHasAchivementClaim() {
    hasAchievementClaim = false;
    if (PlayerData *profile = PlayerData::Instance)
        for (int id : profile->UnlockedAchievement)
            if (std::find(profile->ReceivedAchievement.begin(), profile->ReceivedAchievement.end(), id) ==
                profile->ReceivedAchievement.end())
                hasAchievementClaim = true;
    // The dot shows at once; its number is written by ShowHasAchievementClaim when the timer in
    // Update first runs out.
    SetActive(achievementClaimDot, hasAchievementClaim);
}

void HomeController::ShowHasAchievementClaim() {
    // Counted as the ids still to claim: a claim on record whose unlock is not would otherwise
    // lower the number below what the badge stands for.
    int waiting = 0;
    if (PlayerData *profile = PlayerData::Instance)
        for (int id : profile->UnlockedAchievement)
            if (std::find(profile->ReceivedAchievement.begin(), profile->ReceivedAchievement.end(), id) ==
                profile->ReceivedAchievement.end())
                ++waiting;
    // With 1, 2 and 3 unlocked and 1, 3 and 9 received, only 2 is waiting and the badge says 1.
    // Subtracting the list sizes would give 0.
    if (achievementCount)
        achievementCount->text = std::to_string(waiting);
    if (btnAchievement) {
        // Back to the resting angle first, so a tilt left by an earlier shake cannot add up with
        // the next one.
        btnAchievement->node().SetLocalEulerAngles(state_.achievementRotation);
        UISupport::Shake(&btnAchievement->node(), 0.5f);
    }
}

void HomeController::CheckLoggedIn() {
    SetActive(objHead, true);
    SetActive(objHeadLoggedIn, false);
}

void HomeController::ShowLoggedInPlayerInfor(const UserEntry &user) {
    if (!sprAvatar)
        return;
    // The social login of this game never has a player; its picture would be fetched here.
    hr::Log::Info("HomeController::ShowLoggedInPlayerInfor: no picture is fetched for '{}'", user.photoUrl);
}

void HomeController::BtnFreeItem_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("home_free_item");
    PremiumShop::Init(ShopType::FREE, Currency::NONE);
}

void HomeController::BtnAchievement_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::Button_Click("home_achievement");
    if (AchievementUI::Instance)
        AchievementUI::Instance->Init();
}

void HomeController::BtnChallenge_Click() {
    SoundManager::Play(SoundKey::CLICK);
    AnalyticHelper::ChallengeClick();
    AnalyticHelper::Button_Click("home_challenge");
    // The click is reported in either case, but the window opens only while there is a current
    // challenge.
    if (ChallengeUI *window = ChallengeUI::Instance; window && GSetting::CurrentChallenge)
        window->Init();
}

void HomeController::BtnNoteEvent_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowPopup(UISupport::POPUP_NOTE_EVENT_UI, 0.0f);
}

bool HomeController::IsNewVersion() {
    const std::optional<std::vector<int>> latest = ParseVersion(RemoteCfg::GetString(RemoteKey::LastVersion));
    // A configured text that does not read as a version, such as "2" or "1.2b", counts as no
    // update.
    if (!latest)
        return false;
    hr::Device *device = hr::Services::Get().device;
    // An application version that does not read is never called old. Part by part from the
    // left, a missing part below any present one: "1.2.0" is above "1.2".
    const std::optional<std::vector<int>> own = ParseVersion(device ? device->ApplicationVersion() : std::string());
    // The parts are compared as numbers, so 1.10 is newer than 1.9; compared as text it would be
    // older. Equal versions are not new.
    return own && *latest > *own;
}
