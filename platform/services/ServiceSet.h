#pragma once
// The whole local service set in one owner: files, the preferences store, the clock and random
// source, HTTP, the headless music source and interface sounds, and the local device, adverts,
// social login, notifications, purchases, analytics sink, remote-configuration fetch and the
// packed resources (textures, materials, atlases) loaded by path.
// Tests and the headless app build one in a line, install it, and attach it to the engine:
//
//     HeadlessRunner runner;
//     ServiceSet services({.dataFolder = tmp.Path(), .assetsFolder = "assets",
//                          .clock = &runner.clock(), .random = &runner.random()});
//     services.Install();
//     services.AttachTo(runner.engine());
//
// Per frame (through the engine's hooks, or by hand with Tick/EndOfFrame): HTTP completions,
// the music position (unscaled time), advert countdowns and the device's, store's and social
// login's callbacks at the start; the device's screen captures at the end.
//
// Destroy the set before the engine it is attached to; it uninstalls itself and restores the set
// installed before it.

#include "platform/engine/HookList.h"
#include "platform/services/LocalAdverts.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/Services.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hr {

class Engine;
class Files;
class Preferences;
class Clock;
class ManualClock;
class Random;
class Http;
class HeadlessMusicSource;
class HeadlessInterfaceSounds;
class LocalSocialLogin;
class LocalNotifications;
class LocalPurchases;
class RecordingAnalyticsSink;
class RemoteConfigFetch;
class ResourceCache;

struct ServiceSetDef {
    std::string dataFolder{};
    std::string assetsFolder{};
    // Borrowed when given (the engine's); otherwise the set owns a ManualClock standing at
    // `startUtcSeconds` and a Random seeded with `seed`.
    Clock *clock = nullptr;
    Random *random = nullptr;
    double startUtcSeconds = 1'800'000'000.0;
    uint64_t seed = 1;
    // True: preferences in memory only (nothing written to the data folder).
    bool memoryPreferences = false;
    // True: the log also goes to the data folder's log file (see AttachLogFile).
    bool attachLogFile = false;
    LocalDeviceDef device{};
    LocalAdvertsDef adverts{};
};

class ServiceSet {
public:
    static constexpr std::string_view kLogFileName = "log.txt";
    static constexpr std::string_view kOldLogFileName = "log.old.txt";
    // A log file larger than this at start becomes the old log, and a new one is begun.
    static constexpr int64_t kMaxLogBytes = int64_t(1) << 20;
    // The program's version, as the build gives it.
    static constexpr std::string_view kProgramVersion = HUEROLL_VERSION;

    explicit ServiceSet(ServiceSetDef def);
    ~ServiceSet();
    ServiceSet(const ServiceSet &) = delete;
    ServiceSet &operator=(const ServiceSet &) = delete;

    // Makes this set the one Services::Get() answers with, until it is destroyed.
    void Install();
    // Runs Tick at the start and EndOfFrame at the end of every frame of `engine`.
    void AttachTo(Engine &engine);
    void Tick(double unscaledSeconds);
    void EndOfFrame();

    // The set as borrowed pointers.
    Services View() const;

    // Appends the log to the data folder's log file, keeping one older file when it grew large,
    // and begins the run's part with a line holding the date, the version and the data folder.
    static void AttachLogFile(Files &files, double nowUtcSeconds);

    Files &files() { return *files_; }
    Preferences &preferences() { return *preferences_; }
    Clock &clock() { return *clock_; }
    // The set's own clock; null when the clock is borrowed.
    ManualClock *manualClock() { return ownedClock_.get(); }
    Random &random() { return *random_; }
    Http &http() { return *http_; }
    HeadlessMusicSource &music() { return *music_; }
    HeadlessInterfaceSounds &interfaceSounds() { return *sounds_; }
    LocalDevice &device() { return *device_; }
    LocalAdverts &adverts() { return *adverts_; }
    LocalSocialLogin &socialLogin() { return *social_; }
    LocalNotifications &notifications() { return *notifications_; }
    LocalPurchases &purchases() { return *purchases_; }
    RecordingAnalyticsSink &analytics() { return *analytics_; }
    RemoteConfigFetch &remoteConfigFetch() { return *remoteConfig_; }
    // The packed textures, materials, atlases and text assets of the assets folder, by path.
    ResourceCache &resources() { return *resources_; }

private:
    // Declared in the order they are built; the ones that borrow others come after them.
    std::unique_ptr<Files> files_;
    std::unique_ptr<ManualClock> ownedClock_;
    std::unique_ptr<Random> ownedRandom_;
    Clock *clock_ = nullptr;
    Random *random_ = nullptr;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<HeadlessMusicSource> music_;
    std::unique_ptr<HeadlessInterfaceSounds> sounds_;
    std::unique_ptr<LocalDevice> device_;
    std::unique_ptr<LocalAdverts> adverts_;
    std::unique_ptr<LocalSocialLogin> social_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<LocalPurchases> purchases_;
    std::unique_ptr<RecordingAnalyticsSink> analytics_;
    std::unique_ptr<RemoteConfigFetch> remoteConfig_;
    std::unique_ptr<ResourceCache> resources_;

    bool installed_ = false;
    Services previous_;
    bool logAttached_ = false;
    Engine *engine_ = nullptr;
    HookId frameHook_;
    HookId endOfFrameHook_;
};

} // namespace hr
