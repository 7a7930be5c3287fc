/*
 * Connects the game to the social SDK, saves preferences when the game is paused or quits, and
 * ranks the participants of a leaderboard. As with the other application-wide services, the first
 * object claims `instance`, and later ones ignore pause and quit. The SDK set-up is static and
 * answers through the two static callbacks.
 */
#include "core/CoreUser.h"

#include "SocialBuildSettings.h"
#include "core/AppService.h"
#include "platform/engine/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/Services.h"
#include "platform/services/SocialLogin.h"

#include <algorithm>

CoreUser *CoreUser::instance = nullptr;

namespace {

void SavePreferences() {
    if (hr::Preferences *prefs = hr::Services::Get().preferences)
        prefs->Save();
}

} // namespace

CoreUser::CoreUser() {
    if (!instance)
        instance = this;
}

CoreUser::~CoreUser() {
    if (instance == this)
        instance = nullptr;
}

void CoreUser::Awake() { AppService::KeepOrDestroy(*this, instance == this); }

void CoreUser::OnApplicationPause(bool paused) {
    if (!paused || instance != this)
        return;
    // Saved before the backup, so the local store does not depend on how the backup ends; its
    // result is dropped.
    SavePreferences();
    // The backup's updates are built for the database, which the game does not have.
    if (user)
        (void)user->Backup();
}

void CoreUser::OnApplicationQuit() {
    if (instance == this)
        SavePreferences();
}

void CoreUser::InitializeFacebook() {
    hr::Log::Info("InitializeFacebook");
    hr::SocialLogin *social = hr::Services::Get().socialLogin;
    if (!social) {
        hr::Log::Warning("CoreUser::InitializeFacebook: no social login service is installed");
        return;
    }
    hr::SocialLoginSettings settings;
    settings.applicationId = std::string(social_build_settings::ApplicationId());
    settings.clientToken = std::string(social_build_settings::ClientToken());
    settings.locale = std::string(kLocale);
    social->Initialise(settings, &CoreUser::OnInitFacebookComplete, &CoreUser::OnHideUnity);
}

void CoreUser::OnInitFacebookComplete() { hr::Log::Info("OnInitFacebookComplete"); }

void CoreUser::OnHideUnity(bool /*isGameShown*/) {}

std::vector<UserEntry> CoreUser::GetFriendList(std::string_view boardId) {
    const std::string board(boardId);
    // Pointers, not copies, so that the ranks below reach `user` and `friendList` themselves.
    // Neither may gain or lose an entry while these are in use.
    std::vector<UserEntry *> ranked;
    if (user && user->scores.contains(board))
        ranked.push_back(&*user);
    for (UserEntry &f : friendList)
        if (f.scores.contains(board))
            ranked.push_back(&f);
    // Only participants with a score on this board were collected, so at() finds one for each.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](const UserEntry *a, const UserEntry *b) { return a->scores.at(board) > b->scores.at(board); });
    std::vector<UserEntry> out;
    out.reserve(ranked.size());
    for (size_t i = 0; i < ranked.size(); ++i) {
        // Written before the copy is made, so the copy carries it too. Ties still get different
        // ranks: scores 80, 80, 50 become 1, 2, 3.
        ranked[i]->ranks[board] = static_cast<int64_t>(i + 1);
        out.push_back(*ranked[i]);
    }
    return out;
}
