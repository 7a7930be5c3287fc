#include "songs/audio/SuperpoweredSDK.h"

#include "core/PlayerData.h"

#include <algorithm>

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

void SuperpoweredSDK::SmoothStop(float /*seconds*/) {
    ++smoothStopCalls;
    volume = 0;
    position = 0;
}

void SuperpoweredSDK::SmoothPlay(float /*seconds*/) {
    isPlaying = true;
    SetVolume(songVolume);
}

void SuperpoweredSDK::SetPosition(double seconds, bool andStop) {
    position = seconds;
    isPlaying = !andStop;
}

void SuperpoweredSDK::SetSpeed(float value) { speed = std::min(value, 3.0f); }
