// The home screen's part of the song challenge: the day's record, the challenge button, the
// automatic opening of the window and the rows' challenge marks.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "menus/HomeController.h"
#include "menus/SongObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "progression/ChallengeUI.h"
#include "songs/catalogue/SongItemData.h"

#include <vector>

void HomeController::LoadChallenge() {
    ++loadChallengeCalls;
    const int active = AchievementData::Instance ? AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE) : 0;
    hr::Log::Info("LoadChallenge {}", active);
    // Refreshing the rows while one is being filled would walk a list that is still growing.
    if (isLoadingItem) {
        isLoadChallengeAfterRow = true;
        return;
    }
    if (active != 1 || GSetting::isEventNote)
        return;
    PlayerData *profile = PlayerData::Instance;
    GSetting::CurrentChallenge = profile ? profile->GetCurrChallenge() : nullptr;
    const Challenge *challenge = GSetting::CurrentChallenge;
    if (!challenge) {
        if (btnChallenge)
            btnChallenge->node().SetActive(false);
        return;
    }
    if (!SongItemData::GetSongByPath(challenge->Path))
        return;
    if (RemoteCfg::GetBool(RemoteKey::ChallengeAutoShow) &&
        AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY) == 3 && challenge->Earn <= 2) {
        if (ChallengeUI *window = ChallengeUI::Instance)
            window->Init();
        else
            hr::Log::Warning("HomeController::LoadChallenge: the home scene holds no challenge window");
    }
    if (btnChallenge)
        btnChallenge->node().SetActive(!(challenge->Cap == 3 && challenge->Earn == 3));
    // A copy: a row's refresh never changes the list, but the list is not ours to hold.
    const std::vector<SongObject *> rows = allSongItem;
    for (SongObject *row : rows)
        if (row && row->node().ActiveInHierarchy())
            row->CheckChallenge();
}
