#pragma once
// The social network login: set up once, then asked whether the player is logged in.

namespace hr {

class SocialLogin {
public:
    virtual ~SocialLogin() = default;
    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;
    virtual bool IsLoggedIn() const = 0;
};

} // namespace hr
