/*
 * Plays named sounds through the interface sound service and remembers, per channel, the name last
 * started there. The static methods work on the first object constructed and do nothing, or return
 * empty text, while there is none. A name must go through Load before Play accepts it.
 */
#include "songs/audio/AudioPlayer.h"

#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "platform/services/InterfaceSounds.h"
#include "platform/services/Services.h"

AudioPlayer *AudioPlayer::instance = nullptr;

AudioPlayer::AudioPlayer() {
    // Only the object that becomes the shared one gets channel slots.
    if (!instance) {
        instance = this;
        channelClips_.resize(static_cast<size_t>(numChannels));
    }
}

AudioPlayer::~AudioPlayer() {
    if (instance == this)
        instance = nullptr;
}

void AudioPlayer::Load(std::string_view name) {
    // Loading a name twice keeps the first entry.
    if (!instance || instance->dictionary_.contains(name))
        return;
    instance->dictionary_.emplace(std::string(name), AudioPlayerData{.id = 0, .time = 0, .flag = true});
}

void AudioPlayer::Play(int channel, std::string_view name, float volume, bool /*loop*/) {
    if (!instance)
        return;
    if (channel < 0 || channel >= static_cast<int>(instance->channelClips_.size())) {
        hr::Log::Error("AudioPlayer::Play: channel {} out of range ({} channels); '{}' not played", channel,
                       instance->channelClips_.size(), name);
        return;
    }
    // Comes before the checks below, so a play refused because sound is off or the name is unknown
    // leaves the channel empty, not showing the earlier name.
    Stop(channel);
    if (PlayerData::Instance && !PlayerData::Instance->IsSoundOn)
        return;
    auto clip = instance->dictionary_.find(name);
    if (clip == instance->dictionary_.end() || !clip->second.flag)
        return;
    hr::InterfaceSounds *sounds = hr::Services::Get().interfaceSounds;
    if (!sounds)
        return;
    sounds->Play(name, volume);
    instance->channelClips_[static_cast<size_t>(channel)] = std::string(name);
}

void AudioPlayer::Stop(int channel) {
    if (!instance || channel < 0 || channel >= static_cast<int>(instance->channelClips_.size()))
        return;
    // Only the remembered name is cleared; the sound service is not called.
    instance->channelClips_[static_cast<size_t>(channel)].clear();
}

std::string AudioPlayer::ChannelClip(int channel) {
    if (!instance || channel < 0 || channel >= static_cast<int>(instance->channelClips_.size()))
        return {};
    return instance->channelClips_[static_cast<size_t>(channel)];
}
