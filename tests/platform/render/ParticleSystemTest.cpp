/*
 * Runs particle systems on a headless engine whose time moves only when a test steps it, then
 * checks counts, ages, colours and state after known spans. A test makes a system with MakeSystem,
 * changes its settings and calls Play; emission follows as the runner steps, while Emit adds
 * particles at once. Playing and being alive are separate states: after a plain Stop the system no
 * longer plays but stays alive until its last particle has gone. Counts are sampled between events
 * or given a tolerance, so they don't hang on the exact step in which something happens.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// The returned pointer belongs to a node of run's engine, so it must not be used after run is
// destroyed.
ParticleSystem *MakeSystem(HeadlessRunner &run, const char *name = "Effect") {
    Node *node = run.engine().CreateNode(name);
    return node->AddComponent<ParticleSystem>();
}

// The velocities of the live particles: the random part of a run.
std::vector<glm::vec3> Velocities(const ParticleSystem &system) {
    std::vector<glm::vec3> out;
    for (const Particle &p : system.Particles())
        out.push_back(p.velocity);
    return out;
}

// Builds a fresh engine for every call, so two results can differ only through the arguments. The
// velocities are copied out before the engine goes away at the return.
std::vector<glm::vec3> RunWithSeed(uint64_t engineSeed, bool autoSeed, uint32_t seed) {
    HeadlessRunner run(HeadlessOptions{.seed = engineSeed});
    ParticleSystem *system = MakeSystem(run);
    system->useAutoRandomSeed = autoSeed;
    system->randomSeed = seed;
    system->emission.rateOverTime = 30;
    system->Play();
    run.Step(20);
    return Velocities(*system);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    const auto fixed = RunWithSeed(1, false, 77);
    ASSERT_FALSE(fixed.empty());
    // Vectors compare element by element with no tolerance, so the number of particles and their
    // order must match too.
    EXPECT_EQ(fixed, RunWithSeed(2, false, 77)); // a fixed seed ignores the engine's
    EXPECT_NE(fixed, RunWithSeed(1, false, 78));
    const auto automatic = RunWithSeed(5, true, 0);
    EXPECT_EQ(automatic, RunWithSeed(5, true, 0)); // the engine's seed decides
    EXPECT_NE(automatic, RunWithSeed(6, true, 0));
    // Directions are unit vectors at the start speed.
    for (glm::vec3 v : fixed)
        EXPECT_NEAR(glm::length(v), 5.0f, 1e-4f);
}

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDie) {
    HeadlessRunner run;
    ParticleSystem *system = MakeSystem(run);
    system->main.loop = false;
    system->main.duration = 2.0f;
    system->main.startLifetime = 1.0f;
    system->emission.rateOverTime = 10.0f;
    EXPECT_FALSE(system->isPlaying());
    run.Step(10);
    EXPECT_EQ(system->particleCount(), 0); // nothing before Play

    system->Play();
    EXPECT_TRUE(system->isPlaying());
    run.StepSeconds(0.5);
    // Ten a second for half a second makes 5; the margin of 1 covers where the emission falls
    // within a step.
    EXPECT_NEAR(system->particleCount(), 5, 1);
    run.StepSeconds(1.0);
    // One second of life at ten a second: the oldest have gone as fast as new ones came.
    EXPECT_NEAR(system->particleCount(), 10, 1);
    for (const Particle &p : system->Particles()) {
        EXPECT_LT(p.ageSeconds, 1.0f);
        // Particles start at the origin and keep a constant speed of 5, so one aged 0.4 s must be
        // 2 units away.
        EXPECT_NEAR(glm::length(p.position), p.ageSeconds * 5.0f, 1e-3f);
    }
    // This brings the time since Play to 2.05 s, just past the duration of 2.
    run.StepSeconds(0.55); // the two-second cycle is over: no more emission
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying()); // its particles still show
    // The last particles were born by 2.0 s and live one second, so at 3.05 s none is left.
    run.StepSeconds(1.0);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_FALSE(system->IsAlive());
}

TEST(ParticleSystem, BurstsFireOncePerCycle) {
    HeadlessRunner run;
    ParticleSystem *system = MakeSystem(run);
    system->main.duration = 1.0f;
    // Longer than the whole test, so no particle dies and the counts are plain sums of the bursts.
    system->main.startLifetime = 10.0f;
    system->emission.rateOverTime = 0;
    system->emission.bursts = {{0.0f, 5}, {0.5f, 3}};
    system->Play();
    run.Step();
    EXPECT_EQ(system->particleCount(), 5);
    // Ends just short of 0.5 s, before the second burst; the next 0.1 s crosses it and adds 3.
    run.StepSeconds(0.45);
    EXPECT_EQ(system->particleCount(), 5);
    run.StepSeconds(0.1);
    EXPECT_EQ(system->particleCount(), 8);
    // A little past 1.0 s the burst at time 0 fires again: 8 + 5 = 13. The second cycle's burst of
    // 3 is still half a second away.
    run.StepSeconds(0.5); // into the second cycle of a looping system
    EXPECT_EQ(system->particleCount(), 13);
    // A paused game holds everything.
    const float age = system->Particles().front().ageSeconds;
    const float cycle = system->time();
    // The scale is set through a static call, not on this runner, so it is put back to 1 at the
    // end.
    Time::SetTimeScale(0);
    run.Step(30);
    EXPECT_EQ(system->particleCount(), 13);
    EXPECT_EQ(system->Particles().front().ageSeconds, age);
    EXPECT_EQ(system->time(), cycle);
    Time::SetTimeScale(1);
}

TEST(ParticleSystem, StopLetsParticlesFinishAndClearRemovesThem) {
    HeadlessRunner run;
    ParticleSystem *system = MakeSystem(run);
    system->main.startLifetime = 0.5f;
    system->emission.rateOverTime = 20;
    system->Play();
    // Shorter than the lifetime of 0.5 s, so nothing has died yet.
    run.StepSeconds(0.4);
    const int alive = system->particleCount();
    EXPECT_GT(alive, 0);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(system->IsAlive());
    // At 0.6 s the particles born before 0.1 s are gone and the later ones remain. The last was
    // born by 0.4 s, so the wait until 1.0 s outlives them all.
    run.StepSeconds(0.2);
    EXPECT_LT(system->particleCount(), alive);
    EXPECT_GT(system->particleCount(), 0);
    run.StepSeconds(0.4);
    EXPECT_EQ(system->particleCount(), 0);

    system->Play();
    run.StepSeconds(0.3);
    EXPECT_GT(system->particleCount(), 0);
    system->Clear();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(system->isPlaying()); // Clear does not stop
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // Holds at once, with no step between: neither emission nor a particle is left.
    EXPECT_FALSE(system->IsAlive());
}

TEST(ParticleSystem, ColourFollowsTheLifetimeGradient) {
    HeadlessRunner run;
    ParticleSystem *system = MakeSystem(run);
    system->main.startLifetime = 1.0f;
    system->main.startColor = {1, 0.5f, 0.5f, 1};
    system->colorOverLifetime.enabled = true;
    system->colorOverLifetime.color.SetKeys({{glm::vec3(0, 1, 0), 0}, {glm::vec3(0, 1, 0), 1}}, {{0.5f, 0}, {0, 1}});
    system->Emit(1);
    // The start colour is multiplied by the gradient at age 0: (1, 0.5, 0.5, 1) * (0, 1, 0, 0.5) =
    // (0, 0.5, 0, 0.5). Emit works without Play and colours the particle before the first step.
    EXPECT_EQ(system->Particles()[0].color, glm::vec4(0, 0.5f, 0, 0.5f));
    run.StepSeconds(0.5);
    const Particle &p = system->Particles()[0];
    const float life = p.ageSeconds / p.lifetimeSeconds;
    // Alpha falls in a line from 0.5 to 0, so halfway through the life it is 0.25. The real age is
    // used because steps need not add up to exactly 0.5 s.
    EXPECT_NEAR(p.color.a, 0.5f * (1 - life), 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-6f);
    EXPECT_EQ(p.color.r, 0.0f);
}

TEST(ParticleSystem, PlayStopAndClearReachActiveChildren) {
    HeadlessRunner run;
    ParticleSystem *root = MakeSystem(run, "Earn");
    Node *a = root->node().AddChild(std::make_unique<Node>("A"));
    Node *b = root->node().AddChild(std::make_unique<Node>("B"));
    auto *childA = a->AddComponent<ParticleSystem>();
    auto *childB = b->AddComponent<ParticleSystem>();
    b->SetActive(false);
    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(childA->isPlaying());
    EXPECT_FALSE(childB->isPlaying()); // inactive: left alone
    root->Stop();
    EXPECT_FALSE(childA->isPlaying());
    // With false the call stays on this node; childA was stopped along with the root and is not
    // started again.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(childA->isPlaying());
}

TEST(ParticleSystem, DisablingClearsAndPlayOnAwakeRestarts) {
    HeadlessRunner run;
    ParticleSystem *system = MakeSystem(run);
    // The component already exists when the flag is set, so the node is switched off and on below
    // to enable it with the flag in place.
    system->main.playOnAwake = true;
    system->emission.rateOverTime = 60;
    system->node().SetActive(false);
    system->node().SetActive(true); // enabled again: plays
    EXPECT_TRUE(system->isPlaying());
    run.StepSeconds(0.5);
    EXPECT_GT(system->particleCount(), 0);
    // Unlike Stop, deactivating drops the live particles immediately, so the next use starts
    // empty.
    system->node().SetActive(false); // back to the pool
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST(ParticleSystem, NeverHoldsMoreThanItsMaximum) {
    HeadlessRunner run;
    ParticleSystem *system = MakeSystem(run);
    system->main.maxParticles = 7;
    system->emission.rateOverTime = 1e9f;
    // The rate and the burst both ask for far more than 7, so the limit has to hold for each way
    // of emitting, and for Emit below when the system is already full.
    system->emission.bursts = {{0.0f, 1000000}};
    system->Play();
    run.Step(3);
    EXPECT_EQ(system->particleCount(), 7);
    system->Emit(5);
    EXPECT_EQ(system->particleCount(), 7);
}

} // namespace
} // namespace hr
