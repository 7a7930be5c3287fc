#pragma once
// DesktopInterfaceSounds: the interface sounds on the audio device. A clip is the packed file
// "Sounds/<name>" (.mp3, .ogg or .wav, the first that exists), decoded whole on its first Play
// (with the services' AudioFile helpers) and kept, turned into stereo at the device's rate.
// Each Play starts one voice; the device's thread mixes the voices on top of the music.
//
// Threads: Play runs on the engine thread, MixInto on the device's; one mutex guards the voices.

#include "platform/services/InterfaceSounds.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace hr {

class DesktopInterfaceSounds final : public InterfaceSounds {
public:
    // At most this many sounds play at once; a new one beyond it replaces the oldest.
    static constexpr size_t kMaxVoices = 16;

    DesktopInterfaceSounds(std::string assetsFolder, int outputRate);

    // An unknown name or a clip that does not decode plays nothing (logged once per name).
    void Play(std::string_view name, float volume) override;
    // Adds the playing voices to `out` (2 * frames floats, L R L R ...).
    void MixInto(float *out, int frames);
    int PlayingCount() const;

private:
    struct Clip {
        std::vector<float> stereo; // at the output rate
    };
    struct Voice {
        std::shared_ptr<const Clip> clip;
        size_t frame = 0;
        float volume = 1;
    };
    std::shared_ptr<const Clip> Find(std::string_view name);

    const std::string assetsFolder_;
    const int outputRate_;
    // The engine thread's own: decoded clips by name (null: not found or not readable).
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_; // guarded by mutex_
};

} // namespace hr
