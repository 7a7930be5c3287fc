/*
 * Records each requested sound in order, with its volume limited to 0..1.
 */
#include "platform/services/HeadlessInterfaceSounds.h"

#include <algorithm>

namespace hr {

void HeadlessInterfaceSounds::Play(std::string_view name, float volume) {
    requests_.push_back(Request{std::string(name), std::clamp(volume, 0.0f, 1.0f)});
}

} // namespace hr
