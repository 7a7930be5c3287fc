#include "songs/audio/SuperpoweredSDK.h"

#include "core/PlayerData.h"

#include <algorithm>

namespace {
constexpr float kMaxSpeed = 3.0f;
}

SuperpoweredSDK *SuperpoweredSDK::Instance = nullptr;

SuperpoweredSDK::SuperpoweredSDK() {
    if (!Instance)
        Instance = this;
}

SuperpoweredSDK::~SuperpoweredSDK() {
    if (Instance == this)
        Instance = nullptr;
}

void SuperpoweredSDK::SetVolume(float value) {
    bool musicOff = PlayerData::Instance && !PlayerData::Instance->IsMusicOn;
    volume = musicOff ? 0.0f : value;
}

void SuperpoweredSDK::SmoothStop(float seconds) {
    ++smoothStopCalls;
    smoothStopSeconds.push_back(seconds);
}

void SuperpoweredSDK::SetSpeed(float value) { speed = std::min(value, kMaxSpeed); }

void SuperpoweredSDK::SetPosition(float seconds, bool andStop) {
    position = seconds;
    isPaused = andStop;
}
