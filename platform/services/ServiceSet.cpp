/*
 * Builds the game's services, offers them as one Services view and drives them from the engine's
 * frame hooks. The usual path is construction, Install to make the view current, then AttachTo,
 * after which Tick and EndOfFrame run each frame. The destructor undoes these steps, so the set
 * must outlive any use of its view.
 */
#include "platform/services/ServiceSet.h"

#include "platform/engine/Check.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ResourceCache.h"
#include "platform/services/Files.h"
#include "platform/services/HeadlessInterfaceSounds.h"
#include "platform/services/HeadlessMusicSource.h"
#include "platform/services/Http.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/LocalSocialLogin.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/RemoteConfigFetch.h"
#include "platform/services/SqlitePreferences.h"

#include <ctime>

namespace hr {
namespace {

// "2026-12-27 20:41:07 UTC"
std::string DateTimeText(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    // The text is 23 characters and a terminator, so it fits.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

} // namespace

// The order matters: the log and the preferences need files_ and clock_, and the notifications
// read their file while being built. A clock or random source given in `def` is borrowed;
// otherwise the set owns one, and clock_ and random_ point to whichever is in use.
ServiceSet::ServiceSet(ServiceSetDef def) {
    files_ = std::make_unique<Files>(def.dataFolder, def.assetsFolder);
    if (def.clock) {
        clock_ = def.clock;
    } else {
        ownedClock_ = std::make_unique<ManualClock>(def.startUtcSeconds);
        clock_ = ownedClock_.get();
    }
    if (def.attachLogFile) {
        AttachLogFile(*files_, clock_->NowUtcSeconds());
        logAttached_ = true;
    }
    if (def.random) {
        random_ = def.random;
    } else {
        ownedRandom_ = std::make_unique<Random>(def.seed);
        random_ = ownedRandom_.get();
    }
    if (def.memoryPreferences) {
        preferences_ = MakeMemoryPreferences();
    } else {
        OpenedPreferences opened =
            OpenPreferencesOrMemory(files_->DataPath(kPreferencesFileName), clock_->NowUtcSeconds());
        preferences_ = std::move(opened.store);
        // A reason already recorded in files_ stands; the one from the preferences only fills an
        // empty place.
        if (!opened.notKept.empty() && files_->NotKept().empty())
            files_->SetNotKept(std::move(opened.notKept));
    }
    http_ = std::make_unique<Http>(*files_);
    music_ = std::make_unique<HeadlessMusicSource>();
    sounds_ = std::make_unique<HeadlessInterfaceSounds>();
    device_ = std::make_unique<LocalDevice>(*files_, std::move(def.device));
    adverts_ = std::make_unique<LocalAdverts>(std::move(def.adverts));
    social_ = std::make_unique<LocalSocialLogin>();
    notifications_ = std::make_unique<LocalNotifications>(*files_, *clock_);
    purchases_ = std::make_unique<LocalPurchases>();
    analytics_ = std::make_unique<RecordingAnalyticsSink>();
    remoteConfig_ = MakeLocalRemoteConfigFetch();
    resources_ = std::make_unique<ResourceCache>(def.assetsFolder);
}

ServiceSet::~ServiceSet() {
    // Only an engine still running can take its hooks back (one destroyed first has none).
    if (engine_ && Engine::TryGet() == engine_) {
        engine_->RemoveFrameHook(frameHook_);
        engine_->RemoveEndOfFrameHook(endOfFrameHook_);
    }
    // Puts back previous_ whatever is installed now, so sets that overlap must be destroyed in the
    // reverse order of installing.
    if (installed_)
        Services::Install(previous_);
    if (logAttached_)
        Log::AttachFile("");
    else
        Log::Flush();
}

void ServiceSet::Install() {
    Services previous = Services::Install(View());
    // On a repeated Install the view returned may be this set's own; keeping the first one lets
    // the destructor restore what was there before.
    if (!installed_)
        previous_ = previous;
    installed_ = true;
}

void ServiceSet::AttachTo(Engine &engine) {
    // There is room for the ids of one pair of hooks, and the destructor needs them to remove the
    // hooks.
    HR_CHECK_VOID(!engine_, "ServiceSet::AttachTo: already attached to an engine");
    engine_ = &engine;
    frameHook_ = engine.AddFrameHook([this] { Tick(engine_->TimeValues().unscaledDeltaTime); });
    endOfFrameHook_ = engine.AddEndOfFrameHook([this] { EndOfFrame(); });
}

// Takes unscaled time, so music and adverts keep moving when the game's time scale is 0. Purchase
// and login callbacks run from inside this call.
void ServiceSet::Tick(double unscaledSeconds) {
    http_->Poll();
    music_->Advance(unscaledSeconds);
    adverts_->Tick(unscaledSeconds);
    device_->Tick();
    purchases_->Tick();
    social_->Tick();
}

void ServiceSet::EndOfFrame() { device_->EndOfFrame(); }

// The pointers are borrowed: copies of the view don't keep the services alive.
Services ServiceSet::View() const {
    Services s;
    s.preferences = preferences_.get();
    s.files = files_.get();
    s.clock = clock_;
    s.random = random_;
    s.remoteConfigFetch = remoteConfig_.get();
    s.http = http_.get();
    s.music = music_.get();
    s.interfaceSounds = sounds_.get();
    s.device = device_.get();
    s.adverts = adverts_.get();
    s.socialLogin = social_.get();
    s.notifications = notifications_.get();
    s.purchases = purchases_.get();
    s.analytics = analytics_.get();
    s.resources = resources_.get();
    return s;
}

void ServiceSet::AttachLogFile(Files &files, double nowUtcSeconds) {
    const std::string path = files.DataPath(kLogFileName);
    const std::string oldPath = files.DataPath(kOldLogFileName);
    // The log is appended to across runs; past the limit the older lines move aside (at start and
    // while the program runs), so the data folder never fills with an endless log.
    if (files.Size(path) > kMaxLogBytes) {
        if (Status moved = files.Move(path, oldPath); !moved)
            Log::Warning("ServiceSet::AttachLogFile: {}; appending to the large log", moved.ErrorMessage());
    }
    Log::AttachFile(path, kMaxLogBytes, oldPath);
    // Marks where a run begins in a log shared by several. The cast drops the fraction of a
    // second.
    Log::WriteFileLine(fmt::format("==== {} hueroll {} started, data folder '{}'",
                                   DateTimeText(static_cast<std::time_t>(nowUtcSeconds)), kProgramVersion, files.DataFolder()));
}

} // namespace hr
