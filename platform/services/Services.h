#pragma once
// The platform services the game reaches: one set for the whole program, built once by the app
// (or a test fixture) for the back end it runs on, and borrowed by everyone else. Services::Get()
// is, with the Engine, one of the program's two explicit singletons: the engine layer cannot own
// the services (they sit above it), so the set is installed here and cleared when its owner goes.

namespace hr {

class Preferences;
class Files;
class Clock;
class Random;
class RemoteConfigFetch;
class Http;
class MusicSource;
class InterfaceSounds;
class Device;
class Adverts;
class SocialLogin;
class Notifications;
class Purchases;
class AnalyticsSink;
class ResourceCache;
class Screen;
class TextMetrics;

struct Services {
    Preferences *preferences = nullptr;
    Files *files = nullptr;
    Clock *clock = nullptr;
    Random *random = nullptr;
    RemoteConfigFetch *remoteConfigFetch = nullptr;
    Http *http = nullptr;
    MusicSource *music = nullptr;
    InterfaceSounds *interfaceSounds = nullptr;
    Device *device = nullptr;
    Adverts *adverts = nullptr;
    SocialLogin *socialLogin = nullptr;
    Notifications *notifications = nullptr;
    Purchases *purchases = nullptr;
    AnalyticsSink *analytics = nullptr;
    ResourceCache *resources = nullptr; // packed textures, materials, atlases, ... (platform/render)
    Screen *screen = nullptr;           // platform/ui/Screen.h; null: a 1080 x 1920 screen
    TextMetrics *textMetrics = nullptr; // platform/ui/TextMetrics.h; null: the headless metrics

    // The installed set; every pointer is null until an owner installs one.
    static Services &Get();
    // Installs `set` (borrowed; the caller keeps it alive) and returns the previous one.
    static Services Install(const Services &set);
};

} // namespace hr
