#pragma once
// A white gate makes the ball bounce and leaves its colour alone.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

#include <glm/vec4.hpp>

namespace hr {
class BoxCollider;
class MeshRenderer;
class TextMesh;
} // namespace hr

class WhiteGate : public hr::Component {
public:
    CSplinePoint point;
    float timeAppear = 0;
    hr::TextMesh *lbTimer = nullptr;
    hr::MeshRenderer *gateRender = nullptr;
    hr::BoxCollider *gateCollider = nullptr;

    void Init();
    // A white gate keeps its look.
    void SetColor(glm::vec4 /*color*/) {}
};
