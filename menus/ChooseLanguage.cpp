/*
 * Builds one button per offered language, marks the profile's language and applies a pick. Init
 * binds the template's nodes, makes the buttons, starts the slide in, marks the current language
 * and then shows the popup. listLanguage and languages run in parallel, so Load finds a button's
 * language by its index. Closing goes through the slide out, whose end calls Close.
 */
#include "menus/ChooseLanguage.h"

#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "menus/ContainerSlide.h"
#include "menus/HomeController.h"
#include "menus/SettingManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "songs/audio/SoundManager.h"
#include "songs/catalogue/FileDownloader.h"

namespace {

glm::vec3 WithY(const hr::Node &node, float y) {
    glm::vec3 p = node.LocalPosition();
    p.y = y;
    return p;
}

} // namespace

std::vector<Language> ChooseLanguage::GetAvailable() { return {kOfferedLanguages.begin(), kOfferedLanguages.end()}; }

void ChooseLanguage::Init() {
    // 1-2.
    SettingWindow();
    if (window)
        window->SetLocalPosition(WithY(*window, 0));
    colorEnable = glm::vec4(1.0f);
    colorDisable = UISupport::GetRGBColor(255, 255, 255, 130);
    // 3.
    container = Bind<hr::Node>("Window/Container");
    btnCloseSub = Bind<hr::Button>("Window/Container/BtnClose");
    parent = Bind<hr::Node>("Window/Container/Flags");
    item = Bind<hr::Node>("Window/Container/Item");
    // The slide starts from wherever the container stands, so it has to be above the screen before
    // animationIn.
    container_slide::Hide(container);
    if (btnCloseSub)
        btnCloseSub->onClick.AddListener(this, [this] { BtnCloseSub_Click(); });
    // 4. One copy of the hidden item per offered language.
    languages = GetAvailable();
    listLanguage.clear();
    if (parent && item) {
        hr::Engine &engine = hr::Engine::Get();
        for (Language language : languages) {
            hr::Node *copy = engine.InstantiatePart(node().TemplatePath(), "Window/Container/Item", parent);
            hr::Button *button = copy ? copy->GetComponent<hr::Button>() : nullptr;
            if (!button) {
                hr::Log::Error("ChooseLanguage::Init: the language button of '{}' has no Button",
                               node().TemplatePath());
                // Stopping here can leave listLanguage shorter than languages, but the buttons
                // made so far still match by index. Load therefore checks its index against both
                // lists.
                break;
            }
            copy->SetName(std::string(LanguageName(language)));
            copy->SetActive(true);
            if (hr::Node *label = copy->Find("Lb"))
                if (hr::Text *text = label->GetComponent<hr::Text>())
                    text->text = UISupport::GetLanguage(language);
            listLanguage.push_back(button);
            // The language is captured by value, because the loop variable is gone when the click
            // comes.
            button->onClick.AddListener(this, [this, language] { SelectLanguage(language); });
        }
    }
    // 5.
    animationIn(moveTime);
    Load();
    ShowPopup();
}

void ChooseLanguage::Load() {
    const PlayerData *profile = PlayerData::Instance;
    // Without a profile, English is the one marked.
    const Language current = profile ? profile->Language : Language::English;
    for (size_t i = 0; i < listLanguage.size() && i < languages.size(); ++i) {
        hr::Node &button = listLanguage[i]->node();
        const bool chosen = languages[i] == current;
        const glm::vec4 color = chosen ? colorEnable : colorDisable;
        if (hr::Node *label = button.Find("Lb"))
            if (hr::Text *text = label->GetComponent<hr::Text>()) {
                text->text = UISupport::GetLanguage(languages[i]);
                text->color = color;
            }
        if (hr::Node *bg = button.Find("Bg"))
            if (hr::Image *image = bg->GetComponent<hr::Image>()) {
                image->color = color;
                image->sprite = UISupport::GetUISprite(chosen ? "btn_bg_0" : "btn_bg_1");
            }
    }
}

void ChooseLanguage::SelectLanguage(Language language) {
    if (PlayerData *profile = PlayerData::Instance)
        profile->SetLanguage(language);
    LocalizationManager::GetDictionary(FileDownloader::LoadLanguageData(), LanguageName(language));
    // Load reads the language back from the profile, so the pick must be stored before the buttons
    // are marked again.
    Load();
}

void ChooseLanguage::BtnCloseSub_Click() {
    if (closing_)
        return;
    // Nothing here clears the flag, so a second tap during the slide out neither repeats the sound
    // nor restarts the slide.
    closing_ = true;
    SoundManager::Play(SoundKey::CLICK);
    animationOut(moveTime);
}

void ChooseLanguage::animationIn(float timer) {
    slide_ = container_slide::Start(*this, slide_, container, true, timer);
}

void ChooseLanguage::animationOut(float timer) {
    slide_ = container_slide::Start(*this, slide_, container, false, timer, [this] {
        HomeController *home = HomeController::Instance;
        // The test of currentCenter for null matters: with no panel bound, both pointers would be
        // null and would count as equal.
        if (home && home->currentCenter && home->currentCenter == home->settingTrans && SettingManager::Instance)
            SettingManager::Instance->LoadData();
        Close();
    });
}
