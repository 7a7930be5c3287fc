#pragma once
// Short interface sounds (clicks, purchases, rewards) asked for by name. A sound plays once, on
// top of the music and of other interface sounds; an unknown name plays nothing.

#include <string_view>

namespace hr {

class InterfaceSounds {
public:
    virtual ~InterfaceSounds() = default;
    // volume: linear gain, clamped to [0, 1].
    virtual void Play(std::string_view name, float volume) = 0;
};

} // namespace hr
