#include "shell/UISupport.h"

#include "platform/services/Files.h"
#include "platform/services/Services.h"

UISupport *UISupport::Instance = nullptr;

UISupport::UISupport() {
    if (!Instance)
        Instance = this;
}

UISupport::~UISupport() {
    if (Instance == this)
        Instance = nullptr;
}

void UISupport::ShowCurrency() {
    if (Instance)
        ++Instance->showCurrencyCalls;
}

void UISupport::ShowLiveCountDown(std::string_view text, bool isInfinite) {
    if (Instance)
        Instance->liveCountDowns.push_back({std::string(text), isInfinite});
}

void UISupport::ShowReceiveSpecial(Currency type, int id) {
    if (Instance)
        Instance->receiveSpecials.push_back({type, id});
}

void UISupport::ShowAchievementNotice(const std::optional<Achievement> &achievement) {
    if (Instance)
        Instance->achievementNotices.push_back(achievement);
}

void UISupport::LoadLevel(std::string_view sceneName) {
    if (Instance)
        Instance->loadedLevels.emplace_back(sceneName);
}

void UISupport::ShowNoticeMessage(std::string_view message) {
    if (Instance)
        Instance->notices.emplace_back(message);
}

void UISupport::LoadResourceDone() {
    if (Instance)
        ++Instance->loadResourceDoneCalls;
}

std::string UISupport::GetPersistentPath() {
    hr::Files *files = hr::Services::Get().files;
    return files ? files->DataFolder() + "/" : std::string("./");
}
