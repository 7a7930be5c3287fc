#pragma once
// SnowFall: the look of the falling-snow celebration (FlatEffect's "SnowDrop"): soft white
// flakes that drift down across the whole screen, swaying, and come in again at the top. They
// move only while the effect is shown, on game time.
//
// Layer coordinates, as FlatEffect's: 30 units from the bottom of the screen to its top, (0, 0)
// at its centre.

#include "platform/engine/Component.h"

#include <vector>

namespace hr {
class Node;
}

class SnowFall : public hr::Component {
public:
    static constexpr int kFlakes = 70;
    static constexpr float kHalfHeight = 15.0f;

    void Awake() override;
    void Update(float deltaTime) override;

    // The flakes (tests read them).
    [[nodiscard]] int FlakeCount() const { return static_cast<int>(flakes_.size()); }
    [[nodiscard]] hr::Node *FlakeNode(int i) const { return flakes_[static_cast<size_t>(i)].node; }

private:
    struct Flake {
        hr::Node *node = nullptr;
        float speed = 1.0f; // layer units per second
        float sway = 0.3f;  // layer units either way
        float phase = 0.0f;
        float baseX = 0.0f;
    };
    [[nodiscard]] float HalfWidth() const;
    float Draw(float min, float max);
    void Respawn(Flake &flake, bool anywhere);

    std::vector<Flake> flakes_;
    float time_ = 0.0f;
};
