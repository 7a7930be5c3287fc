#include "songs/audio/SuperpoweredSDK.h"

#include "core/PlayerData.h"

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

void SuperpoweredSDK::SmoothStop(float /*seconds*/) { ++smoothStopCalls; }
