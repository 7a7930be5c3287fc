#pragma once
// The music player's source: one compressed song file at a time, played, paused, sought, sped up
// (tempo without a change of pitch) and made quieter.
//
// Rules:
// - Load may finish later: IsReady() turns true when the file is in, or LoadFailed() with
//   LoadError() saying what failed and why. The clip loaded before stays (and keeps playing)
//   until the new one is in; the new clip then starts paused at 0.
// - Positions and lengths are seconds of song time. Speed is song seconds per real second.
// - The position moves with real (unscaled) time, never with the game's time scale: a source
//   driven by an audio device moves as the device pulls sound, and any other source moves by
//   Advance(), which the engine calls every frame with the unscaled frame time.
// - A source that plays to the end of a clip that does not loop stops and rewinds to 0.
// - Every call is safe with no clip: it changes the settings and plays nothing.

#include <string>

namespace hr {

class MusicSource {
public:
    // The fastest speed a source plays at; higher requests are clamped to it.
    static constexpr float kMaxSpeed = 3.0f;

    virtual ~MusicSource() = default;

    // Starts loading the file at `path` (Ogg Vorbis, MP3, WAV, ...).
    virtual void Load(const std::string &path) = 0;
    // True once the latest Load has put its clip in; false from the start of every Load.
    virtual bool IsReady() const = 0;
    // True when the latest Load failed; LoadError() then says what failed and why.
    virtual bool LoadFailed() const = 0;
    virtual std::string LoadError() const = 0;

    // Plays from the current position.
    virtual void Play() = 0;
    // Holds the current position.
    virtual void Pause() = 0;
    // Pauses and rewinds to 0.
    virtual void Stop() = 0;
    // Moves to `seconds`, clamped to [0, length]; keeps playing or paused as it was.
    virtual void Seek(double seconds) = 0;
    // Song seconds per real second, clamped to [0, kMaxSpeed]; 0 holds the position.
    virtual void SetSpeed(float speed) = 0;
    virtual float Speed() const = 0;
    // Linear gain, clamped to [0, 1].
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
    // A looping clip goes on from 0 at its end instead of stopping.
    virtual void SetLoop(bool loop) = 0;

    virtual double PositionSeconds() const = 0;
    // The song time heard now, for keeping time with it: a source that an audio device pulls
    // gives the time of its last pull plus the real time since, less the device's output
    // latency (at least one buffer), never going back between pulls; any other source gives its
    // position.
    virtual double ClockSeconds() const { return PositionSeconds(); }
    // The clip's length in seconds; 0 with none.
    virtual double LengthSeconds() const = 0;
    virtual bool IsPlaying() const = 0;

    // Moves a source that no audio device drives by `unscaledSeconds` of real time; a source
    // that a device pulls ignores it.
    virtual void Advance(double unscaledSeconds) = 0;
};

} // namespace hr
