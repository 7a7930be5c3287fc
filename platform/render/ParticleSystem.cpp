#include "platform/render/ParticleSystem.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace hr {
namespace {

constexpr float kMinDuration = 0.01f;

} // namespace

template <class Fn> void ParticleSystem::ForSystems(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // This node first, then the active descendants; a system on an inactive node keeps still.
    bool selfDone = false;
    for (ParticleSystem *system : node().GetComponentsInChildren<ParticleSystem>()) {
        selfDone = selfDone || system == this;
        fn(*system);
    }
    if (!selfDone)
        fn(*this);
}

float ParticleSystem::Duration() const {
    return std::isfinite(main.duration) ? std::max(main.duration, kMinDuration) : kMinDuration;
}

void ParticleSystem::SeedIfNeeded() {
    if (seeded_)
        return;
    const Engine *engine = Engine::TryGet();
    random_.Seed(useAutoRandomSeed && engine ? Engine::Get().GetRandom().NextBits() : randomSeed);
    seeded_ = true;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem &s) { s.PlayOne(); });
}

void ParticleSystem::PlayOne() {
    if (playing_)
        return;
    // A play from rest draws afresh: the auto seed moves on, a fixed seed repeats its particles.
    seeded_ = false;
    SeedIfNeeded();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem &s) { s.StopOne(behavior); });
}

void ParticleSystem::StopOne(ParticleStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem &s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    HR_CHECK_VOID(count >= 0, "ParticleSystem::Emit: refused a count of {} on '{}'", count, node().Path());
    SeedIfNeeded();
    const int room = std::max(main.maxParticles - static_cast<int>(particles_.size()), 0);
    for (int i = 0; i < std::min(count, room); ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles)
        return;
    // A direction uniform over the sphere: z uniform in -1..1 and an angle around it.
    const float z = random_.Range(-1.0f, 1.0f);
    const float angle = random_.Range(0.0f, glm::two_pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 direction(ring * std::cos(angle), ring * std::sin(angle), z);
    Particle p;
    p.velocity = direction * main.startSpeed;
    p.lifetimeSeconds = main.startLifetime;
    p.size = main.startSize;
    p.startColor = main.startColor;
    p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(0.0f) : p.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    for (Particle &p : particles_)
        p.ageSeconds += dt;
    std::erase_if(particles_, [](const Particle &p) { return p.ageSeconds >= p.lifetimeSeconds; });
    for (Particle &p : particles_) {
        p.position += p.velocity * dt;
        p.color = colorOverLifetime.enabled
                      ? p.startColor * colorOverLifetime.color.Evaluate(p.ageSeconds / p.lifetimeSeconds)
                      : p.startColor;
    }
}

void ParticleSystem::RunEmission(float dt) {
    const float duration = Duration();
    float remaining = dt;
    // Each pass covers [from, to) of one cycle: a burst at the start of a cycle fires in the first
    // stretch of time after it, once.
    while (emitting_ && remaining > 0) {
        // Ending the cycle lands exactly on its duration: float sums would creep up to it.
        const float left = duration - cycleTime_;
        const bool endsCycle = remaining >= left;
        const float step = endsCycle ? left : remaining;
        const float from = cycleTime_, to = endsCycle ? duration : cycleTime_ + step;
        if (emission.enabled) {
            const float rate = std::isfinite(emission.rateOverTime) ? std::max(emission.rateOverTime, 0.0f) : 0.0f;
            // What the cap would drop is never counted, so a huge rate costs no more than a full system.
            const int room = std::max(main.maxParticles - static_cast<int>(particles_.size()), 0);
            rateCarry_ = std::min(rateCarry_ + rate * step, static_cast<float>(room) + 1.0f);
            const int fromRate = static_cast<int>(std::floor(rateCarry_));
            rateCarry_ -= static_cast<float>(fromRate);
            int64_t count = fromRate;
            for (const ParticleBurst &burst : emission.bursts)
                if (burst.timeSeconds >= from && burst.timeSeconds < to)
                    count += std::max(burst.count, 0);
            for (int64_t i = 0; i < std::min<int64_t>(count, room); ++i)
                EmitOne();
        }
        remaining = endsCycle ? remaining - left : 0.0f;
        cycleTime_ = to;
        if (endsCycle) {
            if (main.loop)
                cycleTime_ = 0;
            else
                emitting_ = false;
        }
    }
}

void ParticleSystem::Update(float dt) {
    Simulate(dt);
    if (emitting_)
        RunEmission(dt);
    if (playing_ && !emitting_ && !main.loop && particles_.empty())
        playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake)
        PlayOne();
}

void ParticleSystem::OnDisable() { StopOne(ParticleStopBehavior::StopEmittingAndClear); }

} // namespace hr
