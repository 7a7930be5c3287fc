#pragma once
// The fixture of the songs tests: a headless engine with the local service set attached (its
// data folder in a temporary folder, memory preferences, the packed assets or a folder of the
// test's own), the global settings of the songs reset, the remote table and a profile, and the
// shell's stand-ins that record what the screens were asked to show.

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Files.h"
#include "platform/services/MusicSource.h"
#include "platform/services/ServiceSet.h"
#include "platform/services/Services.h"
#include "shell/InitController.h"
#include "shell/UISupport.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hr::test {

// Asset files of a test's own: path under the assets folder -> content.
using AssetFiles = std::map<std::string, std::string>;

class SongsFixture : public ::testing::Test {
protected:
    // No asset files: the packed assets of the build (the first song, the built-in catalogues).
    // Otherwise a folder of these files, with the packed "Text" documents of the remote table.
    explicit SongsFixture(const AssetFiles &assets = {});
    ~SongsFixture() override;

    // A new root node of the current scene holding a new T.
    template <class T> T *AddRoot(const std::string &name) {
        return runner.engine().CreateNode(name)->AddComponent<T>();
    }
    Files &files() { return services->files(); }
    std::string DataFile(const std::string &relative) { return files().DataPath(relative); }
    std::string ReadData(const std::string &relative);
    void WriteData(const std::string &relative, const std::string &bytes);
    void WriteData(const std::string &relative, const std::vector<uint8_t> &bytes);
    // Steps whole frames of 1/60 s.
    void Step(int frames = 1) { runner.Step(frames); }

    HeadlessRunner runner;
    TempFolder tmp;
    LogCapture log;
    std::unique_ptr<ServiceSet> services;
    std::unique_ptr<RemoteCfg> remote;
    std::unique_ptr<PlayerData> profile;
    UISupport ui;
    InitController init;
};

// A music source whose load ends when the test says so.
class ScriptedMusicSource final : public MusicSource {
public:
    std::string loadedPath;
    bool ready = false;
    std::string error;

    void Load(const std::string &path) override {
        loadedPath = path;
        ready = false;
        error.clear();
    }
    bool IsReady() const override { return ready; }
    bool LoadFailed() const override { return !error.empty(); }
    std::string LoadError() const override { return error; }
    void Play() override { playing_ = true; }
    void Pause() override { playing_ = false; }
    void Stop() override { playing_ = false; }
    void Seek(double) override {}
    void SetSpeed(float) override {}
    float Speed() const override { return 1; }
    void SetVolume(float volume) override { volume_ = volume; }
    float Volume() const override { return volume_; }
    void SetLoop(bool) override {}
    double PositionSeconds() const override { return 0; }
    double LengthSeconds() const override { return ready ? 60 : 0; }
    bool IsPlaying() const override { return playing_; }
    void Advance(double) override {}

private:
    bool playing_ = false;
    float volume_ = 1;
};

// Puts another music source in the installed service set for the scope.
class ScopedMusicSource {
public:
    explicit ScopedMusicSource(MusicSource &source) {
        Services set = Services::Get();
        set.music = &source;
        previous_ = Services::Install(set);
    }
    ~ScopedMusicSource() { Services::Install(previous_); }
    ScopedMusicSource(const ScopedMusicSource &) = delete;
    ScopedMusicSource &operator=(const ScopedMusicSource &) = delete;

private:
    Services previous_;
};

} // namespace hr::test
