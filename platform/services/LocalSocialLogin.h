#pragma once
// The social login without a social network: never logged in unless a test says so.

#include "platform/services/SocialLogin.h"

namespace hr {

class LocalSocialLogin final : public SocialLogin {
public:
    void Initialise() override { initialised_ = true; }
    bool IsInitialised() const override { return initialised_; }
    bool IsLoggedIn() const override { return loggedIn_; }
    // Tests: the answer of IsLoggedIn.
    void SetLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }

private:
    bool initialised_ = false;
    bool loggedIn_ = false;
};

} // namespace hr
