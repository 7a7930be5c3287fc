/*
 * Swaps the process-wide service set for one made of the fixture's own members and puts the global
 * settings back before and after a test. The set holds plain pointers to those members, so a
 * helper that replaces one of them has to run Install again before game code reads the services.
 * The game's own objects are built at the first call of Game, after which they stay the same for
 * the rest of the test.
 */
#include "tests/core/CoreFixture.h"

#include <filesystem>
#include <fstream>

namespace hr::test {

// Init leaves switches such as IsRelease and MaxThemeId as it finds them, so they are set by hand
// here before it runs.
void ResetGlobalSettings() {
    GSetting::IsRelease = false;
    GSetting::IsTest = false;
    GSetting::IsActiveNoteEvent = false;
    GSetting::IsUseContentTool = false;
    GSetting::IsDisableEndlessMode = false;
    GSetting::MaxThemeId = 7;
    GSetting::isEventNote = false;
    GSetting::SelectedId = 0;
    GSetting::SelectedPath.clear();
    GSetting::DefaultBall = 1;
    GSetting::ListSong.clear();
    GSetting::ListShopItem.clear();
    GSetting::ListAchievement.clear();
    GSetting::saleItem.reset();
    GSetting::CurrentChallenge = nullptr;
    GSetting::Init();
}

CoreFixture::CoreFixture() {
    Log::SetConsoleLevel(LogLevel::Warning); // the capture still sees every line
    // Needed before Install, which dereferences files to build the notifications.
    files = std::make_unique<Files>(tmp.Path() + "/data", Files::DefaultAssetsFolder());
    SetLocal(2026, 3, 10, 14, 0, 0);
    ResetGlobalSettings();
    Install();
}

CoreFixture::~CoreFixture() {
    // The game objects go first, so that their destructors still find this fixture's services
    // installed.
    game_.reset();
    Services::Install(previous_);
    ResetGlobalSettings();
    Log::SetConsoleLevel(LogLevel::Info);
}

void CoreFixture::Install() {
    Services set;
    set.preferences = prefs.get();
    set.files = files.get();
    set.clock = clockInUse_ ? clockInUse_ : &clock;
    set.random = &random;
    set.remoteConfigFetch = fetch.get();
    set.analytics = &analytics;
    set.socialLogin = &social;
    // Built from the files and the clock in use, so it is made anew whenever either changes.
    notifications = std::make_unique<LocalNotifications>(*files, clockInUse_ ? *clockInUse_ : clock);
    set.notifications = notifications.get();
    Services old = Services::Install(set);
    if (!previous_.files && !previous_.preferences)
        previous_ = old;
}

void CoreFixture::UsePreferences(std::unique_ptr<Preferences> store) {
    prefs = std::move(store);
    // The set still points at the replaced store until this runs.
    Install();
}

void CoreFixture::UseClock(Clock &external) {
    clockInUse_ = &external;
    Install();
}

void CoreFixture::UseAssets(const std::map<std::string, std::string> &assetFiles) {
    // A new folder each time: a file of an earlier set must not leak into this one.
    std::string folder = tmp.Path() + "/assets" + std::to_string(++assetSets_);
    for (const auto &[path, text] : assetFiles) {
        std::filesystem::path file = std::filesystem::path(folder) / path;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the line ends as the test wrote them. The temporary stream closes at
        // the end of the statement, so the text is on disk before it is read.
        std::ofstream(file, std::ios::binary) << text;
    }
    // An empty map makes no folder in the loop, so the root is created here.
    std::filesystem::create_directories(folder);
    // The data folder stays the same, so files written earlier in the test survive a change of
    // assets.
    files = std::make_unique<Files>(tmp.Path() + "/data", folder);
    Install();
}

// Moves the fixture's own clock, not one handed to UseClock.
void CoreFixture::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm f{};
    f.tm_year = year - 1900;
    f.tm_mon = month - 1;
    f.tm_mday = day;
    f.tm_hour = hour;
    f.tm_min = minute;
    f.tm_sec = second;
    // The fields are local time, so the offset comes off to give UTC: 14:00 with an offset of 3600
    // seconds is stored as 13:00.
    clock.SetUtc(Clock::FromCalendar(f) - static_cast<double>(clock.LocalOffsetSeconds(0)));
}

GameServices &CoreFixture::Game() {
    if (!game_)
        game_ = std::make_unique<GameServices>();
    return *game_;
}

std::string CoreFixture::ReadData(const std::string &name) const {
    auto text = files->ReadText(files->DataPath(name));
    return text ? *text : std::string("<missing>");
}

void CoreFixture::WriteData(const std::string &name, const std::string &text) {
    // A failed assertion leaves this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(files->WriteAtomic(files->DataPath(name), text));
}

} // namespace hr::test
