#include "shell/UISupport.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "core/GameTime.h"
#include "platform/services/Files.h"
#include "platform/services/Services.h"
#include "progression/ContinuePlay.h"
#include "progression/NoteEventTry.h"
#include "run/GameController.h"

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

void UISupport::OnPayFinish(const ShopItem &itemInfor) {
    if (Instance)
        Instance->paidItems.push_back(itemInfor);
}

void UISupport::HideOverlay() {
    if (Instance)
        ++Instance->hideOverlayCalls;
    GameTime::ContinueTimer();
}

std::string UISupport::GetPersistentPath() {
    hr::Files *files = hr::Services::Get().files;
    return files ? files->DataFolder() + "/" : std::string("./");
}

void UISupport::ShowPopup(std::string_view name, float /*delay*/) {
    if (Instance)
        Instance->popups.emplace_back(name);
    hr::Engine *engine = hr::Engine::TryGet();
    if (!engine)
        return;
    if (name == "ContinuePlay") {
        if (!GameController::Instance)
            return; // the offer belongs to a run
        engine->CreateNode(std::string(name))->AddComponent<ContinuePlay>()->Init();
    } else if (name == "NoteEventTry") {
        engine->CreateNode(std::string(name))->AddComponent<NoteEventTry>()->Init();
    }
}

void UISupport::LoadLevelDone() {
    if (Instance)
        ++Instance->loadLevelDoneCalls;
}

bool UISupport::RandomByPercent(int percent) {
    hr::Random *random = hr::Services::Get().random;
    if (!random && hr::Engine::TryGet())
        random = &hr::Engine::Get().GetRandom();
    int draw = random ? random->Range(0, 100) : 0;
    return draw < percent;
}
