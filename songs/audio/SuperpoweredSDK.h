#pragma once
// The music player: the one music source of the application (hr::MusicSource, borrowed from the
// services), kept across scene changes. It loads a song file, plays, pauses and seeks it, changes
// its speed for the endless rounds and fades its volume in and out.
//
// Rules:
// - Every volume goes through SetVolume, which gives 0 while music is switched off in the
//   profile: a fade stays silent with music off.
// - Fades run as routines of this component on real (unscaled) time, so a paused game clock does
//   not hold them; a new fade replaces the running one. A player on no active node (no frames
//   reach it) goes to the end of a fade at once.
// - SmoothStop leaves the song playing silently from 0: IsPlaying() stays true and GetVolume()
//   reads 0. Callers that must know whether music is audible test both.
// - A load ends ready, or failed with its reason (IsLoadFailed, LoadError), so a caller never
//   has to wait for a file that will not come. The clip loaded before stays in the source until
//   the new one is in.
// - With no music source installed the calls keep the player's own values and play nothing.

#include "platform/engine/Component.h"

#include <optional>
#include <string>

class SuperpoweredSDK : public hr::Component {
public:
    static SuperpoweredSDK *Instance;
    // The fastest speed the player plays at; a faster request is cut to it.
    static constexpr float kMaxSpeed = 3.0f;

    // The volume SmoothPlay fades up to (1 unless a scene sets another).
    float songVolume = 1;
    // The last volume set through SetVolume, after the music switch.
    float currVolume = 1;
    // Seconds: 0 from the start of a load, the clip's length after UpdateMusicLength.
    float musicLength = 0;
    // The latest requested file is in the source.
    bool isReady = false;
    // SmoothStop requests so far (the profile's tests read it).
    int smoothStopCalls = 0;

    SuperpoweredSDK();
    ~SuperpoweredSDK() override;

    // The first player keeps its node across scene changes; a later one destroys its own node.
    void Awake() override;
    // Follows a running load to its end.
    void Update(float deltaTime) override;

    // Starts loading the song file at `path`; loading never starts playback (isPlayAfterLoad is
    // not used). The source loops the clip when isLoop is set.
    void LoadMusic(const std::string &path, bool isPlayAfterLoad, bool isLoop);
    [[nodiscard]] bool IsReady() const { return isReady; }
    // The latest load ended without a clip (missing or undecodable file, no music source).
    [[nodiscard]] bool IsLoadFailed() const { return !loadError_.empty(); }
    [[nodiscard]] const std::string &LoadError() const { return loadError_; }
    void UpdateMusicLength();

    void PlayMusic();
    void PauseMusic();
    // Also true while the song plays at volume 0.
    [[nodiscard]] bool IsPlaying() const;
    // The song time heard now, smooth between the device's pulls (MusicSource::ClockSeconds).
    [[nodiscard]] double GetClock() const;
    // Playback time in seconds of song time.
    [[nodiscard]] double GetPosition() const;
    // Moves to `position` seconds, then pauses when andStop is set and plays otherwise.
    void SetPosition(double position, bool andStop);
    // Song seconds per real second, at most kMaxSpeed.
    void SetSpeed(float speed);
    void SetVolume(float volume);
    [[nodiscard]] float GetVolume() const { return currVolume; }

    // Plays and fades the volume from 0 up to songVolume over `sec` real seconds (at once when
    // either is not above 0).
    void SmoothPlay(float sec);
    // Fades the volume to 0 over `sec` real seconds, then rewinds to 0 and plays on silently.
    void SmoothStop(float sec);

    // The device's SD-card folder: there is none on this platform.
    [[nodiscard]] static std::optional<std::string> AndroidSdCardPath() { return std::nullopt; }

private:
    hr::Routine Fade(float from, float to, float seconds, bool rewindAfter);
    void StopFade();
    // The end of SmoothStop: paused, silent, rewound to 0, then playing.
    void EndStop();
    // Takes the source's answer to the running load, once it has one.
    void PollLoad();

    hr::RoutineHandle fade_;
    bool loading_ = false;
    std::string loadError_;
};
