#pragma once
// A colour gate spans the road and gives the ball the colour it shows (the first colour of its
// road point). A troll gate is a colour gate that cycles through decoy colours and blends into its
// true colour only over the last 0.3 s of the ball's approach; the ball takes the true colour
// whatever the gate shows at contact.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

#include <glm/vec4.hpp>
#include <vector>

namespace hr {
class BoxCollider;
class MeshRenderer;
class TextMesh;
} // namespace hr

class ColorGate : public hr::Component {
public:
    static constexpr float kChangeSeconds = 0.3f; // one decoy blend, and the reveal's reach in seconds of travel

    CSplinePoint point; // set by the spawner before Init
    float timeAppear = 0;
    hr::TextMesh *lbTimer = nullptr;
    glm::vec4 gateColor{0.0f}; // colour of the latest change
    glm::vec4 mainColor{0.0f}; // troll gate: the true colour
    hr::MeshRenderer *gateRender = nullptr;
    hr::BoxCollider *gateCollider = nullptr;
    bool isTrollGate = false;
    float changeColorTimer = 0;       // troll gate: seconds of one decoy cycle
    std::vector<glm::vec4> listColor; // troll gate: the decoys
    bool isLoadCorrectGate = false;

    // `currentPlayerDistance`: the run clock's road distance at spawn.
    void Init(bool isTrollGate, float currentPlayerDistance);
    // Shows `color` in "_Color" and "_EmissionColor" of the body's first material.
    void SetColor(glm::vec4 color);
    void ChangeRandomColor();
    void ChangeCorrectColor();
    hr::Routine _ChangeColor(glm::vec4 newColor, float timer);

    // The troll gate's reveal, in the physics step.
    void FixedUpdate(float fixedDt) override;
};
