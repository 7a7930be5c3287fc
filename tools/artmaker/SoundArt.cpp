/*
 * Synthesises the interface clips from sine tones, pitch sweeps and smoothed noise, and stores
 * them as mp3. Render looks up a clip's length in kClips, makes a silent mono buffer of that size
 * and lets the helpers mix layers into it; they add to the samples and do not resize the buffer.
 * Normalize has to come last, because the sum of overlapping layers can pass 1. WriteAll takes the
 * clips of the same table through Render and the encoder to the writer, and stops at the first
 * failure.
 */
#include "tools/artmaker/SoundArt.h"

#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/Noise.h"
#include "tools/songtools/AudioEncoder.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = float(SoundArt::kSampleRate);

// The clip names the game asks for, with their length in seconds.
struct Clip {
    std::string_view name;
    float seconds;
};
// A new clip needs an entry here and a branch in Render; with the entry alone it comes out as
// silence of the given length.
constexpr std::array<Clip, 9> kClips = {{{"loading", 0.9f},
                                         {"Bonus_Win", 1.0f},
                                         {"buy_sound", 0.45f},
                                         {"click", 0.08f},
                                         {"die-explosion", 0.8f},
                                         {"mystery_open_2", 1.0f},
                                         {"popup_open", 0.25f},
                                         {"star", 0.5f},
                                         {"MissionCompleted", 1.2f}}};

// Equal temperament: note 69 is 440 Hz and 12 steps up double it, so note 81 is 880 Hz.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A bell-like tone: a sine with a quieter octave, struck at `start` and fading over `decay`.
void Tone(std::vector<float> &out, float start, float frequency, float decay, float gain) {
    const size_t from = size_t(start * kRate);
    for (size_t i = from; i < out.size(); ++i) {
        const float t = float(i - from) / kRate;
        // A 4 ms ramp from zero, so the tone does not click as it enters.
        const float attack = std::min(1.0f, t / 0.004f);
        const float envelope = attack * std::exp(-t / decay);
        // The ramp makes the envelope 0 on the first sample; without the time test the loop would
        // end there.
        if (envelope < 1e-4f && t > 0.01f)
            break;
        const float phase = 2 * kPi * frequency * t;
        out[i] += gain * envelope * (std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.08f * std::sin(3 * phase));
    }
}

// A pitch sweep from `from` to `to` Hz over the clip.
void Sweep(std::vector<float> &out, float from, float to, float gain) {
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(out.size());
        // Phase is summed sample by sample because the frequency changes. The squared t holds the
        // rise back: popup_open starts at 523 Hz, is at 654 Hz at half time and ends near 1047 Hz.
        phase += 2 * kPi * (from + (to - from) * t * t) / kRate;
        out[i] += gain * std::sin(t * kPi) * std::sin(phase);
    }
}

// Filtered noise with an exponential fade.
void Hiss(std::vector<float> &out, float decay, float smoothing, float gain, int seed) {
    float state = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float white = Noise::Hash(int(i), 0, 0, seed) * 2.0f - 1.0f;
        // One-pole low-pass: a smoothing near 1 lets the noise through almost unchanged, while
        // 0.08 leaves it dull.
        state += (white - state) * smoothing;
        out[i] += gain * std::exp(-t / decay) * state;
    }
}

void Normalize(std::vector<float> &samples, float peak) {
    float largest = 0;
    for (float s : samples)
        largest = std::max(largest, std::fabs(s));
    // A silent buffer is left as it is, which avoids a division by zero.
    if (largest > 0)
        for (float &s : samples)
            s *= peak / largest;
    // Fade the last few milliseconds so no clip ends on a step.
    const size_t tail = std::min(samples.size(), size_t(0.01f * kRate));
    // Counts back from the end: i = 0 is the last sample, which becomes exactly 0.
    for (size_t i = 0; i < tail; ++i)
        samples[samples.size() - 1 - i] *= float(i) / float(tail);
}

} // namespace

std::vector<float> SoundArt::Render(std::string_view clip) {
    const Clip *found = nullptr;
    for (const Clip &c : kClips)
        if (c.name == clip)
            found = &c;
    if (!found)
        return {};
    std::vector<float> out(size_t(found->seconds * kRate), 0.0f);
    if (clip == "click") {
        Tone(out, 0, Midi(96), 0.012f, 1.0f);
        Hiss(out, 0.006f, 0.5f, 0.4f, 1);
    } else if (clip == "popup_open") {
        Sweep(out, Midi(72), Midi(84), 0.8f);
    } else if (clip == "star") {
        Tone(out, 0, Midi(88), 0.14f, 1.0f);
        Tone(out, 0.06f, Midi(95), 0.12f, 0.6f);
    } else if (clip == "buy_sound") {
        Tone(out, 0, Midi(86), 0.07f, 0.9f);
        Tone(out, 0.08f, Midi(91), 0.18f, 1.0f);
        Hiss(out, 0.02f, 0.9f, 0.15f, 2);
    } else if (clip == "loading") {
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            Tone(out, float(i) * 0.11f, Midi(notes[i]), 0.25f, 0.7f);
    } else if (clip == "Bonus_Win") {
        const float notes[] = {79, 84, 88, 91, 96};
        for (int i = 0; i < 5; ++i)
            Tone(out, float(i) * 0.07f, Midi(notes[i]), 0.3f, 0.6f);
        Hiss(out, 0.4f, 0.95f, 0.05f, 3);
    } else if (clip == "mystery_open_2") {
        // The whoosh has its own buffer so that the sine swell shapes it alone. It must stay
        // shorter than the clip (0.45 s of 1.0 s), since its length bounds the writes into `out`.
        std::vector<float> whoosh(size_t(0.45f * kRate), 0.0f);
        Hiss(whoosh, 0.2f, 0.08f, 1.0f, 4);
        for (size_t i = 0; i < whoosh.size(); ++i)
            out[i] += whoosh[i] * std::sin(float(i) / float(whoosh.size()) * kPi);
        Tone(out, 0.35f, Midi(84), 0.3f, 0.7f);
        Tone(out, 0.42f, Midi(88), 0.3f, 0.6f);
        Tone(out, 0.49f, Midi(91), 0.35f, 0.6f);
    } else if (clip == "MissionCompleted") {
        Tone(out, 0, Midi(72), 0.2f, 0.7f);
        Tone(out, 0.15f, Midi(76), 0.2f, 0.7f);
        Tone(out, 0.3f, Midi(79), 0.6f, 0.8f);
        Tone(out, 0.3f, Midi(84), 0.6f, 0.5f);
    } else if (clip == "die-explosion") {
        Hiss(out, 0.18f, 0.12f, 1.0f, 5);
        for (size_t i = 0; i < out.size(); ++i) { // a falling thump under the noise
            const float t = float(i) / kRate;
            // The pitch is the slope of (90 - 40t)t, that is 90 - 80t: from 90 Hz down to 26 Hz at
            // the clip's end of 0.8 s.
            out[i] += 0.9f * std::exp(-t / 0.15f) * std::sin(2 * kPi * (90.0f - 40.0f * t) * t);
        }
    }
    Normalize(out, 0.8f);
    return out;
}

hr::Status SoundArt::WriteAll(ArtWriter &writer) {
    for (const Clip &clip : kClips) {
        const std::vector<float> mono = Render(clip.name);
        StereoBuffer buffer;
        buffer.sampleRate = kSampleRate;
        buffer.left = mono;
        buffer.right = mono;
        hr::Result<AudioEncoder::Encoded> encoded = AudioEncoder::Encode(buffer);
        if (!encoded)
            return hr::MakeError("SoundArt: '{}': {}", clip.name, encoded.ErrorMessage());
        if (hr::Status s = writer.WriteBytes(
                "Sounds/" + std::string(clip.name), ".mp3",
                std::string_view(reinterpret_cast<const char *>(encoded->bytes.data()), encoded->bytes.size()));
            !s)
            return s;
    }
    return {};
}
