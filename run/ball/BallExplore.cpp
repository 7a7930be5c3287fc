/*
 * Places a pooled burst effect where a ball was collected, tints and plays it, then returns it to
 * the pool. Init must follow the setting of point, whose position and rotation it copies.
 */
#include "run/ball/BallExplore.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/ParticleSystem.h"
#include "run/road/InfiniteRun.h"

#include <algorithm>

void BallExplore::Init(glm::vec3 localPos, glm::vec4 color) {
    node().SetPosition(point.position);
    node().SetRotation(point.rotation);
    hr::Node *explore = node().Find("Explore");
    if (!explore)
        return;
    // The node is reused, so the lookups of an earlier use are kept.
    if (!exploreEffect) {
        auto effectOf = [explore](std::string_view name) {
            hr::Node *n = explore->Find(name);
            return n ? n->GetComponent<hr::ParticleSystem>() : nullptr;
        };
        exploreEffect = explore->GetComponent<hr::ParticleSystem>();
        beam = effectOf("Beam");
        dust = effectOf("Dust");
        innerRing = effectOf("InnerRing");
        growRing = effectOf("GrowRing");
    }
    explore->SetLocalPosition(localPos);
    glm::vec3 rgb(color);
    gradient.SetKeys({{rgb, 0.0f}, {rgb, 1.0f}}, {{0.5f, 0.0f}, {0.0f, 1.0f}});
    for (hr::ParticleSystem *effect : {exploreEffect, beam, dust, innerRing, growRing})
        if (effect) {
            effect->colorOverLifetime.enabled = true;
            effect->colorOverLifetime.color = gradient;
        }
    if (exploreEffect)
        exploreEffect->Play();
    // A timer left from an earlier use would recycle the node too soon.
    StopAllRoutines();
    StartRoutine(AutoDestroy(kLifeSeconds));
}

hr::Routine BallExplore::AutoDestroy(float delay) {
    co_await hr::Seconds{delay};
    // Leaves the list before recycling, so the run does not keep a burst that is back in the pool.
    if (InfiniteRun *run = InfiniteRun::Instance)
        std::erase(run->allBallExplores, this);
    hr::Engine::Get().Pools().Recycle(&node());
}
