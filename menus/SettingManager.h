#pragma once
// The settings panel of the home screen, the third of its sliding panels (on the scene's
// "SettingPanel" node): switches for interface sounds, music and vibration (stored in the profile
// and applied at once), the interface language (the language popup), the rate row (the store
// page), the privacy row, the credits row (the credits popup) and the version. Debug controls
// (god mode, a test advert, the music-file browser, a reset of the music event) are hidden in
// release builds. Two hidden tap targets work in every build: the content-source switch (its
// sixth tap goes to the application's ContentSourceSwitch, which only some builds allow) and a
// tap counter that only logs.
//
// One per home scene; Instance is the live panel. Its buttons are bound on the panel's first
// frame.
//
// Template (paths below the panel's node): rows "RowSound", "RowMusic", "RowVibrate",
// "RowLanguage", "RowRate", "RowPolicy", "RowCredit", each the parent of its button:
// "RowSound/BtnSound" (with "Icon" and "Lb"), "RowMusic/BtnMusic" (same), "RowVibrate/BtnVibrate"
// (same), "RowLanguage/BtnLanguage" (with "Lb"), "RowRate/BtnRate" (with "Title" and "Lb"),
// "RowPolicy/BtnPolicy", "RowCredit/BtnCredit"; the debug controls "Debug/RowGodMode/BtnGodMode"
// (with "Lb"), "Debug/BtnShowAds", "Debug/BtnSelect", "Debug/BtnRemoveNoteEvent"; the title's
// tap counter "Title" (a button) and the version "Version" with the hidden switch on it
// ("Version/BtnSwitchContentMode"). The scene holds no in-panel language list: btnChooseLanguage
// is empty and btnCloseLanguage null.

#include "platform/engine/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Button;
class Image;
class Node;
class Text;
} // namespace hr

class SettingManager : public hr::Component {
public:
    static SettingManager *Instance;

    // Local y of the rows, in design units: with and without the vibration row.
    struct RowLayout {
        float sound, music, vibrate, language, rate, policy, credit;
    };
    static constexpr RowLayout kWithVibrate{520, 350, 180, 10, -160, -330, -670};
    static constexpr RowLayout kWithoutVibrate{520, 330, 0, 140, -50, -240, -620};
    static constexpr std::string_view kFileSelectorTemplate = "Prefabs/Window/FileSelector";

    hr::Button *btnSound = nullptr;
    hr::Button *btnMusic = nullptr;
    hr::Button *btnVibrate = nullptr;
    hr::Button *btnLanguage = nullptr;
    hr::Button *btnRate = nullptr;
    hr::Button *btnPolicy = nullptr;
    hr::Button *btnCredit = nullptr;
    hr::Text *lbSound = nullptr;
    hr::Text *lbMusic = nullptr;
    hr::Text *lbVibrate = nullptr;
    hr::Text *lbLanguage = nullptr;
    hr::Text *lbVersion = nullptr;
    hr::Text *lbRate = nullptr;
    hr::Text *lbGodMode = nullptr;
    // An in-panel language list indexed by Language value (none in this scene).
    std::vector<hr::Button *> btnChooseLanguage;
    hr::Button *btnCloseLanguage = nullptr;
    hr::Button *btnShowAds = nullptr;
    hr::Button *btnSelect = nullptr;
    hr::Button *btnGodMode = nullptr;
    hr::Button *btnRemoveNoteEvent = nullptr;
    hr::Button *btnShowFirebaseId = nullptr;
    int32_t countShowFirebaseId = 0;
    hr::Button *btnSwitchContentMode = nullptr;
    int32_t countSwitchContentMode = 0;

    SettingManager();
    ~SettingManager() override;

    void Awake() override;
    // Binds the buttons, hides the debug controls in a release build, lays the rows out, sets
    // the version and the rate row's texts, and draws the switches.
    void Start() override;

    // Redraws the switches, the god-mode text, the language name and the in-panel language list
    // from the profile and the global settings.
    void LoadData();
    // Whether the vibration row shows: any of the remote vibration switches is on.
    [[nodiscard]] static bool ShowsVibrateRow();

    void BtnSound_Click();
    void BtnMusic_Click();
    void BtnVibrate_Click();
    void BtnLanguage_Click();
    void BtnChooseLanguage_Click(int btnId);
    void BtnRate_Click();
    void BtnPolicy_Click();
    void BtnCredit_Click();
    void BtnShowAds_Click();
    void BtnSelect_Click();
    void BtnGodMode_Click();
    void BtnRemoveNoteEvent_Click();
    void BtnShowFirebaseId_Click();
    void BtnSwitchContentMode_Click();
    // The test advert's end: only logged.
    void skipabll(bool completed, const std::string &advertiser);

private:
    void LayOutRows();
    void SetRateTexts();
    void DrawSwitch(hr::Button *button, hr::Text *label, bool on, std::string_view icon);
};
