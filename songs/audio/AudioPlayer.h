#pragma once
// The interface-sound player under SoundManager: clips by name, played on one of four rotating
// channels through the interface-sound service (hr::InterfaceSounds). The first instance owns
// the player's state and sets `instance`; later ones change nothing. The class-wide operations
// act on that state and do nothing while no instance exists.
//
// A channel records the clip it was last asked to play; the service plays each request once, on
// top of the music and of the other channels, so a channel cannot cut its sound short.

#include "platform/engine/Component.h"
#include "songs/audio/AudioPlayerData.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class AudioPlayer : public hr::Component {
public:
    static AudioPlayer *instance;

    int numChannels = 4;
    bool sound = true;

    AudioPlayer();
    ~AudioPlayer() override;

    // Registers a clip name (once); only registered clips are played.
    static void Load(std::string_view name);
    // Plays a registered clip at `volume` (0 to 1) on `channel` when the profile's sound switch is
    // on; the channel's earlier request is dropped first. The service plays a clip once: `loop`
    // is not used (the game asks for no looping interface sound).
    static void Play(int channel, std::string_view name, float volume, bool loop);
    // Forgets the channel's request.
    static void Stop(int channel);
    // The clip last played on `channel`; empty when none (or no player).
    [[nodiscard]] static std::string ChannelClip(int channel);

private:
    std::map<std::string, AudioPlayerData, std::less<>> dictionary_;
    std::vector<std::string> channelClips_; // one per channel
};
