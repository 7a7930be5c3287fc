#pragma once
// The common part of the single road balls, the static ball and the moving ball: one copy of the
// ball template on one lane, real (the zone's colour) or fake (another run colour), with a ground
// shadow, a tutorial arrow and a miss tracker that the player's ball reads.

#include "platform/engine/Component.h"
#include "run/ball/BallLook.h"
#include "run/road/CSplinePoint.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hr {
class BoxCollider;
class TextMesh;
} // namespace hr

class RoadBall : public hr::Component {
public:
    static constexpr float minArrowHeight = 4;
    static constexpr float maxArrowHeight = 6;

    CSplinePoint point;
    float timeAppear = 0;
    hr::TextMesh *lbTimer = nullptr;
    bool isLoaded = false;
    int currBall = 0;
    hr::Node *ball = nullptr; // the road ball, tagged "ColorBall", named "Ball"
    hr::BoxCollider *collider = nullptr;
    glm::vec4 currColor{0.0f};
    bool isFakeBall = false;
    bool isEarn = false; // collected by the player's ball
    bool isFourBall = false;
    hr::Node *arrow = nullptr;
    hr::Node *shadow = nullptr;

    void EnableArrow();
    void DisableArrow();

protected:
    struct Shape {
        glm::vec3 rotation;     // local Euler degrees of the road ball
        glm::vec3 colliderSize; // of the road ball's trigger
        BallSpriteSet sprites;
        bool spins; // a moving ball's road ball turns
    };
    // The shared initialiser; returns false when the template lacks the road ball's parts.
    bool InitBall(int line, bool fakeBall, const Shape &shape);
    // Where the arrow's bob reads its x from (the moving ball: its road ball).
    virtual hr::Node *ArrowXSource() const { return nullptr; }
};
