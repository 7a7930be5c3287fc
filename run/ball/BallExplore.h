#pragma once
// The burst that marks a collected road ball, in the player's ball's colour. Pooled; it returns
// itself to its pool 4 s after its start unless the collector takes it first.

#include "platform/engine/Component.h"
#include "platform/render/Gradient.h"
#include "run/road/CSplinePoint.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hr {
class ParticleSystem;
}

class BallExplore : public hr::Component {
public:
    static constexpr float kLifeSeconds = 4;

    CSplinePoint point;
    hr::ParticleSystem *exploreEffect = nullptr; // "Explore"
    hr::ParticleSystem *beam = nullptr;          // "Explore/Beam"
    hr::ParticleSystem *dust = nullptr;
    hr::ParticleSystem *innerRing = nullptr;
    hr::ParticleSystem *growRing = nullptr;
    hr::Gradient gradient;

    void Init(glm::vec3 localPos, glm::vec4 color);
    hr::Routine AutoDestroy(float delay);
};
