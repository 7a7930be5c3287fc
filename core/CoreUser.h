#pragma once
// Social login and leaderboard users. Only the start-up call exists yet, recorded; the social
// network and the leaderboard records come with the social login.

class CoreUser {
public:
    static CoreUser *instance;

    int initializeFacebookCalls = 0;

    CoreUser();
    ~CoreUser();
    CoreUser(const CoreUser &) = delete;
    CoreUser &operator=(const CoreUser &) = delete;

    static void InitializeFacebook();
};
