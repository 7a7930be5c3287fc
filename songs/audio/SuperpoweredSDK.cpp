/*
 * Forwards playback calls to the music source, looked up afresh on each call, and keeps its own
 * load, volume and fade state beside it. LoadMusic starts a load and Update polls it until the
 * source reports ready or failed; the clip's length is read only when UpdateMusicLength is called.
 * SmoothPlay and SmoothStop share one fade handle, so each stops the running fade before it starts
 * its own.
 */
#include "songs/audio/SuperpoweredSDK.h"

#include "core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/services/MusicSource.h"
#include "platform/services/Services.h"

#include <algorithm>

SuperpoweredSDK *SuperpoweredSDK::Instance = nullptr;

namespace {

hr::MusicSource *Source() { return hr::Services::Get().music; }

} // namespace

SuperpoweredSDK::SuperpoweredSDK() {
    if (!Instance)
        Instance = this;
}

SuperpoweredSDK::~SuperpoweredSDK() {
    if (Instance == this)
        Instance = nullptr;
}

void SuperpoweredSDK::Awake() {
    if (Instance != this) {
        node().Destroy();
        return;
    }
    if (node().Parent()) {
        hr::Log::Warning("SuperpoweredSDK::Awake: '{}' is not a root node; it is not kept across scene changes",
                         node().Path());
        return;
    }
    hr::Engine::Get().KeepAcrossScenes(&node());
}

void SuperpoweredSDK::Update(float /*deltaTime*/) {
    if (loading_)
        PollLoad();
}

void SuperpoweredSDK::LoadMusic(const std::string &path, bool /*isPlayAfterLoad*/, bool isLoop) {
    // With these three cleared, a pending load reads as neither ready nor failed, and nothing of
    // the previous clip's length or error is left.
    musicLength = 0;
    isReady = false;
    loadError_.clear();
    hr::MusicSource *source = Source();
    if (!source) {
        loadError_ = "no music source is installed";
        hr::Log::Warning("SuperpoweredSDK::LoadMusic: '{}': {}", path, loadError_);
        return;
    }
    source->SetLoop(isLoop);
    source->Load(path);
    loading_ = true;
    PollLoad(); // a source that reads the file at once answers now
}

void SuperpoweredSDK::PollLoad() {
    hr::MusicSource *source = Source();
    if (!source) {
        loading_ = false;
        loadError_ = "the music source was removed during the load";
        return;
    }
    if (source->IsReady()) {
        loading_ = false;
        isReady = true;
    } else if (source->LoadFailed()) {
        loading_ = false;
        loadError_ = source->LoadError();
        // IsLoadFailed only tests for a non-empty text, so a failure without a reason would
        // otherwise look like a load still under way.
        if (loadError_.empty())
            loadError_ = "the music source gave no reason";
    }
}

void SuperpoweredSDK::UpdateMusicLength() {
    hr::MusicSource *source = Source();
    musicLength = source ? static_cast<float>(source->LengthSeconds()) : 0.0f;
}

void SuperpoweredSDK::PlayMusic() {
    if (hr::MusicSource *source = Source())
        source->Play();
}

void SuperpoweredSDK::PauseMusic() {
    if (hr::MusicSource *source = Source())
        source->Pause();
}

bool SuperpoweredSDK::IsPlaying() const {
    hr::MusicSource *source = Source();
    return source && source->IsPlaying();
}

double SuperpoweredSDK::GetPosition() const {
    hr::MusicSource *source = Source();
    return source ? source->PositionSeconds() : 0.0;
}

double SuperpoweredSDK::GetClock() const {
    hr::MusicSource *source = Source();
    return source ? source->ClockSeconds() : 0.0;
}

void SuperpoweredSDK::SetPosition(double position, bool andStop) {
    hr::MusicSource *source = Source();
    if (!source)
        return;
    source->Seek(position);
    if (andStop)
        source->Pause();
    else
        source->Play();
}

void SuperpoweredSDK::SetSpeed(float speed) {
    // Only the upper end is limited: 4 becomes 3, while 1.5 passes unchanged.
    if (hr::MusicSource *source = Source())
        source->SetSpeed(std::min(speed, kMaxSpeed));
}

void SuperpoweredSDK::SetVolume(float volume) {
    // The switch is read on each call, so a change in the profile is heard from the next SetVolume
    // on. songVolume is not touched and still holds the level to fade up to.
    const bool musicOff = PlayerData::Instance && !PlayerData::Instance->IsMusicOn;
    currVolume = musicOff ? 0.0f : volume;
    if (hr::MusicSource *source = Source())
        source->SetVolume(currVolume);
}

void SuperpoweredSDK::SmoothPlay(float sec) {
    // A fade left over from SmoothStop would otherwise run on to EndStop and rewind the song that
    // is starting here.
    StopFade();
    PlayMusic();
    const float target = songVolume;
    // The negated comparisons also send NaN down the immediate path, and a zero `sec` never
    // reaches the division in Fade.
    if (!(target > 0.0f) || !(sec > 0.0f) || !IsActiveAndEnabled()) {
        SetVolume(target);
        return;
    }
    fade_ = StartRoutine(Fade(0.0f, target, sec, /*rewindAfter=*/false));
}

void SuperpoweredSDK::SmoothStop(float sec) {
    ++smoothStopCalls;
    StopFade();
    if (!(sec > 0.0f) || !IsActiveAndEnabled()) {
        EndStop();
        return;
    }
    // Starting from currVolume avoids a jump: a stop that interrupts a fade-in at 0.4 goes down
    // from 0.4.
    fade_ = StartRoutine(Fade(currVolume, 0.0f, sec, /*rewindAfter=*/true));
}

hr::Routine SuperpoweredSDK::Fade(float from, float to, float seconds, bool rewindAfter) {
    SetVolume(from);
    // The fade starts with the frame after the request: the request's own frame time was spent
    // before it.
    for (float t = 0.0f;;) {
        co_await hr::NextFrame{};
        // `t` is the finished share of the fade. With seconds = 2 and frames of 0.5 s it grows by
        // 0.25, so a fade from 0.8 to 0 sets 0.6, 0.4 and 0.2; at 1 the loop ends and the exact
        // end value is set below.
        t += hr::Time::unscaledDeltaTime() / seconds;
        if (t >= 1.0f)
            break;
        SetVolume(from + (to - from) * t);
    }
    if (rewindAfter)
        EndStop();
    else
        SetVolume(to);
}

void SuperpoweredSDK::StopFade() {
    StopRoutine(fade_);
    fade_ = {};
}

void SuperpoweredSDK::EndStop() {
    // The volume must be 0 before SetPosition, which seeks and then plays again because andStop is
    // false; otherwise the song's opening would be heard.
    PauseMusic();
    SetVolume(0.0f);
    SetPosition(0.0, false);
}
