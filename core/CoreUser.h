#pragma once
// The social network and the leaderboards: the social SDK is set up at launch, and this service
// holds the logged-in player and their friends as leaderboard participants (UserEntry). The game
// has no login and no leaderboard database: the login does nothing, `user` stays empty and
// `friendList` stays empty, so the ranking of a board is empty and a pause only saves the
// preferences store.
//
// The SDK's application id and client token are build settings (HUEROLL_SOCIAL_APP_ID,
// HUEROLL_SOCIAL_CLIENT_TOKEN); the token is handed to the SDK and never logged.

#include "core/UserEntry.h"
#include "platform/engine/Component.h"

#include <optional>
#include <string_view>
#include <vector>

class CoreUser : public hr::Component {
public:
    // The first service made; cleared when it is destroyed.
    static CoreUser *instance;
    static constexpr std::string_view kLocale = "en_US";

    std::optional<UserEntry> user; // the logged-in player; never set in this game
    std::vector<UserEntry> friendList;

    CoreUser();
    ~CoreUser() override;

    // The live service keeps its object across scene changes; a later one destroys its own.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Sets the social SDK up (called at the end of the profile's start-up load).
    static void InitializeFacebook();
    static void OnInitFacebookComplete();
    // The SDK covers the game (false) or uncovers it (true): nothing to do.
    static void OnHideUnity(bool isGameShown);
    // The login button of a song row: there is no login.
    static void FacebookLogin() {}

    // The ranking of one board: `user` (when it has a score there) and the friends with one, by
    // that score, highest first; equal scores keep that order. Each participant's rank on the
    // board (from 1) is written, here and in the list returned.
    [[nodiscard]] std::vector<UserEntry> GetFriendList(std::string_view boardId);
};
