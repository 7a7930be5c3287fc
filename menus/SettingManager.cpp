/*
 * Drives a panel of sound, music, vibration, language, rating and policy controls, plus debug
 * controls that release builds hide. Awake finds the widgets and must come before Start, which
 * attaches the click handlers, arranges the rows and draws the current values. A handler for a
 * stored setting changes the profile first and then calls LoadData, which redraws the panel from
 * the profile, so the widgets are not the source of any setting. Missing widgets are skipped one
 * by one, and the rest of the panel is still set up.
 */
#include "menus/SettingManager.h"

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/Language.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/services/Adverts.h"
#include "platform/services/Device.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ContentSourceSwitch.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/FileSelector.h"

#include <functional>
#include <glm/vec4.hpp>

SettingManager *SettingManager::Instance = nullptr;

namespace {

// Only y changes, so a row keeps its own x and z.
void SetLocalY(hr::Node *node, float y) {
    if (!node)
        return;
    glm::vec3 p = node->LocalPosition();
    p.y = y;
    node->SetLocalPosition(p);
}

// The node above the button is the whole row, so moving or hiding it takes the row's other parts
// along.
hr::Node *Row(hr::Button *button) { return button ? button->node().Parent() : nullptr; }

void Hide(hr::Node *node) {
    if (node)
        node->SetActive(false);
}

void Hide(hr::Button *button) {
    if (button)
        button->node().SetActive(false);
}

void AddClick(hr::Component *owner, hr::Button *button, std::function<void()> click) {
    if (button)
        button->onClick.AddListener(owner, std::move(click));
}

// A null node is passed over in silence, while a node without LocalizedText is logged as an error.
// The key is moved only in the first branch, so the log can still read it.
void SetKey(hr::Node *node, std::string key) {
    if (!node)
        return;
    if (LocalizedText *label = node->GetComponent<LocalizedText>())
        label->ChangeKey(std::move(key));
    else
        hr::Log::Error("SettingManager: '{}' has no LocalizedText for the key '{}'", node->Path(), key);
}

// The privacy page's address: a build setting.
constexpr std::string_view kPrivacyAddress = HUEROLL_PRIVACY_POLICY_ADDRESS;

} // namespace

SettingManager::SettingManager() {
    // The first panel made becomes Instance, and only the holder clears it when destroyed.
    if (!Instance)
        Instance = this;
}

SettingManager::~SettingManager() {
    if (Instance == this)
        Instance = nullptr;
}

void SettingManager::Awake() {
    if (!Instance)
        Instance = this;
    btnSound = Bind<hr::Button>("RowSound/BtnSound");
    btnMusic = Bind<hr::Button>("RowMusic/BtnMusic");
    btnVibrate = Bind<hr::Button>("RowVibrate/BtnVibrate");
    btnLanguage = Bind<hr::Button>("RowLanguage/BtnLanguage");
    btnRate = Bind<hr::Button>("RowRate/BtnRate");
    btnPolicy = Bind<hr::Button>("RowPolicy/BtnPolicy");
    btnCredit = Bind<hr::Button>("RowCredit/BtnCredit");
    lbSound = Bind<hr::Text>("RowSound/BtnSound/Lb");
    lbMusic = Bind<hr::Text>("RowMusic/BtnMusic/Lb");
    lbVibrate = Bind<hr::Text>("RowVibrate/BtnVibrate/Lb");
    lbLanguage = Bind<hr::Text>("RowLanguage/BtnLanguage/Lb");
    lbVersion = Bind<hr::Text>("Version");
    lbRate = Bind<hr::Text>("RowRate/BtnRate/Lb");
    lbGodMode = Bind<hr::Text>("Debug/RowGodMode/BtnGodMode/Lb");
    btnShowAds = Bind<hr::Button>("Debug/BtnShowAds");
    btnSelect = Bind<hr::Button>("Debug/BtnSelect");
    btnGodMode = Bind<hr::Button>("Debug/RowGodMode/BtnGodMode");
    btnRemoveNoteEvent = Bind<hr::Button>("Debug/BtnRemoveNoteEvent");
    btnShowFirebaseId = Bind<hr::Button>("Title");
    btnSwitchContentMode = Bind<hr::Button>("Version/BtnSwitchContentMode");
}

void SettingManager::Start() {
    // 1. The buttons.
    AddClick(this, btnSound, [this] { BtnSound_Click(); });
    AddClick(this, btnMusic, [this] { BtnMusic_Click(); });
    AddClick(this, btnVibrate, [this] { BtnVibrate_Click(); });
    AddClick(this, btnLanguage, [this] { BtnLanguage_Click(); });
    AddClick(this, btnCloseLanguage, [this] { BtnLanguage_Click(); });
    AddClick(this, btnRate, [this] { BtnRate_Click(); });
    AddClick(this, btnPolicy, [this] { BtnPolicy_Click(); });
    AddClick(this, btnCredit, [this] { BtnCredit_Click(); });
    AddClick(this, btnShowAds, [this] { BtnShowAds_Click(); });
    AddClick(this, btnSelect, [this] { BtnSelect_Click(); });
    AddClick(this, btnGodMode, [this] { BtnGodMode_Click(); });
    AddClick(this, btnRemoveNoteEvent, [this] { BtnRemoveNoteEvent_Click(); });
    AddClick(this, btnShowFirebaseId, [this] { BtnShowFirebaseId_Click(); });
    AddClick(this, btnSwitchContentMode, [this] { BtnSwitchContentMode_Click(); });
    // 2. Release builds have no debug controls.
    if (GSetting::IsRelease) {
        Hide(btnShowAds);
        Hide(btnSelect);
        // God mode sits in a row of its own, so the whole row is hidden and not just its button.
        Hide(Row(btnGodMode));
        Hide(btnRemoveNoteEvent);
    } else if (!FileSelector::Instance) {
        // The music-file browser is a tool of development builds: the panel brings its window
        // into the home scene, above the panels, where its debug button opens it.
        if (hr::Node *canvas = node().Parent())
            hr::Engine::Get().Instantiate(kFileSelectorTemplate, canvas);
    }
    // 3. The in-panel language list.
    for (size_t i = 0; i < btnChooseLanguage.size(); ++i)
        AddClick(this, btnChooseLanguage[i], [this, i] { BtnChooseLanguage_Click(static_cast<int>(i)); });
    // 4-7.
    if (lbVersion) {
        // Without a device service the text is just "V".
        hr::Device *device = hr::Services::Get().device;
        lbVersion->text = "V" + (device ? device->ApplicationVersion() : std::string());
    }
    LayOutRows();
    SetRateTexts();
    LoadData();
}

bool SettingManager::ShowsVibrateRow() {
    return RemoteCfg::GetBool(RemoteKey::ActiveVibrateEarn) || RemoteCfg::GetBool(RemoteKey::ActiveVibrateDie) ||
           RemoteCfg::GetBool(RemoteKey::ActiveVibrateJump);
}

// Picks one of two sets of row heights, depending on whether the vibration row is shown. When it
// is not, the row is switched off and its height is left as it was.
void SettingManager::LayOutRows() {
    const bool vibrate = ShowsVibrateRow();
    const RowLayout &at = vibrate ? kWithVibrate : kWithoutVibrate;
    SetLocalY(Row(btnSound), at.sound);
    SetLocalY(Row(btnMusic), at.music);
    if (hr::Node *row = Row(btnVibrate)) {
        row->SetActive(vibrate);
        if (vibrate)
            SetLocalY(row, at.vibrate);
    }
    SetLocalY(Row(btnLanguage), at.language);
    SetLocalY(Row(btnRate), at.rate);
    SetLocalY(Row(btnPolicy), at.policy);
    SetLocalY(Row(btnCredit), at.credit);
}

// Both texts follow the same test, so they change together: "UpdateNow" with "NewVersion", or
// "RateNow" with "SupportUs".
void SettingManager::SetRateTexts() {
    const bool newVersion = HomeController::IsNewVersion();
    SetKey(lbRate ? &lbRate->node() : nullptr, newVersion ? "UpdateNow" : "RateNow");
    SetKey(btnRate ? btnRate->node().Find("Title") : nullptr, newVersion ? "NewVersion" : "SupportUs");
}

// The label is set before the button is checked, so the word is right even when the button is
// missing. The off icon is found by adding a suffix: "icon_music" when on, "icon_music_off" when
// off. An absent icon node or image is skipped.
void SettingManager::DrawSwitch(hr::Button *button, hr::Text *label, bool on, std::string_view icon) {
    if (label)
        label->text = LocalizationManager::GetString(on ? "On" : "Off");
    if (!button)
        return;
    if (hr::Node *iconNode = button->node().Find("Icon"))
        if (hr::Image *image = iconNode->GetComponent<hr::Image>())
            image->sprite = UISupport::GetUISprite(on ? std::string(icon) : std::string(icon) + "_off");
}

// Redraws all the values at once, so a handler can call it after any change. Without a profile
// nothing is redrawn, not even the god mode label, whose value does not come from the profile.
void SettingManager::LoadData() {
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("SettingManager::LoadData: no profile to show");
        return;
    }
    DrawSwitch(btnSound, lbSound, profile->IsSoundOn, "icon_sound");
    DrawSwitch(btnMusic, lbMusic, profile->IsMusicOn, "icon_music");
    DrawSwitch(btnVibrate, lbVibrate, profile->IsVibrate, "icon_vibrate");
    if (lbGodMode)
        lbGodMode->text = LocalizationManager::GetString(GSetting::IsGodMode ? "On" : "Off");
    if (lbLanguage)
        lbLanguage->text = UISupport::GetLanguage(profile->Language);
    for (size_t i = 0; i < btnChooseLanguage.size(); ++i) {
        hr::Button *button = btnChooseLanguage[i];
        // The label is the button's first child, so the child count is checked before it is
        // fetched.
        hr::Node *first = button && button->node().ChildCount() > 0 ? button->node().Child(0) : nullptr;
        // The current language is white and the others are half grey at full opacity. With a
        // Language value of 2, the button at index 2 is the white one.
        if (hr::Text *label = first ? first->GetComponent<hr::Text>() : nullptr)
            label->color = static_cast<int>(i) == static_cast<int>(profile->Language)
                               ? glm::vec4(1.0f)
                               : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    }
}

// --- handlers

void SettingManager::BtnSound_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (PlayerData *profile = PlayerData::Instance) {
        // The flag is changed before LoadSoundConfig is called, so that the call can work from the
        // new value.
        profile->SetSoundOn(!profile->IsSoundOn);
        profile->LoadSoundConfig();
    }
    LoadData();
}

void SettingManager::BtnMusic_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (PlayerData *profile = PlayerData::Instance) {
        profile->SetMusicOn(!profile->IsMusicOn);
        profile->LoadSoundConfig();
    }
    LoadData();
}

void SettingManager::BtnVibrate_Click() {
    SoundManager::Play(SoundKey::CLICK);
    if (PlayerData *profile = PlayerData::Instance)
        profile->SetVibrate(!profile->IsVibrate);
    LoadData();
}

void SettingManager::BtnLanguage_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowPopup(UISupport::POPUP_CHOOSE_LANGUAGE, 0.0f);
}

// btnId is the button's index in btnChooseLanguage and doubles as the Language value, so the
// buttons must stand in the enum's order. An index outside kLanguageNames is logged and changes
// nothing.
void SettingManager::BtnChooseLanguage_Click(int btnId) {
    SoundManager::Play(SoundKey::CLICK);
    const auto language = static_cast<Language>(btnId);
    if (btnId < 0 || btnId >= static_cast<int>(kLanguageNames.size())) {
        hr::Log::Error("SettingManager::BtnChooseLanguage_Click: no language {}", btnId);
        return;
    }
    if (PlayerData *profile = PlayerData::Instance)
        profile->SetLanguage(language);
    hr::Log::Info("{}", LanguageName(language));
    // The new dictionary has to be in place before LoadData, which fetches the words for "On" and
    // "Off" through LocalizationManager. It is loaded even without a profile, but then the choice
    // is not stored.
    LocalizationManager::GetDictionary(FileDownloader::LoadLanguageData(), LanguageName(language));
    LoadData();
}

void SettingManager::BtnRate_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // An empty address ends the tap without a log entry, and so does a missing device service.
    const std::string address = UISupport::GetAppUrl();
    if (address.empty())
        return;
    if (hr::Device *device = hr::Services::Get().device)
        device->OpenUrl(address);
}

void SettingManager::BtnPolicy_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // The address is fixed at build time, so an empty one is reported in the log to tell that case
    // from a dead button.
    if (kPrivacyAddress.empty()) {
        hr::Log::Warning("SettingManager::BtnPolicy_Click: no privacy page address is set");
        return;
    }
    if (hr::Device *device = hr::Services::Get().device)
        device->OpenUrl(kPrivacyAddress);
}

void SettingManager::BtnCredit_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::ShowPopup(UISupport::POPUP_CREDIT, 0.0f);
}

void SettingManager::BtnShowAds_Click() {
    SoundManager::Play(SoundKey::CLICK);
    hr::Adverts *adverts = hr::Services::Get().adverts;
    if (!adverts) {
        hr::Log::Warning("SettingManager::BtnShowAds_Click: no advert service");
        return;
    }
    // The advert may outlast the panel, so the callback holds a Ref and not a bare pointer. If the
    // panel is gone by then, the result is dropped.
    hr::Ref<SettingManager> self(this);
    adverts->ShowRewarded([self](bool completed, const std::string &advertiser) {
        if (SettingManager *panel = self.Get())
            panel->skipabll(completed, advertiser);
    });
}

// Only logs the outcome; a completed advert gives the player nothing here.
void SettingManager::skipabll(bool completed, const std::string &advertiser) {
    hr::Log::Info("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
}

void SettingManager::BtnSelect_Click() {
    SoundManager::Play(SoundKey::CLICK);
    UISupport::PrepareShowFileSelector(0.0f);
}

void SettingManager::BtnGodMode_Click() {
    SoundManager::Play(SoundKey::CLICK);
    // These flags belong to GSetting and not to the profile, so this handler saves nothing. The
    // second is set in the same tap so that both agree.
    GSetting::IsGodMode = !GSetting::IsGodMode;
    GSetting::IsDebugGodMode = GSetting::IsGodMode;
    LoadData();
}

void SettingManager::BtnRemoveNoteEvent_Click() {
    AchievementData::SetInt(AchievementType::NOTE_EVENT, 100);
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 0);
    if (PlayerData *profile = PlayerData::Instance) {
        // The clear comes before WriteEventSong, so that the emptied set is what gets written. No
        // LoadData follows, because the panel shows none of these values.
        profile->UnlockedEventSong.clear();
        profile->WriteEventSong();
    }
}

// The tap count is a separate member from the one for the content switch, so taps on the two
// buttons do not add up.
void SettingManager::BtnShowFirebaseId_Click() { ContentSourceSwitch::TapCounter(countShowFirebaseId); }

void SettingManager::BtnSwitchContentMode_Click() { ContentSourceSwitch::TapSwitch(countSwitchContentMode); }
