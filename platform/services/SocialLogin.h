#pragma once
// The social network login: set up once, then asked whether the player is logged in.

#include <functional>
#include <string>

namespace hr {

struct SocialLoginSettings {
    std::string applicationId;
    // A credential of the application: build configuration only, never logged or written out.
    std::string clientToken;
    std::string locale = "en_US";
};

class SocialLogin {
public:
    virtual ~SocialLogin() = default;
    // Sets the network's SDK up. `initialised` runs once it is ready, on the engine thread in a
    // later frame; `hidden` runs whenever the SDK covers the game (false) and uncovers it (true).
    virtual void Initialise(const SocialLoginSettings &settings, std::function<void()> initialised,
                            std::function<void(bool gameShown)> hidden) = 0;
    virtual bool IsInitialised() const = 0;
    virtual bool IsLoggedIn() const = 0;
};

} // namespace hr
