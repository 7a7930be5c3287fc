/*
 * Renders a score to stereo samples, note by note. Each note adds its sound to one of three buses:
 * drums, tonal (bass, chord, pad) or lead. Once all notes are in, the lead bus gets its echo, and
 * the buses are summed, limited and normalised. Phases, filters and noise live inside one note's
 * render, so notes share only the buses.
 */
#include "tools/songtools/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Hz(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// A small linear congruential generator: the same noise on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; the result runs from -1
        // to just below 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

// Band-limited step correction for the saw and square oscillators (less aliasing on high notes).
double PolyBlep(double t, double dt) {
    // t is the phase from 0 to 1 and dt its step per sample, so only samples next to the wrap are
    // corrected. At t = 0 this gives -1, which makes Saw return 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double Square(double phase, double dt) {
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    return v;
}

class OnePoleLowPass {
public:
    // y_ carries over between samples, so each signal needs its own instance. The coefficient is
    // recomputed every step, which lets callers sweep the cutoff.
    double Step(double x, double cutoffHz, double sampleRate) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

// Attack, decay to sustain, hold while the note lasts, release after it.
double Adsr(double t, double noteSeconds, double attack, double decay, double sustain, double release) {
    auto level = [&](double u) {
        if (u < attack)
            return u / attack;
        if (u < attack + decay)
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < noteSeconds)
        return level(t);
    // Release starts from the level reached, not from sustain, so a note that ends during its
    // attack doesn't jump. A 0.15 s note with a 0.3 s attack stops at 0.5 and is at 0.25 halfway
    // through its release.
    const double r = (t - noteSeconds) / release;
    return r >= 1.0 ? 0.0 : level(noteSeconds) * (1.0 - r);
}

struct Bus {
    std::vector<float> left, right;
    explicit Bus(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    void Add(size_t frame, double value, double pan) {
        if (frame >= left.size())
            return;
        const double angle = (pan + 1.0) * kTwoPi / 8.0; // equal-power pan, -1 left to +1 right
        left[frame] += static_cast<float>(value * std::cos(angle));
        right[frame] += static_cast<float>(value * std::sin(angle));
    }
};

class Renderer {
public:
    Renderer(const SongScore &score, int sampleRate)
        : score_(score), sr_(sampleRate), frames_(static_cast<size_t>(score.LengthSeconds() * sampleRate)),
          drums_(frames_), tonal_(frames_), lead_(frames_) {}

    StereoBuffer Run() {
        // The seed follows the note's place in the list, so inserting a note changes the noise of
        // the drum notes after it.
        uint32_t seed = 12345;
        for (const ScoreNote &n : score_.music)
            RenderNote(n, seed++);
        AddEcho(lead_, score_.SecondsAt(0.75), 0.28, 0.3);
        return Mix();
    }

private:
    void RenderNote(const ScoreNote &n, uint32_t seed) {
        const size_t start = static_cast<size_t>(score_.SecondsAt(n.beat) * sr_);
        const double length = score_.SecondsAt(n.lengthBeats);
        const double v = n.velocity;
        Noise noise(seed * 2654435761u);
        switch (n.voice) {
        case Voice::Kick: {
            double phase = 0;
            Each(start, 0.45, [&](size_t f, double t) {
                // The pitch falls from 155 Hz towards 45 Hz, so the phase is summed step by step;
                // multiplying the current frequency by t would give the wrong pitch.
                phase += (45.0 + 110.0 * std::exp(-t * 28.0)) / sr_;
                double s = std::sin(kTwoPi * phase) * std::exp(-t * 11.0) * std::min(1.0, t / 0.002);
                s += noise.Next() * std::exp(-t * 300.0) * 0.15;
                drums_.Add(f, 0.75 * v * s, 0.0);
            });
            break;
        }
        case Voice::Snare: {
            OnePoleLowPass low;
            Each(start, 0.25, [&](size_t f, double t) {
                const double white = noise.Next();
                const double bright = white - low.Step(white, 1500.0, sr_);
                const double s =
                    std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 20.0) * 0.5 + bright * std::exp(-t * 16.0) * 0.7;
                drums_.Add(f, 0.45 * v * s, -0.1);
            });
            break;
        }
        case Voice::Clap: {
            OnePoleLowPass low, high;
            Each(start, 0.2, [&](size_t f, double t) {
                const double white = noise.Next();
                // The difference of two low-passes keeps roughly 900 to 3000 Hz; despite its name,
                // high is a low-pass too.
                const double band = low.Step(white, 3000.0, sr_) - high.Step(white, 900.0, sr_);
                // Three quick bursts, then one decay: the sound of a few hands at once.
                const double burst = t < 0.024 ? std::exp(-std::fmod(t, 0.008) * 400.0) : std::exp(-(t - 0.024) * 25.0);
                drums_.Add(f, 0.9 * v * band * burst, 0.15);
            });
            break;
        }
        case Voice::ClosedHat:
        case Voice::OpenHat: {
            const bool open = n.voice == Voice::OpenHat;
            OnePoleLowPass low;
            Each(start, open ? 0.3 : 0.06, [&](size_t f, double t) {
                const double white = noise.Next();
                const double hiss = white - low.Step(white, 7000.0, sr_);
                drums_.Add(f, (open ? 0.2 : 0.2) * v * hiss * std::exp(-t * (open ? 12.0 : 70.0)), 0.3);
            });
            break;
        }
        case Voice::Crash: {
            OnePoleLowPass lowL, lowR;
            Noise other(seed * 40503u + 7u);
            Each(start, 2.5, [&](size_t f, double t) {
                const double env = 0.16 * v * std::exp(-t * 1.8) * std::min(1.0, t / 0.003);
                const double l = noise.Next(), r = other.Next();
                drums_.Add(f, env * (l - lowL.Step(l, 4000.0, sr_)), -0.6);
                drums_.Add(f, env * (r - lowR.Step(r, 4000.0, sr_)), 0.6);
            });
            break;
        }
        case Voice::Bass: {
            const double hz = Hz(n.pitch), dt = hz / sr_;
            double phase = 0;
            OnePoleLowPass low;
            // The extra 0.05 s equals the release given to Adsr; shorten it alone and the tail is
            // cut off. Lead, chord and pad pair their numbers likewise.
            Each(start, length + 0.05, [&](size_t f, double t) {
                phase = std::fmod(phase + dt, 1.0);
                double s = Saw(phase, dt) * 0.7 + std::sin(kTwoPi * phase) * 0.5;
                s = low.Step(s, 200.0 + 1200.0 * std::exp(-t * 12.0), sr_);
                tonal_.Add(f, 0.42 * v * s * Adsr(t, length, 0.004, 0.1, 0.7, 0.05), 0.0);
            });
            break;
        }
        case Voice::Lead: {
            const double hz = Hz(n.pitch);
            double phase = 0;
            OnePoleLowPass low;
            Each(start, length + 0.15, [&](size_t f, double t) {
                // A gentle vibrato after the note has settled.
                const double vibrato =
                    1.0 + 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.2) * 4.0);
                // The vibrato bends the step itself, so Saw and Square correct with the true phase
                // advance. Its depth is zero until 0.2 s and reaches the full 0.3 percent at 0.45
                // s.
                const double dt = hz * vibrato / sr_;
                phase = std::fmod(phase + dt, 1.0);
                double s = Saw(phase, dt) * 0.55 + Square(phase, dt) * 0.35;
                s = low.Step(s, 2500.0 + 3000.0 * std::exp(-t * 8.0), sr_);
                lead_.Add(f, 0.24 * v * s * Adsr(t, length, 0.008, 0.2, 0.6, 0.15), 0.0);
            });
            break;
        }
        case Voice::Chord: {
            const double hz = Hz(n.pitch);
            // Spreads chord notes by pitch: 60 goes to -0.4, 61 to the centre, 62 to 0.4.
            const double pan = ((n.pitch % 3) - 1) * 0.4;
            Each(start, length + 0.12, [&](size_t f, double t) {
                const double w = kTwoPi * hz * t;
                const double s = std::sin(w) + 0.3 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
                tonal_.Add(f, 0.075 * v * s * std::exp(-t * 9.0) * Adsr(t, length, 0.003, 0.05, 1.0, 0.12), pan);
            });
            break;
        }
        case Voice::Pad: {
            const double hz = Hz(n.pitch);
            // Two saws detuned by the same ratio, up and down, go to opposite sides; p2 starts at
            // 0.37 so they don't begin in step.
            const double up = hz * 1.0035 / sr_, down = hz / 1.0035 / sr_;
            double p1 = 0, p2 = 0.37;
            OnePoleLowPass lowL, lowR;
            Each(start, length + 0.5, [&](size_t f, double t) {
                p1 = std::fmod(p1 + up, 1.0);
                p2 = std::fmod(p2 + down, 1.0);
                const double env = 0.05 * v * Adsr(t, length, 0.3, 0.3, 0.8, 0.5);
                tonal_.Add(f, env * lowL.Step(Saw(p1, up), 1200.0, sr_), -0.5);
                tonal_.Add(f, env * lowR.Step(Saw(p2, down), 1200.0, sr_), 0.5);
            });
            break;
        }
        }
    }

    // Calls sample in time order, which the callers' phases and filters depend on; t counts from
    // the note's start. Notes running past the song's end are cut at frames_.
    template <class F> void Each(size_t start, double seconds, F &&sample) {
        const size_t count = static_cast<size_t>(seconds * sr_);
        for (size_t i = 0; i < count && start + i < frames_; ++i)
            sample(start + i, static_cast<double>(i) / sr_);
    }

    // A ping-pong echo on the lead: each repeat swaps sides and fades by `feedback`.
    void AddEcho(Bus &bus, double delaySeconds, double feedback, double mix) {
        const size_t d = static_cast<size_t>(delaySeconds * sr_);
        std::vector<float> l(frames_, 0.0f), r(frames_, 0.0f);
        // Starting at d keeps i - d from going below zero. The echo is built apart from the bus,
        // because mixing in place would feed repeats back twice. With feedback 0.28, a lone 1 on
        // both sides gives l[d] = 1, r[2d] = 0.28 and l[3d] = 0.0784.
        for (size_t i = d; i < frames_; ++i) {
            const float inMono = 0.5f * (bus.left[i - d] + bus.right[i - d]);
            l[i] = static_cast<float>(inMono + feedback * r[i - d]);
            r[i] = static_cast<float>(feedback * l[i - d]);
        }
        for (size_t i = 0; i < frames_; ++i) {
            bus.left[i] += static_cast<float>(mix * l[i]);
            bus.right[i] += static_cast<float>(mix * r[i]);
        }
    }

    StereoBuffer Mix() {
        StereoBuffer out;
        out.sampleRate = sr_;
        out.left.resize(frames_);
        out.right.resize(frames_);
        float peak = 0;
        for (size_t i = 0; i < frames_; ++i) {
            // A soft limiter keeps the loudest hits from clipping harshly.
            const float l = std::tanh(1.2f * (drums_.left[i] + tonal_.left[i] + lead_.left[i]));
            const float r = std::tanh(1.2f * (drums_.right[i] + tonal_.right[i] + lead_.right[i]));
            out.left[i] = l;
            out.right[i] = r;
            peak = std::max({peak, std::abs(l), std::abs(r)});
        }
        // A silent song has peak 0 and skips the division. Quiet songs are raised too: a peak of
        // 0.5 gives a gain of 1.78. One gain for both sides keeps the stereo balance.
        if (peak > 0) {
            const float gain = 0.89f / peak;
            for (size_t i = 0; i < frames_; ++i) {
                out.left[i] *= gain;
                out.right[i] *= gain;
            }
        }
        return out;
    }

    const SongScore &score_;
    int sr_;
    // Must stay declared before the buses: members are initialised in declaration order, and the
    // buses take their size from it.
    size_t frames_;
    Bus drums_, tonal_, lead_;
};

} // namespace

// Run adds into the renderer's buses, so a second Run would double the notes; each call makes a
// new Renderer.
StereoBuffer Synth::Render(const SongScore &score, int sampleRate) { return Renderer(score, sampleRate).Run(); }
