#include "songs/audio/SoundManager.h"

SoundManager *SoundManager::Instance = nullptr;

SoundManager::SoundManager() {
    if (!Instance)
        Instance = this;
}

SoundManager::~SoundManager() {
    if (Instance == this)
        Instance = nullptr;
}

void SoundManager::Play(SoundKey key) {
    if (Instance)
        Instance->played.push_back(key);
}
