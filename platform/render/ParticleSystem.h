#pragma once
// ParticleSystem: a burst or a stream of small coloured points (a pickup flash, a death burst),
// simulated as data on game time; the back end draws each particle as a camera-facing square of
// its size with its material.
//
// Rules:
// - A system runs only while it plays: Play() starts a cycle of `main.duration` seconds that
//   emits `emission.rateOverTime` particles per second plus the bursts at their times, and
//   starts again at the end when it loops. Each Update moves and ages the live particles first,
//   then emits the new ones of that stretch of time (at the node's origin, in a direction drawn
//   uniformly over the sphere, at startSpeed).
// - Positions and velocities are in the node's local space: the particles move with the node.
// - A particle lives startLifetime seconds; its colour is startColor times the colour-over-
//   lifetime gradient at age / lifetime while that module is enabled.
// - isPlaying() is true from Play() until Stop(), and for a system that does not loop until its
//   cycle is over and its last particle has died. Stop() ends the emission and lets the live
//   particles finish (or clears them with StopEmittingAndClear).
// - Play, Stop and Clear act on the particle systems of active descendants too, unless told not
//   to: an effect made of several systems plays as one.
// - The random draws are deterministic: a system with useAutoRandomSeed takes its seed from the
//   engine's Random at each Play from rest (so a run with the engine's seed repeats itself), one
//   without uses randomSeed every time.
// - Disabling the component or its node stops and clears the system: a pooled effect comes back
//   clean. playOnAwake plays it each time it is enabled.

#include "platform/engine/Clock.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace hr {

struct Particle {
    glm::vec3 position{0.0f}; // node-local
    glm::vec3 velocity{0.0f}; // node-local units per second
    float ageSeconds = 0;
    float lifetimeSeconds = 1;
    float size = 1; // world units across
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f}; // as drawn now
};

struct ParticleBurst {
    float timeSeconds = 0; // into the cycle
    int count = 1;
};

enum class ParticleStopBehavior : uint8_t { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f; // seconds of one cycle (at least 0.01)
        bool loop = true;
        float startLifetime = 5.0f; // seconds
        float startSpeed = 5.0f;    // units per second
        float startSize = 1.0f;
        glm::vec4 startColor{1.0f};
        int maxParticles = 1000; // emission beyond it is dropped
        bool playOnAwake = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f; // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };

    RendererKind Kind() const override { return RendererKind::Particles; }

    MainModule main;
    EmissionModule emission;
    ColorOverLifetimeModule colorOverLifetime;
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes the live particles; a playing system goes on emitting.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or still holding live particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle> &Particles() const { return particles_; }

    void Update(float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Fn> void ForSystems(bool withChildren, Fn fn);
    void PlayOne();
    void StopOne(ParticleStopBehavior behavior);
    void Simulate(float dt);
    // Emits what falls in the next `dt` seconds of the cycle, looping as needed.
    void RunEmission(float dt);
    void EmitOne();
    void SeedIfNeeded();
    float Duration() const;

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0; // the fraction of a particle owed by the rate so far
};

} // namespace hr
