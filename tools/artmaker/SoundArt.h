#pragma once
// SoundArt: the interface sounds, synthesised: "Sounds/<clip>.mp3" for each clip name the game
// plays ("click", "buy_sound", "die-explosion", ...). Short, soft and in one key (C major), so
// that sounds played over each other and over the music never clash.

#include "platform/engine/Result.h"

#include <string_view>
#include <vector>

class ArtWriter;

class SoundArt {
public:
    static constexpr int kSampleRate = 44100;

    // The clip's mono samples (-1..1); empty for a name it does not know.
    static std::vector<float> Render(std::string_view clip);
    [[nodiscard]] static hr::Status WriteAll(ArtWriter &writer);
};
