#pragma once
// The application-wide services (remote configuration, localization, ...) live for the whole
// application: the first instance keeps its object across scene changes, and a later duplicate
// destroys its own object.

namespace hr {
class Component;
}

class AppService {
public:
    AppService() = delete;
    // Called from the service's Awake; `isInstance` tells whether it holds the class-wide instance.
    static void KeepOrDestroy(hr::Component &service, bool isInstance);
};
