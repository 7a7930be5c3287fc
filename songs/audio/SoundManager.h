#pragma once
// The interface sounds by key (clicks, purchases, the death explosion, ...), played at the
// interface volume on the next of four rotating channels of the AudioPlayer. Kept across scene
// changes; a later instance destroys its own node.
//
// Interface sounds never touch the music player: a click on a paused game or on the results
// leaves the song's position and state as they were.

#include "platform/engine/Component.h"
#include "songs/audio/SoundKey.h"

#include <array>
#include <string_view>

class SoundManager : public hr::Component {
public:
    static SoundManager *instance;
    static constexpr int kChannelCount = 4;
    // The clip name of each key, in key order.
    static constexpr std::array<std::string_view, 9> soundDict = {"loading",    "Bonus_Win",     "buy_sound",
                                                                  "click",      "die-explosion", "mystery_open_2",
                                                                  "popup_open", "star",          "MissionCompleted"};

    // Linear gain of the interface sounds; the profile's sound switch sets 0.3 (on) or 0 (off).
    float soundVolume = 0.2f;
    // The channel of the next sound, 0 to 3.
    int channel = 0;

    SoundManager();
    ~SoundManager() override;

    // The first manager keeps its node across scene changes and makes sure an AudioPlayer exists;
    // a later one destroys its own node.
    void Awake() override;
    // Registers every clip with the AudioPlayer.
    void Start() override;

    // Plays the key's clip through the live manager (nothing without one).
    static void Play(SoundKey key);
    // Plays a clip by name when the profile's sound switch is on, and moves to the next channel.
    void PlaySingleSound(std::string_view name);
};
