/*
 * Builds the state in which a songs test starts and takes it down again. The constructor resets
 * the song settings, installs a service set that shares the runner's clock and random source,
 * attaches it to the engine and then creates the remote table and the profile. The settings are
 * global, so the destructor resets them too and leaves nothing to the next test. The file helpers
 * go through the service set and turn a failure into a test failure.
 */
#include "tests/songs/SongsFixture.h"

#include "platform/engine/Time.h"

#include <filesystem>
#include <fstream>

namespace hr::test {
namespace {

void ResetSongSettings() {
    GSetting::ListSong.clear();
    GSetting::ListSongOnline.clear();
    GSetting::FirstSong = "hueroll_first.mp3";
    GSetting::IsUseContentTool = false;
    GSetting::isEventNote = false;
    GSetting::SelectedId = 0;
    GSetting::SelectedPath.clear();
    GSetting::GameMode = GameMode::NORMAL;
    GSetting::SongLength = 0;
}

std::string AssetsFolderFor(const TempFolder &tmp, const AssetFiles &assets) {
    if (assets.empty())
        return Files::DefaultAssetsFolder();
    const std::string folder = tmp / "assets";
    std::filesystem::create_directories(folder);
    // The remote table's built-in documents come from the packed assets unless the test has its own.
    std::error_code ignored;
    // This overload reports through the error code and does not throw, so a failed copy is passed
    // over.
    std::filesystem::copy(std::filesystem::path(Files::DefaultAssetsFolder()) / "Text",
                          std::filesystem::path(folder) / "Text", std::filesystem::copy_options::recursive, ignored);
    // Written after the copy, so a test's own file replaces a packed one at the same path.
    for (const auto &[path, text] : assets) {
        std::filesystem::path file = std::filesystem::path(folder) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    return folder;
}

} // namespace

SongsFixture::SongsFixture(const AssetFiles &assets) {
    Log::SetConsoleLevel(LogLevel::Warning); // the capture still sees every line
    ResetSongSettings();
    services = std::make_unique<ServiceSet>(ServiceSetDef{.dataFolder = tmp / "data",
                                                          .assetsFolder = AssetsFolderFor(tmp, assets),
                                                          .clock = &runner.clock(),
                                                          .random = &runner.random(),
                                                          .memoryPreferences = true});
    services->Install();
    services->AttachTo(runner.engine());
    remote = std::make_unique<RemoteCfg>();
    profile = std::make_unique<PlayerData>();
}

SongsFixture::~SongsFixture() {
    // A test may have stopped the game clock with a scale of 0, which would otherwise carry over.
    Time::SetTimeScale(1.0f);
    profile.reset();
    remote.reset();
    ResetSongSettings();
    Log::SetConsoleLevel(LogLevel::Info);
}

std::string SongsFixture::ReadData(const std::string &relative) {
    Result<std::string> text = files().ReadText(DataFile(relative));
    EXPECT_TRUE(text) << text.ErrorMessage();
    return text ? *text : std::string();
}

void SongsFixture::WriteData(const std::string &relative, const std::string &bytes) {
    // The assertions below leave this helper alone; the calling test is marked as failed but runs
    // on.
    const std::string path = DataFile(relative);
    ASSERT_TRUE(files().CreateFolder(std::filesystem::path(path).parent_path().string()));
    ASSERT_TRUE(files().WriteAtomic(path, bytes));
}

void SongsFixture::WriteData(const std::string &relative, const std::vector<uint8_t> &bytes) {
    WriteData(relative, std::string(bytes.begin(), bytes.end()));
}

} // namespace hr::test
