/*
 * Turns a sound key into a clip name and passes it to AudioPlayer on a channel number that moves
 * on by one with each sound sent. Awake makes sure a player exists before Start registers the
 * clips with it; a key played before that registration makes no sound.
 */
#include "songs/audio/SoundManager.h"

#include "core/PlayerData.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "songs/audio/AudioPlayer.h"

SoundManager *SoundManager::instance = nullptr;

SoundManager::SoundManager() {
    if (!instance)
        instance = this;
}

SoundManager::~SoundManager() {
    if (instance == this)
        instance = nullptr;
}

void SoundManager::Awake() {
    if (instance != this) {
        node().Destroy();
        return;
    }
    if (!AudioPlayer::instance)
        node().AddComponent<AudioPlayer>();
    if (node().Parent()) {
        hr::Log::Warning("SoundManager::Awake: '{}' is not a root node; it is not kept across scene changes",
                         node().Path());
        return;
    }
    hr::Engine::Get().KeepAcrossScenes(&node());
}

void SoundManager::Start() {
    for (std::string_view name : soundDict) {
        hr::Log::Info("{}", name);
        AudioPlayer::Load(name);
    }
}

void SoundManager::Play(SoundKey key) {
    const auto index = static_cast<size_t>(key);
    // The cast turns a negative key into a huge index, so this one comparison rejects both ends. A
    // valid key is a position in soundDict: CLICK is 3 and picks "click".
    HR_CHECK_VOID(index < soundDict.size(), "SoundManager::Play: {} is no sound key", index);
    if (instance)
        instance->PlaySingleSound(soundDict[index]);
}

void SoundManager::PlaySingleSound(std::string_view name) {
    // Leaving here keeps the channel where it was. Without a PlayerData instance the sound counts
    // as switched on.
    if (PlayerData::Instance && !PlayerData::Instance->IsSoundOn)
        return;
    AudioPlayer::Play(channel, name, soundVolume, false);
    // Wraps after the last channel: from 3, (3 + 1) % 4 gives 0.
    channel = (channel + 1) % kChannelCount;
}
