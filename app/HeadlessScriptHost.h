#pragma once
// A script's game on the simulated clock: a HeadlessGame that a relaunch replaces with a new one
// on the same data folder, its clock going on from where the last one stopped.

#include "app/HeadlessGame.h"
#include "app/ScriptPlayer.h"

#include <memory>

class HeadlessScriptHost final : public ScriptHost {
public:
    explicit HeadlessScriptHost(HeadlessGame::Options options);
    ~HeadlessScriptHost() override;

    hr::Engine &engine() override { return game_->engine(); }
    bool StepFrame() override;
    hr::Status Relaunch() override;
    hr::Status Screenshot(const std::string &path) override;

    HeadlessGame &game() { return *game_; }

private:
    HeadlessGame::Options options_;
    std::unique_ptr<HeadlessGame> game_;
};
