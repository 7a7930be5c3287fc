#pragma once
// The social login without a social network: set up at the next Tick, never logged in unless a
// test says so. It keeps the application id and locale it was given (tests read them) and only
// whether a client token came, never the token.

#include "platform/services/SocialLogin.h"

#include <functional>
#include <string>

namespace hr {

class LocalSocialLogin final : public SocialLogin {
public:
    void Initialise(const SocialLoginSettings &settings, std::function<void()> initialised,
                    std::function<void(bool gameShown)> hidden) override {
        applicationId_ = settings.applicationId;
        locale_ = settings.locale;
        hasClientToken_ = !settings.clientToken.empty();
        initialisedDone_ = std::move(initialised);
        hidden_ = std::move(hidden);
        initialiseCalls_ += 1;
    }
    bool IsInitialised() const override { return initialised_; }
    bool IsLoggedIn() const override { return loggedIn_; }

    // Start of a frame: a set-up asked for before it completes.
    void Tick() {
        if (initialiseCalls_ == 0 || initialised_)
            return;
        initialised_ = true;
        std::function<void()> done = std::move(initialisedDone_);
        initialisedDone_ = nullptr;
        if (done)
            done();
    }

    // Tests: the answer of IsLoggedIn.
    void SetLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }
    int InitialiseCalls() const { return initialiseCalls_; }
    const std::string &ApplicationId() const { return applicationId_; }
    const std::string &Locale() const { return locale_; }
    bool HasClientToken() const { return hasClientToken_; }

private:
    bool initialised_ = false;
    bool loggedIn_ = false;
    int initialiseCalls_ = 0;
    std::string applicationId_;
    std::string locale_;
    bool hasClientToken_ = false;
    std::function<void()> initialisedDone_;
    std::function<void(bool)> hidden_;
};

} // namespace hr
