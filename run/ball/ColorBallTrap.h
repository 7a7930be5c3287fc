#pragma once
// A row of three (four in a four-lane zone) road balls across the lanes; the ball of lane `line`
// carries the zone's colour and the others the other run colours. The road balls are made once per
// pooled trap and reused.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

#include <glm/vec4.hpp>

namespace hr {
class TextMesh;
} // namespace hr

class ColorBallTrap : public hr::Component {
public:
    static constexpr float minArrowHeight = 3;
    static constexpr float maxArrowHeight = 5;

    CSplinePoint point;
    float timeAppear = 0;
    hr::TextMesh *lbTimer = nullptr;
    bool isFourBall = false;
    bool isLoaded = false;
    int currBall = 0;
    hr::Node *ballOne = nullptr; // lanes 0 to 3: "Ball_0" to "Ball_3"
    hr::Node *ballTwo = nullptr;
    hr::Node *ballThree = nullptr;
    hr::Node *ballFour = nullptr;
    hr::Node *arrow = nullptr; // "Body/Arrow"

    void Init();
    void SetLineColor(int line);
    // Colours one road ball; `renderer` is the ball's model (its child 0 is the 3-D ball).
    void SetColor(hr::Node &renderer, glm::vec4 color);
    void EnableArrow();
    void DisableArrow();

    hr::Node *BallAt(int lane) const;
};
