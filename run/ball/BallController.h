#pragma once
// The player's ball: its look for the selected ball, its colour, the rules of every contact on
// the road, the bounce over gates, the "+N" popup, death, revive and the blink while it is
// invulnerable after a direct continue. It rides on the runner at local height 1; the steering
// sets its sideways position.
//
// Contacts are decided by the touched collider's tag, first match wins: "ColorBall" (same colour:
// collected; another colour: death), "ColorGate", "WhiteGate", "Gold", "MissStaticTracker",
// "MissMoveTracker", "Mistery", "EndGameObj", "NoteEvent"; any other tag only matters for the
// object named "EndGameEffectCollider". Two balls have the same colour when they show the same
// texture object (BallLook), or in flat-sprite mode the same colour index.
//
// The scene object carries a box trigger and the children "UVFake", "Trail", "Die", "Shadow",
// "Score", "Earn" (with children 0 and 1, and 1 with children 0 and 1), "Hit" and "EarnGold".

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Gradient.h"

#include <glm/vec4.hpp>
#include <string_view>

namespace hr {
class BoxCollider;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;
} // namespace hr

class RotateObject;

class BallController : public hr::Component {
public:
    static BallController *Instance;
    static constexpr float blockJumpMin = 1.0f; // the ball's height on the runner
    static constexpr float blockJumpMax = 4.0f; // the top of a gate bounce
    static constexpr float kSpinDegreesPerSecond = 700;

    bool isLoaded = false;
    int currBall = 0;
    glm::vec4 currColor{0.0f};
    hr::Node *ball = nullptr; // the model, a copy of the ball template named "Body"
    hr::Node *body = nullptr; // the model's child 0
    RotateObject *rotateObj = nullptr;
    hr::BoxCollider *collider = nullptr;
    hr::SpriteRenderer *shadow = nullptr;
    hr::TrailRenderer *trail = nullptr;
    hr::Gradient gradient;
    hr::TextMesh *lbScore = nullptr;
    hr::ParticleSystem *earnEffect = nullptr, *earnEffect1 = nullptr, *earnEffect20 = nullptr, *earnEffect21 = nullptr,
                       *earnEffect22 = nullptr;
    hr::ParticleSystem *hitEffect = nullptr, *earnGoldEffect = nullptr, *dieEffect = nullptr;
    hr::Node *tranUVFake = nullptr;
    bool isUndead = false;
    float undeadTimer = 0;  // seconds of running time invulnerable so far
    float flickerTimer = 0; // seconds since the last blink toggle

    BallController();
    ~BallController() override;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(hr::Collider &other) override;

    void SetColor(glm::vec4 color);
    void Run();
    void StopRun();
    void Jump();
    void StopJump();
    void HitEffect();
    void Die(hr::Node &target);
    void Revive(bool isContinue);
    void Earn();
    void BlockJump();
    void ShowScore(int value);
    void HideBall();
    void ShowBall();

    // Whether the road ball `other` (a copy of the ball template) shows this ball's colour.
    [[nodiscard]] bool IsSameColor(const hr::Node &other) const;
    // The bounce's phase length in seconds at the current speed step.
    [[nodiscard]] static float BlockJumpSeconds();

private:
    void FindChildren();
    void CreateBall();
    void PlaceOverlay();
    void OnColorBall(hr::Node &other);
    // Vibrates for `milliseconds` when `active` (a remote flag) and the profile allows it.
    void Vibrate(bool active, int milliseconds) const;
    hr::Routine _Die(hr::Ref<hr::Node> target);
    hr::Routine _BlockJump(float seconds);
    hr::Routine _ShowScore(float seconds);
    hr::Routine AutoRemoveNoteEvent(hr::Ref<hr::Node> note);

    bool found_ = false;
    hr::RoutineHandle bounce_;
    hr::RoutineHandle scorePopup_;
};
