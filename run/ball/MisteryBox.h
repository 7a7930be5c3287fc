#pragma once
// A mystery box bobbing over the road; it fills the run's mystery-box slot `boxId`.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

namespace hr {
class ParticleSystem;
class TextMesh;
} // namespace hr

class MisteryBox : public hr::Component {
public:
    static constexpr float minArrowHeight = 1; // heights of the box's bob
    static constexpr float maxArrowHeight = 3;

    CSplinePoint customTrans;
    hr::Node *boxTrans = nullptr; // child "Box"
    int boxId = 0;                // the slot: 0, 1 or 2
    float timeAppear = 0;
    hr::TextMesh *lbTimer = nullptr;
    hr::ParticleSystem *explore = nullptr;

    void Init();
};
