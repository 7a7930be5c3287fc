#pragma once
// A gold coin on a lane; the player's ball takes it on contact with its "Gold" trigger.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

namespace hr {
class ParticleSystem;
class TextMesh;
} // namespace hr

class GoldItem : public hr::Component {
public:
    static constexpr float minArrowHeight = 4;
    static constexpr float maxArrowHeight = 6;

    CSplinePoint customTrans;
    hr::Node *goldTrans = nullptr; // child 0, the coin with the "Gold" trigger
    bool isFourBall = false;
    float timeAppear = 0;
    hr::TextMesh *lbTimer = nullptr;
    hr::ParticleSystem *explore = nullptr; // child "Explore"
    hr::Node *arrow = nullptr;

    void Init();
    void EnableArrow();
};
